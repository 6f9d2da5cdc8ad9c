#include "edges_filter.h"

#include <opencv2/imgproc/imgproc_c.h>

namespace imagefilters {

namespace {

// Canny's hysteresis thresholds for 8-bit pictures, and its Sobel aperture.
constexpr double kWeakEdge = 50;
constexpr double kStrongEdge = 150;
constexpr int kAperture = 3;

}  // namespace

fsc::Image* EdgesFilter::Teardown(fsc::Image* image) {
  ReleaseImages();
  return image;
}

fsc::Image* EdgesFilter::Detect(fsc::Image* image) noexcept {
  return Guarded(image, [this](IplImage* frame) {
    // Only 8-bit grey, BGR and BGRA pictures have a grey form here; anything
    // else goes on unchanged.
    if (frame->depth != IPL_DEPTH_8U) return frame;
    int channels = frame->nChannels;
    if (channels != 1 && channels != 3 && channels != 4) return frame;

    FitImages(frame->width, frame->height);
    if (channels == 1)
      cvCopy(frame, grey_);
    else
      cvCvtColor(frame, grey_, channels == 3 ? CV_BGR2GRAY : CV_BGRA2GRAY);
    cvCanny(grey_, edges_, kWeakEdge, kStrongEdge, kAperture);
    // Row 0 of the result lies where row 0 of the frame lies.
    edges_->origin = frame->origin;
    return edges_;
  });
}

void EdgesFilter::FitImages(int width, int height) {
  if (grey_ && edges_ && grey_->width == width && grey_->height == height) return;
  ReleaseImages();
  grey_ = cvCreateImage(cvSize(width, height), IPL_DEPTH_8U, 1);
  edges_ = cvCreateImage(cvSize(width, height), IPL_DEPTH_8U, 1);
}

void EdgesFilter::ReleaseImages() noexcept {
  if (grey_) cvReleaseImage(&grey_);
  if (edges_) cvReleaseImage(&edges_);
}

}  // namespace imagefilters
