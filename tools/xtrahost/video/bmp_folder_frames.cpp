/*
 * Supplies video frames from the BMP files of a folder, taken in name order and repeated when more
 * frames are asked for than there are files. MakeBmpFolderFrames lists the files and checks that
 * all share one size before it builds the supply. Fill then reads one file from disk per call and
 * converts it to the layout of the run.
 */
#include <windows.h>

#include <algorithm>
#include <stdexcept>

#include "bmp_file.h"
#include "frame_supply.h"
#include "text.h"

namespace xtrahost {
namespace {

// A file that is not a picture that can be read, refused in xtrahost's words.
template <class Reading>
auto ReadOrRefuse(Reading read, const std::wstring& path) {
  try {
    return read(path);
  } catch (const bmp::Error& error) {
    // An error without a refusal text keeps its own message and type.
    if (error.Refusal().empty()) throw;
    throw std::runtime_error(Utf8(path) + " is not a BMP picture xtrahost reads: " +
                             error.Refusal());
  }
}

std::vector<std::wstring> BmpFilesOf(const std::wstring& folder) {
  std::vector<std::wstring> files;
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW((folder + L"\\*.bmp").c_str(), &entry);
  // A missing folder and one without matches both give an empty list, which MakeBmpFolderFrames
  // reports.
  if (find == INVALID_HANDLE_VALUE) return files;
  do {
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      files.push_back(folder + L"\\" + entry.cFileName);
  } while (FindNextFileW(find, &entry));
  FindClose(find);
  // The search promises no order, so the names are sorted. The order is by character, not by
  // number: "frame10.bmp" comes before "frame2.bmp", so numbers need leading zeros.
  std::sort(files.begin(), files.end());
  return files;
}

class BmpFolderFrames final : public FrameSupply {
 public:
  BmpFolderFrames(std::vector<std::wstring> files, const FrameLayout& layout, int frameCount)
      : files_(std::move(files)), layout_(layout), frameCount_(frameCount) {}
  const FrameLayout& Layout() const override { return layout_; }
  int FrameCount() const override { return frameCount_; }

  void Fill(int index, BYTE* frame) override {
    // With 3 files, index 4 shows files_[1]. The list must not be empty, or the remainder would
    // divide by zero; MakeBmpFolderFrames sees to that.
    const std::wstring& path = files_[index % files_.size()];
    const bmp::Picture picture = ReadOrRefuse(bmp::Read, path);
    // The folder was checked at the start; a file may have changed since.
    if (picture.geometry.width != layout_.width || picture.geometry.height != layout_.height)
      throw std::runtime_error(Utf8(path) + " changed its size during the run");
    // The file may differ from the run in depth or row order, so the picture is copied by both
    // geometries and not byte for byte.
    bmp::CopyPicture(picture.geometry, picture.pixels.data(), layout_.PixelGeometry(), frame);
  }

 private:
  std::vector<std::wstring> files_;
  FrameLayout layout_;
  int frameCount_;
};

}  // namespace

std::unique_ptr<FrameSupply> MakeBmpFolderFrames(const std::wstring& folder, FrameLayout layout,
                                                 int frameCount) {
  std::vector<std::wstring> files = BmpFilesOf(folder);
  if (files.empty()) throw std::runtime_error("no BMP files (*.bmp) in " + Utf8(folder));
  const bmp::Geometry first = ReadOrRefuse(bmp::ReadGeometry, files[0]);
  // Reads each file's geometry up front, so that an odd size stops the run before its first frame.
  for (const std::wstring& file : files) {
    const bmp::Geometry each = ReadOrRefuse(bmp::ReadGeometry, file);
    if (each.width != first.width || each.height != first.height)
      throw std::runtime_error(Utf8(file) + " is " + std::to_string(each.width) + "x" +
                               std::to_string(each.height) + ", not " +
                               std::to_string(first.width) + "x" +
                               std::to_string(first.height) + " as " + Utf8(files[0]));
  }
  // Only the size comes from the files; the rest of the layout stays as the caller gave it.
  layout.width = first.width;
  layout.height = first.height;
  // A count of 0 means each file once.
  if (frameCount == 0) frameCount = static_cast<int>(files.size());
  return std::make_unique<BmpFolderFrames>(std::move(files), layout, frameCount);
}

}  // namespace xtrahost
