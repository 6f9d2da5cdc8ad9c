// What a movie is told when a call cannot do its work: every refusal
// answers its failure value with Error's text and changes nothing.
#include <dshow.h>
#include <wrl/client.h>

#include <regex>

#include "movie_fixture.h"

using Microsoft::WRL::ComPtr;
using namespace testhost;

namespace filtergraph_test {
namespace {

// Escapes a clip's path for a regular expression.
std::string Literal(const std::string& text) {
  // In the replacement format $& stands for the matched character and the backslash before it is
  // plain text, so a.avi becomes a\.avi. Without this, the dots and backslashes of a Windows path
  // would act as operators and the match against Error would fail or be too loose.
  return std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
}

struct OpenCase {
  const char* clip;
  const char* error;  // a regular expression; PATH stands for the clip's path
};

class OpenRefusals : public Movie, public ::testing::WithParamInterface<OpenCase> {};

// The first Open and the Seek give the graph something to lose: a position of 1000 in a clip of
// 2000 ms. An Open that closed the old file before it had checked the new one would still answer
// 0, but State, Position or Duration would then differ.
TEST_P(OpenRefusals, NameWhatIsWrongWithTheFileAndKeepWhatWasOpen) {
  ScriptObject& graph = NewGraph();
  ASSERT_EQ(Int(graph.Call("Open", {Clip("raw.avi")})), 1) << Text(graph, "Error");
  ASSERT_EQ(Int(graph.Call("Seek", {1000})), 1);
  const std::string clip = Clip(GetParam().clip);
  EXPECT_EQ(Int(graph.Call("Open", {clip})), 0);
  // The path is known only at run time, so it is put into the pattern here, already escaped by
  // Literal. For none.avi the pattern becomes "cannot find the input file " followed by the full
  // path of that clip.
  const std::string pattern =
      std::regex_replace(std::string(GetParam().error), std::regex("PATH"), Literal(clip));
  // regex_match has to cover the whole text, so words added before or after the message fail the
  // test. Where a message carries a code, the pattern fixes its form, eight upper-case hexadecimal
  // digits after 0x, but not its value.
  EXPECT_TRUE(std::regex_match(Text(graph, "Error"), std::regex(pattern))) << Text(graph, "Error");
  EXPECT_EQ(Text(graph, "State"), "paused") << "the open file stays";
  EXPECT_EQ(graph.Get("Position").value.Int(), 1000);
  EXPECT_EQ(graph.Get("Duration").value.Int(), 2000);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OpenRefusals,
    ::testing::Values(OpenCase{"none.avi", "cannot find the input file PATH"},
                      OpenCase{"folder.avi", "PATH is a folder, not a video file"},
                      OpenCase{"text.avi",
                               "PATH is not a video file the system can read \\(0x[0-9A-F]{8}\\)"},
                      OpenCase{"sound.wav", "PATH holds no video \\(0x[0-9A-F]{8}\\)"}),
    [](const auto& info) {
      // Test names may not contain a dot, so the extension is cut off and none.avi gives none. The
      // part before the dot must stay unique among the cases, because duplicate test names are
      // rejected.
      std::string name = info.param.clip;
      return name.substr(0, name.find('.'));
    });

struct CallCase {
  const char* what;
  bool opened;  // called on a graph with raw.avi open
  // Runs the one call that must be refused, on a graph made just for this case. The answer is
  // compared with 0 by the loop that runs the table.
  std::function<Answer(ScriptObject& graph, Movie& movie)> call;
  // Null when the message holds a path known only at run time. The loop then builds the expected
  // text itself.
  const char* error;
};

class CallRefusals : public Movie {};

TEST_F(CallRefusals, AnswerZeroWithTheirError) {
  // The folder in this path is missing, so creating the file fails with Windows error 3, path not
  // found. That is the number the loop expects in the message.
  const std::string unwritable = Utf8Path(L"no such folder\\frame.bmp");
  const CallCase cases[] = {
      {"Play before Open", false, [](ScriptObject& g, Movie&) { return g.Call("Play"); },
       "Play needs a file opened with Open first"},
      {"Pause before Open", false, [](ScriptObject& g, Movie&) { return g.Call("Pause"); },
       "Pause needs a file opened with Open first"},
      {"Stop before Open", false, [](ScriptObject& g, Movie&) { return g.Call("Stop"); },
       "Stop needs a file opened with Open first"},
      {"Seek before Open", false, [](ScriptObject& g, Movie&) { return g.Call("Seek", {10}); },
       "Seek needs a file opened with Open first"},
      {"SaveFrame before Open", false,
       [](ScriptObject& g, Movie&) { return g.Call("SaveFrame", {"C:\\x.bmp"}); },
       "SaveFrame needs a file opened with Open first"},
      {"Open without a path", false, [](ScriptObject& g, Movie&) { return g.Call("Open", {7}); },
       "Open needs the path of a file"},
      {"Open with no argument", false, [](ScriptObject& g, Movie&) { return g.Call("Open"); },
       "Open needs the path of a file"},
      {"a handle that is not a window", false,
       [](ScriptObject& g, Movie&) {
         // The rectangle is complete and well formed, so the handle is the only thing left to
         // refuse. The next case has the opposite shape: it leaves out the rectangle, and the
         // answer is then about the arguments and not about the handle.
         return g.Call("SetWindow", {12345, 0, 0, 10, 10});
       },
       "12345 is not a window"},
      {"SetWindow without its rectangle", false,
       [](ScriptObject& g, Movie&) { return g.Call("SetWindow", {12345}); },
       "SetWindow needs a window handle, left, top, width and height"},
      {"AddFilter with an integer", false,
       [](ScriptObject& g, Movie&) { return g.Call("AddFilter", {5}); },
       "AddFilter takes an IBaseFilter object, not this one"},
      {"AddFilter with a FrameSieveChain object itself", false,
       [this](ScriptObject& g, Movie&) {
         // Passes the chain's own script object, where an accepted call passes what FilterObject
         // makes from the chain. The two are easily confused in a movie, so the refusal has to
         // name the type that is wanted.
         Value chain(host, host.values.Object(NewChain({}).XValue()));
         return g.Call("AddFilter", {chain.Raw()});
       },
       "AddFilter takes an IBaseFilter object, not this one"},
      {"AddFilter with a FilterGraph object", false,
       [this](ScriptObject& g, Movie&) {
         Value other(host, host.values.Object(NewGraph().XValue()));
         return g.Call("AddFilter", {other.Raw()});
       },
       "AddFilter takes an IBaseFilter object, not this one"},
      {"Seek before the start", true, [](ScriptObject& g, Movie&) { return g.Call("Seek", {-5}); },
       "Seek takes a time from 0 to 2000 ms, not -5"},
      {"Seek after the end", true, [](ScriptObject& g, Movie&) { return g.Call("Seek", {2001}); },
       "Seek takes a time from 0 to 2000 ms, not 2001"},
      {"SaveFrame into a missing folder", true,
       [&](ScriptObject& g, Movie&) { return g.Call("SaveFrame", {unwritable}); }, nullptr},
  };
  // Each case gets a new graph, so an Error or State left by one refusal cannot satisfy the checks
  // of the next. The two Seek cases on an open clip stand just outside the range at the end and a
  // little before the start: 2001 is refused while 2000 is named as allowed.
  for (const CallCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptObject& graph = NewGraph();
    // A failed ASSERT leaves the whole test, so the cases after this one are not run. The EXPECT
    // checks below let the loop go on.
    if (c.opened) ASSERT_EQ(Int(graph.Call("Open", {Clip("raw.avi")})), 1) << Text(graph, "Error");
    EXPECT_EQ(Int(c.call(graph, *this)), 0);
    const std::string expected = c.error ? c.error : "cannot create " + unwritable + " (error 3)";
    EXPECT_EQ(Text(graph, "Error"), expected);
    // A refused call must leave the state as it found it: paused, as Open leaves the graph, or
    // stopped when nothing was opened.
    EXPECT_EQ(Text(graph, "State"), c.opened ? "paused" : "stopped");
  }
}

// Walks one filter through its possible owners, and the order matters: refused while in the other
// graph, accepted once removed from it, refused as a duplicate, then checked again by Open. The
// same filterObject is used throughout, so only the filter's membership changes between the calls.
TEST_F(CallRefusals, AFilterInAnotherGraphOrAddedTwice) {
  ScriptObject& chain = NewChain({});
  ComPtr<IGraphBuilder> other;
  ASSERT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                             reinterpret_cast<void**>(other.GetAddressOf())),
            S_OK);
  const Value& filterObject = FilterObject(chain);
  // Writing through GetAddressOf stores the pointer without adding a reference, so the ComPtr
  // takes over the one that FilterOf returns and releases it at the end of the test. A plain
  // assignment would add a second reference that nobody gives back.
  ComPtr<IBaseFilter> filter;
  *filter.GetAddressOf() = FilterOf(chain);
  ASSERT_EQ(other->AddFilter(filter.Get(), L"elsewhere"), S_OK);
  ScriptObject& graph = NewGraph();
  EXPECT_EQ(Int(graph.Call("AddFilter", {filterObject.Raw()})), 0);
  EXPECT_EQ(Text(graph, "Error"), "the filter is already in another graph");
  ASSERT_EQ(other->RemoveFilter(filter.Get()), S_OK);
  // The refusal above must not have recorded the filter, or this call would be answered as a
  // duplicate. Success also clears the Error text that the refusal left.
  EXPECT_EQ(Int(graph.Call("AddFilter", {filterObject.Raw()})), 1) << Text(graph, "Error");
  EXPECT_EQ(Text(graph, "Error"), "");
  EXPECT_EQ(Int(graph.Call("AddFilter", {filterObject.Raw()})), 0);
  EXPECT_EQ(Text(graph, "Error"), "the filter is already added");
  // Put into another graph after AddFilter, it keeps Open from using it.
  ASSERT_EQ(other->AddFilter(filter.Get(), L"elsewhere"), S_OK);
  // Open names the filter by its place in the chain of added filters, counted from 1. The refusal
  // keeps that list, so the next Open succeeds after RemoveFilter without another AddFilter.
  EXPECT_EQ(Int(graph.Call("Open", {Clip("raw.avi")})), 0);
  EXPECT_EQ(Text(graph, "Error"), "the filter 1 is already in another graph");
  ASSERT_EQ(other->RemoveFilter(filter.Get()), S_OK);
  EXPECT_EQ(Int(graph.Call("Open", {Clip("raw.avi")})), 1) << Text(graph, "Error");
}

