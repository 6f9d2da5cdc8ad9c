// The chain's work reaches downstream whichever allocators the two
// connections end up with and whichever pin the graph connects first: one
// allocator shared by both, or a copy into one of the output pin's where
// downstream insists on its own or upstream samples are read-only, or, for
// read-only samples in the allocator of a downstream pin that takes no other,
// a copy into another buffer of that one. Read-only upstream buffers are
// never written, and downstream is told of the allocator it receives from
// before its first sample. While the filter copies and runs, its output pin
// holds to the connection's type.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "chain_graph.h"
#include "system_filters.h"

using namespace fsc_filter_test;

namespace {

constexpr SourceAllocator kOfferedElseOwn = SourceAllocator::OfferedElseOwn;
constexpr SourceAllocator kOwnOnly = SourceAllocator::OwnOnly;
constexpr SourceAllocator kOfferedOnly = SourceAllocator::OfferedOnly;
constexpr SourceAllocator kOwnAfterAsking = SourceAllocator::OwnAfterAsking;

struct AllocatorCase {
  const char* name;
  bool readOnlySource;
  SourceAllocator sourceAllocator;  // how the source picks its allocator
  bool sinkKeepsItsAllocator;
  bool copies;        // each frame goes downstream in a buffer of its own
  bool oneAllocator;  // both connections use the same allocator
};

const AllocatorCase kAllocatorCases[] = {
    {"DownstreamAllocatorOfferedUpstream", false, kOfferedElseOwn, false, false, true},
    {"SinkInsistsOnItsAllocator", false, kOfferedElseOwn, true, false, true},
    {"UpstreamAllocatorPassedDownstream", false, kOwnOnly, false, false, true},
    {"UpstreamKeepsItsOwnAfterAsking", false, kOwnAfterAsking, false, false, true},
    {"BothInsistOnTheirOwn", false, kOwnOnly, true, true, false},
    {"ReadOnlyUpstreamSamples", true, kOfferedElseOwn, false, true, false},
    {"ReadOnlySamplesOfTheSourcesAllocator", true, kOwnOnly, false, true, false},
    {"ReadOnlySamplesInTheOfferedAllocator", true, kOfferedOnly, false, true, false},
    // Downstream told of the output pin's allocator that upstream was offered.
    {"ReadOnlySamplesOfItsOwnAfterAsking", true, kOwnAfterAsking, false, true, false},
    {"ReadOnlySamplesOfItsOwnAfterAskingAndSinkInsists", true, kOwnAfterAsking, true, true, false},
    {"ReadOnlySamplesAndSinkInsists", true, kOwnOnly, true, true, false},
    // A splitter's read-only samples in the buffers of a renderer that takes
    // no allocator but its own: copied into others of them.
    {"ReadOnlySamplesInTheInsistingSinksAllocator", true, kOfferedElseOwn, true, true, true},
    {"ReadOnlySamplesInTheInsistingSinksAllocatorOnly", true, kOfferedOnly, true, true, true},
};

using AllocatorParam = std::tuple<AllocatorCase, ConnectionOrder>;

std::string CaseName(const testing::TestParamInfo<AllocatorParam>& info) {
  const bool inputFirst = std::get<1>(info.param) == ConnectionOrder::InputFirst;
  return std::string(std::get<0>(info.param).name) + (inputFirst ? "_InputFirst" : "_OutputFirst");
}

TestSourceOptions SourceOptions(const AllocatorCase& c) {
  TestSourceOptions options;
  options.readOnlySamples = c.readOnlySource;
  options.allocator = c.sourceAllocator;
  return options;
}

class ChainAllocators : public ChainInGraph,
                        public testing::WithParamInterface<AllocatorParam> {
 protected:
  const AllocatorCase& Case() const { return std::get<0>(GetParam()); }
  ConnectionOrder Order() const { return std::get<1>(GetParam()); }
};

TEST_P(ChainAllocators, FramesCarryTheInPlaceWorkWhicheverAllocatorsThePinsUse) {
  const AllocatorCase& c = Case();
  TestSinkOptions sinkOptions;
  sinkOptions.ownAllocatorOnly = c.sinkKeepsItsAllocator;
  Build(MakeRgbType(3, 64, 48), 3, sinkOptions, SourceOptions(c), Order());
  EXPECT_EQ(c.copies, made_.object->CopiesSamples());
  EXPECT_EQ(!c.oneAllocator, made_.object->UsingDifferentAllocators());
  ASSERT_NE(nullptr, made_.object->Output()->PeekAllocator());
  EXPECT_EQ(sink_->Allocator(), made_.object->Output()->PeekAllocator())
      << "downstream was not told of the allocator it receives from";
  Append(&painter_);
  ASSERT_TRUE(SUCCEEDED(graph_.Run()));
  SendFrames(3);

  EXPECT_EQ(made_.object->Output()->PeekAllocator(), sink_->AllocatorAtFirstFrame());
  std::vector<ReceivedFrame> frames = Frames();
  ASSERT_EQ(3u, frames.size());
  const FrameGeometry g{64, 48, 3};
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(SameBytes(frames[i].data, PaintedFrame(SourceFrame(i), g, i == 0 ? 0x11 : 0x22)))
        << "frame " << i;
  if (c.readOnlySource)
    EXPECT_TRUE(SameBytes(LastSourceBuffer(), SourceFrame(2))) << "a read-only buffer was written";

  std::vector<const void*> sent = source_->DeliveredSamples();
  ASSERT_EQ(3u, sent.size());
  std::set<const void*> upstreamSamples(sent.begin(), sent.end());
  for (int i = 0; i < 3; ++i) {
    if (!c.copies)
      EXPECT_EQ(sent[i], frames[i].sample) << "frame " << i << " was copied";
    else if (c.oneAllocator)
      EXPECT_NE(sent[i], frames[i].sample) << "frame " << i << " went on in upstream's buffer";
    else
      EXPECT_EQ(0u, upstreamSamples.count(frames[i].sample)) << "frame " << i;
  }
}

// A type of another frame size while the filter copies and runs would leave
// the copies and the frames in buffers of different layouts: refused. In
// place, and whenever the filter is stopped, the upstream pin decides (this
// one can deliver any size).
TEST_P(ChainAllocators, OutputPinHoldsToItsTypeWhileItCopiesAndRuns) {
  const AllocatorCase& c = Case();
  TestSinkOptions sinkOptions;
  sinkOptions.ownAllocatorOnly = c.sinkKeepsItsAllocator;
  TestSourceOptions sourceOptions = SourceOptions(c);
  sourceOptions.accepts = [](const dshow::CMediaType&) { return true; };
  const dshow::CMediaType connected = MakeRgbType(3, 64, 48);
  const dshow::CMediaType otherSize = MakeRgbType(3, 96, 72);
  Build(connected, 3, sinkOptions, sourceOptions, Order());
  IPin* output = made_.object->Output();
  EXPECT_EQ(S_OK, output->QueryAccept(&otherSize));

  ASSERT_TRUE(SUCCEEDED(graph_.Run()));
  EXPECT_EQ(S_OK, output->QueryAccept(&connected));
  EXPECT_EQ(c.copies ? S_FALSE : S_OK, output->QueryAccept(&otherSize));

  ASSERT_TRUE(SUCCEEDED(graph_.Stop()));
  EXPECT_EQ(S_OK, output->QueryAccept(&otherSize));
}

INSTANTIATE_TEST_SUITE_P(
    Negotiations, ChainAllocators,
    testing::Combine(testing::ValuesIn(kAllocatorCases),
                     testing::Values(ConnectionOrder::InputFirst, ConnectionOrder::OutputFirst)),
    CaseName);

// The same with the system's Sample Grabber and Null Renderer downstream.
class ChainBeforeSystemFilters
    : public ChainInGraph,
      public testing::WithParamInterface<AllocatorParam> {};

TEST_P(ChainBeforeSystemFilters, SampleGrabberSeesTheChainsWork) {
  const AllocatorCase& c = std::get<0>(GetParam());
  ASSERT_EQ(S_OK, graph_.Created());
  MakeSource(MakeRgbType(3, 64, 48), SourceOptions(c));
  GrabberAndRenderer downstream;
  ASSERT_EQ(S_OK, MakeGrabberAndRenderer(&downstream));
  ASSERT_EQ(S_OK, graph_.Add(source_.Get(), L"source"));
  ASSERT_EQ(S_OK, graph_.Add(made_.filter.Get(), L"FrameSieveChain"));
  ASSERT_EQ(S_OK, graph_.Add(downstream.grabberFilter.Get(), L"grabber"));
  ASSERT_EQ(S_OK, graph_.Add(downstream.renderer.Get(), L"renderer"));
  if (std::get<1>(GetParam()) == ConnectionOrder::OutputFirst) {
    // Nothing upstream offers types yet, through either filter.
    ASSERT_EQ(S_OK, graph_.Connect(made_.filter.Get(), downstream.grabberFilter.Get(), &type_));
    ASSERT_EQ(S_OK, graph_.Connect(downstream.grabberFilter.Get(), downstream.renderer.Get(), &type_));
    ASSERT_EQ(S_OK, graph_.Connect(source_.Get(), made_.filter.Get()));
  } else {
    ASSERT_EQ(S_OK, graph_.Connect(source_.Get(), made_.filter.Get()));
    ASSERT_EQ(S_OK, graph_.Connect(made_.filter.Get(), downstream.grabberFilter.Get()));
    ASSERT_EQ(S_OK, graph_.Connect(downstream.grabberFilter.Get(), downstream.renderer.Get()));
  }
  Append(&painter_);
  ASSERT_TRUE(SUCCEEDED(graph_.Run()));
  SendFramesToTheEnd(3);
  EXPECT_TRUE(SameBytes(GrabbedFrame(downstream.grabber.Get()),
                        PaintedFrame(SourceFrame(2), FrameGeometry{64, 48, 3}, 0x22)));
  if (c.readOnlySource)
    EXPECT_TRUE(SameBytes(LastSourceBuffer(), SourceFrame(2))) << "a read-only buffer was written";
  graph_.Stop();
}

const AllocatorCase kSystemDownstreamCases[] = {
    {"WritableSamples", false, kOfferedElseOwn, false, false, true},
    {"ReadOnlySamplesOfTheSourcesAllocator", true, kOwnOnly, false, true, false},
    {"ReadOnlySamplesInTheOfferedAllocator", true, kOfferedOnly, false, true, false},
};

INSTANTIATE_TEST_SUITE_P(
    Negotiations, ChainBeforeSystemFilters,
    testing::Combine(testing::ValuesIn(kSystemDownstreamCases),
                     testing::Values(ConnectionOrder::InputFirst, ConnectionOrder::OutputFirst)),
    CaseName);

}  // namespace
