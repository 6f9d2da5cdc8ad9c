// The SDK header against the image library and the chain's own drawing
// test: its Image is IplImage field for field, and its grey helpers agree
// with what the filter draws.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include <opencv2/core/core_c.h>

#include "fsc_element.h"
#include "result_drawing.h"

using namespace fsc_filter;

namespace {

#define SAME_FIELD(field) \
  static_assert(offsetof(fsc::Image, field) == offsetof(IplImage, field), #field)
SAME_FIELD(nChannels);
SAME_FIELD(depth);
SAME_FIELD(colorModel);
SAME_FIELD(channelSeq);
SAME_FIELD(dataOrder);
SAME_FIELD(origin);
SAME_FIELD(width);
SAME_FIELD(height);
SAME_FIELD(roi);
SAME_FIELD(imageSize);
SAME_FIELD(imageData);
SAME_FIELD(widthStep);
SAME_FIELD(imageDataOrigin);
static_assert(sizeof(fsc::Image) == sizeof(IplImage), "same size");

TEST(SdkHeader, LabelGreyMakesAnImageTheFilterDraws) {
  std::vector<unsigned char> pixels(36 * 10, 7);
  fsc::Image grey;
  fsc::LabelGrey(&grey, 33, 10, pixels.data(), 36);
  const IplImage& asIpl = reinterpret_cast<const IplImage&>(grey);
  EXPECT_TRUE(IsGreyImage(asIpl));
  EXPECT_TRUE(fsc::IsDrawable(grey, 33, 10));
  EXPECT_FALSE(fsc::IsDrawable(grey, 32, 10)) << "another frame size";
  EXPECT_EQ(grey.nSize, static_cast<int>(sizeof(IplImage)));
  EXPECT_EQ(fsc::Row(&grey, 2), pixels.data() + 72);
  // The image library reads it as it reads its own grey images.
  CvMat header;
  CvMat* mat = cvGetMat(&grey, &header);
  EXPECT_EQ(mat->cols, 33);
  EXPECT_EQ(mat->step, 36);
  EXPECT_EQ(cvGet2D(&grey, 3, 4).val[0], 7);
}

TEST(SdkHeader, IsDrawableAgreesWithTheLibrarysOwnLabels) {
  IplImage* grey = cvCreateImage(cvSize(8, 6), IPL_DEPTH_8U, 1);
  IplImage* colour = cvCreateImage(cvSize(8, 6), IPL_DEPTH_8U, 3);
  IplImage* deep = cvCreateImage(cvSize(8, 6), IPL_DEPTH_16U, 1);
  EXPECT_TRUE(fsc::IsDrawable(*reinterpret_cast<fsc::Image*>(grey), 8, 6));
  EXPECT_FALSE(fsc::IsDrawable(*reinterpret_cast<fsc::Image*>(colour), 8, 6));
  EXPECT_FALSE(fsc::IsDrawable(*reinterpret_cast<fsc::Image*>(deep), 8, 6));
  EXPECT_EQ(IsGreyImage(*colour), fsc::IsDrawable(*reinterpret_cast<fsc::Image*>(colour), 8, 6));
  cvReleaseImage(&grey);
  cvReleaseImage(&colour);
  cvReleaseImage(&deep);
}

}  // namespace
