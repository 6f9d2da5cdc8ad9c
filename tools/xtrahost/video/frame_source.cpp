/*
 * Pushes the frames of a FrameSupply downstream from a thread of its own. Activating the pin
 * starts the thread, and Stream() then sends a new segment, the frames in index order and the end
 * of the stream. Stop() and the destructor join the thread. stopping_ separates refusals caused by
 * a stop from real failures, whose text is kept under a mutex because the streaming thread writes
 * it.
 */
#include "frame_source.h"

#include <evcode.h>

#include <stdexcept>

#include "text.h"

namespace xtrahost {
namespace {

// {3F6A2C51-8D47-4E0B-B1A9-6C2E7D05F318}: xtrahost's frame source.
const CLSID kFrameSourceClsid = {
    0x3f6a2c51, 0x8d47, 0x4e0b, {0xb1, 0xa9, 0x6c, 0x2e, 0x7d, 0x05, 0xf3, 0x18}};

// Enough for the source to fill one frame while the next stage works on another.
constexpr long kBufferCount = 3;

}  // namespace

FrameSourcePin::FrameSourcePin(FrameSource* source)
    : dshow::CSingleTypeOutputPin(L"xtrahost source pin", source, source->FilterLock(),
                                  source->Type(), kBufferCount),
      source_(source) {}

HRESULT FrameSourcePin::Active() {
  HRESULT hr = CBaseOutputPin::Active();
  // The base call commits the allocator; a thread started before it could find no buffers to take.
  if (SUCCEEDED(hr)) source_->StartStreaming();
  return hr;
}

Microsoft::WRL::ComPtr<FrameSource> FrameSource::Make(std::unique_ptr<FrameSupply> supply) {
  return Microsoft::WRL::ComPtr<FrameSource>(new FrameSource(std::move(supply)));
}

// Each member needs the one before it: type_ is read from supply_, and the pin's constructor asks
// for Type().
FrameSource::FrameSource(std::unique_ptr<FrameSupply> supply)
    : dshow::CBaseFilter(L"xtrahost source", nullptr, &lock_, kFrameSourceClsid),
      supply_(std::move(supply)),
      type_(supply_->Layout().MediaType()),
      pin_(this) {}

FrameSource::~FrameSource() { JoinStreaming(); }

dshow::CBasePin* FrameSource::GetPin(int index) { return index == 0 ? &pin_ : nullptr; }

STDMETHODIMP FrameSource::Stop() {
  // The order matters. The flag is set first so that refused samples are not reported, the base
  // Stop() then decommits the allocator and frees a thread waiting for a buffer, and only then can
  // the join end.
  stopping_ = true;
  HRESULT hr = CBaseFilter::Stop();
  JoinStreaming();
  return hr;
}

std::string FrameSource::Failure() {
  std::lock_guard<std::mutex> hold(failureMutex_);
  return failure_;
}

void FrameSource::StartStreaming() {
  // A thread that has run to its end still counts as joinable, and assigning over it would
  // terminate the program.
  JoinStreaming();
  stopping_ = false;
  streaming_ = std::thread([this] {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    Stream();
    CoUninitialize();
  });
}

void FrameSource::JoinStreaming() {
  if (streaming_.joinable()) streaming_.join();
}

void FrameSource::Fail(HRESULT hr, const std::string& why) {
  // Samples refused because the graph is stopping are no failure.
  if (stopping_) return;
  {
    std::lock_guard<std::mutex> hold(failureMutex_);
    failure_ = why;
  }
  NotifyEvent(EC_ERRORABORT, hr, 0);
}

void FrameSource::Stream() {
  HRESULT hr = pin_.DeliverNewSegment(0, MAXLONGLONG, 1.0);
  if (FAILED(hr)) return Fail(hr, "the stream could not start (" + Hex(hr) + ")");
  const long frameBytes = static_cast<long>(type_.lSampleSize);
  for (int index = 0; index < supply_->FrameCount(); ++index) {
    IMediaSample* sample = nullptr;
    // Waits while all buffers are in use downstream, which keeps the source from running ahead.
    hr = pin_.GetDeliveryBuffer(&sample, nullptr, nullptr, 0);
    if (FAILED(hr)) return Fail(hr, "no buffer for frame " + std::to_string(index) + " (" + Hex(hr) + ")");
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    try {
      supply_->Fill(index, data);
    } catch (const std::exception& error) {
      // Without this the buffer would never return to the allocator.
      sample->Release();
      return Fail(E_FAIL, error.what());
    }
    sample->SetActualDataLength(frameBytes);
    // Frames adjoin without gaps: frame 2 runs from 2 to 3 times kFrameDuration.
    REFERENCE_TIME start = index * kFrameDuration, stop = start + kFrameDuration;
    sample->SetTime(&start, &stop);
    sample->SetSyncPoint(TRUE);
    hr = pin_.Deliver(sample);
    // Released before the result is looked at, so each way out below has given the sample back.
    sample->Release();
    if (FAILED(hr))
      return Fail(hr, "frame " + std::to_string(index) + " was refused downstream (" + Hex(hr) + ")");
    // S_FALSE: downstream wants no more samples (a flush or a stop).
    if (hr != S_OK) return;
  }
  // Reached once all frames were accepted, or at once for an empty supply; a failure or S_FALSE
  // returns earlier and sends no end of stream.
  pin_.DeliverEndOfStream();
}

}  // namespace xtrahost
