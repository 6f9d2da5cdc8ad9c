#include "result_drawing.h"

#include <opencv2/imgproc/imgproc_c.h>

#include <cstddef>
#include <cstring>

namespace {

// The label test reads colorModel on through channelSeq and stops at the first
// byte of dataOrder, as one text.
static_assert(offsetof(IplImage, channelSeq) == offsetof(IplImage, colorModel) + 4);
static_assert(offsetof(IplImage, dataOrder) == offsetof(IplImage, channelSeq) + 4);

constexpr int kGreyToColour = 8;  // CV_GRAY2BGR; fills a fourth channel too

}  // namespace

bool IsGreyImage(const IplImage& image) {
  const char* label = reinterpret_cast<const char*>(&image) + offsetof(IplImage, colorModel);
  return image.dataOrder == IPL_DATA_ORDER_PIXEL && _stricmp(label, "GRAYGRAY") == 0;
}

void DrawChainResult(const IplImage* result, IplImage* frame, IplImage* display, bool mixed) {
  if (result == nullptr || result == frame) return;
  if (!IsGreyImage(*result) || result->width != frame->width || result->height != frame->height)
    return;
  cvCvtColor(result, display, kGreyToColour);
  if (mixed)
    cvAdd(display, frame, frame, nullptr);
  else
    cvCopy(display, frame, nullptr);
}
