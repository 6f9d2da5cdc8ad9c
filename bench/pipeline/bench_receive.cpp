// Per-sample cost of FrameSieveChain's Receive, with an empty chain and with
// one in-place element that does nothing, against the bare receive path of an
// in-place filter of ours without a pipeline. Each filter sits in a graph of
// its own between a test source and the system's Null Renderer, without a
// clock; one sample without time stamps is handed to the filter's input pin
// again and again while the graph runs, so the renderer never waits.

#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <cstdio>
#include <vector>

#include "bare_in_place_filter.h"
#include "bench_elements.h"
#include "bench_rounds.h"
#include "frame_patterns.h"
#include "frame_sieve_chain.h"
#include "frame_sieve_chain_input_pin.h"
#include "null_renderer_graph.h"
#include "trans_in_place_input_pin.h"
#include "video_types.h"

using Microsoft::WRL::ComPtr;
using namespace fsc_filter;

namespace bench {

namespace {

constexpr int kRounds = 15;
constexpr int kSamplesPerRound = 2000;

// source -> `filter` -> Null Renderer, running, with one sample to hand in.
class ReceiveGraph {
 public:
  ReceiveGraph(dshow::CTransInPlaceFilter* filter, const dshow::CMediaType& type)
      : filter_(filter), graph_(type, graph_test::PatternFrames(), {filter}) {
    ComPtr<IPin> input;
    if (!graph_.Running() || FAILED(filter->FindPin(L"In", input.GetAddressOf())) ||
        FAILED(input.As(&input_)))
      return;
    IMemAllocator* allocator = filter->InputPin()->PeekAllocator();
    if (!allocator || FAILED(allocator->GetBuffer(sample_.GetAddressOf(), nullptr, nullptr, 0)))
      return;
    BYTE* data = nullptr;
    sample_->GetPointer(&data);
    graph_test::PatternFrames()(0, data, graph_test::FrameBytes(type));
    sample_->SetActualDataLength(graph_test::FrameBytes(type));
  }
  bool Ready() const { return sample_ != nullptr; }
  bool Copies() const { return filter_->UsingDifferentAllocators(); }
  void Receive() {
    if (input_->Receive(sample_.Get()) != S_OK) ++failures_;
  }
  // Samples that the receive path did not take with S_OK.
  long Failures() const { return failures_; }

 private:
  dshow::CTransInPlaceFilter* filter_;
  NullRendererGraph graph_;
  ComPtr<IMemInputPin> input_;
  ComPtr<IMediaSample> sample_;  // released before the graph stops
  long failures_ = 0;
};

template <class Filter>
ComPtr<Filter> MakeFilter() {
  return ComPtr<Filter>(new Filter());
}

bool RunSize(int width, int height, int bytesPerPixel) {
  const dshow::CMediaType type = graph_test::MakeRgbType(bytesPerPixel, width, height);
  ComPtr<BareInPlaceFilter> bare = MakeFilter<BareInPlaceFilter>();
  ComPtr<FrameSieveChain> empty = MakeFilter<FrameSieveChain>();
  ComPtr<FrameSieveChain> nothing = MakeFilter<FrameSieveChain>();
  NothingElement element;  // outlives the filter, whose destruction calls it
  for (FrameSieveChain* filter : {empty.Get(), nothing.Get()}) filter->Settings().alignment = bytesPerPixel;
  nothing->Pipeline().AppendElement(reinterpret_cast<LONG_PTR>(&element));

  ReceiveGraph bareGraph(bare.Get(), type), emptyGraph(empty.Get(), type),
      nothingGraph(nothing.Get(), type);
  for (ReceiveGraph* graph : {&bareGraph, &emptyGraph, &nothingGraph}) {
    if (graph->Ready()) graph->Receive();
    if (!graph->Ready() || graph->Failures() != 0) {
      std::printf("%d x %d RGB%d: the graph could not be built or run\n", width, height,
                  8 * bytesPerPixel);
      return false;
    }
  }
  std::vector<Variant> v = {
      {"bare in-place filter", [&] { bareGraph.Receive(); }},
      {"FrameSieveChain, empty chain", [&] { emptyGraph.Receive(); }},
      {"FrameSieveChain, in-place element", [&] { nothingGraph.Receive(); }},
  };
  MeasureInRounds(v, kSamplesPerRound, kRounds);
  for (ReceiveGraph* graph : {&bareGraph, &emptyGraph, &nothingGraph})
    if (graph->Failures() != 0) std::printf("%ld samples not taken\n", graph->Failures());

  std::printf("\n%d x %d RGB%d (%ld bytes per sample, %d samples per round, best of %d rounds%s)\n",
              width, height, 8 * bytesPerPixel, graph_test::FrameBytes(type), kSamplesPerRound,
              kRounds,
              bareGraph.Copies() || emptyGraph.Copies() ? "; copies between allocators" : "");
  std::printf("  %-36s %10s %12s %10s\n", "", "us/sample", "- bare, us", "x bare");
  for (const Variant& variant : v)
    std::printf("  %-36s %10.3f %12.3f %10.3f\n", variant.name, variant.best,
                variant.best - v[0].best, variant.best / v[0].best);
  return true;
}

}  // namespace

}  // namespace bench

int main() {
  if (FAILED(CoInitialize(nullptr))) return 1;
  std::printf("Receive, cost per sample (target: empty chain within a few us of the bare path)\n");
  bool ok = true;
  for (auto [width, height] : {std::pair{640, 480}, std::pair{1920, 1080}})
    for (int bytesPerPixel : {3, 4}) ok = bench::RunSize(width, height, bytesPerPixel) && ok;
  CoUninitialize();
  return ok ? 0 : 1;
}
