// The BMP-folder output: every frame as its own bottom-up BMP file.
#include <cwchar>
#include <stdexcept>

#include "bmp_file.h"
#include "frame_writer.h"
#include "text.h"

namespace xtrahost {
namespace {

// The folder and any parents it lacks; its full path.
std::wstring MakeFolders(const std::wstring& folder) {
  wchar_t full[MAX_PATH];
  DWORD n = GetFullPathNameW(folder.c_str(), MAX_PATH, full, nullptr);
  if (n == 0 || n >= MAX_PATH) throw std::runtime_error("cannot use " + Utf8(folder) + " as --out");
  std::wstring path = full;
  while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
  // The parents first, past the drive's root; those that exist stay as they are.
  for (size_t slash = path.find_first_of(L"\\/", 3); slash != std::wstring::npos;
       slash = path.find_first_of(L"\\/", slash + 1))
    CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
  CreateDirectoryW(path.c_str(), nullptr);
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    throw std::runtime_error("cannot make the folder " + Utf8(path));
  return path;
}

class BmpFolderWriter final : public FrameWriter {
 public:
  explicit BmpFolderWriter(const std::wstring& folder) : folder_(MakeFolders(folder)) {}

  void Write(int index, const FrameLayout& layout, REFERENCE_TIME, const BYTE* pixels) override {
    bmp::Write(folder_ + L"\\" + FrameFileName(index), layout.PixelGeometry(), pixels,
               bmp::Depth::kFrames);
  }
  void Finish() override {}
  std::string Destination() const override { return Utf8(folder_); }

 private:
  const std::wstring folder_;
};

}  // namespace

std::wstring FrameFileName(int index) {
  wchar_t name[32];
  swprintf(name, 32, L"frame%05d.bmp", index);
  return name;
}

std::unique_ptr<FrameWriter> MakeBmpFolderWriter(const std::wstring& folder) {
  return std::make_unique<BmpFolderWriter>(folder);
}

bool NamesAviFile(const std::wstring& out) {
  return out.size() > 4 && _wcsicmp(out.c_str() + out.size() - 4, L".avi") == 0;
}

}  // namespace xtrahost
