// Frames per second of whole graphs: a test source, then FrameSieveChain with
// one example element (invert, in place; edges, a grey result drawn back into
// the frame), then the system's Null Renderer; against the same source and
// renderer around the system's Sample Grabber, whose callback runs the same
// element on each frame, as a user of the grabber would: on the sample in
// place (SampleCB), or on the grabber's copy (buffering on, BufferCB). The
// graphs run without a clock, so each is as fast as its filters let it be.

#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <opencv2/core/core_c.h>
#include <opencv2/imgproc/imgproc_c.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench_rounds.h"
#include "edges_filter.h"
#include "frame_sieve_chain.h"
#include "frame_sieve_chain_input_pin.h"
#include "in_place_filters.h"
#include "null_renderer_graph.h"
#include "qedit_ids.h"
#include "video_types.h"

using Microsoft::WRL::ComPtr;
using namespace fsc_filter;

namespace bench {

namespace {

constexpr int kRounds = 15;

// A picture with edges for the edges element to find: squares of 32 pixels,
// light and dark, over a horizontal gradient, the same in every frame.
graph_test::FrameGenerator SquaresPicture(int width, int height) {
  const int rowBytes = (width * 3 + 3) / 4 * 4;
  auto picture = std::make_shared<std::vector<BYTE>>(size_t(rowBytes) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int light = ((x / 32 + y / 32) % 2) ? 96 : 0;
      for (int c = 0; c < 3; ++c)
        (*picture)[size_t(y) * rowBytes + 3 * x + c] = BYTE(light + (x * 128 / width) + 16 * c);
    }
  return [picture](int, BYTE* data, long bytes) {
    std::memcpy(data, picture->data(), std::min<size_t>(size_t(bytes), picture->size()));
  };
}

// A Sample Grabber callback that wraps each frame as an image, runs the
// element on it and converts a grey result back into the frame.
class ElementCallback : public ISampleGrabberCB {
 public:
  ElementCallback(fsc::Element* element, int width, int height)
      : element_(element), frame_(cvCreateImageHeader(cvSize(width, height), IPL_DEPTH_8U, 3)) {}
  ~ElementCallback() { cvReleaseImageHeader(&frame_); }
  ElementCallback(const ElementCallback&) = delete;
  ElementCallback& operator=(const ElementCallback&) = delete;

  // Lives as long as the graph that calls it; no reference counting.
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (riid != IID_IUnknown && riid != IID_ISampleGrabberCB) return E_NOINTERFACE;
    *ppv = static_cast<ISampleGrabberCB*>(this);
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }

  STDMETHODIMP SampleCB(double, IMediaSample* sample) override {
    BYTE* data = nullptr;
    if (SUCCEEDED(sample->GetPointer(&data))) Work(data, sample->GetActualDataLength());
    return S_OK;
  }
  STDMETHODIMP BufferCB(double, BYTE* buffer, LONG bytes) override {
    Work(buffer, bytes);
    return S_OK;
  }

  long Frames() const { return frames_; }

 private:
  void Work(BYTE* data, long bytes) {
    if (data == nullptr || bytes < frame_->imageSize) return;
    cvSetData(frame_, data, frame_->widthStep);
    IplImage* result = fsc::AsIplImage(element_->Process(fsc::AsImage(frame_)));
    if (result != frame_) cvCvtColor(result, frame_, CV_GRAY2BGR);
    ++frames_;
  }

  fsc::Element* element_;
  IplImage* frame_;
  long frames_ = 0;
};

// The Sample Grabber for frames of `type`, calling `callback` in place or on
// its buffered copy.
ComPtr<IBaseFilter> MakeGrabber(const dshow::CMediaType& type, ElementCallback* callback,
                                bool copy) {
  ComPtr<IBaseFilter> filter = MakeSystemFilter(CLSID_SampleGrabber);
  ComPtr<ISampleGrabber> grabber;
  if (!filter || FAILED(filter.As(&grabber)) || FAILED(grabber->SetMediaType(&type)) ||
      FAILED(grabber->SetBufferSamples(copy ? TRUE : FALSE)) ||
      FAILED(grabber->SetCallback(callback, copy ? 1 : 0)))
    return nullptr;
  return filter;
}

ComPtr<FrameSieveChain> MakeChainFilter(fsc::Element* element) {
  ComPtr<FrameSieveChain> filter(new FrameSieveChain());
  filter->Settings().alignment = 3;
  filter->Pipeline().AppendElement(reinterpret_cast<LONG_PTR>(element));
  return filter;
}

// The three routes for one element.
struct ElementRoutes {
  ElementRoutes(const char* name, fsc::Element* chainElement, fsc::Element* inPlaceElement,
                fsc::Element* copyElement, int width, int height)
      : name(name),
        chain(MakeChainFilter(chainElement)),
        inPlace(inPlaceElement, width, height),
        copied(copyElement, width, height) {}

