// The FrameSieveChain filter between a test source and a test sink inside the
// system's graph manager, with elements for its chain that outlive it.
#pragma once

#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "filter_fixture.h"
#include "frame_expectations.h"
#include "frame_pipeline.h"
#include "frame_sieve_chain_input_pin.h"
#include "frame_sieve_chain_output_pin.h"
#include "lingering_element.h"
#include "staged_painter.h"
#include "test_elements.h"
#include "test_graph.h"
#include "test_sink.h"
#include "test_source.h"
#include "video_types.h"

namespace fsc_filter_test {

extern const DWORD kPatienceMs;  // only bounds a hang; never an expectation

// Which of the filter's two pins the graph connects first.
enum class ConnectionOrder { InputFirst, OutputFirst };

class ChainInGraph : public testing::Test {
 protected:
  ~ChainInGraph() override;

  // source -> FrameSieveChain -> sink for frames of `type`, with `alignment`.
  void Build(const dshow::CMediaType& type, LONG alignment,
             graph_test::TestSinkOptions sinkOptions = {},
             graph_test::TestSourceOptions sourceOptions = {},
             ConnectionOrder order = ConnectionOrder::InputFirst);
  // The source of pattern frames of `type`, not yet in the graph.
  void MakeSource(const dshow::CMediaType& type, graph_test::TestSourceOptions options = {});
  // A later connection: new source and sink for `type`, the same filter.
  void Reconnect(const dshow::CMediaType& type, LONG alignment);
  // Sends `count` frames and waits until the source has delivered them all.
  void SendFrames(int count);
  // The same, then end of stream, and waits until the graph reports it complete.
  void SendFramesToTheEnd(int count);
  // Lets the graph and the creator go, which destroys the filter.
  void DestroyFilter();

  fsc_filter::FramePipeline& Pipeline() { return made_.object->Pipeline(); }
  fsc_filter::ChainSettings& Settings() { return made_.object->Settings(); }
  void Append(const void* element) { Pipeline().AppendElement(Address(element)); }
  IplImage* FrameImage() { return const_cast<IplImage*>(Pipeline().FrameImage()); }
  // The frames the sink received, in order of their time stamps.
  std::vector<graph_test::ReceivedFrame> Frames();
  // What the source filled frame `index` with.
  std::vector<BYTE> SourceFrame(int index) const;
  // The source's own buffer of the last frame it filled, as it holds it now.
  std::vector<BYTE> LastSourceBuffer() const;
  // A grey image that lives as long as the elements do.
  IplImage* MakeGrey(int width, int height);

  // Declared before the filter: its destruction still calls them.
  std::vector<std::unique_ptr<GreyPicture>> pictures_;
  CallLog log_;
  RecordingElement a_{&log_}, b_{&log_}, c_{&log_}, d_{&log_};
  std::array<LingeringElement, 6> lingering_;
  StagedPainter painter_{0x11, 0x22};  // paints 0x11 in Setup, 0x22 in Process
  ThrowingElement thrower_{/*inSetup=*/true, /*inProcess=*/true, /*inTeardown=*/false};

  MadeFilter made_ = MakeFrameSieveChain();
  graph_test::TestGraph graph_;
  dshow::CMediaType type_;
  Microsoft::WRL::ComPtr<graph_test::TestSource> source_;
  Microsoft::WRL::ComPtr<graph_test::TestSink> sink_;
  const BYTE* lastFilled_ = nullptr;  // in a buffer of the source's allocator
};

// Frame index of a received frame, from its time stamp.
int FrameIndex(const graph_test::ReceivedFrame& frame);

}  // namespace fsc_filter_test
