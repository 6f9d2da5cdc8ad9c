// CEnumMediaTypes: IEnumMediaTypes over a CBasePin's preferred types, which
// the pin gives one position at a time (CBasePin::GetMediaType). Holds a
// reference to the pin (and so to its filter). Application thread, no lock
// (the pin's GetMediaType takes what it needs); one enumerator is used by
// one thread at a time.
#pragma once

#include <windows.h>
#include <strmif.h>

namespace dshow {

class CBasePin;

class CEnumMediaTypes : public IEnumMediaTypes {
 public:
  CEnumMediaTypes(CBasePin* pin, const CEnumMediaTypes* from);
  virtual ~CEnumMediaTypes();
  CEnumMediaTypes(const CEnumMediaTypes&) = delete;
  CEnumMediaTypes& operator=(const CEnumMediaTypes&) = delete;

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;

  // Each type handed out is a CreateMediaType copy that the caller deletes.
  STDMETHODIMP Next(ULONG count, AM_MEDIA_TYPE** types, ULONG* fetched) override;
  STDMETHODIMP Skip(ULONG count) override;
  STDMETHODIMP Reset() override;
  STDMETHODIMP Clone(IEnumMediaTypes** clone) override;

 private:
  bool OutOfSync() const;

  volatile LONG m_cRef = 0;
  CBasePin* const m_pPin;
  int m_Position = 0;
  LONG m_Version;
};

}  // namespace dshow