  const char* name;
  ComPtr<FrameSieveChain> chain;
  ElementCallback inPlace, copied;
};

struct Route {
  const char* name;
  std::unique_ptr<NullRendererGraph> graph;
  const ElementCallback* callback = nullptr;  // counts the frames a grabber route worked on
  long failedRounds = 0;
};

bool RunSize(int width, int height) {
  const dshow::CMediaType type = graph_test::MakeRgbType(3, width, height);
  const int framesPerRound = width * height >= 1920 * 1080 ? 30 : 200;

  // Each element serves one route. Declared first, the elements and
  // callbacks outlive the graphs and filters that call them.
  imagefilters::InvertFilter invert[3];
  imagefilters::EdgesFilter edges[3];
  ElementRoutes inverting("invert", &invert[0], &invert[1], &invert[2], width, height);
  ElementRoutes edging("edges", &edges[0], &edges[1], &edges[2], width, height);

  std::vector<Route> routes;
  auto add = [&](const char* name, std::initializer_list<IBaseFilter*> middle,
                 const ElementCallback* callback = nullptr) {
    routes.push_back(
        {name, std::make_unique<NullRendererGraph>(type, SquaresPicture(width, height), middle),
         callback});
  };
  add("source -> Null Renderer", {});
  for (ElementRoutes* r : {&inverting, &edging}) {
    ComPtr<IBaseFilter> inPlace = MakeGrabber(type, &r->inPlace, false);
    ComPtr<IBaseFilter> copied = MakeGrabber(type, &r->copied, true);
    if (!inPlace || !copied) {
      std::printf("the Sample Grabber could not be made or set up\n");
      return false;
    }
    const bool isEdges = r == &edging;
    add(isEdges ? "FrameSieveChain, edges" : "FrameSieveChain, invert", {r->chain.Get()});
    add(isEdges ? "Sample Grabber in place, edges" : "Sample Grabber in place, invert",
        {inPlace.Get()}, &r->inPlace);
    add(isEdges ? "Sample Grabber copy, edges" : "Sample Grabber copy, invert", {copied.Get()},
        &r->copied);
  }
  for (const Route& route : routes)
    if (!route.graph->Running()) {
      std::printf("%d x %d: the graph \"%s\" could not be built or run\n", width, height,
                  route.name);
      return false;
    }

  std::vector<Variant> v;
  for (Route& route : routes)
    v.push_back({route.name, [&route, framesPerRound] {
                   if (!route.graph->SendFrames(framesPerRound)) ++route.failedRounds;
                 }});
  MeasureInRounds(v, 1, kRounds);

  std::printf("\n%d x %d RGB24 (%ld bytes per frame, %d frames per round, best of %d rounds)\n",
              width, height, graph_test::FrameBytes(type), framesPerRound, kRounds);
  std::printf("  %-34s %10s %18s %18s\n", "", "frames/s", "x grabber in place",
              "x grabber copy");
  bool ok = true;
  for (size_t i = 0; i < v.size(); ++i) {
    const double fps = framesPerRound * 1e6 / v[i].best;
    std::printf("  %-34s %10.1f", v[i].name, fps);
    if (i == 1 || i == 4)  // a chain route, followed by its two grabber routes
      std::printf(" %18.3f %18.3f", v[i + 1].best / v[i].best, v[i + 2].best / v[i].best);
    std::printf("\n");
    const long expected = long(framesPerRound) * (kRounds + 1);
    if (routes[i].failedRounds != 0 ||
        (routes[i].callback && routes[i].callback->Frames() != expected)) {
      std::printf("    %ld rounds failed; the callback saw %ld frames of %ld\n",
                  routes[i].failedRounds, routes[i].callback ? routes[i].callback->Frames() : 0,
                  expected);
      ok = false;
    }
  }
  return ok;
}

}  // namespace

}  // namespace bench

int main() {
  if (FAILED(CoInitialize(nullptr))) return 1;
  std::printf(
      "Whole graphs, frames per second (target: FrameSieveChain at least the grabber in place, "
      "above the grabber copy; x = FrameSieveChain's frames/s over the route's)\n");
  bool ok = true;
  for (auto [width, height] : {std::pair{640, 480}, std::pair{1920, 1080}})
    ok = bench::RunSize(width, height) && ok;
  CoUninitialize();
  return ok ? 0 : 1;
}
