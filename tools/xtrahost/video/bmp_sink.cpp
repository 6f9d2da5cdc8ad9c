/*
 * A DirectShow filter that ends a graph by numbering the frames it receives and, if it has a
 * folder, saving each as a BMP file. The pin accepts only media types that FrameLayout understands
 * and passes each sample to BmpSink::Take. Take writes the file, counts the frame and keeps the
 * first failure, which Failure hands out under a mutex.
 */
#include "bmp_sink.h"

#include <evcode.h>
#include <vfwmsgs.h>

#include <cwchar>

#include "bmp_file.h"
#include "com_helpers.h"
#include "frame_layout.h"

namespace xtrahost {
namespace {

// {8B0D4E72-1C93-4F5A-A6E8-2D7B9C14E05F}: xtrahost's BMP sink.
const CLSID kBmpSinkClsid = {
    0x8b0d4e72, 0x1c93, 0x4f5a, {0xa6, 0xe8, 0x2d, 0x7b, 0x9c, 0x14, 0xe0, 0x5f}};

}  // namespace

std::wstring FrameFileName(int index) {
  wchar_t name[32];
  swprintf(name, 32, L"frame%05d.bmp", index);
  return name;
}

BmpSinkPin::BmpSinkPin(BmpSink* sink, HRESULT* phr)
    : CBaseInputPin(L"xtrahost sink pin", sink, sink->FilterLock(), phr, L"Input"), sink_(sink) {}

// The string is allocated for the caller, who frees it with CoTaskMemFree.
STDMETHODIMP BmpSinkPin::QueryId(LPWSTR* id) { return AMGetWideString(L"In", id); }

HRESULT BmpSinkPin::CheckMediaType(const CMediaType* type) {
  return FrameLayout::Of(*type) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

STDMETHODIMP BmpSinkPin::Receive(IMediaSample* sample) {
  HRESULT hr = CBaseInputPin::Receive(sample);
  // The base class answers S_FALSE while the pin is flushing; such a sample must not be counted or
  // written, so only S_OK goes on.
  if (hr != S_OK) return hr;
  return sink_->Take(sample);
}

STDMETHODIMP BmpSinkPin::EndOfStream() {
  // The graph waits for EC_COMPLETE from its renderers before it reports the end of the stream.
  sink_->NotifyEvent(EC_COMPLETE, S_OK, 0);
  return S_OK;
}

Microsoft::WRL::ComPtr<BmpSink> BmpSink::Make(const std::wstring& folder) {
  // A base-class filter starts with a reference count of 0, so this ComPtr takes the first
  // reference.
  return Microsoft::WRL::ComPtr<BmpSink>(new BmpSink(folder));
}

BmpSink::BmpSink(const std::wstring& folder)
    : CBaseFilter(L"xtrahost sink", nullptr, &lock_, kBmpSinkClsid),
      folder_(folder),
      pin_(this, nullptr) {}

HRESULT STDMETHODCALLTYPE BmpSink::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  // CBaseFilter does not know this interface, so it is answered here and the rest is left to the
  // base.
  if (riid == IID_IAMFilterMiscFlags)
    return GetInterface(static_cast<IAMFilterMiscFlags*>(this), ppv);
  return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}

std::string BmpSink::Failure() {
  std::lock_guard<std::mutex> hold(failureMutex_);
  return failure_;
}

HRESULT BmpSink::Take(IMediaSample* sample) {
  const int index = received_;
  std::string failure;
  std::optional<FrameLayout> layout = FrameLayout::Of(pin_.CurrentMediaType());
  BYTE* data = nullptr;
  if (!layout || FAILED(sample->GetPointer(&data))) {
    failure = "frame " + std::to_string(index) + " has no picture";
  } else if (sample->GetActualDataLength() < layout->FrameBytes()) {
    failure = "frame " + std::to_string(index) + " has " +
              std::to_string(sample->GetActualDataLength()) + " bytes, a picture needs " +
              std::to_string(layout->FrameBytes());
  } else if (!folder_.empty()) {
    try {
      WriteBmp(folder_ + L"\\" + FrameFileName(index), *layout, data);
    } catch (const BmpError& error) {
      failure = error.what();
    }
  }
  if (!failure.empty()) {
    std::lock_guard<std::mutex> hold(failureMutex_);
    // Later failures are often results of the first, so the first one stays.
    if (failure_.empty()) failure_ = failure;
    return E_FAIL;
  }
  // Reached only by frames that succeeded, so file numbers have no gaps.
  ++received_;
  return S_OK;
}

}  // namespace xtrahost
