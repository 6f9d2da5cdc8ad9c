// Edges of the picture as a one-channel 8-bit grey image of the frame's size,
// which the chain's filter can draw into the frame. The image is the
// element's own: made at the first frame it sees (Setup, or Process for an
// element appended after the chain was set up), made again if the frame's
// size changes, and released by Teardown or with the element. One element
// serves one chain entry: its image holds the result of the last frame.
#pragma once

#include "example_filter.h"

namespace imagefilters {

class EdgesFilter final : public ExampleFilter {
 public:
  ~EdgesFilter() override { ReleaseImages(); }

  fsc::Image* FSC_ELEMENT_CALL Setup(fsc::Image* image) override { return Detect(image); }
  fsc::Image* FSC_ELEMENT_CALL Process(fsc::Image* image) override { return Detect(image); }
  fsc::Image* FSC_ELEMENT_CALL Teardown(fsc::Image* image) override;

 private:
  fsc::Image* Detect(fsc::Image* image) noexcept;
  void FitImages(int width, int height);
  void ReleaseImages() noexcept;

  IplImage* grey_ = nullptr;   // the frame in grey
  IplImage* edges_ = nullptr;  // the result
};

}  // namespace imagefilters
