// The renderer of xtrahost's graph: one input pin "In" that takes RGB24 and
// RGB32 video (VideoInfo or VideoInfo2, either row order) and hands every
// frame it receives to a FrameWriter (or only counts it, without one). A
// sample that carries a media type of its own (a decoder's format change)
// is read, and every later one, by that type. With a frame limit it takes
// that many frames, then reports the end of the stream and refuses the rest.
// Reports AM_FILTER_MISC_FLAGS_IS_RENDERER and notifies EC_COMPLETE once, at
// end of stream or at the limit.
#pragma once

#include <windows.h>
#include <strmif.h>
#include <wrl/client.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "base_filter.h"
#include "base_input_pin.h"
#include "frame_writer.h"

namespace xtrahost {

class FrameSink;

class FrameSinkPin final : public dshow::CBaseInputPin {
 public:
  explicit FrameSinkPin(FrameSink* sink);

  STDMETHODIMP QueryId(LPWSTR* id) override;  // "In"
  HRESULT CheckMediaType(const dshow::CMediaType* type) override;
  STDMETHODIMP Receive(IMediaSample* sample) override;
  STDMETHODIMP EndOfStream() override;

 private:
  FrameSink* const sink_;
};

class FrameSink final : public dshow::CBaseFilter, public IAMFilterMiscFlags {
 public:
  // `writer` null: frames are counted, not written. `frameLimit` 0: no limit.
  static Microsoft::WRL::ComPtr<FrameSink> Make(std::shared_ptr<FrameWriter> writer,
                                                int frameLimit);

  DECLARE_IUNKNOWN
  HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }

  int GetPinCount() override { return 1; }
  dshow::CBasePin* GetPin(int index) override { return index == 0 ? &pin_ : nullptr; }

  // The time per frame given to the writer for types that announce none
  // (kFrameDuration unless set); set before the graph runs.
  void SetUnannouncedFrameDuration(REFERENCE_TIME duration) { unannouncedDuration_ = duration; }

  IPin* InputPin() { return &pin_; }
  int FramesReceived() const { return received_; }
  // The first frame that could not be written, and why; empty if none.
  std::string Failure();
  // Completes the output once the graph has stopped after a run that
  // succeeded; a failure to do so is the run's failure.
  void FinishOutput();
  // Gives the output up unfinished (an AVI file is not written), for a run
  // that failed, or that the system's parts keep from ending: then called
  // from another thread, a Deadline's or an Interruption's, without the
  // sink's lock, which a stalled graph may hold.
  void DiscardOutput() {
    if (writer_) writer_->Abandon();
  }
  // Where the frames went; empty when they were only counted.
  std::string Destination() const { return writer_ ? writer_->Destination() : ""; }

 private:
  friend class FrameSinkPin;
  FrameSink(std::shared_ptr<FrameWriter> writer, int frameLimit);
  HRESULT Take(IMediaSample* sample);
  void NoteFailure(const std::string& failure);
  void Complete();

  dshow::CCritSec lock_;
  const std::shared_ptr<FrameWriter> writer_;
  const int frameLimit_;
  REFERENCE_TIME unannouncedDuration_ = kFrameDuration;
  FrameSinkPin pin_;
  dshow::CMediaType sampleType_;  // the last type a sample carried; streaming thread only
  std::atomic<int> received_{0};
  std::atomic<bool> completed_{false};
  std::mutex failureMutex_;
  std::string failure_;
};

}  // namespace xtrahost
