// The filter between a test source and a test sink inside the system's graph
// manager: allocator sharing, frames passing unchanged through state changes,
// end of stream, flushing, and the filter's life inside and after the graph.
#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "filter_fixture.h"
#include "frame_patterns.h"
#include "frame_sieve_chain_input_pin.h"
#include "frame_sieve_chain_output_pin.h"
#include "module_objects.h"
#include "test_graph.h"
#include "test_sink.h"
#include "test_source.h"
#include "video_types.h"

using Microsoft::WRL::ComPtr;
using namespace fsc_filter_test;

namespace {

// Puts the filter between TestSource and TestSink in a graph and judges it mainly by what the sink
// recorded. Build comes first in each test: it connects the three filters and keeps the media
// type, from which later checks compute the expected frame size. SendFrames returns once the
// source has delivered, and ExpectFramesUnchanged then compares the sink's record with the
// pattern. Some tests call the input pin directly to reach states that an ordinary stream does not
// show. Others read reference and module-object counts to see who still holds the filter.
const DWORD kPatienceMs = 10000;  // only bounds a hang; never an expectation

class FilterInGraph : public testing::Test {
 protected:
  // source -> FrameSieveChain -> sink, the input side connected first.
  void Build(const dshow::CMediaType& type, LONG alignment, TestSourceOptions sourceOptions = {},
             TestSinkOptions sinkOptions = {}) {
    type_ = type;
    // A fatal assertion returns from the function it stands in, so helpers that use one must
    // return void.
    ASSERT_EQ(S_OK, graph_.Created());
    // Set before the pins connect, so that the connection is made under the case's alignment.
    made_.object->Settings().alignment = alignment;
    source_ = TestSource::Make(type, PatternFrames(), sourceOptions);
    sink_ = TestSink::Make(sinkOptions);
    ASSERT_EQ(S_OK, graph_.Add(source_.Get(), L"source"));
    ASSERT_EQ(S_OK, graph_.Add(made_.filter.Get(), L"FrameSieveChain"));
    ASSERT_EQ(S_OK, graph_.Add(sink_.Get(), L"sink"));
    ASSERT_EQ(S_OK, graph_.Connect(source_.Get(), made_.filter.Get()));
    ASSERT_EQ(S_OK, graph_.Connect(made_.filter.Get(), sink_.Get()));
  }

  // Sends `count` frames and waits until the source has delivered them.
  void SendFrames(int count, bool endOfStream = false) {
    source_->StartFrames(count, endOfStream);
    ASSERT_EQ(S_OK, source_->WaitFrames());
  }

  // `count` frames were recorded, in order, each the pattern frame that its
  // time stamp numbers.
  void ExpectFramesUnchanged(size_t count) {
    std::vector<ReceivedFrame> frames = sink_->Frames();
    ASSERT_EQ(count, frames.size());
    ExpectFramesUnchanged(frames);
  }
  void ExpectFramesUnchanged(const std::vector<ReceivedFrame>& frames) {
    // Below any valid start, so a first frame at time 0 passes the strict comparison.
    REFERENCE_TIME previous = -1;
    for (size_t i = 0; i < frames.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_GT(frames[i].start, previous);
      previous = frames[i].start;
      // Frames lie 333333 units of 100 ns apart, about a thirtieth of a second. A start of 999999
      // gives pattern frame 3.
      int index = static_cast<int>(frames[i].start / 333333);
      EXPECT_TRUE(frames[i].data == PatternFrame(index, FrameBytes(type_)));
    }
  }

