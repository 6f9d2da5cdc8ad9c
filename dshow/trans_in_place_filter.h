// CTransInPlaceFilter: a transform that works in the input sample's own
// buffer and delivers that same sample. Both connections use one allocator
// wherever they can: the input pin offers the downstream allocator upstream,
// and the output pin passes the upstream allocator downstream. Only when the
// two pins must use different allocators (a downstream pin that refuses the
// upstream allocator, or read-only upstream samples in a filter that modifies
// data) is each sample copied into an output buffer before Transform; and
// read-only samples in the one allocator that the downstream pin takes are
// copied into another buffer of it.
#pragma once

#include "transform_filter.h"

namespace dshow {

class CTransInPlaceInputPin;
class CTransInPlaceOutputPin;

class CTransInPlaceFilter : public CTransformFilter {
 public:
  // Application thread.
  CTransInPlaceFilter(LPCWSTR name, LPUNKNOWN outer, REFCLSID clsid, bool modifiesData = true);

  // Any thread, no lock: makes in-place pins at the first call unless a
  // derived class made its own.
  CBasePin* GetPin(int index) override;

  // The pins offer the other side's types instead.
  HRESULT GetMediaType(int, CMediaType*) override { return E_UNEXPECTED; }
  // Application thread, pin lock held: sizes buffers as the upstream
  // allocator has them.
  HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
  HRESULT CheckTransform(const CMediaType*, const CMediaType*) override { return S_OK; }
  // Application thread, takes the filter lock (the pin lock, already held):
  // reconnects the other pin so that both use one type and one allocator.
  HRESULT CompleteConnect(PIN_DIRECTION direction, IPin* receivePin) override;

  // Streaming thread, receive lock held: Transform in place (on a copy where
  // the filter copies samples), then deliver. Transform's S_FALSE drops the sample.
  HRESULT Receive(IMediaSample* sample) override;
  virtual HRESULT Transform(IMediaSample* sample) = 0;

  // The two steps of Receive for a media sample, for input pins that do work
  // of their own between them; streaming thread, receive lock held.
  // WorkSample: `sample` itself, or its copy in an output buffer while the
  // filter copies samples: in `outputBuffer` where the caller got
  // one beforehand (without the lock, as waiting for one may last), else in
  // one got now; null when no copy can be made; the caller releases it.
  // TransformAndDeliver: Transform on it, then delivery (S_FALSE from
  // Transform drops it).
  IMediaSample* WorkSample(IMediaSample* sample, IMediaSample* outputBuffer = nullptr);
  HRESULT TransformAndDeliver(IMediaSample* work);

  // Any thread, no lock.
  bool ModifiesData() const { return m_bModifiesData; }
  // Any thread, no lock: whether the pins hold different allocators.
  // Allocators change only while the filter is stopped, under the filter lock.
  bool UsingDifferentAllocators() const;
  // Any thread, no lock: whether each sample is copied into an output
  // buffer: the pins hold different allocators, or upstream samples are
  // read-only and this filter modifies data.
  bool CopiesSamples() const;

  // Any thread, no lock.
  CTransInPlaceInputPin* InputPin() const;
  CTransInPlaceOutputPin* OutputPin() const;

 protected:
  // Streaming thread, receive lock held: an output buffer with `source`'s
  // properties and data; null when none can be had.
  IMediaSample* Copy(IMediaSample* source);
  // Any thread: `source`'s data into `target`; fails when it does not fit.
  static HRESULT CopyData(IMediaSample* source, IMediaSample* target);

  const bool m_bModifiesData;

  friend class CTransInPlaceInputPin;
  friend class CTransInPlaceOutputPin;
};

}  // namespace dshow
