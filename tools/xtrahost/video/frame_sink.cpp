/*
 * Takes the graph's frames one by one, checks that each holds a whole picture and passes it to the
 * writer. A sample goes from FrameSinkPin::Receive to Take(), where received_ serves as both the
 * next frame's index and the count so far. The end of the stream and the frame limit both lead to
 * Complete(). Failures from Take() and FinishOutput() meet in failure_, which has a mutex of its
 * own so that it can be read without the filter lock.
 */
#include "frame_sink.h"

#include <evcode.h>
#include <vfwmsgs.h>

#include <stdexcept>

#include "com_helpers.h"
#include "frame_layout.h"

namespace xtrahost {
namespace {

// {8B0D4E72-1C93-4F5A-A6E8-2D7B9C14E05F}: xtrahost's frame sink.
const CLSID kFrameSinkClsid = {
    0x8b0d4e72, 0x1c93, 0x4f5a, {0xa6, 0xe8, 0x2d, 0x7b, 0x9c, 0x14, 0xe0, 0x5f}};

}  // namespace

FrameSinkPin::FrameSinkPin(FrameSink* sink)
    : dshow::CBaseInputPin(L"xtrahost sink pin", sink, sink->FilterLock(), L"Input"),
      sink_(sink) {}

STDMETHODIMP FrameSinkPin::QueryId(LPWSTR* id) { return dshow::AMGetWideString(L"In", id); }

HRESULT FrameSinkPin::CheckMediaType(const dshow::CMediaType* type) {
  return FrameLayout::Of(*type) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

STDMETHODIMP FrameSinkPin::Receive(IMediaSample* sample) {
  HRESULT hr = CBaseInputPin::Receive(sample);
  // The base returns S_FALSE during a flush. That is a success code, so a FAILED() test would let
  // the flushed sample be written.
  if (hr != S_OK) return hr;
  return sink_->Take(sample);
}

STDMETHODIMP FrameSinkPin::EndOfStream() {
  sink_->Complete();
  return S_OK;
}

Microsoft::WRL::ComPtr<FrameSink> FrameSink::Make(std::shared_ptr<FrameWriter> writer,
                                                  int frameLimit) {
  return Microsoft::WRL::ComPtr<FrameSink>(new FrameSink(std::move(writer), frameLimit));
}

// The pin's constructor calls FilterLock() on the sink, so the CBaseFilter part must be built
// before pin_.
FrameSink::FrameSink(std::shared_ptr<FrameWriter> writer, int frameLimit)
    : dshow::CBaseFilter(L"xtrahost sink", nullptr, &lock_, kFrameSinkClsid),
      writer_(std::move(writer)),
      frameLimit_(frameLimit),
      pin_(this) {}

HRESULT STDMETHODCALLTYPE FrameSink::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IAMFilterMiscFlags)
    return dshow::GetInterface(static_cast<IAMFilterMiscFlags*>(this), ppv);
  return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}

std::string FrameSink::Failure() {
  std::lock_guard<std::mutex> hold(failureMutex_);
  return failure_;
}

void FrameSink::NoteFailure(const std::string& failure) {
  std::lock_guard<std::mutex> hold(failureMutex_);
  // Keeps the first failure, so a later one from FinishOutput() cannot hide what went wrong in the
  // stream.
  if (failure_.empty()) failure_ = failure;
}

void FrameSink::Complete() {
  // The exchange lets one caller through: when the limit has already completed the run, a
  // following EndOfStream() notifies nothing. The flag is not reset, so a sink reports one end in
  // its lifetime.
  if (!completed_.exchange(true)) NotifyEvent(EC_COMPLETE, S_OK, 0);
}

void FrameSink::FinishOutput() {
  if (!writer_) return;
  try {
    writer_->Finish();
  } catch (const std::runtime_error& error) {
    NoteFailure(error.what());
  }
}

HRESULT FrameSink::Take(IMediaSample* sample) {
  const int index = received_;
  if (frameLimit_ > 0 && index >= frameLimit_) return S_FALSE;  // past the limit: stop sending
  // CBaseInputPin::Receive has checked a type a sample brings; from here on
  // it describes the frames.
  AM_MEDIA_TYPE* attached = nullptr;
  if (sample->GetMediaType(&attached) == S_OK && attached) {
    // GetMediaType() hands over an allocated type, so it is copied and then freed. The copy stays
    // in force for later samples that bring none.
    sampleType_ = *attached;
    dshow::DeleteMediaType(attached);
  }
  const dshow::CMediaType& type = sampleType_.IsValid() ? sampleType_ : pin_.CurrentMediaType();
  std::string failure;
  std::optional<FrameLayout> layout = FrameLayout::Of(type);
  BYTE* data = nullptr;
  if (!layout || FAILED(sample->GetPointer(&data))) {
    failure = "frame " + std::to_string(index) + " has no picture";
  } else if (sample->GetActualDataLength() < layout->FrameBytes()) {
    // A shorter sample would make the writer read past its data; a longer one is accepted.
    failure = "frame " + std::to_string(index) + " has " +
              std::to_string(sample->GetActualDataLength()) + " bytes, a picture needs " +
              std::to_string(layout->FrameBytes());
  } else if (writer_) {
    const REFERENCE_TIME announced = FrameDurationOf(type);
    try {
      writer_->Write(index, *layout, announced > 0 ? announced : unannouncedDuration_, data);
    } catch (const std::runtime_error& error) {
      failure = error.what();
    }
  }
  if (!failure.empty()) {
    NoteFailure(failure);
    // Tells the graph's owner, while E_FAIL tells the upstream filter. The failed frame is not
    // counted.
    NotifyEvent(EC_ERRORABORT, E_FAIL, 0);
    return E_FAIL;
  }
  // With a limit of 3, the third frame raises received_ from 2 to 3 and completes at once, without
  // waiting for a fourth. With limit 0 the raised count is at least 1 and does not match.
  if (++received_ == frameLimit_) {
    Complete();
    return S_FALSE;
  }
  return S_OK;
}

}  // namespace xtrahost
