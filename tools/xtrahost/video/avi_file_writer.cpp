// The AVI output, written through the system's AVIFile interface (avifil32):
// one video stream of uncompressed DIB frames, each a key frame.
#include <windows.h>
#include <vfw.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "frame_writer.h"
#include "text.h"

namespace xtrahost {
namespace {

std::string Described(const FrameLayout& layout) {
  return std::to_string(layout.width) + "x" + std::to_string(layout.height) + " " +
         (layout.bytesPerPixel == 4 ? "RGB32" : "RGB24");
}

// A frame rate as the AVI header's dwRate / dwScale. DirectShow's times are
// whole 100 ns units, so 15 or 29.97 frames a second arrive rounded
// (666667, 333667); the whole and the NTSC rates that round to the same time
// are written as such, any other as 10^7 / frameDuration.
struct AviRate {
  DWORD rate, scale;
};

AviRate RateOf(REFERENCE_TIME frameDuration) {
  constexpr double kUnitsPerSecond = 1e7;
  const AviRate candidates[] = {
      {static_cast<DWORD>(llround(kUnitsPerSecond / frameDuration)), 1},
      {static_cast<DWORD>(llround(kUnitsPerSecond * 1.001 / frameDuration)) * 1000, 1001}};
  for (const AviRate& candidate : candidates)
    if (candidate.rate > 0 &&
        llround(kUnitsPerSecond * candidate.scale / candidate.rate) == frameDuration)
      return candidate;
  return {static_cast<DWORD>(kUnitsPerSecond), static_cast<DWORD>(frameDuration)};
}

// The AVI file is built under a name of the temp folder and moved to its
// own name when complete: Wine's avifil32 opens files through the ANSI code
// page, so AVIFileOpenW fails on a name outside it (such as "日本.avi" under
// CP1252). The destination is created at once, so that one that cannot be
// written is named before anything plays.
//
// The temp name is GetTempFileNameW's, kept reserved for the whole run so
// that runs started at the same moment never share it; the AVI is built
// beside it, under the same name with ".avi" added, since AVIFileOpenW makes
// its file anew and would read an empty one as an AVI.
struct BuildingFile {
  std::wstring reserved;  // the temp folder's empty reservation
  std::wstring avi;       // reserved + ".avi": where the AVI is built

  void Remove() const {
    DeleteFileW(avi.c_str());
    DeleteFileW(reserved.c_str());
  }
};

BuildingFile BuildingFileFor(const std::wstring& path) {
  HANDLE destination = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
  if (destination == INVALID_HANDLE_VALUE)
    throw std::runtime_error("cannot create the AVI file " + Utf8(path) + " (error " +
                             std::to_string(GetLastError()) + ")");
  CloseHandle(destination);
  wchar_t folder[MAX_PATH], reserved[MAX_PATH];
  const DWORD n = GetTempPathW(MAX_PATH, folder);
  if (n == 0 || n >= MAX_PATH || !GetTempFileNameW(folder, L"avi", 0, reserved))
    throw std::runtime_error("cannot make a temporary file for " + Utf8(path) + " (error " +
                             std::to_string(GetLastError()) + ")");
  return {reserved, std::wstring(reserved) + L".avi"};
}

class AviFileWriter final : public FrameWriter {
 public:
  explicit AviFileWriter(const std::wstring& path) : path_(path), building_(BuildingFileFor(path)) {
    AVIFileInit();
    HRESULT hr = AVIFileOpenW(&file_, building_.avi.c_str(), OF_CREATE | OF_WRITE, nullptr);
    if (FAILED(hr)) {
      file_ = nullptr;
      building_.Remove();
      AVIFileExit();
      throw std::runtime_error("cannot create an AVI file in " + Utf8(building_.avi) + " (" +
                               Hex(hr) + ")");
    }
  }
  // Without Finish (nothing played) the file is given up, and the empty
  // destination made at the start with it.
  ~AviFileWriter() override {
    if (file_) {
      if (stream_) AVIStreamRelease(stream_);
      AVIFileRelease(file_);
      building_.Remove();
      DeleteFileW(path_.c_str());
    }
    AVIFileExit();
  }

  void Write(int index, const FrameLayout& layout, REFERENCE_TIME frameDuration,
             const BYTE* pixels) override {
    if (!file_) throw std::runtime_error("the AVI file is already complete");
    if (!stream_) CreateStream(layout, frameDuration);
    if (layout.width != layout_.width || layout.height != layout_.height ||
        layout.bytesPerPixel != layout_.bytesPerPixel)
      throw std::runtime_error("frame " + std::to_string(index) + " is " + Described(layout) +
                               ", the AVI file's frames are " + Described(layout_));
    CopyBottomUp(layout, pixels, frame_.data());
    HRESULT hr = AVIStreamWrite(stream_, index, 1, frame_.data(), static_cast<LONG>(frame_.size()),
                                AVIIF_KEYFRAME, nullptr, nullptr);
    if (FAILED(hr))
      throw std::runtime_error("cannot write frame " + std::to_string(index) + " to " +
                               Utf8(path_) + " (" + Hex(hr) + ")");
  }

  // Releasing the file writes its headers and index; then it takes its name.
  void Finish() override {
    if (!file_) return;
    if (stream_) AVIStreamRelease(stream_);
    AVIFileRelease(file_);
    stream_ = nullptr;
    file_ = nullptr;
    const bool moved = MoveFileExW(building_.avi.c_str(), path_.c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED);
    const DWORD error = GetLastError();
    building_.Remove();
    if (!moved)
      throw std::runtime_error("cannot write the AVI file " + Utf8(path_) + " (error " +
                               std::to_string(error) + ")");
  }

  std::string Destination() const override { return Utf8(path_); }

 private:
  void CreateStream(const FrameLayout& layout, REFERENCE_TIME frameDuration) {
    layout_ = layout;
    layout_.topDown = false;
    AVISTREAMINFOW info{};
    info.fccType = streamtypeVIDEO;
    info.fccHandler = mmioFOURCC('D', 'I', 'B', ' ');
    const AviRate rate = RateOf(frameDuration);
    info.dwRate = rate.rate;
    info.dwScale = rate.scale;
    info.dwQuality = static_cast<DWORD>(-1);
    info.dwSuggestedBufferSize = static_cast<DWORD>(layout_.FrameBytes());
    SetRect(&info.rcFrame, 0, 0, layout_.width, layout_.height);
    HRESULT hr = AVIFileCreateStreamW(file_, &stream_, &info);
    if (FAILED(hr)) {
      stream_ = nullptr;
      throw std::runtime_error("cannot add a video stream to " + Utf8(path_) + " (" + Hex(hr) + ")");
    }
    BITMAPINFOHEADER header = layout_.BottomUpHeader();
    hr = AVIStreamSetFormat(stream_, 0, &header, sizeof header);
    if (FAILED(hr))
      throw std::runtime_error("cannot set the frame format of " + Utf8(path_) + " (" + Hex(hr) +
                               ")");
    frame_.assign(layout_.FrameBytes(), 0);
  }

  const std::wstring path_;
  const BuildingFile building_;  // where the file is written; named path_ at the end
  PAVIFILE file_ = nullptr;
  PAVISTREAM stream_ = nullptr;
  FrameLayout layout_;
  std::vector<BYTE> frame_;
};

}  // namespace

std::unique_ptr<FrameWriter> MakeAviFileWriter(const std::wstring& path) {
  return std::make_unique<AviFileWriter>(path);
}

}  // namespace xtrahost
