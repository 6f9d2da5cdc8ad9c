/*
 * Wires a test source, the filter and a test sink into a real graph and drives frames through it
 * for the tests. Build has to come first, then the graph is run, then frames are sent; each send
 * blocks until the source is done, so logs and received frames can be read right after it. The
 * frame type kept at the build also gives the size of the expected patterns.
 */
#include "chain_graph.h"

#include <algorithm>

#include "frame_patterns.h"

using namespace graph_test;

namespace fsc_filter_test {

const DWORD kPatienceMs = 20000;

namespace {
const REFERENCE_TIME kFrameTime = 333333;  // the test source's frame time
}  // namespace

ChainInGraph::~ChainInGraph() {
  // The source's streaming thread ends with the stop; the filter goes with
  // the graph and the creator's reference, while the elements still live.
  if (graph_.Builder()) graph_.Stop();
}

void ChainInGraph::Build(const dshow::CMediaType& type, LONG alignment, TestSinkOptions sinkOptions,
                         TestSourceOptions sourceOptions, ConnectionOrder order) {
  // A failed assertion leaves only this function, not the test that called it: the test is marked
  // as failed but its next lines still run.
  ASSERT_EQ(S_OK, graph_.Created());
  ASSERT_EQ(S_OK, graph_.Add(made_.filter.Get(), L"FrameSieveChain"));
  made_.object->Settings().alignment = alignment;
  MakeSource(type, std::move(sourceOptions));
  sink_ = TestSink::Make(std::move(sinkOptions));
  ASSERT_EQ(S_OK, graph_.Add(source_.Get(), L"source"));
  ASSERT_EQ(S_OK, graph_.Add(sink_.Get(), L"sink"));
  if (order == ConnectionOrder::OutputFirst) {
    // With nothing upstream yet the output pin has no types to offer.
    ASSERT_EQ(S_OK, graph_.Connect(made_.filter.Get(), sink_.Get(), &type));
    ASSERT_EQ(S_OK, graph_.Connect(source_.Get(), made_.filter.Get()));
  } else {
    ASSERT_EQ(S_OK, graph_.Connect(source_.Get(), made_.filter.Get()));
    ASSERT_EQ(S_OK, graph_.Connect(made_.filter.Get(), sink_.Get()));
  }
}

void ChainInGraph::MakeSource(const dshow::CMediaType& type, TestSourceOptions options) {
  type_ = type;
  source_ = TestSource::Make(
      type,
      [this](int index, BYTE* data, long bytes) {
        PatternFrames()(index, data, bytes);
        // Only the address is kept, not a copy, so that a test can look later whether the filter
        // wrote into the buffer. It can be read only while the source's buffers exist.
        lastFilled_ = data;
      },
      std::move(options));
}

void ChainInGraph::Reconnect(const dshow::CMediaType& type, LONG alignment) {
  ASSERT_TRUE(SUCCEEDED(graph_.Stop()));
  // Removing a filter from the graph disconnects its pins.
  ASSERT_EQ(S_OK, graph_.Remove(source_.Get()));
  ASSERT_EQ(S_OK, graph_.Remove(sink_.Get()));
  ASSERT_EQ(S_OK, graph_.Remove(made_.filter.Get()));
  // Source and sink are made anew by Build, whereas the filter is kept alive by the reference in
  // made_ and goes back into the graph with its chain.
  source_.Reset();
  sink_.Reset();
  Build(type, alignment);
}

void ChainInGraph::SendFrames(int count) {
  source_->StartFrames(count, false);
  ASSERT_EQ(S_OK, source_->WaitFrames());
}

void ChainInGraph::SendFramesToTheEnd(int count) {
  source_->StartFrames(count, true);
  ASSERT_EQ(S_OK, source_->WaitFrames());
  long code = 0;
  ASSERT_EQ(S_OK, graph_.WaitForCompletion(kPatienceMs, &code));
  EXPECT_EQ(EC_COMPLETE, code);
}

void ChainInGraph::DestroyFilter() {
  graph_.Stop();
  graph_.Release();
  // The graph's references must go first, so that this one is the last and the Teardown calls are
  // over on return. The plain object pointer would dangle from here on, hence the reset below.
  made_.filter.Reset();
  made_.object = nullptr;
}

std::vector<ReceivedFrame> ChainInGraph::Frames() {
  std::vector<ReceivedFrame> frames = sink_->Frames();
  // Frames with equal start times keep the order in which they arrived.
  std::stable_sort(frames.begin(), frames.end(),
                   [](const ReceivedFrame& x, const ReceivedFrame& y) { return x.start < y.start; });
  return frames;
}

std::vector<BYTE> ChainInGraph::SourceFrame(int index) const {
  return PatternFrame(index, FrameBytes(type_));
}

std::vector<BYTE> ChainInGraph::LastSourceBuffer() const {
  if (lastFilled_ == nullptr) return {};
  return std::vector<BYTE>(lastFilled_, lastFilled_ + FrameBytes(type_));
}

IplImage* ChainInGraph::MakeGrey(int width, int height) {
  // The fixture owns the picture. Each is held by pointer, so images handed out earlier stay valid
  // when the list grows.
  pictures_.push_back(std::make_unique<GreyPicture>(width, height));
  return pictures_.back()->Image();
}

// The division truncates: a start of 666666 gives frame 2, but 666665 would give 1, so the
// constant must match the source's frame time exactly.
int FrameIndex(const ReceivedFrame& frame) { return static_cast<int>(frame.start / kFrameTime); }

}  // namespace fsc_filter_test
