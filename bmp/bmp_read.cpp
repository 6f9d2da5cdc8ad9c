/*
 * Reads a picture in two stages: the headers are parsed and checked against the file's real size,
 * then Read alone loads the pixel bytes in one piece, just as they lie. Both entry points go
 * through ParseHeaders, whose geometry sizes the buffer and whose offset places the read. A File
 * owns the handle, so it is closed when a later step throws.
 */
#include <climits>
#include <memory>

#include "bmp_file.h"
#include "bmp_text.h"

namespace bmp {
namespace {

constexpr WORD kBmpSignature = 0x4D42;  // "BM"
constexpr DWORD kHeadersSize = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);

struct FileCloser {
  void operator()(HANDLE file) const { CloseHandle(file); }
};
using File = std::unique_ptr<void, FileCloser>;

File OpenForReading(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  // Tested before it is wrapped: INVALID_HANDLE_VALUE is not null, so a File would try to close
  // it.
  if (file == INVALID_HANDLE_VALUE) throw Error(FileFailure("open", path, GetLastError()));
  return File(file);
}

void ReadExactly(HANDLE file, void* into, DWORD bytes, const std::wstring& path) {
  DWORD read = 0;
  // ReadFile succeeds with a smaller count at the end of a file, so the count is compared too.
  if (!ReadFile(file, into, bytes, &read, nullptr) || read != bytes)
    throw Error("cannot read " + Utf8(path));
}

struct ParsedHeaders {
  Geometry geometry;
  DWORD pixelOffset;
};

// Everything in the headers comes from outside: each value is checked before
// it sizes or places anything.
ParsedHeaders ParseHeaders(HANDLE file, const std::wstring& path) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size)) throw Error("cannot read " + Utf8(path));
  auto refuse = [&path](const std::string& why) {
    return Error(Utf8(path) + " is not an uncompressed 24- or 32-bit BMP picture: " + why, why);
  };
  if (size.QuadPart < kHeadersSize) throw refuse("too short");
  BITMAPFILEHEADER fileHeader;
  BITMAPINFOHEADER info;
  ReadExactly(file, &fileHeader, sizeof fileHeader, path);
  ReadExactly(file, &info, sizeof info, path);
  if (fileHeader.bfType != kBmpSignature) throw refuse("no BM signature");
  // Longer, newer headers pass; only their first 40 bytes are read, as the fields used here lie
  // there.
  if (info.biSize < sizeof info) throw refuse("an old-style bitmap header");
  if (info.biPlanes != 1 || (info.biBitCount != 24 && info.biBitCount != 32))
    throw refuse(std::to_string(info.biBitCount) + " bits per pixel (24 and 32 are read)");
  if (info.biCompression != BI_RGB) throw refuse("compressed or with bit fields");
  const int width = info.biWidth;
  // INT_MIN has no positive counterpart, so it becomes 0 and is refused below. A height of -480
  // means 480 rows, top row first.
  const int height =
      info.biHeight == INT_MIN ? 0 : (info.biHeight < 0 ? -info.biHeight : info.biHeight);
  // The limit also keeps Bytes() within a 32-bit long: 16384 x 4 x 16384 is 2^30.
  if (width <= 0 || height <= 0 || width > Geometry::kLargestSide ||
      height > Geometry::kLargestSide)
    throw refuse("a size of " + std::to_string(info.biWidth) + "x" +
                 std::to_string(info.biHeight));
  ParsedHeaders parsed{Geometry::Padded(width, height, info.biBitCount / 8, info.biHeight < 0),
                       fileHeader.bfOffBits};
  // The sum is made in 64 bits so that a large offset cannot wrap. A 2x2 picture of 24 bits has
  // 8-byte rows, so with its pixels at 54 the file needs at least 70 bytes.
  if (parsed.pixelOffset < sizeof fileHeader + info.biSize ||
      static_cast<LONGLONG>(parsed.pixelOffset) + parsed.geometry.Bytes() > size.QuadPart)
    throw refuse("its pixels do not lie within the file");
  return parsed;
}

}  // namespace

Geometry ReadGeometry(const std::wstring& path) {
  File file = OpenForReading(path);
  return ParseHeaders(file.get(), path).geometry;
}

Picture Read(const std::wstring& path) {
  File file = OpenForReading(path);
  ParsedHeaders parsed = ParseHeaders(file.get(), path);
  Picture picture{parsed.geometry, std::vector<BYTE>(static_cast<size_t>(parsed.geometry.Bytes()))};
  // The pixels may start beyond the headers, where parsing left the file position.
  if (SetFilePointer(file.get(), static_cast<LONG>(parsed.pixelOffset), nullptr, FILE_BEGIN) ==
      INVALID_SET_FILE_POINTER)
    throw Error("cannot read " + Utf8(path));
  ReadExactly(file.get(), picture.pixels.data(), static_cast<DWORD>(picture.pixels.size()), path);
  return picture;
}

}  // namespace bmp
