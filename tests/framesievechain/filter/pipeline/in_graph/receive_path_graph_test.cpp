// The receive path in a real graph: samples that bring a media type of their
// own, elements that raise structured exceptions, samples refused while
// stopped or flushing, and the module's count during the filter's teardown.
#include "chain_graph.h"

#include <amvideo.h>
#include <gtest/gtest.h>

#include <thread>

#include "module_objects.h"

using namespace fsc_filter_test;

namespace {

constexpr ElementEntry kSetup = ElementEntry::Setup;

// 64 × 48 RGB32 frames; the connection's buffers hold rows of 80 pixels.
constexpr int kWidth = 64, kHeight = 48, kWideStride = 80 * 4;

// The picture needs 256 × 48 = 12288 bytes, but the sample size asks for 320 × 48 = 15360, so that
// a frame with 80-pixel rows fits the same buffers when the type changes in mid-stream.
dshow::CMediaType ConnectionType() {
  dshow::CMediaType type = MakeRgbType(4, kWidth, kHeight);
  type.SetSampleSize(kWideStride * kHeight);
  return type;
}

// The type a renderer asks for when it wants rows of `bufferWidth` pixels:
// the picture in rcSource and rcTarget, or no rectangles for a picture of
// that width.
dshow::CMediaType TypeWithRowsOf(int bufferWidth, bool pictureInTarget) {
  dshow::CMediaType type = MakeRgbType(4, bufferWidth, kHeight);
  if (pictureInTarget) {
    // Both rectangles come first in VIDEOINFOHEADER and VIDEOINFOHEADER2 alike, so the cast
    // reaches them in either. They mark 64 of the 80 pixels in a row as picture; without them the
    // whole width counts.
    auto* info = reinterpret_cast<VIDEOINFOHEADER*>(type.Format());
    info->rcSource = info->rcTarget = RECT{0, 0, kWidth, kHeight};
  }
  type.SetSampleSize(kWideStride * kHeight);
  return type;
}

struct TypeChangeCase {
  const char* name;
  dshow::CMediaType (*attached)();
  int paintedStride;  // 0: frames 2 and 3 pass on unprocessed
};

class ChainTypeChange : public ChainInGraph, public testing::WithParamInterface<TypeChangeCase> {};

TEST_P(ChainTypeChange, ATypeThatASampleBringsHoldsForItAndTheSamplesAfterIt) {
  const TypeChangeCase& c = GetParam();
  TestSourceOptions attaching;
  // The callback holds a reference to this local, so it has to outlast the deliveries; SendFrames
  // below returns only once the source has delivered all four frames.
  const dshow::CMediaType attached = c.attached();
  attaching.beforeDelivery = [&attached](int index, IMediaSample* sample) {
    // Only frame 2 carries the type. Frame 3 brings none, which shows whether the change persists.
    if (index == 2) sample->SetMediaType(const_cast<dshow::CMediaType*>(&attached));
  };
  Build(ConnectionType(), 4, {}, attaching);
  Append(&painter_);
  ASSERT_TRUE(SUCCEEDED(graph_.Run()));
  SendFrames(4);

  std::vector<ReceivedFrame> frames = Frames();
  ASSERT_EQ(4u, frames.size());
  const FrameGeometry asConnected{kWidth, kHeight, 4};
  EXPECT_TRUE(SameBytes(frames[0].data, PaintedFrame(SourceFrame(0), asConnected, 0x11)));
  EXPECT_TRUE(SameBytes(frames[1].data, PaintedFrame(SourceFrame(1), asConnected, 0x22)));
  // Frames 2 and 3 are expected in 0x22, the Process value, so the new type must not cause a
  // second Setup. With a stride of 320, bytes 0 to 255 of each row are painted and 256 to 319 must
  // still hold the source's pattern.
  for (int i = 2; i < 4; ++i) {
    const std::vector<BYTE> expected =
        c.paintedStride == 0
            ? SourceFrame(i)
            : PaintedFrame(SourceFrame(i), FrameGeometry{kWidth, kHeight, 4, c.paintedStride}, 0x22);
    EXPECT_TRUE(SameBytes(frames[i].data, expected)) << "frame " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Types, ChainTypeChange,
    testing::Values(
        TypeChangeCase{"WiderRowsSamePicture", [] { return TypeWithRowsOf(80, true); }, kWideStride},
        TypeChangeCase{"AnotherPictureSize", [] { return TypeWithRowsOf(80, false); }, 0}),
    [](const testing::TestParamInfo<TypeChangeCase>& info) { return info.param.name; });

class ChainElementFault : public ChainInGraph, public testing::WithParamInterface<Fault> {};

// Setup does not fault here, so frame 0 gets through to the painter's Setup and comes out as 0x11.
// Process then faults on frames 1 and 2 before the painter's turn, and after the removal the
// painter alone handles frames 3 and 4.
TEST_P(ChainElementFault, FramesGoOnAnEditFromAnotherThreadCompletesAndTheGraphRunsOn) {
  FaultingElement faulting(GetParam(), /*inSetup=*/false, /*inProcess=*/true, /*inTeardown=*/false);
  Build(MakeRgbType(3, 64, 48), 3);
  Append(&faulting);
  Append(&painter_);
  ASSERT_TRUE(SUCCEEDED(graph_.Run()));
  SendFrames(3);
  // join() returns only when RemoveElement has, so a chain lock still held after a fault would
  // hang the test here. It also puts the removal before frame 3.
  std::thread([&] { Pipeline().RemoveElement(Address(&faulting)); }).join();
  SendFramesToTheEnd(2);

  std::vector<ReceivedFrame> frames = Frames();
  ASSERT_EQ(5u, frames.size());
  const FrameGeometry g{64, 48, 3};
  EXPECT_TRUE(SameBytes(frames[0].data, PaintedFrame(SourceFrame(0), g, 0x11)));
  for (int i = 1; i < 3; ++i)
    EXPECT_TRUE(SameBytes(frames[i].data, SourceFrame(i))) << "frame " << i << ": the fault ends its work";
  for (int i = 3; i < 5; ++i)
    EXPECT_TRUE(SameBytes(frames[i].data, PaintedFrame(SourceFrame(i), g, 0x22))) << "frame " << i;
  // One Setup for frame 0 and one Process each for frames 1 and 2; the count must not move once
  // the element is removed.
  EXPECT_EQ(3, faulting.calls.load());
  DestroyFilter();  // the element that faulted, removed, gets no Teardown
  EXPECT_EQ(3, faulting.calls.load());
}

INSTANTIATE_TEST_SUITE_P(Faults, ChainElementFault,
                         testing::ValuesIn(kEveryFault),
                         [](const testing::TestParamInfo<Fault>& info) {
                           return FaultName(info.param);
                         });

// A sample from the input pin's allocator, of one frame.
Microsoft::WRL::ComPtr<IMediaSample> InputSample(FrameSieveChain* filter, long bytes) {
  // Stays null if the pin has no allocator or GetBuffer fails, as it does while the allocator is
  // decommitted; callers assert on it before use.
  Microsoft::WRL::ComPtr<IMediaSample> sample;
  IMemAllocator* allocator = filter->Input()->PeekAllocator();
  if (allocator && SUCCEEDED(allocator->GetBuffer(sample.GetAddressOf(), nullptr, nullptr, 0)))
    sample->SetActualDataLength(bytes);
  return sample;
}

TEST_F(ChainInGraph, SamplesRefusedWhileStoppedOrFlushingReachNoElement) {
  Build(MakeRgbType(3, 64, 48), 3);
  Append(&a_);
  IMemInputPin* input = made_.object->Input();
  IMemAllocator* allocator = made_.object->Input()->PeekAllocator();
  // The graph is not running yet, so the allocator is committed by hand; otherwise there would be
  // no sample to offer and Receive would go untested.
  ASSERT_EQ(S_OK, allocator->Commit());
  {
    // The enclosing block gives the sample back before Decommit, which cannot free the buffers
    // while one is still out.
    Microsoft::WRL::ComPtr<IMediaSample> sample = InputSample(made_.object, FrameBytes(type_));
    ASSERT_TRUE(sample);
    EXPECT_EQ(VFW_E_WRONG_STATE, input->Receive(sample.Get()));
  }
  allocator->Decommit();
  EXPECT_TRUE(log_.empty()) << "stopped";

  ASSERT_TRUE(SUCCEEDED(graph_.Run()));
  // Running has committed the allocator, so a sample can be had without a Commit here. A flushing
  // pin answers S_FALSE, unlike the error code it gives when stopped.
  ASSERT_EQ(S_OK, made_.object->Input()->BeginFlush());
  {
    Microsoft::WRL::ComPtr<IMediaSample> sample = InputSample(made_.object, FrameBytes(type_));
    ASSERT_TRUE(sample);
    EXPECT_EQ(S_FALSE, input->Receive(sample.Get()));
  }
  EXPECT_TRUE(log_.empty()) << "flushing";
  // Flushing has to end before SendFrames, or that frame would be refused as well.
  ASSERT_EQ(S_OK, made_.object->Input()->EndFlush());

  SendFrames(1);
  // The log must hold exactly one Setup and no Process: a refused sample that had reached the
  // chain would have used up the Setup.
  EXPECT_EQ(log_, (CallLog{{&a_, kSetup, FrameImage()}})) << "Setup is still to come";
}

// Reads the module's count of live objects in its Teardown, while the filter
// that calls it is being destroyed.
class CountReader : public fsc::Element {
 public:
  fsc::Image* FSC_ELEMENT_CALL Setup(fsc::Image* image) override { return image; }
  fsc::Image* FSC_ELEMENT_CALL Process(fsc::Image* image) override { return image; }
  fsc::Image* FSC_ELEMENT_CALL Teardown(fsc::Image* image) override {
    countAtTeardown = xtra::ModuleObjectCount();
    return image;
  }
  // No count is negative, so -1 left here means Teardown never ran, and the test's comparison
  // fails.
  LONG countAtTeardown = -1;
};

TEST_F(ChainInGraph, TheFilterIsCountedAliveUntilItsDestructionEnds) {
  CountReader reader;
  // The fixture has already made the filter, so this count includes it. If it is 1, Teardown must
  // still read 1, and 0 is right only after DestroyFilter has returned.
  const LONG withFilter = xtra::ModuleObjectCount();
  Build(MakeRgbType(3, 64, 48), 3);
  Append(&reader);
  ASSERT_TRUE(SUCCEEDED(graph_.Run()));
  SendFrames(1);
  // Called while the local reader is still alive, because the filter's destruction calls its
  // Teardown.
  DestroyFilter();
  EXPECT_EQ(withFilter, reader.countAtTeardown) << "counted out before its teardown ran";
  EXPECT_EQ(withFilter - 1, xtra::ModuleObjectCount());
}

}  // namespace
