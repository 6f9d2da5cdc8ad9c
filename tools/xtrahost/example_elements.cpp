/*
 * Loads a DLL at the first Make and records each element it creates, so that the destructor can
 * destroy them through the same DLL before freeing it.
 */
#include "example_elements.h"

#include <stdexcept>

namespace xtrahost {

ExampleElements::ExampleElements(const std::wstring& path) : path_(path) {}

ExampleElements::~ExampleElements() {
  for (void* element : made_) destroy_(element);
  if (library_) FreeLibrary(library_);
}

void ExampleElements::Load() {
  if (library_) return;
  HMODULE library = LoadLibraryW(path_.c_str());
  if (!library)
    throw std::runtime_error("cannot load imagefilters.dll (error " +
                             std::to_string(GetLastError()) + ")");
  create_ = reinterpret_cast<CreateImageFilterProc>(
      reinterpret_cast<void*>(GetProcAddress(library, "CreateImageFilter")));
  destroy_ = reinterpret_cast<DestroyImageFilterProc>(
      reinterpret_cast<void*>(GetProcAddress(library, "DestroyImageFilter")));
  if (!create_ || !destroy_) {
    FreeLibrary(library);
    throw std::runtime_error("imagefilters.dll lacks CreateImageFilter or DestroyImageFilter");
  }
  // Set last, so that a failed load leaves it null and the next Make tries again.
  library_ = library;
}

void* ExampleElements::Make(const std::string& kind) {
  Load();
  // Room is made before the element exists, so that push_back cannot throw and lose an element
  // that nobody would destroy.
  made_.reserve(made_.size() + 1);
  void* element = create_(kind.c_str());
  if (!element) throw std::runtime_error("imagefilters.dll has no filter \"" + kind + "\"");
  made_.push_back(element);
  return element;
}

}  // namespace xtrahost
