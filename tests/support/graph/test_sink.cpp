/*
 * Records what reaches the end of a graph. The upstream thread enters through the pin, whose
 * Receive may first block in HoldWhileAsked and then hands a copy of the frame to Record, while
 * the other stream calls raise counters. Frames, counters and hold flags are shared with the
 * test's thread under recordMutex_, and arrived_ wakes waiters for both new frames and hold
 * changes. Stop ends a hold before the base class stops the filter.
 */
#include "test_sink.h"

#include <evcode.h>
#include <vfwmsgs.h>

#include <chrono>

#include "com_helpers.h"

namespace graph_test {

namespace {
// {7C1E9D52-3B8F-4A61-8E27-5D4C3B2A1908}: a class ID for tests only.
const CLSID kTestSinkClsid = {0x7c1e9d52, 0x3b8f, 0x4a61, {0x8e, 0x27, 0x5d, 0x4c, 0x3b, 0x2a, 0x19, 0x08}};
}  // namespace

TestSinkPin::TestSinkPin(TestSink* sink)
    : dshow::CBaseInputPin(L"test sink pin", sink, sink->FilterLock(), L"Input"),
      sink_(sink) {}

TestSinkPin::~TestSinkPin() {
  if (own_) own_->Release();
}

STDMETHODIMP TestSinkPin::QueryId(LPWSTR* id) { return dshow::AMGetWideString(L"In", id); }

// The allocator is made on the first request and the same one is offered afterwards. The pin keeps
// its own reference until its destructor; the caller gets a second one to release.
STDMETHODIMP TestSinkPin::GetAllocator(IMemAllocator** allocator) {
  if (!allocator) return E_POINTER;
  dshow::CAutoLock lock(m_pLock);
  if (!own_) {
    HRESULT hr = dshow::CreateMemoryAllocator(&own_);
    if (FAILED(hr)) return hr;
  }
  *allocator = own_;
  own_->AddRef();
  return S_OK;
}

STDMETHODIMP TestSinkPin::NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) {
  // With ownAllocatorOnly, an upstream pin that proposes its own allocator gets E_FAIL here and
  // has to come back with the one from GetAllocator.
  if (sink_->Options().ownAllocatorOnly && !dshow::IsEqualObject(allocator, own_)) return E_FAIL;
  return CBaseInputPin::NotifyAllocator(allocator, readOnly);
}

STDMETHODIMP TestSinkPin::QueryAccept(const AM_MEDIA_TYPE* type) {
  if (sink_->Options().answerQueryAccept) return sink_->Options().queryAcceptAnswer;
  return CBaseInputPin::QueryAccept(type);
}

HRESULT TestSinkPin::CheckMediaType(const dshow::CMediaType* type) {
  // An empty std::function must not be called, so an unset `accepts` is taken as accepting every
  // type.
  if (!sink_->Options().accepts) return S_OK;
  return sink_->Options().accepts(*type) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

STDMETHODIMP TestSinkPin::Receive(IMediaSample* sample) {
  HRESULT hr = CBaseInputPin::Receive(sample);
  // Anything but S_OK from the base, S_FALSE included, goes straight back upstream and the sample
  // is not recorded.
  if (hr != S_OK) return hr;
  // The hold comes before the copy, so a held sample is not yet in Frames and does not count for
  // WaitForFrames.
  sink_->HoldWhileAsked();
  ReceivedFrame frame;
  BYTE* data = nullptr;
  // The bytes are copied because the allocator may reuse the sample's buffer once upstream
  // releases it; only the used length is taken, not the buffer's full size.
  if (SUCCEEDED(sample->GetPointer(&data))) frame.data.assign(data, data + sample->GetActualDataLength());
  sample->GetTime(&frame.start, &frame.stop);
  frame.sample = sample;
  sink_->Record(std::move(frame), PeekAllocator());
  return S_OK;
}

STDMETHODIMP TestSinkPin::EndOfStream() {
  sink_->Count(&sink_->endOfStreams_);
  // The graph manager passes EC_COMPLETE on once its renderers have all sent it, which is what
  // ends TestGraph::WaitForCompletion.
  sink_->NotifyEvent(EC_COMPLETE, S_OK, 0);
  return S_OK;
}

STDMETHODIMP TestSinkPin::BeginFlush() {
  sink_->Count(&sink_->beginFlushes_);
  return CBaseInputPin::BeginFlush();
}

STDMETHODIMP TestSinkPin::EndFlush() {
  sink_->Count(&sink_->endFlushes_);
  return CBaseInputPin::EndFlush();
}

STDMETHODIMP TestSinkPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
  sink_->Count(&sink_->newSegments_);
  return CBaseInputPin::NewSegment(start, stop, rate);
}

