// CEnumPins: IEnumPins over a CBaseFilter's pins, in pin order. Holds a
// reference to the filter; answers VFW_E_ENUM_OUT_OF_SYNC once the filter's
// pin version has changed until Reset. Any thread, no lock; one enumerator
// is used by one thread at a time.
#pragma once

#include <windows.h>
#include <strmif.h>

namespace dshow {

class CBaseFilter;

class CEnumPins : public IEnumPins {
 public:
  // `from` (or null) gives the position and version that a clone starts with.
  CEnumPins(CBaseFilter* filter, const CEnumPins* from);
  virtual ~CEnumPins();
  CEnumPins(const CEnumPins&) = delete;
  CEnumPins& operator=(const CEnumPins&) = delete;

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;

  STDMETHODIMP Next(ULONG count, IPin** pins, ULONG* fetched) override;
  STDMETHODIMP Skip(ULONG count) override;
  STDMETHODIMP Reset() override;
  STDMETHODIMP Clone(IEnumPins** clone) override;

 private:
  bool OutOfSync() const;

  volatile LONG m_cRef = 0;
  CBaseFilter* const m_pFilter;
  int m_Position = 0;
  LONG m_Version;
};

}  // namespace dshow
