/*
 * Writes and reads uncompressed BMP files through plain Win32 file calls. Writing builds the whole
 * file in memory, headers first and then the rows bottom-up, and sends it out in one call. Both
 * reading functions go through ParseHeaders, which checks the headers against the real file size;
 * ReadBmp then uses the checked layout to size its buffer and find the pixels. Every failure is
 * thrown as BmpError, and the File handle closes itself on the way out.
 */
#include "bmp_file.h"

#include <climits>
#include <cstring>
#include <memory>

#include "text.h"

namespace xtrahost {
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
  // CreateFileW reports failure with INVALID_HANDLE_VALUE, not null, so the test must come before
  // the handle goes into File, which would treat that value as a handle to close.
  if (file == INVALID_HANDLE_VALUE)
    throw BmpError("cannot open " + Utf8(path) + " (error " + std::to_string(GetLastError()) +
                   ")");
  return File(file);
}

void ReadExactly(HANDLE file, void* into, DWORD bytes, const std::wstring& path) {
  DWORD read = 0;
  // ReadFile also succeeds when the file ends early, so the count has to be compared too.
  if (!ReadFile(file, into, bytes, &read, nullptr) || read != bytes)
    throw BmpError("cannot read " + Utf8(path));
}

struct ParsedHeaders {
  FrameLayout layout;
  DWORD pixelOffset;
};

// Everything in the headers comes from outside: each value is checked before
// it sizes or places anything.
ParsedHeaders ParseHeaders(HANDLE file, const std::wstring& path) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size)) throw BmpError("cannot read " + Utf8(path));
  // Only builds the exception; each caller throws it.
  auto refuse = [&path](const std::string& why) {
    return BmpError(Utf8(path) + " is not a BMP picture xtrahost reads: " + why);
  };
  // Ensures that both fixed headers can be read in full.
  if (size.QuadPart < kHeadersSize) throw refuse("too short");
  BITMAPFILEHEADER fileHeader;
  BITMAPINFOHEADER info;
  ReadExactly(file, &fileHeader, sizeof fileHeader, path);
  ReadExactly(file, &info, sizeof info, path);
  if (fileHeader.bfType != kBmpSignature) throw refuse("no BM signature");
  // Longer headers are let through: only their first 40 bytes are read, and the pixels are found
  // by bfOffBits.
  if (info.biSize < sizeof info) throw refuse("an old-style bitmap header");
  if (info.biPlanes != 1 || (info.biBitCount != 24 && info.biBitCount != 32))
    throw refuse(std::to_string(info.biBitCount) + " bits per pixel (24 and 32 are read)");
  if (info.biCompression != BI_RGB) throw refuse("compressed or with bit fields");
  ParsedHeaders parsed{};
  FrameLayout& layout = parsed.layout;
  layout.bytesPerPixel = info.biBitCount / 8;
  layout.width = info.biWidth;
  layout.topDown = info.biHeight < 0;
  // A negative height marks rows stored top-down. INT_MIN has no positive counterpart in an int,
  // so it becomes 0 and the size check below refuses it.
  layout.height = info.biHeight == INT_MIN ? 0 : (info.biHeight < 0 ? -info.biHeight : info.biHeight);
  // Must run before FrameBytes is used, as it bounds the sides that the byte count is made from.
  if (layout.width <= 0 || layout.height <= 0 || layout.width > FrameLayout::kLargestSide ||
      layout.height > FrameLayout::kLargestSide)
    throw refuse("a size of " + std::to_string(info.biWidth) + "x" +
                 std::to_string(info.biHeight));
  parsed.pixelOffset = fileHeader.bfOffBits;
  // The pixels may not begin inside the headers nor run past the end of the file. The second sum
  // is made in 64 bits so that a large offset cannot wrap round and pass.
  if (parsed.pixelOffset < sizeof fileHeader + info.biSize ||
      static_cast<LONGLONG>(parsed.pixelOffset) + layout.FrameBytes() > size.QuadPart)
    throw refuse("its pixels do not lie within the file");
  return parsed;
}

}  // namespace

void WriteBmp(const std::wstring& path, const FrameLayout& layout, const BYTE* pixels) {
  // A 24-bit picture of 3x2 has rows of 9 bytes padded to 12, so the file takes 54 + 24 = 78
  // bytes.
  std::vector<BYTE> file(kHeadersSize + layout.FrameBytes(), 0);

  BITMAPFILEHEADER fileHeader{};
  fileHeader.bfType = kBmpSignature;
  fileHeader.bfSize = static_cast<DWORD>(file.size());
  fileHeader.bfOffBits = kHeadersSize;
  // Describes the rows as bottom-up whatever order `layout` has, which matches what CopyBottomUp
  // puts after it.
  const BITMAPINFOHEADER info = layout.BottomUpHeader();
  memcpy(file.data(), &fileHeader, sizeof fileHeader);
  memcpy(file.data() + sizeof fileHeader, &info, sizeof info);

  CopyBottomUp(layout, pixels, file.data() + kHeadersSize);

  // An existing file of that name is replaced, and no one else can open the file until the handle
  // closes.
  HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    throw BmpError("cannot create " + Utf8(path) + " (error " +
                   std::to_string(GetLastError()) + ")");
  File closer(handle);
  DWORD written = 0;
  if (!WriteFile(handle, file.data(), static_cast<DWORD>(file.size()), &written, nullptr) ||
      written != file.size())
    throw BmpError("cannot write " + Utf8(path) + " (error " + std::to_string(GetLastError()) +
                   ")");
}

FrameLayout ReadBmpLayout(const std::wstring& path) {
  File file = OpenForReading(path);
  return ParseHeaders(file.get(), path).layout;
}

BmpPicture ReadBmp(const std::wstring& path) {
  File file = OpenForReading(path);
  ParsedHeaders parsed = ParseHeaders(file.get(), path);
  BmpPicture picture{parsed.layout, std::vector<BYTE>(parsed.layout.FrameBytes())};
  // ParseHeaders leaves the file position 54 bytes in; the pixels may begin later, after a longer
  // header or other data.
  if (SetFilePointer(file.get(), static_cast<LONG>(parsed.pixelOffset), nullptr, FILE_BEGIN) ==
      INVALID_SET_FILE_POINTER)
    throw BmpError("cannot read " + Utf8(path));
  ReadExactly(file.get(), picture.pixels.data(), static_cast<DWORD>(picture.pixels.size()), path);
  return picture;
}

}  // namespace xtrahost
