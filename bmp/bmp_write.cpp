#include <cstring>
#include <new>
#include <vector>

#include "bmp_file.h"
#include "bmp_text.h"

namespace bmp {
namespace {

constexpr WORD kBmpSignature = 0x4D42;  // "BM"
constexpr DWORD kHeadersSize = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
// Rows go out in blocks of about this many bytes, so that no copy of the
// whole file is held.
constexpr long kBlockBytes = 1 << 20;

// All of `bytes`, in as many writes as the system takes; the last error when
// it takes no more.
bool WriteAll(HANDLE file, const BYTE* bytes, DWORD count, DWORD* error) {
  while (count > 0) {
    DWORD done = 0;
    if (!WriteFile(file, bytes, count, &done, nullptr)) {
      *error = GetLastError();
      return false;
    }
    if (done == 0) {
      *error = ERROR_DISK_FULL;
      return false;
    }
    bytes += done;
    count -= done;
  }
  return true;
}

std::vector<BYTE> Headers(const Geometry& file) {
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = file.width;
  info.biHeight = file.height;  // positive: bottom-up
  info.biPlanes = 1;
  info.biBitCount = static_cast<WORD>(file.bytesPerPixel * 8);
  info.biCompression = BI_RGB;
  info.biSizeImage = static_cast<DWORD>(file.Bytes());
  BITMAPFILEHEADER fileHeader{};
  fileHeader.bfType = kBmpSignature;
  fileHeader.bfOffBits = kHeadersSize;
  fileHeader.bfSize = kHeadersSize + info.biSizeImage;
  std::vector<BYTE> headers(kHeadersSize);
  memcpy(headers.data(), &fileHeader, sizeof fileHeader);
  memcpy(headers.data() + sizeof fileHeader, &info, sizeof info);
  return headers;
}

// The file's lines, the picture's bottom row first, after its headers.
bool WriteBody(HANDLE handle, const Geometry& frame, const BYTE* pixels, const Geometry& file,
               DWORD* error) {
  std::vector<BYTE> headers = Headers(file);
  if (!WriteAll(handle, headers.data(), kHeadersSize, error)) return false;
  const long linesPerBlock = kBlockBytes / file.rowBytes > 0 ? kBlockBytes / file.rowBytes : 1;
  std::vector<BYTE> block(static_cast<size_t>(linesPerBlock * file.rowBytes));
  const long pixelBytes = static_cast<long>(file.width) * file.bytesPerPixel;
  for (int line = 0; line < file.height;) {
    BYTE* out = block.data();
    const int first = line;
    for (; line < file.height && line - first < linesPerBlock; ++line, out += file.rowBytes) {
      CopyRow(file.width, frame.bytesPerPixel, pixels + frame.RowOffset(file.height - 1 - line),
              file.bytesPerPixel, out);
      memset(out + pixelBytes, 0, static_cast<size_t>(file.rowBytes - pixelBytes));
    }
    if (!WriteAll(handle, block.data(), static_cast<DWORD>(out - block.data()), error))
      return false;
  }
  return true;
}

}  // namespace

void Write(const std::wstring& path, const Geometry& frame, const BYTE* pixels, Depth depth) {
  if (frame.width <= 0 || frame.height <= 0 || frame.width > Geometry::kLargestSide ||
      frame.height > Geometry::kLargestSide ||
      (frame.bytesPerPixel != 3 && frame.bytesPerPixel != 4) ||
      frame.rowBytes < static_cast<long>(frame.width) * frame.bytesPerPixel)
    throw Error(FileFailure("write", path, ERROR_INVALID_PARAMETER) + ": a picture of " +
                std::to_string(frame.width) + "x" + std::to_string(frame.height) + " pixels of " +
                std::to_string(frame.bytesPerPixel) + " bytes in rows of " +
                std::to_string(frame.rowBytes));
  const Geometry file = Geometry::Padded(
      frame.width, frame.height, depth == Depth::kRgb24 ? 3 : frame.bytesPerPixel, false);

  HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw Error(FileFailure("create", path, GetLastError()));
  DWORD error = ERROR_SUCCESS;
  bool whole;
  try {
    whole = WriteBody(handle, frame, pixels, file, &error);
  } catch (const std::bad_alloc&) {
    whole = false;
    error = ERROR_NOT_ENOUGH_MEMORY;
  }
  if (!CloseHandle(handle) && whole) {
    whole = false;
    error = GetLastError();
  }
  if (whole) return;
  // A part of a picture must not pass for a picture.
  DeleteFileW(path.c_str());
  throw Error(FileFailure("write", path, error));
}

}  // namespace bmp
