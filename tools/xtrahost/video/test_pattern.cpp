/*
 * Computes each frame from its index alone, with no state kept between calls, so frames can be
 * drawn in any order and a repeated index gives the same picture.
 */
#include <algorithm>
#include <cstring>

#include "frame_supply.h"

namespace xtrahost {
namespace {

class TestPattern final : public FrameSupply {
 public:
  TestPattern(const FrameLayout& layout, int frameCount)
      : layout_(layout), frameCount_(frameCount) {}
  const FrameLayout& Layout() const override { return layout_; }
  int FrameCount() const override { return frameCount_; }

  void Fill(int index, BYTE* frame) override {
    const int w = layout_.width, h = layout_.height, bpp = layout_.bytesPerPixel;
    // At 320x240 the side is 80, which leaves the square 240 pixels to travel across and puts its
    // top at row 80.
    const int side = std::max(2, std::min(w, h) / 3);
    const int squareX = SquarePosition(index, std::max(0, w - side));
    const int squareY = std::max(0, (h - side) / 2);
    // Wraps at 256: frame 42 gives 252, frame 43 gives 2.
    const BYTE red = static_cast<BYTE>(index * 6);
    for (int y = 0; y < h; ++y) {
      BYTE* row = frame + layout_.RowOffset(y);
      // Clears the bytes between the last pixel and the stride, which the pixel loop does not
      // reach.
      memset(row + static_cast<long>(w) * bpp, 0, layout_.Stride() - static_cast<long>(w) * bpp);
      const BYTE green = static_cast<BYTE>(y * 255 / std::max(1, h - 1));
      const bool inSquareRows = y >= squareY && y < squareY + side;
      for (int x = 0; x < w; ++x) {
        BYTE* pixel = row + x * bpp;
        if (inSquareRows && x >= squareX && x < squareX + side) {
          pixel[0] = pixel[1] = pixel[2] = 0;
        } else {
          pixel[0] = static_cast<BYTE>(x * 255 / std::max(1, w - 1));  // blue
          pixel[1] = green;
          pixel[2] = red;
        }
        if (bpp == 4) pixel[3] = 0;
      }
    }
  }

 private:
  // Three pixels a frame, turning back at either side.
  static int SquarePosition(int index, int span) {
    // Without this the modulo below would divide by zero.
    if (span == 0) return 0;
    // One round trip is 2 * span: with span 240, frame 90 has travelled 270 and is on its way back
    // at 210.
    int travelled = static_cast<int>((3LL * index) % (2LL * span));
    return travelled <= span ? travelled : 2 * span - travelled;
  }

  FrameLayout layout_;
  int frameCount_;
};

}  // namespace

std::unique_ptr<FrameSupply> MakeTestPattern(const FrameLayout& layout, int frameCount) {
  return std::make_unique<TestPattern>(layout, frameCount);
}

}  // namespace xtrahost
