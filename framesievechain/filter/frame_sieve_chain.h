// FrameSieveChain: the in-place video transform filter behind a script
// object. It changes nothing in the base classes' terms (Transform does
// nothing); the frame work happens in its input pin's Receive. Made only by
// its script object, never through a class factory, and it registers nothing.
#pragma once

#include <windows.h>
#include <strmif.h>

#include "trans_in_place_filter.h"

class FrameSieveChainInputPin;
class FrameSieveChainOutputPin;

// {02C8BB58-E035-4C82-AD2F-645321F064EC}, also the ID of the scripting class.
inline constexpr CLSID CLSID_FrameSieveChain = {
    0x02C8BB58, 0xE035, 0x4C82, {0xAD, 0x2F, 0x64, 0x53, 0x21, 0xF0, 0x64, 0xEC}};

class FrameSieveChain : public CTransInPlaceFilter {
 public:
  // `phr` goes to the base class and nowhere else; a made filter is usable.
  // The reference count starts at 0.
  explicit FrameSieveChain(HRESULT* phr);
  ~FrameSieveChain() override;

  DECLARE_IUNKNOWN
  // E_POINTER for a null `ppv`, otherwise CBaseFilter's answers.
  HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

  HRESULT CheckInputType(const CMediaType*) override { return S_OK; }
  HRESULT Transform(IMediaSample*) override { return S_OK; }

  FrameSieveChainInputPin* Input() const;
  FrameSieveChainOutputPin* Output() const;

  // Bytes per pixel, one 8-bit channel each, of the frames worked on: 3 for
  // RGB24, 4 for RGB32. Written by the script thread without a lock and read
  // by the pins' checks, hence a plain aligned 32-bit value.
  volatile LONG Alignment;
};
