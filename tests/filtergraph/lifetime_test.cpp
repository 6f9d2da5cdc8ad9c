// The objects of a playing movie let go in any order: nothing crashes,
// every module can be unloaded at the end, and a player opened and closed
// again and again keeps its memory and handles flat.
#include <windows.h>


#include <algorithm>
#include <array>

#include "movie_fixture.h"
#include "process_use.h"

using namespace testhost;

namespace filtergraph_test {
namespace {

enum Part { kGraph, kChain, kElement, kFilterObject };
const char* const kPartNames[] = {"graph", "chain", "element", "filter object"};

class Lifetime : public Movie {};

TEST_F(Lifetime, ReleaseInEveryOrderWhilePlaying) {
  std::array<Part, 4> order = {kGraph, kChain, kElement, kFilterObject};
  do {
    std::string named;
    for (Part part : order) named += std::string(kPartNames[part]) + " ";
    SCOPED_TRACE("let go: " + named);
    auto graph = std::make_unique<ScriptObject>(host, graphModule->New());
    auto chain = std::make_unique<ScriptObject>(host, chainModule->New());
    auto element = std::make_unique<ScriptObject>(host, elementModule->New());
    ASSERT_EQ(element->Set("Kind", "invert"), 0);
    chain->Call("AppendFilter", {static_cast<int>(element->Get("Pointer").value.Int())});
    auto filterObject = std::make_unique<Answer>(chain->Call("IBaseFilter"));
    ASSERT_EQ(Int(graph->Call("AddFilter", {filterObject->value.Raw()})), 1);
    ASSERT_EQ(Int(graph->Call("Open", {Clip("raw.avi")})), 1) << Text(*graph, "Error");
    ASSERT_EQ(Int(graph->Call("Play")), 1);
    for (Part part : order) {
      switch (part) {
        case kGraph:
          graph.reset();
          break;
        case kChain:
          chain.reset();
          break;
        case kElement:
          element.reset();
          break;
        case kFilterObject:
          filterObject.reset();
          break;
      }
      // The parts left keep answering.
      if (graph) {
        EXPECT_NE(Text(*graph, "State"), "");
      }
    }
    for (XtraModule* module : {graphModule.get(), chainModule.get(), filterModule.get()})
      EXPECT_EQ(module->canUnloadNow(), 0);
  } while (std::next_permutation(order.begin(), order.end()));
}

// The stage may close first, as when a projector quits while its movie
// plays: the player goes on answering and lets go of its video cleanly.
TEST_F(Lifetime, TheStageClosingFirstLeavesThePlayerAnswering) {
  ScriptObject& chain = NewChain({"invert"});
  ScriptObject& graph = NewGraph();
  ASSERT_EQ(Int(graph.Call("AddFilter", {FilterObject(chain).Raw()})), 1);
  {
    StageWindow stage(160, 120, RGB(0, 0, 0));
    const int handle = static_cast<int>(reinterpret_cast<intptr_t>(stage.Handle()));
    ASSERT_EQ(Int(graph.Call("SetWindow", {handle, 0, 0, 62, 46})), 1) << Text(graph, "Error");
    ASSERT_EQ(Int(graph.Call("Open", {Clip("raw.avi")})), 1) << Text(graph, "Error");
    ASSERT_EQ(Int(graph.Call("Play")), 1);
  }
  EXPECT_EQ(Text(graph, "State"), "playing");
  EXPECT_EQ(Int(graph.Call("Pause")), 1) << Text(graph, "Error");
  EXPECT_EQ(Int(graph.Call("SaveFrame", {Utf8Path(L"after.bmp")})), 1) << Text(graph, "Error");
  graph.Call("Close");
  EXPECT_EQ(Text(graph, "State"), "stopped");
}

TEST_F(Lifetime, FiftyCyclesKeepMemoryAndHandlesFlat) {
  ScriptObject& chain = NewChain({"invert"});
  ScriptObject& graph = NewGraph();
  ASSERT_EQ(Int(graph.Call("AddFilter", {FilterObject(chain).Raw()})), 1);
  auto cycle = [&] {
    ASSERT_EQ(Int(graph.Call("Open", {Clip("raw.avi")})), 1) << Text(graph, "Error");
    ASSERT_EQ(Int(graph.Call("Play")), 1);
    ASSERT_EQ(Int(graph.Call("Stop")), 1);
    graph.Call("Close");
  };
  // The first cycles load the system's parts and fill their caches.
  for (int i = 0; i < 10; ++i) cycle();
  const process_use::Use before = process_use::Measure();
  for (int i = 0; i < 40; ++i) cycle();
  const process_use::Use after = process_use::Measure();
  EXPECT_LE(after.handles, before.handles + 8)
      << "handles " << before.handles << " -> " << after.handles;
  EXPECT_LE(after.heapBytes, before.heapBytes + 8 * 1024 * 1024)
      << "heap bytes " << before.heapBytes << " -> " << after.heapBytes;
}

}  // namespace
}  // namespace filtergraph_test
