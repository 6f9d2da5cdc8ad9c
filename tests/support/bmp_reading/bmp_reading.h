// BMP files as the tests read them, independently of the code that writes
// them: every header field checked against what a bottom-up 24- or 32-bit
// BMP with padded rows must hold.
#pragma once

#include <string>
#include <vector>

namespace bmp_test {

struct BmpContents {
  std::string problem;  // empty when the file is well formed
  int width = 0;
  int height = 0;
  int bytesPerPixel = 0;
  std::vector<std::string> rows;  // the picture's rows from the top, without padding

  unsigned char At(int x, int y, int channel) const {
    return static_cast<unsigned char>(rows[y][x * bytesPerPixel + channel]);
  }
};

BmpContents ParseBottomUpBmp(const std::string& bytes);

}  // namespace bmp_test
