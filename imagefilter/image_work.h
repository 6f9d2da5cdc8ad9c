// The image work of one element: in place on the image it gets (every kind
// but grey and edges; image_kinds.h), or into a grey image of its own of the
// same size (grey, edges). The own images are made at the first call that
// needs them, made again when the size changes and kept for the next call,
// so a result stays valid until then.
#pragma once

#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>

#include "element_settings.h"
#include "image_blur.h"

namespace imagefilter_xtra {

class ImageWork {
 public:
  ImageWork() = default;
  ~ImageWork() { Release(); }
  ImageWork(const ImageWork&) = delete;
  ImageWork& operator=(const ImageWork&) = delete;

  // The result of `settings` applied to `image`. An image that is not 8-bit
  // grey, BGR or BGRA is handed back unchanged. May throw cv::Exception,
  // and opencv_threadpool::ParallelFault.
  IplImage* Run(const ElementSettings& settings, IplImage* image);
  void Release() noexcept;

 private:
  IplImage* Grey(IplImage* image);
  IplImage* Edges(int low, int high, IplImage* image);

  IplImage* grey_ = nullptr;     // grey's result; the picture edges are found in
  IplImage* edges_ = nullptr;    // edges' result
  cv::Mat blurred_;      // sharpen's blurred picture
  BlurImages blurWork_;  // the blur's work images
};

}  // namespace imagefilter_xtra
