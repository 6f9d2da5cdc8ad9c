// COM identity for the layer's objects: a non-delegating IUnknown with an
// interlocked count, and the outer-object indirection that lets an object be
// aggregated and lets it aggregate others.
#pragma once

#include <windows.h>
#include <unknwn.h>

namespace dshow {

// Same layout as IUnknown, so that a pointer to it can stand in for the
// inner IUnknown of an aggregated object.
struct INonDelegatingUnknown {
  virtual HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) = 0;
  virtual ULONG STDMETHODCALLTYPE NonDelegatingAddRef() = 0;
  virtual ULONG STDMETHODCALLTYPE NonDelegatingRelease() = 0;
};
typedef INonDelegatingUnknown* PNDUNKNOWN;

// Every object of the layer has a name for diagnosis; it may be null.
class CBaseObject {
 public:
  explicit CBaseObject(LPCWSTR name) : m_pObjectName(name) {}
  virtual ~CBaseObject() = default;
  CBaseObject(const CBaseObject&) = delete;
  CBaseObject& operator=(const CBaseObject&) = delete;

 protected:
  LPCWSTR m_pObjectName;
};

class CUnknown : public INonDelegatingUnknown, public CBaseObject {
 public:
  // Application thread. `outer` is the controlling IUnknown when the object
  // is aggregated, or null: then the object is its own owner.
  CUnknown(LPCWSTR name, LPUNKNOWN outer);
  ~CUnknown() override = default;

  // Any thread, no lock: answers IUnknown only; derived classes add their interfaces.
  HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
  // Any thread, no lock: the count changes by interlocked operations.
  ULONG STDMETHODCALLTYPE NonDelegatingAddRef() override;
  // Any thread, no lock: deletes the object when the count reaches zero, on
  // the thread that let it go (the releasing thread).
  ULONG STDMETHODCALLTYPE NonDelegatingRelease() override;

  // Any thread: the IUnknown that every interface of the object delegates to.
  LPUNKNOWN GetOwner() const { return m_pUnknown; }

 protected:
  volatile LONG m_cRef = 0;

 private:
  LPUNKNOWN const m_pUnknown;
};

// Hands out `unknown` through `ppv` with a reference of its own.
HRESULT GetInterface(LPUNKNOWN unknown, void** ppv);

// The IUnknown methods of a class derived from CUnknown, delegating to its owner.
#define DECLARE_IUNKNOWN                                                        \
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {               \
    return GetOwner()->QueryInterface(riid, ppv);                               \
  }                                                                             \
  STDMETHODIMP_(ULONG) AddRef() override { return GetOwner()->AddRef(); }       \
  STDMETHODIMP_(ULONG) Release() override { return GetOwner()->Release(); }

}  // namespace dshow
