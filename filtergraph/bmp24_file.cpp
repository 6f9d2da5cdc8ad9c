/*
 * Builds a whole BMP file in memory, headers first and then the rows, and writes it with a single
 * call. The file replaces one of the same name, and is deleted again if not every byte was
 * written.
 */
#include "bmp24_file.h"

#include <cstring>
#include <vector>

#include "graph_text.h"

using player_graph::Utf8;

namespace filtergraph_xtra {

bool WriteBmp24(const std::wstring& path, int width, int height, int bytesPerPixel, long rowBytes,
                bool topDown, const BYTE* pixels, std::string* failure) {
  // Rounds a row up to a multiple of 4 bytes: a width of 5 gives 15 bytes, stored as 16.
  const long outStride = (static_cast<long>(width) * 3 + 3) & ~3L;
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = width;
  // A positive height tells readers that the bottom row comes first, which the copying loop below
  // relies on.
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  info.biSizeImage = static_cast<DWORD>(outStride * height);
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + info.biSizeImage;
  // Filling with zeros also sets the padding at the end of each row, which the loop never writes.
  std::vector<BYTE> body(file.bfSize, 0);
  memcpy(body.data(), &file, sizeof file);
  memcpy(body.data() + sizeof file, &info, sizeof info);
  BYTE* out = body.data() + file.bfOffBits;
  for (int y = 0; y < height; ++y, out += outStride) {
    // File row y is the picture's row height - 1 - y.
    const BYTE* in = pixels + rowBytes * (topDown ? height - 1 - y : y);
    // Copies three bytes of each pixel, so the fourth of a 4-byte pixel is dropped.
    for (int x = 0; x < width; ++x) memcpy(out + 3 * x, in + bytesPerPixel * x, 3);
  }

  HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    *failure = "cannot create " + Utf8(path) + " (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  DWORD written = 0;
  const bool whole =
      WriteFile(handle, body.data(), static_cast<DWORD>(body.size()), &written, nullptr) &&
      written == body.size();
  // Kept before the handle is closed and the file deleted, as either call may replace the last
  // error.
  const DWORD error = GetLastError();
  CloseHandle(handle);
  if (!whole) {
    DeleteFileW(path.c_str());
    *failure = "cannot write " + Utf8(path) + " (error " + std::to_string(error) + ")";
  }
  return whole;
}

}  // namespace filtergraph_xtra
