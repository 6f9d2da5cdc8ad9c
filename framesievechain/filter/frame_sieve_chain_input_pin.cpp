#include "frame_sieve_chain_input_pin.h"

#include <wrl/client.h>

#include "frame_sieve_chain.h"
#include "frame_sieve_chain_output_pin.h"

namespace fsc_filter {

FrameSieveChainInputPin::FrameSieveChainInputPin(FrameSieveChain* filter)
    : dshow::CTransInPlaceInputPin(nullptr, filter, L"Input"), filter_(filter) {}

STDMETHODIMP FrameSieveChainInputPin::Receive(IMediaSample* sample) {
  if (!sample) return E_POINTER;
  // Where samples are copied, the output buffer is taken before either lock:
  // waiting for one lasts as long as downstream holds them all, which a
  // paused renderer does, and the script thread that edits the chain may be
  // the one that has to run or stop the graph to end that wait.
  Microsoft::WRL::ComPtr<IMediaSample> outputBuffer;
  if (filter_->CopiesSamples()) {
    // Unlocked, only so that no buffer is taken for a sample refused below.
    HRESULT hr = CheckStreaming();
    if (hr != S_OK) return hr;
    hr = filter_->OutputPin()->GetDeliveryBuffer(outputBuffer.GetAddressOf(), nullptr, nullptr, 0);
    if (FAILED(hr)) return hr;
  }

  // The chain lock is taken before the receive lock, never while that is
  // held: one order for the two locks. It is let go before delivery, which
  // can block as long as waiting for a buffer can. Holding the receive lock
  // over the chain work makes Stop wait for that work too.
  FramePipeline::SampleScope chainWork(filter_->Pipeline());
  dshow::CAutoLock receiveLock(filter_->ReceiveLock());

  // Refuses samples while stopped, flushing or not connected, before any
  // element sees them; adopts a type that the sample brings.
  HRESULT hr = CBaseInputPin::Receive(sample);
  if (hr != S_OK) return hr;
  if (SampleProps()->dwStreamId != AM_STREAM_MEDIA) {
    chainWork.Finish();
    return filter_->Receive(sample);
  }

  IMediaSample* work = filter_->WorkSample(sample, outputBuffer.Get());
  if (!work) return E_UNEXPECTED;
  BYTE* buffer = nullptr;
  // A read-only sample is copied before it gets here; never write upstream's buffer.
  if (!(IsReadOnly() && work == sample) && SUCCEEDED(work->GetPointer(&buffer)) && buffer)
    chainWork.Process(SampleMediaType(), buffer, work->GetActualDataLength());
  chainWork.Finish();
  hr = filter_->TransformAndDeliver(work);
  work->Release();
  return hr;
}

}  // namespace fsc_filter
