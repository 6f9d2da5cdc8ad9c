#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

#include "bmp_file.h"
#include "bmp_text.h"
#include "building_file.h"

namespace bmp {
namespace {

constexpr WORD kBmpSignature = 0x4D42;  // "BM"
constexpr DWORD kHeadersSize = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
// Rows go out in blocks of about this many bytes, so that no copy of the
// whole file is held.
constexpr long kBlockBytes = 1 << 20;

// The building file's suffix leaves out "bmp" after its last dot: a short
// (8.3) name takes the first three letters there as its extension, and a
// search for *.bmp would list the file.
const building::Naming kBmpFile{L".building-bmp", FileFailure};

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
void WriteBody(building::BuildingFile& out, const Geometry& frame, const BYTE* pixels,
               const Geometry& file) {
  const std::vector<BYTE> headers = Headers(file);
  out.WriteAt(0, headers.data(), kHeadersSize);
  uint64_t offset = kHeadersSize;
  const long linesPerBlock = kBlockBytes / file.rowBytes > 0 ? kBlockBytes / file.rowBytes : 1;
  std::vector<BYTE> block(static_cast<size_t>(linesPerBlock * file.rowBytes));
  const long pixelBytes = static_cast<long>(file.width) * file.bytesPerPixel;
  for (int line = 0; line < file.height;) {
    BYTE* row = block.data();
    const int first = line;
    for (; line < file.height && line - first < linesPerBlock; ++line, row += file.rowBytes) {
      CopyRow(file.width, frame.bytesPerPixel, pixels + frame.RowOffset(file.height - 1 - line),
              file.bytesPerPixel, row);
      memset(row + pixelBytes, 0, static_cast<size_t>(file.rowBytes - pixelBytes));
    }
    const size_t count = static_cast<size_t>(row - block.data());
    out.WriteAt(offset, block.data(), count);
    offset += count;
  }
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

  try {
    building::BuildingFile out(path, kBmpFile);
    WriteBody(out, frame, pixels, file);
    out.Complete();
  } catch (const std::bad_alloc&) {  // a block of rows
    throw Error(FileFailure("write", path, ERROR_NOT_ENOUGH_MEMORY));
  } catch (const std::runtime_error& failure) {
    throw Error(failure.what());
  }
}

}  // namespace bmp
