// A frame written as a 24-bit BMP file: rows bottom-up, padded to 4 bytes.
#pragma once

#include <windows.h>

#include <string>

namespace filtergraph_xtra {

// A picture of `width` × `height` pixels of 3 or 4 bytes (blue, green, red
// first) in rows of `rowBytes`, top row first when `topDown`. False with the
// reason in `failure` when the file cannot be written whole; a file left
// part-written is removed.
bool WriteBmp24(const std::wstring& path, int width, int height, int bytesPerPixel, long rowBytes,
                bool topDown, const BYTE* pixels, std::string* failure);

}  // namespace filtergraph_xtra