  // Members are destroyed in reverse order, so the two ends and the graph let go before the
  // creator's reference to the filter does.
  MadeFilter made_ = MakeFrameSieveChain();
  TestGraph graph_;
  dshow::CMediaType type_;
  ComPtr<TestSource> source_;
  ComPtr<TestSink> sink_;
};

struct StreamCase {
  const char* name;
  int bytesPerPixel;
  VideoFormat format;
  LONG alignment;
};

const StreamCase kStreamCases[] = {
    {"Rgb24_A3", 3, VideoFormat::VideoInfo, 3},
    {"Rgb24_VideoInfo2_A3", 3, VideoFormat::VideoInfo2, 3},
    {"Rgb32_A4", 4, VideoFormat::VideoInfo, 4},
    {"Rgb32_VideoInfo2_A4", 4, VideoFormat::VideoInfo2, 4},
    {"Rgb32_A0", 4, VideoFormat::VideoInfo, 0},
};

// Adds a parameter to the plain fixture, so that TEST_F and TEST_P tests share Build and its
// checks.
class FilterStreams : public FilterInGraph, public testing::WithParamInterface<StreamCase> {};

TEST_P(FilterStreams, PassesTheUpstreamSamplesThemselvesUnchanged) {
  // An odd width makes row padding matter: 321 pixels of 3 bytes are 963 bytes, and a DIB row is
  // padded to a multiple of 4, here 964.
  Build(MakeRgbType(GetParam().bytesPerPixel, 321, 240, GetParam().format), GetParam().alignment);
  // One allocator for both connections: the downstream one, offered upstream.
  EXPECT_TRUE(sink_->Allocator() != nullptr);
  EXPECT_EQ(sink_->Allocator(), made_.object->Input()->PeekAllocator());
  EXPECT_EQ(sink_->Allocator(), made_.object->Output()->PeekAllocator());

  ASSERT_TRUE(SUCCEEDED(graph_.Run()));
  // The end of stream is needed for the wait below, since the graph completes only when the sink
  // has seen it.
  SendFrames(6, true);
  long code = 0;
  EXPECT_EQ(S_OK, graph_.WaitForCompletion(kPatienceMs, &code));
  EXPECT_EQ(EC_COMPLETE, code);
  ExpectFramesUnchanged(6);

  std::vector<const void*> sent = source_->DeliveredSamples();
  std::vector<ReceivedFrame> received = sink_->Frames();
  ASSERT_EQ(sent.size(), received.size());
  // Equal bytes would also pass if the filter copied. Only the same sample address on both sides
  // shows that it works in place.
  for (size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(sent[i], received[i].sample) << "copied: " << i;
  EXPECT_TRUE(SUCCEEDED(graph_.Stop()));
}

INSTANTIATE_TEST_SUITE_P(Types, FilterStreams, testing::ValuesIn(kStreamCases),
                         [](const testing::TestParamInfo<StreamCase>& info) { return info.param.name; });

TEST_F(FilterInGraph, BothPinsCarryTheUpstreamType) {
  dshow::CMediaType type = MakeRgbType(3, 320, 240, VideoFormat::VideoInfo2);
  Build(type, 3);
  for (const wchar_t* id : {L"In", L"Out"}) {
    ComPtr<IPin> pin;
    ASSERT_EQ(S_OK, made_.filter->FindPin(id, pin.GetAddressOf()));
    AM_MEDIA_TYPE connected{};
    ASSERT_EQ(S_OK, pin->ConnectionMediaType(&connected));
    EXPECT_TRUE(dshow::CMediaType(connected) == type);
    // ConnectionMediaType allocates the format block for the caller, who has to free it once per
    // pin.
    dshow::FreeMediaType(connected);
  }
}

TEST_F(FilterInGraph, RunPauseStopAndRunAgainKeepFramesUnchanged) {
  Build(MakeRgbType(4, 320, 240), 4);
  OAFilterState state = State_Stopped;

  ASSERT_TRUE(SUCCEEDED(graph_.Run()));
  SendFrames(3);
  ASSERT_TRUE(SUCCEEDED(graph_.Pause()));
  // A change of state may finish later than the call that asks for it, so this waits before it
  // reads the state.
  ASSERT_EQ(S_OK, graph_.State(kPatienceMs, &state));
  EXPECT_EQ(State_Paused, state);
  ASSERT_TRUE(SUCCEEDED(graph_.Run()));
  SendFrames(2);
  ASSERT_TRUE(SUCCEEDED(graph_.Stop()));
  ASSERT_EQ(S_OK, graph_.State(kPatienceMs, &state));
  EXPECT_EQ(State_Stopped, state);
  // The graph's state is not proof of the filter's, so the filter is asked as well.
  FILTER_STATE filterState = State_Running;
  made_.filter->GetState(0, &filterState);
  EXPECT_EQ(State_Stopped, filterState);

  ASSERT_TRUE(SUCCEEDED(graph_.Run()));
  SendFrames(3, true);
  long code = 0;
  EXPECT_EQ(S_OK, graph_.WaitForCompletion(kPatienceMs, &code));
  // 3 + 2 + 3 frames: the sink keeps its record over a stop, and the time stamps have to go on
  // rising into the second run.
  ExpectFramesUnchanged(8);
  EXPECT_TRUE(SUCCEEDED(graph_.Stop()));
}

TEST_F(FilterInGraph, RefusesSamplesWhileStopped) {
  Build(MakeRgbType(3, 320, 240), 3);
  ComPtr<IPin> input;
  ASSERT_EQ(S_OK, made_.filter->FindPin(L"In", input.GetAddressOf()));
  ComPtr<IMemInputPin> memInput;
  ASSERT_EQ(S_OK, input.As(&memInput));
  IMemAllocator* allocator = made_.object->Input()->PeekAllocator();
  ASSERT_TRUE(allocator != nullptr);
  // The graph is not running, so the test commits the allocator itself. GetBuffer gives no sample
  // from a decommitted one.
  ASSERT_EQ(S_OK, allocator->Commit());
  ComPtr<IMediaSample> sample;
  ASSERT_EQ(S_OK, allocator->GetBuffer(sample.GetAddressOf(), nullptr, nullptr, 0));
  EXPECT_EQ(VFW_E_WRONG_STATE, memInput->Receive(sample.Get()));
  // Goes back before the decommit, because an allocator can free its buffers only once all are
  // returned.
  sample.Reset();
  allocator->Decommit();
  EXPECT_EQ(0u, sink_->Frames().size());
}

TEST_F(FilterInGraph, PassesEndOfStreamAndNewSegmentsDownstream) {
  Build(MakeRgbType(3, 320, 240), 3);
  ASSERT_TRUE(SUCCEEDED(graph_.Run()));
  SendFrames(2);
  SendFrames(1, true);
  long code = 0;
  EXPECT_EQ(S_OK, graph_.WaitForCompletion(kPatienceMs, &code));
  EXPECT_EQ(EC_COMPLETE, code);
  // Only the second batch asked for the end of stream, so it arrives once.
  EXPECT_EQ(1, sink_->EndOfStreamCount());
  // Each SendFrames opens a segment of its own, so two batches give two.
  EXPECT_EQ(2, sink_->NewSegmentCount());
  EXPECT_TRUE(SUCCEEDED(graph_.Stop()));
}

TEST_F(FilterInGraph, FlushReachesTheSinkAndStreamingGoesOn) {
  Build(MakeRgbType(3, 320, 240), 3);
  ASSERT_TRUE(SUCCEEDED(graph_.Run()));
  SendFrames(2);
  ASSERT_EQ(S_OK, source_->Flush());
  EXPECT_EQ(1, sink_->BeginFlushCount());
  EXPECT_EQ(1, sink_->EndFlushCount());
  SendFrames(2, true);
  long code = 0;
  EXPECT_EQ(S_OK, graph_.WaitForCompletion(kPatienceMs, &code));
  // The flush falls between the batches and takes nothing from the sink's record: 2 + 2 frames.
  ExpectFramesUnchanged(4);
  EXPECT_TRUE(SUCCEEDED(graph_.Stop()));
}

TEST_F(FilterInGraph, RefusesSamplesWhileFlushing) {
  Build(MakeRgbType(3, 320, 240), 3);
  ASSERT_TRUE(SUCCEEDED(graph_.Run()));
  ComPtr<IPin> input;
  ASSERT_EQ(S_OK, made_.filter->FindPin(L"In", input.GetAddressOf()));
  // Called on the pin itself, so that the test decides how long the flush lasts.
  ASSERT_EQ(S_OK, input->BeginFlush());
  ComPtr<IMemInputPin> memInput;
  ASSERT_EQ(S_OK, input.As(&memInput));
  ComPtr<IMediaSample> sample;
  // The allocator stays committed during a flush, so a buffer can still be had. The refusal has to
  // come from the pin.
  ASSERT_EQ(S_OK, made_.object->Input()->PeekAllocator()->GetBuffer(sample.GetAddressOf(), nullptr,
                                                                     nullptr, 0));
  // S_FALSE is no failure code: it tells the sender to stop sending for now.
  EXPECT_EQ(S_FALSE, memInput->Receive(sample.Get()));
  ASSERT_EQ(S_OK, input->EndFlush());
  // The same sample goes out again, now with the length of a full frame. That it is accepted shows
  // that EndFlush lifted the refusal.
  sample->SetActualDataLength(FrameBytes(type_));
  EXPECT_EQ(S_OK, memInput->Receive(sample.Get()));
  sample.Reset();
  EXPECT_EQ(1u, sink_->Frames().size());
  EXPECT_TRUE(SUCCEEDED(graph_.Stop()));
}

TEST_F(FilterInGraph, OutputPinSeeksThroughTheSystemPassThrough) {
  Build(MakeRgbType(3, 320, 240), 3);
  ComPtr<IPin> output;
  ASSERT_EQ(S_OK, made_.filter->FindPin(L"Out", output.GetAddressOf()));
  ComPtr<IMediaSeeking> seeking;
  ComPtr<IMediaPosition> position;
  ASSERT_EQ(S_OK, output.As(&seeking));
  ASSERT_EQ(S_OK, output->QueryInterface(IID_IMediaPosition,
                                         reinterpret_cast<void**>(position.GetAddressOf())));
  // Aggregated: the pass-through's interfaces lead back to the pin.
  ComPtr<IUnknown> pinIdentity, seekingIdentity;
  // COM identity: whichever interface is asked, one object answers IUnknown with one pointer. Two
  // different pointers here would mean two objects.
  output.As(&pinIdentity);
  seeking.As(&seekingIdentity);
  EXPECT_EQ(pinIdentity.Get(), seekingIdentity.Get());
  ComPtr<IPin> back;
  ASSERT_EQ(S_OK, seeking.As(&back));
  EXPECT_EQ(output.Get(), back.Get());
}

TEST_F(FilterInGraph, StopsWhileFramesStreamAndRunsAgain) {
  Build(MakeRgbType(3, 320, 240), 3);
  ASSERT_TRUE(SUCCEEDED(graph_.Run()));
  // Far more frames than can pass before the stop, so the stop falls in the middle of the stream.
  source_->StartFrames(1000000, false);
  // Makes sure that frames are really flowing before the graph is stopped.
  ASSERT_TRUE(sink_->WaitForFrames(20, kPatienceMs));
  ASSERT_TRUE(SUCCEEDED(graph_.Stop()));
  // The decommitted allocator or the stopped filter ends the stream.
  EXPECT_TRUE(FAILED(source_->WaitFrames()));
  std::vector<ReceivedFrame> beforeStop = sink_->Frames();
  // How many frames got through depends on timing, so only their order and content are checked.
  ExpectFramesUnchanged(beforeStop);

  // Without this the frames from before the stop would add to the 3 expected below.
  sink_->ClearFrames();
  ASSERT_TRUE(SUCCEEDED(graph_.Run()));
  SendFrames(3, true);
  long code = 0;
  EXPECT_EQ(S_OK, graph_.WaitForCompletion(kPatienceMs, &code));
  ExpectFramesUnchanged(3);
  EXPECT_TRUE(SUCCEEDED(graph_.Stop()));
}

TEST_F(FilterInGraph, TakesBatchesOneSampleAtATime) {
  TestSourceOptions threeBuffers;
  // The batch holds three samples at the same time. With fewer buffers the third GetBuffer would
  // wait for one that never comes back.
  threeBuffers.bufferCount = 3;
  Build(MakeRgbType(3, 320, 240), 3, threeBuffers);
  ASSERT_TRUE(SUCCEEDED(graph_.Run()));
  ComPtr<IPin> input;
  ASSERT_EQ(S_OK, made_.filter->FindPin(L"In", input.GetAddressOf()));
  ComPtr<IMemInputPin> memInput;
  ASSERT_EQ(S_OK, input.As(&memInput));
  EXPECT_EQ(S_OK, memInput->ReceiveCanBlock()) << "the sink downstream may block";

  IMemAllocator* allocator = made_.object->Input()->PeekAllocator();
  IMediaSample* batch[3] = {};
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(S_OK, allocator->GetBuffer(&batch[i], nullptr, nullptr, 0));
    BYTE* data = nullptr;
    batch[i]->GetPointer(&data);
    PatternFrames()(i, data, FrameBytes(type_));
    batch[i]->SetActualDataLength(FrameBytes(type_));
    // The stamp lets the check find the pattern: for i = 2 the frame runs from 666666 to 999999
    // and is read back as frame 2.
    REFERENCE_TIME start = i * 333333, stop = start + 333333;
    batch[i]->SetTime(&start, &stop);
  }
  long processed = 0;
  EXPECT_EQ(S_OK, memInput->ReceiveMultiple(batch, 3, &processed));
  EXPECT_EQ(3, processed);
  // The caller keeps its references through ReceiveMultiple and returns the buffers itself.
  for (IMediaSample* sample : batch) sample->Release();
  ExpectFramesUnchanged(3);
  EXPECT_TRUE(SUCCEEDED(graph_.Stop()));
}

TEST_F(FilterInGraph, JoinsTheGraphUnderItsNameAndLeavesIt) {
  Build(MakeRgbType(3, 320, 240), 3);
  FILTER_INFO info{};
  ASSERT_EQ(S_OK, made_.filter->QueryFilterInfo(&info));
  EXPECT_EQ(std::wstring(L"FrameSieveChain"), info.achName);
  ComPtr<IUnknown> joined, graph;
  ASSERT_TRUE(info.pGraph != nullptr);
  // Interface pointers of one object may differ, so both sides are compared by their IUnknown.
  info.pGraph->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(joined.GetAddressOf()));
  graph_.Builder()->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(graph.GetAddressOf()));
  EXPECT_EQ(graph.Get(), joined.Get());
  // QueryFilterInfo adds a reference to the graph, which would otherwise outlive the test.
  info.pGraph->Release();

  ASSERT_EQ(S_OK, graph_.Remove(made_.filter.Get()));
  ASSERT_EQ(S_OK, made_.filter->QueryFilterInfo(&info));
  EXPECT_EQ(nullptr, info.pGraph);
}

