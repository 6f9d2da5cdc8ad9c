// The video mode's BMP files and frame layouts, without a graph: row order,
// padding, and the refusal of files that are not what they claim.

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "bmp_file.h"
#include "bmp_reading.h"
#include "frame_supply.h"
#include "scratch_folder.h"

using namespace file_xtra_test;
using namespace xtrahost_test;

namespace {

using xtrahost::BmpError;
using xtrahost::FrameLayout;

// Picture pixel (x, y), y from the top, as distinct bytes.
void PaintPixel(unsigned char* pixel, int x, int y, int bytesPerPixel) {
  // The sum is cut to a byte, so the fourth channel wraps: pixel (2, 1) gets 13, 113, 213 and 313
  // - 256 = 57. In the pictures painted here, 5x3 and 7x4, no two bytes of a picture are equal, so
  // a swapped row, column or channel shows up.
  for (int channel = 0; channel < bytesPerPixel; ++channel)
    pixel[channel] = static_cast<unsigned char>(100 * channel + 10 * y + x + 1);
}

// The picture in a DIB buffer; `topDown` puts its top row first in memory.
std::vector<BYTE> Frame(int width, int height, int bytesPerPixel, bool topDown) {
  // A DIB row is padded to a multiple of four bytes: 5 pixels of 3 bytes take 15 bytes and a
  // stride of 16, 7 pixels take 21 and a stride of 24. With 4 bytes per pixel there is no padding.
  const long stride = (width * bytesPerPixel + 3) & ~3;
  // The largest byte that PaintPixel gives in these pictures is 237, one below 0xEE, so a padding
  // byte taken for a pixel cannot match by chance.
  std::vector<BYTE> frame(stride * height, 0xEE);  // padding that is not zero
  for (int y = 0; y < height; ++y) {
    // In a bottom-up frame of 3 rows, picture row 0 goes to memory row 2.
    const int memoryRow = topDown ? y : height - 1 - y;
    for (int x = 0; x < width; ++x)
      PaintPixel(&frame[memoryRow * stride + x * bytesPerPixel], x, y, bytesPerPixel);
  }
  return frame;
}

// The parameter is the number of bytes per pixel.
class BmpFiles : public ScratchFolderTest, public ::testing::WithParamInterface<int> {};
INSTANTIATE_TEST_SUITE_P(Formats, BmpFiles, ::testing::Values(3, 4),
                         [](const auto& info) { return info.param == 3 ? "Rgb24" : "Rgb32"; });

TEST_P(BmpFiles, EitherRowOrderIsWrittenBottomUpWithZeroPadding) {
  const int bpp = GetParam();
  for (bool topDown : {false, true}) {
    SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
    const FrameLayout layout{5, 3, bpp, topDown};
    std::vector<BYTE> frame = Frame(5, 3, bpp, topDown);
    // Both rounds write to the same name, so the second file has to replace the first.
    xtrahost::WriteBmp(Path(L"frame.bmp"), layout, frame.data());
    BmpContents bmp = ParseBottomUpBmp(ReadBytes(L"frame.bmp"));
    // These checks end the test on failure, since the loops below rely on the size and the pixel
    // format.
    ASSERT_EQ(bmp.problem, "");
    ASSERT_EQ(bmp.width, 5);
    ASSERT_EQ(bmp.height, 3);
    ASSERT_EQ(bmp.bytesPerPixel, bpp);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) {
        unsigned char expected[4];
        PaintPixel(expected, x, y, bpp);
        for (int channel = 0; channel < bpp; ++channel)
          ASSERT_EQ(bmp.At(x, y, channel), expected[channel]) << x << "," << y;
      }
  }
}

