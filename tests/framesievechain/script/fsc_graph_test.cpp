// End to end: a host script makes a FrameSieveChain object, hands its filter
// to a graph through IBaseFilter(), builds the chain from another module's
// elements by address, and frames come out with the chain's result.
#include <dshow.h>

#include "xtra_fixture.h"
#include "frame_patterns.h"
#include "imagefilters.h"
#include "stand_in.h"
#include "test_ends.h"
#include "video_types.h"

using Microsoft::WRL::ComPtr;
using namespace testhost;
using namespace graph_test;

namespace {

// The example elements' module, loaded from beside the test program.
class ElementModule {
 public:
  // Builds the path from the running program's own file name, so the current directory plays no
  // part in finding the module. If the load fails, both procedure pointers stay null and Loaded()
  // tells the fixture.
  ElementModule() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    *(wcsrchr(path, L'\\') + 1) = 0;
    wcscat(path, L"imagefilters.dll");
    library_ = LoadLibraryW(path);
    if (!library_) return;
    create_ = reinterpret_cast<CreateImageFilterProc>(
        reinterpret_cast<void*>(GetProcAddress(library_, "CreateImageFilter")));
    destroy_ = reinterpret_cast<DestroyImageFilterProc>(
        reinterpret_cast<void*>(GetProcAddress(library_, "DestroyImageFilter")));
  }
  // The elements go first because destroy_ points into the library; after FreeLibrary that call
  // would jump into unmapped code.
  ~ElementModule() {
    for (void* e : made_) destroy_(e);
    if (library_) FreeLibrary(library_);
  }
  bool Loaded() const { return create_ && destroy_; }
  // The element stays owned by made_ and is destroyed with this object. The caller gets just its
  // address as an int, the form in which a script passes it to AppendFilter, which relies on
  // pointers being 32 bits wide.
  int Make(const char* name) {
    made_.push_back(create_(name));
    return static_cast<int>(reinterpret_cast<intptr_t>(made_.back()));
  }

 private:
  HMODULE library_ = nullptr;
  CreateImageFilterProc create_ = nullptr;
  DestroyImageFilterProc destroy_ = nullptr;
  std::vector<void*> made_;
};

