// The renderer of xtrahost's graph: one input pin "In" that takes RGB24 and
// RGB32 video (VideoInfo or VideoInfo2, either row order) and writes every
// frame it receives as a BMP file, frame00000.bmp on, into a folder (or
// only counts it, without a folder). Reports AM_FILTER_MISC_FLAGS_IS_RENDERER
// and notifies EC_COMPLETE at end of stream.
#pragma once

#include <windows.h>
#include <strmif.h>
#include <wrl/client.h>

#include <atomic>
#include <mutex>
#include <string>

#include "base_filter.h"
#include "base_input_pin.h"

namespace xtrahost {

class BmpSink;

class BmpSinkPin final : public CBaseInputPin {
 public:
  BmpSinkPin(BmpSink* sink, HRESULT* phr);

  STDMETHODIMP QueryId(LPWSTR* id) override;  // "In"
  HRESULT CheckMediaType(const CMediaType* type) override;
  STDMETHODIMP Receive(IMediaSample* sample) override;
  STDMETHODIMP EndOfStream() override;

 private:
  BmpSink* const sink_;
};

class BmpSink final : public CBaseFilter, public IAMFilterMiscFlags {
 public:
  // `folder` empty: frames are counted, not written.
  static Microsoft::WRL::ComPtr<BmpSink> Make(const std::wstring& folder);

  DECLARE_IUNKNOWN
  HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }

  int GetPinCount() override { return 1; }
  CBasePin* GetPin(int index) override { return index == 0 ? &pin_ : nullptr; }

  IPin* InputPin() { return &pin_; }
  int FramesReceived() const { return received_; }
  // The first frame that could not be written, and why; empty if none.
  std::string Failure();

 private:
  friend class BmpSinkPin;
  explicit BmpSink(const std::wstring& folder);
  HRESULT Take(IMediaSample* sample);

  CCritSec lock_;
  std::wstring folder_;
  BmpSinkPin pin_;
  std::atomic<int> received_{0};
  std::mutex failureMutex_;
  std::string failure_;
};

// The file that frame `index` is written to.
std::wstring FrameFileName(int index);

}  // namespace xtrahost
