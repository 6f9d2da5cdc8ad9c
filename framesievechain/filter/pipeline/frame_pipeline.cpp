#include "frame_pipeline.h"

#include "result_drawing.h"

FramePipeline::FramePipeline(const volatile LONG* alignment) : alignment_(alignment) {}

FramePipeline::~FramePipeline() { TearDown(); }

void FramePipeline::AppendFilter(LONG_PTR address) {
  ChainLockHold hold(chainLock_);
  chain_.Append(address);
}

void FramePipeline::RemoveFilter(LONG_PTR address) {
  ChainLockHold hold(chainLock_);
  chain_.Remove(address);
}

void FramePipeline::ClearFilter() {
  ChainLockHold hold(chainLock_);
  chain_.Clear();
}

void FramePipeline::ProcessSample(const AM_MEDIA_TYPE& connectionType, BYTE* buffer,
                                  long bufferBytes) noexcept {
  ChainLockHold hold(chainLock_);
  if (chain_.Empty()) return;
  try {
    RunChain(connectionType, buffer, bufferBytes);
  } catch (...) {
    // The sample goes on as it stands; the stream is not stopped for it.
  }
}

void FramePipeline::RunChain(const AM_MEDIA_TYPE& connectionType, BYTE* buffer,
                             long bufferBytes) {
  if (buffer == nullptr) return;
  const std::optional<FrameFormat> format = ReadFrameFormat(connectionType);
  if (!format) return;
  if (images_.frame == nullptr) {
    SetUp(*format, buffer, bufferBytes);
    return;
  }
  if (!FrameImageFits(*images_.frame, *format, bufferBytes)) return;

  cvSetData(images_.frame, buffer, rowStep_);
  const IplImage* result = chain_.Run(ImageFilterEntry::Process, images_.frame);
  if (Show()) DrawChainResult(result, images_.frame, images_.display, Mixed());
}

// The first sample that the images fit reaches the elements only through
// Setup. Until one fits, nothing is made and samples pass on unprocessed.
void FramePipeline::SetUp(const FrameFormat& format, BYTE* buffer, long bufferBytes) {
  if (!MakeFrameImages(format, *alignment_, bufferBytes, &images_)) return;
  rowStep_ = images_.frame->widthStep;
  cvSetData(images_.frame, buffer, rowStep_);
  chain_.Run(ImageFilterEntry::Setup, images_.frame);
}

// Runs on the thread that destroys the pin, when no sample can arrive. The
// frame image still points at the last sample's buffer, which the elements
// may no longer read.
void FramePipeline::TearDown() noexcept {
  if (images_.frame != nullptr) {
    try {
      chain_.Run(ImageFilterEntry::Teardown, images_.frame);
    } catch (...) {
      // The images are released all the same.
    }
  }
  ReleaseFrameImages(&images_);
}
