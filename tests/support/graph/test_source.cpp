/*
 * Feeds generated frames into a graph from a thread of its own. On connection the pin settles the
 * allocator as the options direct; StartFrames then starts the thread, where Stream fills, stamps
 * and delivers samples one at a time. WaitFrames joins the thread before reading its result, so
 * the result needs no lock, whereas the list of delivered samples can be read during streaming and
 * has one. Start, Stop, WaitFrames and the destructor all join through JoinStreaming.
 */
#include "test_source.h"

#include <vfwmsgs.h>

namespace graph_test {

namespace {
// {4A3C4B0E-6D1B-4E4B-9C8A-1F0E2D3C4B5A}: a class ID for tests only.
const CLSID kTestSourceClsid = {0x4a3c4b0e, 0x6d1b, 0x4e4b, {0x9c, 0x8a, 0x1f, 0x0e, 0x2d, 0x3c, 0x4b, 0x5a}};
// In units of 100 ns, so about 33.3 ms a frame, or 30 frames a second.
const REFERENCE_TIME kFrameTime = 333333;
}  // namespace

TestSourcePin::TestSourcePin(TestSource* source)
    : dshow::CSingleTypeOutputPin(L"test source pin", source, source->FilterLock(), source->Type(),
                                  source->Options().bufferCount),
      source_(source) {}

HRESULT TestSourcePin::DecideAllocator(IMemInputPin* pin, IMemAllocator** allocator) {
  const TestSourceOptions& options = source_->Options();
  BOOL readOnly = options.readOnlySamples ? TRUE : FALSE;
  ALLOCATOR_PROPERTIES request{};
  pin->GetAllocatorRequirements(&request);
  // Asks for the offered allocator and drops it at once, so the downstream pin sees the request
  // although the loop below uses only the source's own.
  if (options.allocator == SourceAllocator::OwnAfterAsking) {
    IMemAllocator* offered = nullptr;
    if (SUCCEEDED(pin->GetAllocator(&offered))) offered->Release();
  }
  // Attempt 0 takes the offered allocator, attempt 1 one of the source's own.
  const bool offeredFirst = options.allocator == SourceAllocator::OfferedElseOwn ||
                            options.allocator == SourceAllocator::OfferedOnly;
  const int attempts = options.allocator == SourceAllocator::OfferedOnly ? 1 : 2;
  // OfferedOnly runs attempt 0 alone, OfferedElseOwn runs 0 and then 1, and the other settings run
  // 1 alone.
  for (int attempt = offeredFirst ? 0 : 1; attempt < attempts; ++attempt) {
    // Releases what a refused attempt left behind before the pointer is overwritten.
    if (*allocator) (*allocator)->Release();
    *allocator = nullptr;
    HRESULT hr = attempt == 0 ? pin->GetAllocator(allocator) : InitAllocator(allocator);
    if (FAILED(hr)) continue;
    // Each attempt starts from a fresh copy of the downstream request, so sizes changed by a
    // failed attempt do not carry over.
    ALLOCATOR_PROPERTIES sizes = request;
    if (SUCCEEDED(DecideBufferSize(*allocator, &sizes)) &&
        SUCCEEDED(pin->NotifyAllocator(*allocator, readOnly)))
      return S_OK;
  }
  if (*allocator) (*allocator)->Release();
  *allocator = nullptr;
  return VFW_E_NO_ALLOCATOR;
}

HRESULT TestSourcePin::CheckMediaType(const dshow::CMediaType* type) {
  // A set `accepts` replaces the single-type check altogether, so it can allow types other than
  // the source's own.
  if (source_->Options().accepts) return source_->Options().accepts(*type) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
  return CSingleTypeOutputPin::CheckMediaType(type);
}

Microsoft::WRL::ComPtr<TestSource> TestSource::Make(const dshow::CMediaType& type,
                                                    FrameGenerator generator,
                                                    TestSourceOptions options) {
  return Microsoft::WRL::ComPtr<TestSource>(new TestSource(type, std::move(generator), options));
}

// type_ and options_ have to be initialised before pin_, whose constructor reads both through the
// source.
TestSource::TestSource(const dshow::CMediaType& type, FrameGenerator generator,
                       TestSourceOptions options)
    : dshow::CBaseFilter(L"test source", nullptr, &lock_, kTestSourceClsid),
      type_(type),
      generator_(std::move(generator)),
      options_(options),
      pin_(this) {}

// Destroying a std::thread that is still joinable terminates the program.
TestSource::~TestSource() { JoinStreaming(); }

dshow::CBasePin* TestSource::GetPin(int index) { return index == 0 ? &pin_ : nullptr; }

STDMETHODIMP TestSource::Stop() {
  // The base stops first so that a thread still streaming can fail out of its calls; joining first
  // would wait for the rest of the stream.
  HRESULT hr = CBaseFilter::Stop();
  JoinStreaming();
  return hr;
}

void TestSource::JoinStreaming() {
  if (streaming_.joinable()) streaming_.join();
}

void TestSource::StartFrames(int count, bool endOfStream) {
  // Assigning to a joinable std::thread also terminates, so an earlier stream is waited for to its
  // end.
  JoinStreaming();
  streaming_ = std::thread([this, count, endOfStream] {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    streamResult_ = Stream(count, endOfStream);
    CoUninitialize();
  });
}

HRESULT TestSource::WaitFrames() {
  JoinStreaming();
  return streamResult_;
}

HRESULT TestSource::Stream(int count, bool endOfStream) {
  HRESULT hr = pin_.DeliverNewSegment(0, MAXLONGLONG, 1.0);
  if (FAILED(hr)) return hr;
  for (int i = 0; i < count; ++i) {
    IMediaSample* sample = nullptr;
    hr = pin_.GetDeliveryBuffer(&sample, nullptr, nullptr, 0);
    if (FAILED(hr)) return hr;
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    long bytes = static_cast<long>(type_.lSampleSize);
    // The index runs on across calls: two StartFrames(3) give frames 0 to 2 and then 3 to 5, with
    // frame 3 starting at 999999.
    int index = nextFrame_++;
    generator_(index, data, bytes);
    sample->SetActualDataLength(bytes);
    REFERENCE_TIME start = index * kFrameTime;
    REFERENCE_TIME stop = start + kFrameTime;
    sample->SetTime(&start, &stop);
    sample->SetSyncPoint(TRUE);
    // Runs after the data, length, times and sync point are set, so the hook can change any of
    // them for one frame.
    if (options_.beforeDelivery) options_.beforeDelivery(index, sample);
    {
      dshow::CAutoLock record(&recordLock_);
      // Noted before delivery, so the list also holds a sample that downstream then refuses. Only
      // the address is kept, without a reference.
      delivered_.push_back(sample);
    }
    hr = pin_.Deliver(sample);
    sample->Release();
    // A success code other than S_OK, such as S_FALSE from a flushing pin, also ends the stream;
    // it becomes E_ABORT so that WaitFrames reports a failure. End of stream is not sent then.
    if (hr != S_OK) return FAILED(hr) ? hr : E_ABORT;
  }
  if (endOfStream) hr = pin_.DeliverEndOfStream();
  return hr;
}

// Runs on the caller's thread without joining, so a flush can reach downstream while a delivery is
// still under way.
HRESULT TestSource::Flush() {
  HRESULT hr = pin_.DeliverBeginFlush();
  if (FAILED(hr)) return hr;
  return pin_.DeliverEndFlush();
}

std::vector<const void*> TestSource::DeliveredSamples() {
  dshow::CAutoLock record(&recordLock_);
  return delivered_;
}

}  // namespace graph_test
