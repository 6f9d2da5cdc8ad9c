#include "frame_pipeline.h"

#include "result_drawing.h"

namespace fsc_filter {

FramePipeline::SampleScope::SampleScope(FramePipeline& pipeline) : pipeline_(pipeline) {
  pipeline_.chainLock_.Lock();
}

void FramePipeline::SampleScope::Process(const AM_MEDIA_TYPE& type, BYTE* buffer,
                                         long bufferBytes) noexcept {
  if (!held_ || pipeline_.chain_.Empty()) return;
  try {
    pipeline_.RunChain(type, buffer, bufferBytes);
  } catch (...) {
    // An error of the image library: the sample goes on as it stands.
  }
}

void FramePipeline::SampleScope::Finish() {
  if (!held_) return;
  held_ = false;
  pipeline_.chainLock_.Unlock();
}

FramePipeline::FramePipeline(const ChainSettings& settings) : settings_(settings) {}

FramePipeline::~FramePipeline() { TearDown(); }

bool FramePipeline::AppendElement(LONG_PTR address) {
  ChainLock::Hold hold(chainLock_);
  return chain_.Append(address);
}

void FramePipeline::RemoveElement(LONG_PTR address) {
  ChainLock::Hold hold(chainLock_);
  chain_.Remove(address);
}

void FramePipeline::ClearElements() {
  ChainLock::Hold hold(chainLock_);
  chain_.Clear();
}

void FramePipeline::ProcessSample(const AM_MEDIA_TYPE& type, BYTE* buffer,
                                  long bufferBytes) noexcept {
  SampleScope scope(*this);
  scope.Process(type, buffer, bufferBytes);
}

void FramePipeline::RunChain(const AM_MEDIA_TYPE& type, BYTE* buffer, long bufferBytes) {
  if (buffer == nullptr) return;
  const std::optional<FrameFormat> format = ReadFrameFormat(type);
  if (!format) return;
  if (images_.frame == nullptr) {
    SetUp(*format, buffer, bufferBytes);
    return;
  }
  if (!FrameImageFits(*images_.frame, *format, bufferBytes)) return;

  rowStep_ = format->rowBytes;
  cvSetData(images_.frame, buffer, rowStep_);
  const IplImage* result = chain_.Run(ElementEntry::Process, images_.frame);
  if (result == nullptr) return;  // an element failed: nothing more for this sample
  if (settings_.show.load(std::memory_order_relaxed))
    DrawChainResult(result, images_.frame, images_.display,
                    settings_.mixed.load(std::memory_order_relaxed));
}

// The first sample that the images fit reaches the elements only through
// Setup. Until one fits, nothing is made and samples pass on unprocessed.
void FramePipeline::SetUp(const FrameFormat& format, BYTE* buffer, long bufferBytes) {
  const LONG channels = settings_.alignment.load(std::memory_order_relaxed);
  if (!MakeFrameImages(format, channels, bufferBytes, &images_)) return;
  rowStep_ = format.rowBytes;
  cvSetData(images_.frame, buffer, rowStep_);
  chain_.Run(ElementEntry::Setup, images_.frame);
}

// Runs on the thread that destroys the filter, when no sample can arrive.
// The frame image still points at the last sample's buffer, which the
// elements may no longer read.
void FramePipeline::TearDown() noexcept {
  if (images_.frame != nullptr) chain_.Run(ElementEntry::Teardown, images_.frame);
  ReleaseFrameImages(&images_);
}

}  // namespace fsc_filter
