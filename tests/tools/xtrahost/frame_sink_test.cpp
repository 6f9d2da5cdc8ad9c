// xtrahost's sink in the system's filter graph: a sample that carries a
// media type of its own (a decoder's format change) is read by that type,
// and so is every sample after it.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "frame_format.h"
#include "frame_sink.h"
#include "test_graph.h"
#include "test_source.h"
#include "video_types.h"

using Microsoft::WRL::ComPtr;
using xtrahost::FrameLayout;
using namespace graph_test;

namespace {

constexpr int kWidth = 5, kHeight = 4;

// Notes the layout of each frame it is given.
class LayoutRecorder final : public xtrahost::FrameWriter {
 public:
  // The vector stays the caller's; the recorder only appends to it, and must not be given a frame
  // after the vector is gone.
  explicit LayoutRecorder(std::vector<FrameLayout>* layouts) : layouts_(layouts) {}
  void Write(int, const FrameLayout& layout, REFERENCE_TIME, const BYTE*) override {
    layouts_->push_back(layout);
  }
  void Finish() override {}
  std::string Destination() const override { return "recorder"; }

 private:
  std::vector<FrameLayout>* layouts_;
};

class FrameSinkInGraph : public ::testing::Test {
 protected:
  // The order matters: the pins agree on an allocator when they connect, and GetBuffer gives
  // samples only once that allocator is committed, which happens as the graph leaves the stopped
  // state. A failed step here keeps the test body from running.
  void SetUp() override {
    ASSERT_HRESULT_SUCCEEDED(graph_.Created());
    // The pixel values play no part, as the recorder looks at the layouts alone.
    source_ = TestSource::Make(type_, [](int, BYTE* data, long bytes) { memset(data, 0, bytes); });
    sink_ = xtrahost::FrameSink::Make(std::make_unique<LayoutRecorder>(&layouts_), 0);
    ASSERT_HRESULT_SUCCEEDED(graph_.Add(source_.Get(), L"source"));
    ASSERT_HRESULT_SUCCEEDED(graph_.Add(sink_.Get(), L"sink"));
    ASSERT_HRESULT_SUCCEEDED(graph_.Connect(source_.Get(), sink_.Get(), &type_));
    ASSERT_HRESULT_SUCCEEDED(graph_.Pause());
    ASSERT_HRESULT_SUCCEEDED(sink_->InputPin()->QueryInterface(
        IID_IMemInputPin, reinterpret_cast<void**>(input_.GetAddressOf())));
    ASSERT_HRESULT_SUCCEEDED(input_->GetAllocator(&allocator_));
  }
  void TearDown() override { graph_.Stop(); }

  // One frame straight into the sink's pin, with `type` attached if given.
  HRESULT Deliver(const dshow::CMediaType* type) {
    // The sample comes from the connection's own allocator, so its buffer fits the connected type.
    // The tests' other types do not change the number of bytes set here.
    ComPtr<IMediaSample> sample;
    HRESULT hr = allocator_->GetBuffer(&sample, nullptr, nullptr, 0);
    if (FAILED(hr)) return hr;
    sample->SetActualDataLength(FrameBytes(type_));
    // SetMediaType takes a pointer to non-const, hence the cast.
    if (type) sample->SetMediaType(const_cast<dshow::CMediaType*>(type));
    return input_->Receive(sample.Get());
  }

  dshow::CMediaType type_ = MakeRgbType(3, kWidth, kHeight);
  TestGraph graph_;
  ComPtr<TestSource> source_;
  std::vector<FrameLayout> layouts_;
  ComPtr<xtrahost::FrameSink> sink_;
  ComPtr<IMemInputPin> input_;
  ComPtr<IMemAllocator> allocator_;
};

TEST_F(FrameSinkInGraph, FollowsTheTypeThatASampleCarriesFromThatSampleOn) {
  dshow::CMediaType topDown = type_;
  // A negative height means top-down rows. The frame's size in bytes stays the same, so only the
  // row order tells the two types apart.
  reinterpret_cast<VIDEOINFOHEADER*>(topDown.Format())->bmiHeader.biHeight = -kHeight;

  ASSERT_EQ(Deliver(nullptr), S_OK);
  ASSERT_EQ(Deliver(&topDown), S_OK);
  // This sample carries no type, so it shows whether the sink kept the one before it or went back
  // to the connection's.
  ASSERT_EQ(Deliver(nullptr), S_OK);

  ASSERT_EQ(layouts_.size(), 3u);
  EXPECT_FALSE(layouts_[0].topDown) << "the connection's type";
  EXPECT_TRUE(layouts_[1].topDown) << "the type the sample carried";
  EXPECT_TRUE(layouts_[2].topDown) << "the new type stays";
  for (const FrameLayout& layout : layouts_) {
    EXPECT_EQ(layout.width, kWidth);
    // The height is compared with +4 for the top-down frames too: the sign is held in topDown.
    EXPECT_EQ(layout.height, kHeight);
  }
  EXPECT_EQ(sink_->FramesReceived(), 3);
  EXPECT_EQ(sink_->Failure(), "");
}

TEST_F(FrameSinkInGraph, RefusesASampleWhoseTypeItDoesNotTake) {
  dshow::CMediaType audio = MakeAudioType();
  // A refused sample must reach neither the writer nor the count of frames.
  EXPECT_HRESULT_FAILED(Deliver(&audio));
  EXPECT_TRUE(layouts_.empty());
  EXPECT_EQ(sink_->FramesReceived(), 0);
}

}  // namespace
