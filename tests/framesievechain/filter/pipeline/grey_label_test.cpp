// Which images count as grey results: the image library's label, read as
// one text from the colour model through the channel sequence.

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

#include "result_drawing.h"

using namespace fsc_filter;

namespace {

struct LabelCase {
  const char* colorModel;
  const char* channelSeq;
  int dataOrder;
  bool grey;
};
// The test framework prints a failing parameter through this; a name with a written-out zero stops
// there, so RGB shows as three letters.
std::ostream& operator<<(std::ostream& out, const LabelCase& t) {
  return out << t.colorModel << "/" << t.channelSeq << "/" << t.dataOrder;
}

class PipelineGreyLabel : public ::testing::TestWithParam<LabelCase> {};

TEST_P(PipelineGreyLabel, LabelDecides) {
  const LabelCase& t = GetParam();
  IplImage image{};
  // The label fields hold four characters and no terminator, so exactly four bytes go in; the
  // three-letter names in the table spell out a zero to fill the fourth.
  std::memcpy(image.colorModel, t.colorModel, 4);
  std::memcpy(image.channelSeq, t.channelSeq, 4);
  image.dataOrder = t.dataOrder;
  EXPECT_EQ(IsGreyImage(image), t.grey);
}

// The number behind the letters must be zero as a whole: 256 has a zero low byte, so a text
// comparison that ends there would take it for grey.
INSTANTIATE_TEST_SUITE_P(Labels, PipelineGreyLabel,
                         ::testing::Values(LabelCase{"GRAY", "GRAY", 0, true},
                                           LabelCase{"gray", "Gray", 0, true},
                                           LabelCase{"RGB\0", "BGR\0", 0, false},
                                           LabelCase{"RGBA", "BGRA", 0, false},
                                           LabelCase{"GRAY", "GRAB", 0, false},
                                           LabelCase{"GRAY", "GRAY", 1, false},
                                           LabelCase{"GRAY", "GRAY", 256, false}));

TEST(PipelineGreyLabel, ImagesOfTheImageLibrary) {
  for (int channels : {1, 3, 4}) {
    // A header without pixels is enough, since the library writes the label from the channel
    // count.
    IplImage* image = cvCreateImageHeader(cvSize(4, 4), IPL_DEPTH_8U, channels);
    EXPECT_EQ(IsGreyImage(*image), channels == 1) << channels << " channels";
    cvReleaseImageHeader(&image);
  }
}

}  // namespace