TEST_P(BmpFiles, ReadingGivesThePictureInTheFilesRowOrder) {
  const int bpp = GetParam();
  const FrameLayout written{7, 4, bpp, false};
  std::vector<BYTE> frame = Frame(7, 4, bpp, false);
  xtrahost::WriteBmp(Path(L"a.bmp"), written, frame.data());
  xtrahost::BmpPicture picture = xtrahost::ReadBmp(Path(L"a.bmp"));
  EXPECT_EQ(picture.layout.width, 7);
  EXPECT_EQ(picture.layout.height, 4);
  EXPECT_EQ(picture.layout.bytesPerPixel, bpp);
  EXPECT_FALSE(picture.layout.topDown);
  // Only the 7 * bpp bytes of pixels are compared, not the whole stride: the frame holds 0xEE in
  // its padding, which the file does not keep.
  for (int y = 0; y < 4; ++y)
    EXPECT_EQ(0, memcmp(&picture.pixels[picture.layout.RowOffset(y)],
                        &frame[written.RowOffset(y)], 7 * bpp))
        << "row " << y;

  // The same picture stored top-down: a negative height, the top row first.
  std::string bytes = ReadBytes(L"a.bmp");
  const long stride = written.Stride();
  // The pixels begin at byte 54, after the file header of 14 bytes and the info header of 40.
  std::string flipped = bytes.substr(0, 54);
  const int32_t negative = -4;
  // The height lies 8 bytes into the info header, at 14 + 8 = 22.
  memcpy(&flipped[22], &negative, 4);
  for (int line = 3; line >= 0; --line) flipped += bytes.substr(54 + line * stride, stride);
  WriteBytes(L"b.bmp", flipped);
  xtrahost::BmpPicture topDown = xtrahost::ReadBmp(Path(L"b.bmp"));
  EXPECT_TRUE(topDown.layout.topDown);
  // The sign goes into topDown; the layout's height stays positive.
  EXPECT_EQ(topDown.layout.height, 4);
  for (int y = 0; y < 4; ++y)
    EXPECT_EQ(0, memcmp(&topDown.pixels[topDown.layout.RowOffset(y)],
                        &frame[written.RowOffset(y)], 7 * bpp))
        << "row " << y;
}

class BmpReading : public ScratchFolderTest {};

TEST_F(BmpReading, HeadersThatDoNotFitTheFileAreRefused) {
  const FrameLayout layout{4, 4, 3, false};
  std::vector<BYTE> frame(layout.FrameBytes(), 9);
  xtrahost::WriteBmp(Path(L"good.bmp"), layout, frame.data());
  const std::string good = ReadBytes(L"good.bmp");
  // Gives a copy of the good file with one header field overwritten. For a field of 2 bytes the
  // low half of the value is copied, as the machine is little-endian.
  auto with = [&good](size_t offset, int32_t value, size_t bytes) {
    std::string changed = good;
    memcpy(&changed[offset], &value, bytes);
    return changed;
  };
  struct Case {
    const char* name;
    std::string bytes;
    const char* why;
  };
  // The good file has 54 + 4 * 12 = 102 bytes. Five rows would end at 54 + 60 = 114, and pixels
  // from byte 100 on at 148, so both pass its end. INT_MIN is a case of its own because its
  // negation does not fit in an int.
  const Case cases[] = {
      {"short", good.substr(0, 40), "too short"},
      {"signature", with(0, 0x4142, 2), "no BM signature"},
      {"old header", with(14, 12, 4), "an old-style bitmap header"},
      {"16 bits", with(28, 16, 2), "16 bits per pixel"},
      {"compressed", with(30, 1, 4), "compressed"},
      {"zero width", with(18, 0, 4), "a size of 0x4"},
      {"huge width", with(18, 1 << 20, 4), "a size of"},
      {"least height", with(22, INT_MIN, 4), "a size of"},
      {"tall", with(22, 5, 4), "its pixels do not lie within the file"},
      {"far offset", with(10, 100, 4), "its pixels do not lie within the file"},
      {"truncated", good.substr(0, good.size() - 1), "its pixels do not lie within the file"},
  };
  for (const Case& c : cases) {
    WriteBytes(L"bad.bmp", c.bytes);
    try {
      xtrahost::ReadBmp(Path(L"bad.bmp"));
      ADD_FAILURE() << c.name << " was read";
    } catch (const BmpError& error) {
      EXPECT_NE(std::string(error.what()).find(c.why), std::string::npos)
          << c.name << ": " << error.what();
    }
  }
  // The unchanged file is still read, so each refusal above comes from the change made.
  EXPECT_NO_THROW(xtrahost::ReadBmp(Path(L"good.bmp")));
}

TEST(TestPattern, RowOrderChangesWhereRowsLieNotThePicture) {
  for (int bpp : {3, 4}) {
    const FrameLayout bottomUp{13, 9, bpp, false}, topDown{13, 9, bpp, true};
    auto a = xtrahost::MakeTestPattern(bottomUp, 5), b = xtrahost::MakeTestPattern(topDown, 5);
    std::vector<BYTE> first(bottomUp.FrameBytes()), second(topDown.FrameBytes());
    // Both patterns get the same arguments apart from the layout, so the pictures have to agree.
    a->Fill(4, first.data());
    b->Fill(4, second.data());
    const long stride = bottomUp.Stride();
    // Picture row y lies at memory row 8 - y in one buffer and at y in the other.
    for (int y = 0; y < 9; ++y)
      EXPECT_EQ(0, memcmp(&first[(8 - y) * stride], &second[y * stride], stride)) << "row " << y;
    // Were the top and bottom rows alike, the loop above could pass for a pattern that ignores the
    // row order.
    EXPECT_NE(0, memcmp(&first[0], &first[8 * stride], stride)) << "the rows differ";
  }
}

}  // namespace
