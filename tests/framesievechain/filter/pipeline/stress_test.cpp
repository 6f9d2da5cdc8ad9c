// One thread streams frames while another edits the chain and the flags.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <random>
#include <thread>

#include "frame_pipeline.h"
#include "test_elements.h"
#include "test_frames.h"

using namespace fsc_filter_test;

namespace {

TEST(PipelineStress, ChainEditsDuringStreamingNeverReachARemovedElement) {
  constexpr int kFrames = 5000;
  constexpr int kMinEdits = 2000;  // frames of an empty chain are cheap: keep both sides busy
  constexpr int kWidth = 64, kHeight = 48;

  GreyImage grey(kWidth, kHeight);
  std::array<WatchedElement, 8> elements;
  elements[0].result = grey.image;  // a grey result now and then, to draw
  ChainSettings settings;
  FramePipeline pipeline(settings);
  TestConnection connection(kWidth, kHeight, 24);

  // The stream's first sample meets a chain that is not empty: the edits
  // start only once it has gone through, however late the stream's thread
  // gets going, and so all of them fall within the stream.
  elements[1].inChain = true;
  pipeline.AppendElement(Address(&elements[1]));
  std::atomic<bool> firstSampleDone{false};
  std::atomic<bool> streaming{true};
  std::atomic<int> edits{1};
  std::thread stream([&] {
    std::vector<BYTE> frame = PatternFrame(BitmapRowBytes(kWidth, 3), kHeight);
    for (int i = 0; i < kFrames || edits < kMinEdits; ++i) {
      pipeline.ProcessSample(connection.type, frame.data(), long(frame.size()));
      firstSampleDone = true;
    }
    streaming = false;
  });
  while (!firstSampleDone) std::this_thread::yield();

  // Each element stands at most once in the chain; `inChain` is cleared only
  // after the edit that took it out has returned.
  std::mt19937 random(12345);
  while (streaming) {
    const unsigned pick = random() % 20;
    if (pick == 0) {
      pipeline.ClearElements();
      for (auto& element : elements) element.inChain = false;
    } else if (pick == 1) {
      settings.show = !settings.show.load();
      settings.mixed = !settings.mixed.load();
    } else {
      WatchedElement& element = elements[pick % elements.size()];
      if (element.inChain) {
        pipeline.RemoveElement(Address(&element));
        element.inChain = false;
      } else {
        element.inChain = true;
        pipeline.AppendElement(Address(&element));
      }
    }
    ++edits;
    if (edits % 4 == 0) std::this_thread::yield();
  }
  stream.join();

  int calls = 0;
  for (auto& element : elements) {
    EXPECT_EQ(element.callsOutOfChain, 0);
    calls += element.calls;
  }
  EXPECT_GT(calls, 0) << "the stream never met a non-empty chain";
  EXPECT_GE(edits.load(), kMinEdits);
}

}  // namespace