// Puts the filter between a test source and a test sink in a real graph, once for each pixel size;
// the test parameter is the number of bytes per pixel.
class FscInGraph : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(elements->Loaded());
    module = std::make_unique<XtraModule>(host, XtraPath(L"FrameSieveChain.x32"));
    ASSERT_TRUE(module->Loaded());
    fsc = std::make_unique<ScriptObject>(host, module->New());
    fsc->Set("Alignment", BytesPerPixel());
    // Kept as a member because the answer holds the object that received the filter; a test that
    // wants the script side gone has to drop this as well as fsc.
    handed = std::make_unique<Answer>(fsc->Call("IBaseFilter"));
    ASSERT_EQ(handed->value.Type(), kObject);
    // A bare pointer taken from the record of the object made last, with no reference added. It is
    // good only while the script object or the graph still holds the filter.
    filter = static_cast<IBaseFilter*>(filterClass.Made().back()->data);

    type = MakeRgbType(BytesPerPixel(), 64, 48);
    ConnectBetweenTestEnds(graph, filter, L"FrameSieveChain", type, PatternFrames(7), source, sink);
  }
  // Lets go of the script side, then the graph and its ends, and only then asks whether the module
  // can unload. A test may have released some of these already; resetting an empty pointer does
  // nothing.
  void TearDown() override {
    handed.reset();
    fsc.reset();
    graph.Release();
    source.Reset();
    sink.Reset();
    EXPECT_EQ(module->canUnloadNow(), 0);
    elements.reset();  // elements outlive the filter that calls them
  }
  int BytesPerPixel() const { return GetParam(); }

  // Runs `count` frames to the end of the stream and gives what the sink got.
  std::vector<ReceivedFrame> RunFrames(int count) {
    // Without this a second run in the same test would return the first run's frames too, and the
    // size checks would fail.
    sink->ClearFrames();
    EXPECT_EQ(graph.Run(), S_OK);
    source->StartFrames(count, true);
    long event = 0;
    EXPECT_EQ(graph.WaitForCompletion(10000, &event), S_OK);
    EXPECT_EQ(source->WaitFrames(), S_OK);
    EXPECT_EQ(graph.Stop(), S_OK);
    return sink->Frames();
  }
  // The index counts from the first frame the source ever sent, not from the start of the current
  // run.
  std::vector<BYTE> SourceFrame(int index) { return PatternFrame(index, FrameBytes(type), 7); }
  // Frame `index` as the example's "invert" element leaves it.
  std::vector<BYTE> InvertedFrame(int index) {
    std::vector<BYTE> frame = SourceFrame(index);
    // The operator widens the byte to int first, so 0x0F becomes 0xFFFFFFF0 and the cast brings it
    // back to 0xF0. In the 4-byte format the fourth byte of the pixel is inverted too.
    for (BYTE& b : frame) b = static_cast<BYTE>(~b);
    return frame;
  }

  // Declared first, so it is created before the other members and would be destroyed after them;
  // the filter calls into these elements as long as frames flow. The host likewise precedes the
  // class and module that are built on it.
  std::unique_ptr<ElementModule> elements = std::make_unique<ElementModule>();
  TestHost host;
  StandInClass filterClass{host, CLSID_BaseFilterXtra, "IBaseFilter", true};
  std::unique_ptr<XtraModule> module;
  std::unique_ptr<ScriptObject> fsc;
  std::unique_ptr<Answer> handed;
  IBaseFilter* filter = nullptr;
  dshow::CMediaType type;
  TestGraph graph;
  ComPtr<TestSource> source;
  ComPtr<TestSink> sink;
};
INSTANTIATE_TEST_SUITE_P(Formats, FscInGraph, ::testing::Values(3, 4),
                         [](const auto& info) { return info.param == 3 ? "Rgb24" : "Rgb32"; });

TEST_P(FscInGraph, AppendedElementsWorkOnEveryFrame) {
  fsc->Call("AppendFilter", {elements->Make("invert")});
  std::vector<ReceivedFrame> frames = RunFrames(4);
  ASSERT_EQ(frames.size(), 4u);
  // Starts at 0, because "invert" has to work on the very first frame, unlike "edges" in the next
  // test.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(frames[i].data, InvertedFrame(i)) << "frame " << i;
}

TEST_P(FscInGraph, GreyResultIsAddedOntoTheFrameWhenMixed) {
  fsc->Set("Mixed", 1);
  fsc->Call("AppendFilter", {elements->Make("edges")});
  std::vector<ReceivedFrame> frames = RunFrames(3);
  ASSERT_EQ(frames.size(), 3u);
  // The first frame only sets the chain up; later ones carry the edges.
  EXPECT_EQ(frames[0].data, SourceFrame(0));
  for (int i = 1; i < 3; ++i) {
    std::vector<BYTE> original = SourceFrame(i);
    int raised = 0;
    for (size_t b = 0; b < original.size(); ++b) {
      // Adding can only raise a byte or leave it. A byte that is already 255 has no room to grow,
      // so equality is allowed here and the count of raised bytes shows that something was added.
      ASSERT_GE(frames[i].data[b], original[b]) << "frame " << i << " byte " << b;
      raised += frames[i].data[b] > original[b];
    }
    EXPECT_GT(raised, 0) << "frame " << i;
  }
}

