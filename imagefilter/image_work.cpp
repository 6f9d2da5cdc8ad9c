#include "image_work.h"

#include <algorithm>

#include <opencv2/imgproc.hpp>
#include <opencv2/imgproc/imgproc_c.h>

#include "image_bands.h"
#include "image_blur.h"
#include "image_kinds.h"
#include "kept_memory.h"
#include "threadpool_backend.h"

namespace imagefilter_xtra {
namespace {

constexpr int kSobelAperture = 3;

bool Supported(const IplImage& image) {
  return image.depth == IPL_DEPTH_8U &&
         (image.nChannels == 1 || image.nChannels == 3 || image.nChannels == 4);
}

// How many threads a kind's work on a picture of `bytes` pays for: one per
// so many bytes of it, as measured with bench/imagefilter. A loop over the
// pool costs the calling thread tens of microseconds for each thread it
// wakes, a woken thread starts a good deal later still, and each thread
// then brings its part of the frame into its own cache. Inverting,
// thresholding and flipping move the bytes at about the memory's speed:
// more threads only slowed them, at every size measured. Grey and edges
// begin with a pass at that speed; the blur's two loops over tiles gained
// nothing at 640 x 480; the other kinds do more with every byte.
int ThreadsFor(FilterKind kind, size_t bytes) {
  size_t bytesPerThread = 256 * 1024;
  switch (kind) {
    case FilterKind::Nothing:
    case FilterKind::Invert:
    case FilterKind::Threshold:
    case FilterKind::Flip:
      return 1;
    case FilterKind::Blur:
    case FilterKind::Sharpen:
      bytesPerThread = 512 * 1024;
      break;
    case FilterKind::Grey:
    case FilterKind::Edges:
      bytesPerThread = 768 * 1024;
      break;
    default:
      break;
  }
  return static_cast<int>(std::clamp<size_t>(bytes / bytesPerThread, 1, 1024));
}

// `slot` holding an image of that size and channel count, made anew if needed.
IplImage* Fit(IplImage*& slot, CvSize size, int channels) {
  if (slot && slot->width == size.width && slot->height == size.height &&
      slot->nChannels == channels)
    return slot;
  if (slot) cvReleaseImage(&slot);
  slot = cvCreateImage(size, IPL_DEPTH_8U, channels);
  return slot;
}

}  // namespace

IplImage* ImageWork::Run(const ElementSettings& settings, IplImage* image) {
  if (!Supported(*image)) return image;
  cv::Mat picture = cv::cvarrToMat(image);
  // OpenCV's own loops (grey, edges, threshold) as well as ours.
  const opencv_threadpool::ThreadLimit limit(ThreadsFor(settings.kind, picture.total() * picture.elemSize()));
  switch (settings.kind) {
    case FilterKind::Invert:
      cvNot(image, image);
      return image;
    case FilterKind::Threshold:
      cvThreshold(image, image, settings.level, 255, CV_THRESH_BINARY);
      return image;
    case FilterKind::Blur:
      BoxBlur(picture, blurWork_, settings.radius);
      return image;
    case FilterKind::Sharpen:
      Sharpen(picture, blurred_, blurWork_, settings.radius, settings.amount);
      return image;
    case FilterKind::Mirror:
      Mirror(picture);
      return image;
    case FilterKind::Flip:
      Flip(picture);
      return image;
    case FilterKind::Pixelate:
      Pixelate(picture, settings.block);
      return image;
    case FilterKind::Sepia:
      Sepia(picture);
      return image;
    case FilterKind::Posterize:
      Posterize(picture, settings.levels);
      return image;
    case FilterKind::Adjust:
      Adjust(picture, settings);
      return image;
    case FilterKind::Grey:
      return Grey(image);
    case FilterKind::Edges:
      return Edges(settings.low, settings.high, image);
    case FilterKind::Nothing:
      break;
  }
  return image;
}

// The image's picture in grey, in grey_. Row 0 of it lies where row 0 of the
// image lies.
IplImage* ImageWork::Grey(IplImage* image) {
  IplImage* grey = Fit(grey_, cvGetSize(image), 1);
  if (image->nChannels == 1) {
    if (image != grey) cvCopy(image, grey);
  } else {
    // In bands of our own: OpenCV's loop of its own splits it into few
    // parts, and one late thread holds them all up.
    const cv::Mat colour = cv::cvarrToMat(image);
    cv::Mat target = cv::cvarrToMat(grey);
    const int code = image->nChannels == 3 ? cv::COLOR_BGR2GRAY : cv::COLOR_BGRA2GRAY;
    ForEachBand(colour, [&](int first, int end) {
      cv::Mat band = target.rowRange(first, end);
      cv::cvtColor(colour.rowRange(first, end), band, code);
    });
  }
  grey->origin = image->origin;
  return grey;
}

IplImage* ImageWork::Edges(int low, int high, IplImage* image) {
  IplImage* grey = Grey(image);
  IplImage* edges = Fit(edges_, cvGetSize(image), 1);
  cvCanny(grey, edges, low, high, kSobelAperture);
  edges->origin = image->origin;
  return edges;
}

void ImageWork::Release() noexcept {
  for (IplImage** slot : {&grey_, &edges_})
    if (*slot) cvReleaseImage(slot);
  blurred_.release();
  blurWork_ = BlurImages();
  ModuleKeptMemory().Trim();
}

}  // namespace imagefilter_xtra
