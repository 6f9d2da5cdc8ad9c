// The filter's work on each sample: the chain under its lock, its set-up
// and teardown, and the drawing of its result into the frame.
#pragma once

#include <windows.h>
#include <strmif.h>

#include "chain_settings.h"
#include "frame_images.h"
#include "element_chain.h"
#include "chain_lock.h"

namespace fsc_filter {

// The per-sample work of the filter: each video sample is wrapped in place
// as the frame image, threaded through the chain of elements and, with
// Show set, the chain's grey result is drawn back into it by copy or, with
// Mixed set, by saturating add.
//
// The first sample that meets a non-empty chain makes the images and goes to
// every element's Setup; later samples go to Process. The images are made
// once, with the picture size of that sample and the channel count that
// Alignment holds then, and kept until destruction, which gives every
// element still in the chain its Teardown. Each sample is wrapped with the
// row step of its own type, so that rows wider than the picture (a renderer
// that asks for another pitch) are read as stored. A sample that the images
// do not fit (another size or pixel format, a buffer shorter than its rows,
// a format without a bitmap header) is passed on unprocessed.
//
// Chain edits and sample work exclude each other through the chain lock.
// Any exception that an element raises, structured ones included, ends the
// chain work of that sample only.
class FramePipeline {
 public:
  // Streaming thread: the chain lock held for the chain work of one sample,
  // from construction until Finish or destruction, so that a caller can take
  // it before locks of its own and let it go before it delivers the sample.
  class SampleScope {
   public:
    explicit SampleScope(FramePipeline& pipeline);
    ~SampleScope() { Finish(); }
    SampleScope(const SampleScope&) = delete;
    SampleScope& operator=(const SampleScope&) = delete;

    // The chain work on a sample of `type`, whose `bufferBytes` bytes of
    // frame data start at `buffer` and may be changed in place.
    void Process(const AM_MEDIA_TYPE& type, BYTE* buffer, long bufferBytes) noexcept;
    void Finish();

   private:
    FramePipeline& pipeline_;
    bool held_ = true;
  };

  // Script thread. `settings` outlive the pipeline; Alignment is read at
  // set-up, Show and Mixed once per sample.
  explicit FramePipeline(const ChainSettings& settings);
  // Releasing thread: gives the elements their Teardown and frees the images.
  ~FramePipeline();
  FramePipeline(const FramePipeline&) = delete;
  FramePipeline& operator=(const FramePipeline&) = delete;

  // Script thread: chain edits, under the chain lock. They never call an
  // element; once RemoveElement or ClearElements has returned, a removed
  // element gets no further call.
  // False, with nothing added, for an address that is plainly no element.
  bool AppendElement(LONG_PTR address);
  void RemoveElement(LONG_PTR address);  // the first equal entry only
  void ClearElements();

  // Streaming thread: SampleScope's work under a scope of its own.
  void ProcessSample(const AM_MEDIA_TYPE& type, BYTE* buffer, long bufferBytes) noexcept;

  // Any thread, while no sample is in work: the images, null until made.
  const IplImage* FrameImage() const { return images_.frame; }
  const IplImage* DisplayImage() const { return images_.display; }
  // The row step of the last sample wrapped.
  int RowStep() const { return rowStep_; }

 private:
  void RunChain(const AM_MEDIA_TYPE& type, BYTE* buffer, long bufferBytes);
  void SetUp(const FrameFormat& format, BYTE* buffer, long bufferBytes);
  void TearDown() noexcept;

  ElementChain chain_;
  ChainLock chainLock_;  // re-entrant for its holder
  const ChainSettings& settings_;
  FrameImages images_;
  int rowStep_ = 0;
};

}  // namespace fsc_filter