TEST_F(FilterInGraph, KeepsWorkingAfterItsCreatorLetsGo) {
  // The fixture has already made its filter, so this count includes it.
  LONG before = xtra::ModuleObjectCount();
  Build(MakeRgbType(3, 320, 240), 3);
  made_.filter.Reset();  // the script object's reference goes; the graph's stay
  EXPECT_EQ(before, xtra::ModuleObjectCount());

  ASSERT_TRUE(SUCCEEDED(graph_.Run()));
  SendFrames(4, true);
  long code = 0;
  EXPECT_EQ(S_OK, graph_.WaitForCompletion(kPatienceMs, &code));
  ExpectFramesUnchanged(4);
  EXPECT_TRUE(SUCCEEDED(graph_.Stop()));
  graph_.Release();
  // One less than at the start: with the graph gone nothing holds the filter, and it has destroyed
  // itself.
  EXPECT_EQ(before - 1, xtra::ModuleObjectCount());
}

TEST_F(FilterInGraph, LeavesNoReferenceBehindOnceTheGraphIsReleased) {
  Build(MakeRgbType(3, 320, 240), 3);
  {
    // The pass-through aggregated into the output pin must not keep the filter alive.
    ComPtr<IPin> output;
    ASSERT_EQ(S_OK, made_.filter->FindPin(L"Out", output.GetAddressOf()));
    ComPtr<IMediaSeeking> seeking;
    ASSERT_EQ(S_OK, output.As(&seeking));
  }
  ASSERT_TRUE(SUCCEEDED(graph_.Run()));
  SendFrames(3, true);
  long code = 0;
  EXPECT_EQ(S_OK, graph_.WaitForCompletion(kPatienceMs, &code));
  EXPECT_TRUE(SUCCEEDED(graph_.Stop()));
  graph_.Release();

  made_.filter->AddRef();
  // A higher count would mean that a pin, the pass-through or a neighbour still holds the filter.
  EXPECT_EQ(1u, made_.filter->Release()) << "only the creator's reference is left";
  made_.filter.Reset();
  // An absolute zero, so a filter left alive by an earlier test in the same process would show
  // here too.
  EXPECT_EQ(0, xtra::ModuleObjectCount()) << "a filter object is still alive";
  // The neighbours were let go as well, and disconnected.
  ComPtr<IPin> sourcePin = dshow::FirstPin(source_.Get(), PINDIR_OUTPUT);
  ComPtr<IPin> peer;
  // The fixture still holds the source, so its pin can be asked after the graph is gone. It must
  // no longer name the filter as its peer.
  EXPECT_EQ(VFW_E_NOT_CONNECTED, sourcePin->ConnectedTo(peer.GetAddressOf()));
}

}  // namespace