// A file with a sound track plays its video whether or not the system has
// a sound device to play the sound on.
TEST_F(CallRefusals, AFileWithSoundPlaysItsVideo) {
  ScriptObject& graph = NewGraph();
  ASSERT_EQ(Int(graph.Call("Open", {Clip("audio.mp4")})), 1) << Text(graph, "Error");
  ASSERT_EQ(Int(graph.Call("Play")), 1) << Text(graph, "Error");
  // Play returns before the clip has ended, so the end is awaited by polling Done.
  EXPECT_TRUE(WaitFor([&] { return graph.Get("Done").value.Int() == 1; }));
}

// A file cut short plays what it holds and then ends like any other.
TEST_F(CallRefusals, ACutFilePlaysWhatItHolds) {
  ScriptObject& graph = NewGraph();
  ASSERT_EQ(Int(graph.Call("Open", {Clip("cut.avi")})), 1) << Text(graph, "Error");
  ASSERT_EQ(Int(graph.Call("Play")), 1) << Text(graph, "Error");
  EXPECT_TRUE(WaitFor([&] { return graph.Get("Done").value.Int() == 1; }));
  // A position below 2000 ms shows that playback ended where the frames ran out, and the empty
  // Error below shows that this early end is not reported as a failure.
  EXPECT_LT(graph.Get("Position").value.Int(), 2000);
  EXPECT_EQ(Text(graph, "Error"), "");
}

}  // namespace
}  // namespace filtergraph_test