Microsoft::WRL::ComPtr<TestSink> TestSink::Make(TestSinkOptions options) {
  return Microsoft::WRL::ComPtr<TestSink>(new TestSink(std::move(options)));
}

TestSink::TestSink(TestSinkOptions options)
    : dshow::CBaseFilter(L"test sink", nullptr, &lock_, kTestSinkClsid),
      options_(std::move(options)),
      pin_(this) {}

HRESULT STDMETHODCALLTYPE TestSink::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IAMFilterMiscFlags) return dshow::GetInterface(static_cast<IAMFilterMiscFlags*>(this), ppv);
  return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}

dshow::CBasePin* TestSink::GetPin(int index) { return index == 0 ? &pin_ : nullptr; }

void TestSink::Record(ReceivedFrame frame, IMemAllocator* notified) {
  std::lock_guard<std::mutex> hold(recordMutex_);
  // Only the very first frame sets this, so a later change of allocator does not alter it, even
  // after ClearFrames.
  if (framesEver_ == 0) allocatorAtFirstFrame_ = notified;
  frames_.push_back(std::move(frame));
  ++framesEver_;
  arrived_.notify_all();
}

void TestSink::Count(int* counter) {
  std::lock_guard<std::mutex> hold(recordMutex_);
  ++*counter;
}

// Returns a copy, so the caller can look through it while further frames arrive.
std::vector<ReceivedFrame> TestSink::Frames() {
  std::lock_guard<std::mutex> hold(recordMutex_);
  return frames_;
}

IMemAllocator* TestSink::AllocatorAtFirstFrame() {
  std::lock_guard<std::mutex> hold(recordMutex_);
  return allocatorAtFirstFrame_;
}

// framesEver_ stays as it is: after 5 frames and a clear, WaitForFrames(5) returns at once and
// WaitForFrames(6) waits for one more.
void TestSink::ClearFrames() {
  std::lock_guard<std::mutex> hold(recordMutex_);
  frames_.clear();
}

bool TestSink::WaitForFrames(size_t count, DWORD timeoutMs) {
  std::unique_lock<std::mutex> hold(recordMutex_);
  return arrived_.wait_for(hold, std::chrono::milliseconds(timeoutMs),
                           [&] { return framesEver_ >= count; });
}

int TestSink::EndOfStreamCount() {
  std::lock_guard<std::mutex> hold(recordMutex_);
  return endOfStreams_;
}

int TestSink::BeginFlushCount() {
  std::lock_guard<std::mutex> hold(recordMutex_);
  return beginFlushes_;
}

int TestSink::EndFlushCount() {
  std::lock_guard<std::mutex> hold(recordMutex_);
  return endFlushes_;
}

int TestSink::NewSegmentCount() {
  std::lock_guard<std::mutex> hold(recordMutex_);
  return newSegments_;
}

// Blocks the streaming thread inside Receive. The wait gives up recordMutex_, so the test can
// still call Holding, read frames and release the hold.
void TestSink::HoldWhileAsked() {
  std::unique_lock<std::mutex> hold(recordMutex_);
  if (!options_.holdSamples || holdReleased_) return;
  holding_ = true;
  // Wakes WaitUntilHolding; a WaitForFrames woken by the same signal tests its own condition again
  // and goes on waiting.
  arrived_.notify_all();
  arrived_.wait(hold, [&] { return holdReleased_; });
  holding_ = false;
}

bool TestSink::WaitUntilHolding(DWORD timeoutMs) {
  std::unique_lock<std::mutex> hold(recordMutex_);
  return arrived_.wait_for(hold, std::chrono::milliseconds(timeoutMs), [&] { return holding_; });
}

bool TestSink::Holding() {
  std::lock_guard<std::mutex> hold(recordMutex_);
  return holding_;
}

// The release is permanent: holdReleased_ is not set back, so calling this before a sample arrives
// means that none is held.
void TestSink::ReleaseHeldSamples() {
  std::lock_guard<std::mutex> hold(recordMutex_);
  holdReleased_ = true;
  arrived_.notify_all();
}

STDMETHODIMP TestSink::Stop() {
  // A Receive blocked in the hold would keep the upstream streaming thread from ending, and
  // TestSource::Stop joins that thread.
  ReleaseHeldSamples();
  return CBaseFilter::Stop();
}

}  // namespace graph_test
