// TestSink: a renderer with one input pin "In" that records every sample it
// receives (data, times, the sample's address) and the stream calls that
// reach it, reports AM_FILTER_MISC_FLAGS_IS_RENDERER, and notifies
// EC_COMPLETE at end of stream.
#pragma once

#include <windows.h>
#include <strmif.h>
#include <wrl/client.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "base_filter.h"
#include "base_input_pin.h"

namespace graph_test {

struct ReceivedFrame {
  std::vector<BYTE> data;
  REFERENCE_TIME start = 0;
  REFERENCE_TIME stop = 0;
  const void* sample = nullptr;  // identity only; not referenced
};

struct TestSinkOptions {
  // Decides which types a connection may have; every type by default.
  std::function<bool(const dshow::CMediaType&)> accepts;
  // When set, QueryAccept answers this whatever the type, while connections
  // are still decided by `accepts`.
  bool answerQueryAccept = false;
  HRESULT queryAcceptAnswer = S_FALSE;
  // Refuses, in NotifyAllocator, every allocator but the one it offers itself.
  bool ownAllocatorOnly = false;
  // Receive holds its sample and blocks, as a renderer does while paused,
  // until ReleaseHeldSamples (or Stop); later samples pass.
  bool holdSamples = false;
};

class TestSink;

class TestSinkPin : public dshow::CBaseInputPin {
 public:
  explicit TestSinkPin(TestSink* sink);
  ~TestSinkPin() override;

  STDMETHODIMP QueryId(LPWSTR* id) override;  // "In"
  STDMETHODIMP QueryAccept(const AM_MEDIA_TYPE* type) override;
  STDMETHODIMP GetAllocator(IMemAllocator** allocator) override;
  STDMETHODIMP NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
  HRESULT CheckMediaType(const dshow::CMediaType* type) override;
  STDMETHODIMP Receive(IMediaSample* sample) override;
  STDMETHODIMP EndOfStream() override;
  STDMETHODIMP BeginFlush() override;
  STDMETHODIMP EndFlush() override;
  STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

 private:
  TestSink* const sink_;
  IMemAllocator* own_ = nullptr;  // the allocator this pin offers
};

class TestSink : public dshow::CBaseFilter, public IAMFilterMiscFlags {
 public:
  static Microsoft::WRL::ComPtr<TestSink> Make(TestSinkOptions options = {});

  DECLARE_IUNKNOWN
  HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }

  int GetPinCount() override { return 1; }
  dshow::CBasePin* GetPin(int index) override;

  IPin* InputPin() { return &pin_; }
  // The allocator that the upstream pin chose, not referenced.
  IMemAllocator* Allocator() const { return pin_.PeekAllocator(); }
  // The allocator the pin had been told of when the first frame arrived.
  IMemAllocator* AllocatorAtFirstFrame();
  bool ReadOnlySamples() const { return pin_.IsReadOnly(); }

  std::vector<ReceivedFrame> Frames();
  void ClearFrames();
  // Waits until `count` frames have arrived in all, or `timeoutMs` has passed.
  bool WaitForFrames(size_t count, DWORD timeoutMs);
  int EndOfStreamCount();
  int BeginFlushCount();
  int EndFlushCount();
  int NewSegmentCount();
  // With holdSamples: waits until a Receive is holding its sample.
  bool WaitUntilHolding(DWORD timeoutMs);
  bool Holding();
  // Lets a held sample go, and every later one pass.
  void ReleaseHeldSamples();
  // A stopping renderer lets its held sample go.
  STDMETHODIMP Stop() override;

  const TestSinkOptions& Options() const { return options_; }

 private:
  explicit TestSink(TestSinkOptions options);
  void Record(ReceivedFrame frame, IMemAllocator* notified);
  void Count(int* counter);
  void HoldWhileAsked();

  friend class TestSinkPin;

  dshow::CCritSec lock_;
  TestSinkOptions options_;
  TestSinkPin pin_;
  std::mutex recordMutex_;
  std::condition_variable arrived_;
  std::vector<ReceivedFrame> frames_;
  size_t framesEver_ = 0;
  IMemAllocator* allocatorAtFirstFrame_ = nullptr;  // not referenced
  int endOfStreams_ = 0;
  int beginFlushes_ = 0;
  int endFlushes_ = 0;
  int newSegments_ = 0;
  bool holding_ = false;
  bool holdReleased_ = false;
};

}  // namespace graph_test
