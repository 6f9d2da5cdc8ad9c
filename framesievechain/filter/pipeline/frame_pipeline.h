#pragma once

#include <windows.h>
#include <strmif.h>

#include <atomic>

#include "chain_lock.h"
#include "frame_images.h"
#include "image_chain.h"

// The per-sample work of the filter's input pin: each video sample is wrapped
// in place as the frame image, threaded through the chain of image filters
// and, with Show set, the chain's grey result is drawn back into it by copy
// or, with Mixed set, by saturating add.
//
// The first sample that meets a non-empty chain makes the images and goes to
// every element's Setup; later samples go to Process. The images are made
// once, with the geometry of that sample and the channel count that
// Alignment holds then, and kept until destruction, which gives every
// element still in the chain its Teardown. A sample that the images do not
// fit (another size or pixel format, a buffer shorter than a frame, a format
// without a bitmap header) is passed on unprocessed.
//
// Chain edits and sample work exclude each other through the chain lock;
// Show and Mixed are written without it and read once per sample.
class FramePipeline {
 public:
  // `alignment`: the filter's channel count, read when the images are made.
  explicit FramePipeline(const volatile LONG* alignment);
  ~FramePipeline();
  FramePipeline(const FramePipeline&) = delete;
  FramePipeline& operator=(const FramePipeline&) = delete;

  // Chain edits. They never call an element; once RemoveFilter or
  // ClearFilter has returned, a removed element gets no further call.
  void AppendFilter(LONG_PTR address);  // 0 is not added
  void RemoveFilter(LONG_PTR address);  // the first equal entry only
  void ClearFilter();

  // The chain work for one sample of a connection of `connectionType`, whose
  // `bufferBytes` bytes of frame data start at `buffer` and may be changed in
  // place. Takes and leaves the chain lock itself: the caller delivers the
  // sample afterwards, without the lock. An error raised by the image
  // library or an element ends the chain work of this sample only.
  void ProcessSample(const AM_MEDIA_TYPE& connectionType, BYTE* buffer, long bufferBytes) noexcept;

  void SetShow(bool show) { show_.store(show, std::memory_order_relaxed); }
  bool Show() const { return show_.load(std::memory_order_relaxed); }
  void SetMixed(bool mixed) { mixed_.store(mixed, std::memory_order_relaxed); }
  bool Mixed() const { return mixed_.load(std::memory_order_relaxed); }

  // The images, for inspection while no sample is in work: null until made.
  const IplImage* FrameImage() const { return images_.frame; }
  const IplImage* DisplayImage() const { return images_.display; }
  int RowStep() const { return rowStep_; }

 private:
  void RunChain(const AM_MEDIA_TYPE& connectionType, BYTE* buffer, long bufferBytes);
  void SetUp(const FrameFormat& format, BYTE* buffer, long bufferBytes);
  void TearDown() noexcept;

  ImageChain chain_;
  ChainLock chainLock_;
  const volatile LONG* alignment_;
  FrameImages images_;
  int rowStep_ = 0;
  std::atomic<bool> show_{true};
  std::atomic<bool> mixed_{false};
};
