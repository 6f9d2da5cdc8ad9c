// TestSource: a push source with one output pin "Out" that offers one media
// type and, on a streaming thread of its own, delivers frames that a frame
// generator fills. Times run at one frame per 333333 units from frame 0.
#pragma once

#include <windows.h>
#include <strmif.h>
#include <wrl/client.h>

#include <functional>
#include <thread>
#include <vector>

#include "base_filter.h"
#include "single_type_output_pin.h"

namespace graph_test {

// Fills frame `index` (counted over the source's life) of `bytes` bytes.
using FrameGenerator = std::function<void(int index, BYTE* data, long bytes)>;

// How the source picks the allocator of its connection.
enum class SourceAllocator {
  OfferedElseOwn,  // the downstream pin's, else one of its own
  OwnOnly,         // one of its own; never asks the downstream pin for one
  OfferedOnly,     // the downstream pin's or none
  OwnAfterAsking,  // asks the downstream pin for its allocator, then takes one of its own
};

struct TestSourceOptions {
  bool readOnlySamples = false;  // tells the downstream pin its samples are read-only
  SourceAllocator allocator = SourceAllocator::OfferedElseOwn;
  long bufferCount = 2;
  // Decides which types QueryAccept accepts (a source that can deliver
  // them, as a decoder that scales can); only the source's own by default.
  std::function<bool(const dshow::CMediaType&)> accepts;
  // Called with each sample after it is filled, before delivery; for instance
  // to attach a media type to it.
  std::function<void(int index, IMediaSample* sample)> beforeDelivery;
};

class TestSource;

// Offers the source's type, at least the option's count of buffers.
class TestSourcePin : public dshow::CSingleTypeOutputPin {
 public:
  explicit TestSourcePin(TestSource* source);

  // As the options say, passing the read-only option on.
  HRESULT DecideAllocator(IMemInputPin* pin, IMemAllocator** allocator) override;
  HRESULT CheckMediaType(const dshow::CMediaType* type) override;

 private:
  TestSource* const source_;
};

class TestSource : public dshow::CBaseFilter {
 public:
  // With one reference, held by the pointer returned.
  static Microsoft::WRL::ComPtr<TestSource> Make(const dshow::CMediaType& type,
                                                 FrameGenerator generator,
                                                 TestSourceOptions options = {});
  ~TestSource() override;

  int GetPinCount() override { return 1; }
  dshow::CBasePin* GetPin(int index) override;
  // Also waits for the streaming thread, which the decommit has ended.
  STDMETHODIMP Stop() override;

  // Starts the streaming thread: a new segment, `count` frames, and end of
  // stream if asked. The graph should be running or paused.
  void StartFrames(int count, bool endOfStream);
  // Waits for the streaming thread: S_OK, or the first failure of a delivery.
  HRESULT WaitFrames();
  // Sends a flush downstream from the calling thread.
  HRESULT Flush();

  IPin* OutputPin() { return &pin_; }
  const dshow::CMediaType& Type() const { return type_; }
  const TestSourceOptions& Options() const { return options_; }
  // The samples delivered, by address, in order.
  std::vector<const void*> DeliveredSamples();
  int FramesSent() const { return nextFrame_; }

 private:
  TestSource(const dshow::CMediaType& type, FrameGenerator generator, TestSourceOptions options);
  HRESULT Stream(int count, bool endOfStream);
  void JoinStreaming();

  dshow::CCritSec lock_;
  dshow::CCritSec recordLock_;
  dshow::CMediaType type_;
  FrameGenerator generator_;
  TestSourceOptions options_;
  TestSourcePin pin_;
  std::thread streaming_;
  HRESULT streamResult_ = S_OK;
  int nextFrame_ = 0;
  std::vector<const void*> delivered_;
};

}  // namespace graph_test
