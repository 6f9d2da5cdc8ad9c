// The video source of xtrahost's graph: a push source with one output pin
// "Out" that offers the frames of a FrameSupply in its one media type. When
// the graph pauses it from stopped, a streaming thread of its own delivers
// every frame (time-stamped at 30 a second) and then end of stream; a frame
// that cannot be made or delivered ends the stream early with EC_ERRORABORT.
#pragma once

#include <windows.h>
#include <strmif.h>
#include <wrl/client.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "base_filter.h"
#include "frame_supply.h"
#include "single_type_output_pin.h"

namespace xtrahost {

class FrameSource;

class FrameSourcePin final : public dshow::CSingleTypeOutputPin {
 public:
  explicit FrameSourcePin(FrameSource* source);

  // Commits the allocator, then starts the stream.
  HRESULT Active() override;

 private:
  FrameSource* const source_;
};

class FrameSource final : public dshow::CBaseFilter {
 public:
  // With one reference, held by the pointer returned.
  static Microsoft::WRL::ComPtr<FrameSource> Make(std::unique_ptr<FrameSupply> supply);
  ~FrameSource() override;

  int GetPinCount() override { return 1; }
  dshow::CBasePin* GetPin(int index) override;
  // Also waits for the streaming thread, which the decommit has ended.
  STDMETHODIMP Stop() override;

  IPin* OutputPin() { return &pin_; }
  const dshow::CMediaType& Type() const { return type_; }
  const FrameLayout& Layout() const { return supply_->Layout(); }
  int FrameCount() const { return supply_->FrameCount(); }
  // Why the stream ended before its last frame; empty if it did not.
  std::string Failure();

 private:
  friend class FrameSourcePin;
  explicit FrameSource(std::unique_ptr<FrameSupply> supply);
  void StartStreaming();
  void JoinStreaming();
  void Stream();
  void Fail(HRESULT hr, const std::string& why);

  dshow::CCritSec lock_;
  std::unique_ptr<FrameSupply> supply_;
  dshow::CMediaType type_;
  FrameSourcePin pin_;
  std::thread streaming_;
  std::atomic<bool> stopping_{false};
  std::mutex failureMutex_;
  std::string failure_;
};

}  // namespace xtrahost
