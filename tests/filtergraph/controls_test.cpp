// Playback as a movie drives it: states, pause, seeks, stop and play again,
// rate, loop and the end of the stream, and AddFilter's place before Open.
#include "movie_fixture.h"

using namespace testhost;

namespace filtergraph_test {
namespace {

class Controls : public Movie {
 protected:
  // The fixture owns the graph, so the reference holds until TearDown. A failed Open is recorded
  // with EXPECT, as gtest's ASSERT cannot be used in a function that returns a value; the test
  // then goes on with an unopened graph.
  ScriptObject& Opened(const char* clip) {
    ScriptObject& graph = NewGraph();
    EXPECT_EQ(Int(graph.Call("Open", {Clip(clip)})), 1) << Text(graph, "Error");
    return graph;
  }
  // Milliseconds from the start of the clip, the same unit that Seek takes.
  long Position(ScriptObject& graph) { return graph.Get("Position").value.Int(); }
};

TEST_F(Controls, StatesFollowPlayPauseAndStop) {
  ScriptObject& graph = NewGraph();
  EXPECT_EQ(Text(graph, "State"), "stopped");
  EXPECT_EQ(Int(graph.Call("Open", {Clip("h264.mp4")})), 1) << Text(graph, "Error");
  EXPECT_EQ(Text(graph, "State"), "paused") << "Open shows the first frame";
  EXPECT_EQ(graph.Get("Duration").value.Int(), 2000);
  EXPECT_EQ(Position(graph), 0);
  EXPECT_EQ(Int(graph.Call("Play")), 1);
  EXPECT_EQ(Text(graph, "State"), "playing");
  EXPECT_EQ(Int(graph.Call("Pause")), 1);
  EXPECT_EQ(Text(graph, "State"), "paused");
  EXPECT_EQ(Int(graph.Call("Stop")), 1);
  EXPECT_EQ(Text(graph, "State"), "stopped");
  EXPECT_EQ(Position(graph), 0) << "Stop goes back to the start";
  EXPECT_EQ(Text(graph, "Error"), "");
}

TEST_F(Controls, SeekForwardAndBackWhilePausedAndPlaying) {
  ScriptObject& graph = Opened("mjpeg.avi");
  // The list goes forward, back and forward again. While paused the position stands still, so it
  // can be compared exactly.
  for (int ms : {1500, 200, 1000}) {
    EXPECT_EQ(Int(graph.Call("Seek", {ms})), 1) << Text(graph, "Error");
    EXPECT_EQ(Position(graph), ms);
  }
  EXPECT_EQ(Int(graph.Call("Play")), 1);
  EXPECT_EQ(Int(graph.Call("Seek", {100})), 1) << Text(graph, "Error");
  EXPECT_EQ(Text(graph, "State"), "playing");
  // The last paused seek left the position at 1000, so anything below that shows the jump back to
  // 100 took place. An exact value cannot be asked for, since the clip is running.
  EXPECT_LT(Position(graph), 1000) << "a seek back while playing";
}

TEST_F(Controls, PlayReachesTheEndAndPlaysAgainFromTheStart) {
  ScriptObject& graph = Opened("raw.avi");
  EXPECT_EQ(graph.Get("Done").value.Int(), 0);
  // Starting at 1500 keeps the wait for the end short, and gives the later check a mark to tell a
  // fresh start from a resumed one.
  ASSERT_EQ(Int(graph.Call("Seek", {1500})), 1);
  ASSERT_EQ(Int(graph.Call("Play")), 1);
  EXPECT_TRUE(WaitFor([&] { return graph.Get("Done").value.Int() == 1; })) << "no end of stream";
  EXPECT_GE(Position(graph), 1900);
  ASSERT_EQ(Int(graph.Call("Play")), 1);
  // Done has to fall back to 0 here, or the second wait below would be satisfied at once by the
  // first end.
  EXPECT_EQ(graph.Get("Done").value.Int(), 0) << "playing again after the end starts over";
  // A position under 1500 rules out both staying at the end and going back to the last seek.
  EXPECT_LT(Position(graph), 1500);
  EXPECT_TRUE(WaitFor([&] { return graph.Get("Done").value.Int() == 1; })) << "no second end";
}

TEST_F(Controls, LoopStartsAgainAtTheEnd) {
  ScriptObject& graph = Opened("raw.avi");
  ASSERT_EQ(graph.Set("Loop", 1), 0);
  EXPECT_EQ(graph.Get("Loop").value.Int(), 1);
  ASSERT_EQ(Int(graph.Call("Seek", {1700})), 1);
  ASSERT_EQ(Int(graph.Call("Play")), 1);
  // Playback began at 1700, so a position under 1000 can only come from a new start. The limit is
  // wide enough for a check every 10 ms or so to catch it.
  EXPECT_TRUE(WaitFor([&] { return Position(graph) < 1000; })) << "the stream did not start again";
  // With Loop on, passing the end neither raises Done nor leaves the playing state.
  EXPECT_EQ(graph.Get("Done").value.Int(), 0);
  EXPECT_EQ(Text(graph, "State"), "playing");
}

TEST_F(Controls, RateIsKeptAndRefusesSpeedsBelowOne) {
  ScriptObject& graph = NewGraph();
  // Rate is a percentage, and a new graph has normal speed.
  EXPECT_EQ(graph.Get("Rate").value.Int(), 100);
  ASSERT_EQ(graph.Set("Rate", 200), 0);
  EXPECT_EQ(graph.Get("Rate").value.Int(), 200);
  ASSERT_EQ(Int(graph.Call("Open", {Clip("raw.avi")})), 1) << Text(graph, "Error");
  EXPECT_EQ(graph.Get("Rate").value.Int(), 200) << "the rate set before Open holds";
  // A refused value is no script error: Set still answers 0, the reason goes to Error, and the old
  // rate of 200 stays.
  ASSERT_EQ(graph.Set("Rate", 0), 0);
  EXPECT_EQ(Text(graph, "Error"), "Rate takes a speed in percent above 0, not 0");
  EXPECT_EQ(graph.Get("Rate").value.Int(), 200);
  ASSERT_EQ(Int(graph.Call("Play")), 1);
  EXPECT_TRUE(WaitFor([&] { return graph.Get("Done").value.Int() == 1; })) << "no end at 200 %";
}

// AddFilter comes before Open; after it the graph is built and stays as it
// is until Close, and the next Open plays through the filter.
TEST_F(Controls, AddFilterAfterOpenWaitsForTheNextOpen) {
  ScriptObject& graph = Opened("raw.avi");
  ScriptObject& chain = NewChain({"invert"});
  // Saved before a filter is in place, this frame is the reference for the inverted one. Both are
  // taken straight after an Open, so they show the same frame.
  ASSERT_EQ(Int(graph.Call("SaveFrame", {Utf8Path(L"plain.bmp")})), 1) << Text(graph, "Error");
  // The refusal is an answer of 0 with the call itself succeeding, as Int also checks the status.
  EXPECT_EQ(Int(graph.Call("AddFilter", {FilterObject(chain).Raw()})), 0);
  EXPECT_EQ(Text(graph, "Error"),
            "AddFilter comes before Open: the graph of the open file is built (Close first)");
  graph.Call("Close");
  EXPECT_EQ(Text(graph, "State"), "stopped");
  // The filter refused above is accepted now that Close has taken the graph down. Had the refused
  // call left it in place as well, inverting twice would give back the plain frame and the
  // comparison below would fail.
  ASSERT_EQ(Int(graph.Call("AddFilter", {FilterObject(chain).Raw()})), 1) << Text(graph, "Error");
  ASSERT_EQ(Int(graph.Call("Open", {Clip("raw.avi")})), 1) << Text(graph, "Error");
  ASSERT_EQ(Int(graph.Call("SaveFrame", {Utf8Path(L"inverted.bmp")})), 1) << Text(graph, "Error");
  const Picture plain = ReadPicture(Path(L"plain.bmp")),
                inverted = ReadPicture(Path(L"inverted.bmp"));
  ASSERT_EQ(plain.problem, "");
  ASSERT_EQ(inverted.problem, "");
  // Inversion works on each colour byte, so 16 must come back as 239. ASSERT stops at the first
  // wrong byte and spares thousands of messages.
  for (size_t i = 0; i < plain.pixels.size(); ++i)
    ASSERT_EQ(inverted.pixels[i], 255 - plain.pixels[i]) << "byte " << i;
}

// Filters added one after another work in the order added: two chains
// give the frame that one chain with both elements in that order gives,
// and the other order gives another frame.
TEST_F(Controls, AddedFiltersRunInTheOrderAdded) {
  // Each call builds its own graph and chains, so no filter carries over from one picture to the
  // next. Each inner list becomes one chain, added in turn; the fixture keeps the chains and their
  // filter objects alive until TearDown.
  auto saved = [&](std::vector<std::vector<std::string>> chains, const std::wstring& file) {
    ScriptObject& graph = NewGraph();
    for (const auto& kinds : chains)
      EXPECT_EQ(Int(graph.Call("AddFilter", {FilterObject(NewChain(kinds)).Raw()})), 1)
          << Text(graph, "Error");
    EXPECT_EQ(Int(graph.Call("Open", {Clip("raw.avi")})), 1) << Text(graph, "Error");
    EXPECT_EQ(Int(graph.Call("SaveFrame", {Utf8Path(file)})), 1) << Text(graph, "Error");
    Picture picture = ReadPicture(Path(file));
    EXPECT_EQ(picture.problem, "");
    return picture.pixels;
  };
  const auto thresholdThenInvert = saved({{"threshold"}, {"invert"}}, L"a.bmp");
  EXPECT_EQ(thresholdThenInvert, saved({{"threshold", "invert"}}, L"b.bmp"));
  const auto invertThenThreshold = saved({{"invert"}, {"threshold"}}, L"c.bmp");
  EXPECT_EQ(invertThenThreshold, saved({{"invert", "threshold"}}, L"d.bmp"));
  // Without this the two equalities would also hold if the order made no difference, and they
  // would prove nothing about it.
  EXPECT_NE(thresholdThenInvert, invertThenThreshold);
}

}  // namespace
}  // namespace filtergraph_test
