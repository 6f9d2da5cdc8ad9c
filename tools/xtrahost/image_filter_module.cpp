/*
 * Creates filter elements by name through two functions looked up in a DLL, and owns both elements
 * and DLL. Make calls Load first, which does nothing once the DLL is in.
 */
#include "image_filter_module.h"

#include <stdexcept>

namespace xtrahost {

ImageFilterModule::ImageFilterModule(const std::wstring& path) : path_(path) {}

ImageFilterModule::~ImageFilterModule() {
  // destroy_ is code inside the DLL, so the elements go before FreeLibrary.
  for (void* element : made_) destroy_(element);
  if (library_) FreeLibrary(library_);
}

void ImageFilterModule::Load() {
  if (library_) return;
  HMODULE library = LoadLibraryW(path_.c_str());
  if (!library)
    throw std::runtime_error("cannot load imagefilters.dll (error " +
                             std::to_string(GetLastError()) + ")");
  create_ = reinterpret_cast<CreateImageFilterProc>(
      reinterpret_cast<void*>(GetProcAddress(library, "CreateImageFilter")));
  destroy_ = reinterpret_cast<DestroyImageFilterProc>(
      reinterpret_cast<void*>(GetProcAddress(library, "DestroyImageFilter")));
  // library_ is still null here, so the destructor would not free this DLL; it has to be freed
  // before the throw.
  if (!create_ || !destroy_) {
    FreeLibrary(library);
    throw std::runtime_error("imagefilters.dll lacks CreateImageFilter or DestroyImageFilter");
  }
  library_ = library;
}

void* ImageFilterModule::Make(const std::string& kind) {
  Load();
  made_.reserve(made_.size() + 1);
  void* element = create_(kind.c_str());
  if (!element) throw std::runtime_error("imagefilters.dll has no filter \"" + kind + "\"");
  made_.push_back(element);
  return element;
}

}  // namespace xtrahost
