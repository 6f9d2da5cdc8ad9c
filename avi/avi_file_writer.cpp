// The AVI file, written through the system's AVIFile interface (avifil32).
#include "avi_file_writer.h"

#include <windows.h>
#include <vfw.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace avi {
namespace {

std::string Utf8(const std::wstring& text) {
  int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? n - 1 : 0, '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &out[0], n, nullptr, nullptr);
  return out;
}

std::string Hex(HRESULT code) {
  char text[16];
  snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(code));
  return text;
}

// A frame rate as the AVI header's dwRate / dwScale. DirectShow's times are
// whole 100 ns units, so 15 or 29.97 frames a second arrive rounded
// (666667, 333667); the whole and the NTSC rates that round to the same time
// are written as such, any other as 10^7 / frameDuration.
struct AviRate {
  DWORD rate, scale;
};

AviRate RateOf(int64_t frameDuration) {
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

BITMAPINFOHEADER BitmapHeaderOf(const FrameFormat& format) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = format.width;
  header.biHeight = format.height;
  header.biPlanes = 1;
  header.biBitCount = static_cast<WORD>(format.bytesPerPixel * 8);
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>(format.FrameBytes());
  return header;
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

}  // namespace

std::string FrameFormat::Described() const {
  return std::to_string(width) + "x" + std::to_string(height) + " " +
         (bytesPerPixel == 4 ? "RGB32" : "RGB24");
}

class FileWriter::File {
 public:
  explicit File(const std::wstring& path) : path_(path), building_(BuildingFileFor(path)) {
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
  ~File() {
    if (file_) {
      if (stream_) AVIStreamRelease(stream_);
      AVIFileRelease(file_);
      building_.Remove();
      DeleteFileW(path_.c_str());
    }
    AVIFileExit();
  }

  void Write(const FrameFormat& format, int64_t frameDuration, const unsigned char* bottomUpRows) {
    const int index = frames_;
    if (!file_) throw std::runtime_error("the AVI file is already complete");
    if (!stream_) CreateStream(format, frameDuration);
    if (!(format == format_))
      throw std::runtime_error("frame " + std::to_string(index) + " is " + format.Described() +
                               ", the AVI file's frames are " + format_.Described());
    HRESULT hr = AVIStreamWrite(stream_, index, 1, const_cast<unsigned char*>(bottomUpRows),
                                static_cast<LONG>(format_.FrameBytes()), AVIIF_KEYFRAME, nullptr,
                                nullptr);
    if (FAILED(hr))
      throw std::runtime_error("cannot write frame " + std::to_string(index) + " to " +
                               Utf8(path_) + " (" + Hex(hr) + ")");
    ++frames_;
  }

  // Releasing the file writes its headers and index; then it takes its name.
  void Finish() {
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

  const std::wstring& Path() const { return path_; }
  int FramesWritten() const { return frames_; }

 private:
  void CreateStream(const FrameFormat& format, int64_t frameDuration) {
    format_ = format;
    AVISTREAMINFOW info{};
    info.fccType = streamtypeVIDEO;
    info.fccHandler = mmioFOURCC('D', 'I', 'B', ' ');
    const AviRate rate = RateOf(frameDuration);
    info.dwRate = rate.rate;
    info.dwScale = rate.scale;
    info.dwQuality = static_cast<DWORD>(-1);
    info.dwSuggestedBufferSize = static_cast<DWORD>(format_.FrameBytes());
    SetRect(&info.rcFrame, 0, 0, format_.width, format_.height);
    HRESULT hr = AVIFileCreateStreamW(file_, &stream_, &info);
    if (FAILED(hr)) {
      stream_ = nullptr;
      throw std::runtime_error("cannot add a video stream to " + Utf8(path_) + " (" + Hex(hr) + ")");
    }
    BITMAPINFOHEADER header = BitmapHeaderOf(format_);
    hr = AVIStreamSetFormat(stream_, 0, &header, sizeof header);
    if (FAILED(hr))
      throw std::runtime_error("cannot set the frame format of " + Utf8(path_) + " (" + Hex(hr) +
                               ")");
  }

  const std::wstring path_;
  const BuildingFile building_;  // where the file is written; named path_ at the end
  PAVIFILE file_ = nullptr;
  PAVISTREAM stream_ = nullptr;
  FrameFormat format_;
  int frames_ = 0;
};

FileWriter::FileWriter(const std::wstring& path) : file_(std::make_unique<File>(path)) {}
FileWriter::~FileWriter() = default;

void FileWriter::Write(const FrameFormat& format, int64_t frameDuration,
                       const unsigned char* bottomUpRows) {
  file_->Write(format, frameDuration, bottomUpRows);
}
void FileWriter::Finish() { file_->Finish(); }
const std::wstring& FileWriter::Path() const { return file_->Path(); }
int FileWriter::FramesWritten() const { return file_->FramesWritten(); }

}  // namespace avi