TEST_P(FscInGraph, ShowClearAndAClearedChainLeaveFramesAsTheyCame) {
  int edges = elements->Make("edges");
  fsc->Call("AppendFilter", {edges});
  fsc->Call("SetShow", {0});
  std::vector<ReceivedFrame> frames = RunFrames(2);
  ASSERT_EQ(frames.size(), 2u);
  // Checks the second frame because "edges" leaves the first one unchanged even when shown, so
  // frame 0 would prove nothing about Show.
  EXPECT_EQ(frames[1].data, SourceFrame(1));
  // Show goes back on before the chain is cleared, so that unchanged frames in the next run come
  // from the empty chain and not from the flag.
  fsc->Call("SetShow", {1});
  fsc->Call("ClearFilter");
  frames = RunFrames(2);
  ASSERT_EQ(frames.size(), 2u);
  // The source goes on counting across runs: the first run used frames 0 and 1, so this one starts
  // at 2.
  EXPECT_EQ(frames[0].data, SourceFrame(2));
  EXPECT_EQ(frames[1].data, SourceFrame(3));
}

// Addresses that a script may hand to AppendFilter by mistake, each plainly
// no element: AppendFilter leaves them out, the elements after them work on
// every frame, and the filter's end calls none of them.
TEST_P(FscInGraph, AddressesThatArePlainlyNoElementAreLeftOut) {
  XtraModule fileModule(host, XtraPath(L"File.x32"));
  ASSERT_TRUE(fileModule.Loaded());
  ScriptObject file(host, fileModule.New());
  // A second object of the same module. It is local to the test body, so it is gone before
  // TearDown asks whether the module can unload.
  ScriptObject otherChain(host, module->New());
  static const char kText[] = "not an element at all";
  std::vector<void*> zeros(4, nullptr);
  // Gives an address that was valid a moment ago and no longer is. MEM_RELEASE demands a size of 0
  // and frees the whole reservation.
  void* released = VirtualAlloc(nullptr, 4096, MEM_COMMIT, PAGE_READWRITE);
  VirtualFree(released, 0, MEM_RELEASE);
  struct Case {
    const char* what;
    int address;
  } cases[] = {
      {"its own Pointer", fsc->Get("Pointer").value.Int()},
      {"another FrameSieveChain's Pointer", otherChain.Get("Pointer").value.Int()},
      {"a File object's Pointer", file.Get("Pointer").value.Int()},
      {"text", static_cast<int>(reinterpret_cast<intptr_t>(kText))},
      {"a block of zeros", static_cast<int>(reinterpret_cast<intptr_t>(zeros.data()))},
      {"memory given back", static_cast<int>(reinterpret_cast<intptr_t>(released))},
      {"a small number", 16},
  };
  for (const Case& c : cases) {
    // A property that could not be read would come back as 0, and the case would then test a null
    // address instead of the one it names.
    ASSERT_NE(c.address, 0) << c.what;
    EXPECT_EQ(fsc->Call("AppendFilter", {c.address}).status, 0) << c.what;
  }
  // Appended after the bad addresses, so a chain that had kept one of them or stopped at it would
  // show in the frames.
  fsc->Call("AppendFilter", {elements->Make("invert")});
  std::vector<ReceivedFrame> frames = RunFrames(3);
  ASSERT_EQ(frames.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(frames[i].data, InvertedFrame(i)) << "frame " << i;
}

TEST_P(FscInGraph, FilterOutlivesItsScriptObjectWhileTheGraphHoldsIt) {
  fsc->Call("AppendFilter", {elements->Make("invert")});
  // Both the answer and the script object can hold the filter, so both go; from here the graph is
  // what keeps it alive.
  handed.reset();
  fsc.reset();
  EXPECT_EQ(module->canUnloadNow(), kMoaErr_ObjectsAlive) << "the graph still calls the filter";
  // RunFrames works through the graph, the source and the sink alone, so it still serves after the
  // script object is gone.
  std::vector<ReceivedFrame> frames = RunFrames(2);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1].data, InvertedFrame(1));
  graph.Release();
  EXPECT_EQ(module->canUnloadNow(), 0);
}

}  // namespace
