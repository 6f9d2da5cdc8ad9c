// FrameSieveChain: the in-place video transform filter behind a script
// object. It changes nothing in the base classes' terms (Transform does
// nothing); the frame work happens in its input pin's Receive, on the
// pipeline and settings that the filter owns. Made only by its script
// object, never through a class factory, and it registers nothing.
//
// Threads: the script thread makes and releases the filter, changes its
// settings and chain and, through the graph, connects the pins and changes
// the state; the streaming thread of the filter upstream delivers samples;
// the releasing thread (whichever lets the last reference go) destroys it.
#pragma once

#include <windows.h>
#include <strmif.h>

#include "chain_settings.h"
#include "frame_pipeline.h"
#include "module_lifetime.h"
#include "trans_in_place_filter.h"

namespace fsc_filter {

class FrameSieveChainInputPin;
class FrameSieveChainOutputPin;

// {02C8BB58-E035-4C82-AD2F-645321F064EC}, also the ID of the scripting class.
inline constexpr CLSID CLSID_FrameSieveChain = {
    0x02C8BB58, 0xE035, 0x4C82, {0xAD, 0x2F, 0x64, 0x53, 0x21, 0xF0, 0x64, 0xEC}};

// ModuleLifetime first: the module stays loaded until the very end of the
// destruction, which tears the pipeline down and deletes the pins.
class FrameSieveChain : private ModuleLifetime, public dshow::CTransInPlaceFilter {
 public:
  // Script thread. A made filter is usable; the reference count starts at 0.
  FrameSieveChain();
  // Releasing thread, no lock: the elements' Teardown, then the pins.
  ~FrameSieveChain() override;

  DECLARE_IUNKNOWN
  // Any thread: E_POINTER for a null `ppv`, otherwise CBaseFilter's answers.
  HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

  // Script thread (connections, QueryAccept) and streaming thread (a type
  // that a sample brings): the pixel-format rule of both pins, with the
  // Alignment of the moment.
  HRESULT CheckInputType(const dshow::CMediaType* type) override;
  HRESULT Transform(IMediaSample*) override { return S_OK; }

  FrameSieveChainInputPin* Input() const;
  FrameSieveChainOutputPin* Output() const;

  // Alignment, Show and Mixed: any thread, each value on its own.
  ChainSettings& Settings() { return settings_; }
  // The chain and the per-sample work.
  FramePipeline& Pipeline() { return pipeline_; }

 private:
  ChainSettings settings_;
  FramePipeline pipeline_{settings_};
};

}  // namespace fsc_filter
