// What a movie sees of its filtered video: SaveFrame gives exactly the
// chain's pixels, and the stage window shows them in the rectangle set.
#include "movie_fixture.h"

using namespace testhost;

namespace filtergraph_test {
namespace {

struct ClipCase {
  const char* clip;
  int alignment;
};
std::string CaseName(const ::testing::TestParamInfo<ClipCase>& info) {
  std::string name = info.param.clip;
  name = name.substr(0, name.find('.'));
  return name + "Alignment" + std::to_string(info.param.alignment);
}

class SavedFrames : public Movie, public ::testing::WithParamInterface<ClipCase> {
 protected:
  void SetUp() override { Movie::SetUp(); }
  // The frame at `ms` of the clip through a chain of these kinds, saved.
  Picture SaveAt(std::vector<std::string> kinds, long ms, const std::wstring& file) {
    ScriptObject& chain = NewChain(kinds);
    chain.Set("Alignment", GetParam().alignment);
    ScriptObject& graph = NewGraph();
    EXPECT_EQ(Int(graph.Call("AddFilter", {FilterObject(chain).Raw()})), 1) << Text(graph, "Error");
    EXPECT_EQ(Int(graph.Call("Open", {Clip(GetParam().clip)})), 1) << Text(graph, "Error");
    EXPECT_EQ(Int(graph.Call("Seek", {static_cast<int>(ms)})), 1) << Text(graph, "Error");
    EXPECT_EQ(Int(graph.Call("SaveFrame", {Utf8Path(file)})), 1) << Text(graph, "Error");
    EXPECT_EQ(Text(graph, "Error"), "");
    return ReadPicture(Path(file));
  }
};

// The decoded frame is what the same graph saves with an empty chain; the
// invert chain's frame is its exact negative, at the start and after seeks
// forward and back.
TEST_P(SavedFrames, InvertIsTheExactNegativeOfTheDecodedFrame) {
  for (long ms : {0L, 1200L, 400L}) {
    SCOPED_TRACE("at " + std::to_string(ms) + " ms");
    const Picture decoded = SaveAt({}, ms, L"decoded.bmp");
    const Picture inverted = SaveAt({"invert"}, ms, L"inverted.bmp");
    ASSERT_EQ(decoded.problem, "");
    ASSERT_EQ(inverted.problem, "");
    ASSERT_EQ(decoded.width, 62);
    ASSERT_EQ(decoded.height, 46);
    ASSERT_EQ(inverted.width, 62);
    ASSERT_EQ(inverted.height, 46);
    size_t differing = 0;
    for (size_t i = 0; i < decoded.pixels.size(); ++i)
      differing += inverted.pixels[i] != 255 - decoded.pixels[i];
    EXPECT_EQ(differing, 0u) << "bytes that are not the negative";
    EXPECT_NE(decoded.pixels, inverted.pixels);
  }
}

// Frames at different times differ: Seek reached another frame.
TEST_P(SavedFrames, SeekShowsAnotherFrame) {
  const Picture early = SaveAt({}, 0, L"early.bmp");
  const Picture late = SaveAt({}, 1600, L"late.bmp");
  ASSERT_EQ(early.problem, "");
  ASSERT_EQ(late.problem, "");
  EXPECT_NE(early.pixels, late.pixels);
}

INSTANTIATE_TEST_SUITE_P(Clips, SavedFrames,
                         ::testing::Values(ClipCase{"raw.avi", 3}, ClipCase{"raw.avi", 4},
                                           ClipCase{"mjpeg.avi", 3}, ClipCase{"h264.mp4", 3},
                                           ClipCase{"h264.mp4", 4}, ClipCase{"audio.mp4", 3}),
                         CaseName);

// The stage window shows the chain's frame in the rectangle set, pixel for
// pixel, and its own background around it.
TEST_F(Movie, StageShowsTheFrameInTheRectangleSet) {
  const COLORREF background = RGB(10, 200, 30);
  StageWindow stage(200, 150, background);
  ScriptObject& chain = NewChain({"invert"});
  ScriptObject& graph = NewGraph();
  EXPECT_EQ(graph.Get("StageWindow").value.Int(), reinterpret_cast<intptr_t>(stage.Handle()));
  ASSERT_EQ(Int(graph.Call("AddFilter", {FilterObject(chain).Raw()})), 1);
  const int left = 30, top = 40;
  ASSERT_EQ(
      Int(graph.Call("SetWindow", {static_cast<int>(reinterpret_cast<intptr_t>(stage.Handle())),
                                   left, top, 62, 46})),
      1)
      << Text(graph, "Error");
  ASSERT_EQ(Int(graph.Call("Open", {Clip("raw.avi")})), 1) << Text(graph, "Error");
  ASSERT_EQ(Int(graph.Call("Seek", {1000})), 1) << Text(graph, "Error");
  ASSERT_EQ(Int(graph.Call("SaveFrame", {Utf8Path(L"shown.bmp")})), 1) << Text(graph, "Error");
  const Picture shown = ReadPicture(Path(L"shown.bmp"));
  ASSERT_EQ(shown.problem, "");

  int width = 0, height = 0;
  std::vector<unsigned char> screen;
  auto showsTheFrame = [&] {
    screen = stage.Screenshot(&width, &height);
    for (int y = 0; y < shown.height; ++y)
      for (int x = 0; x < shown.width; ++x)
        for (int c = 0; c < 3; ++c)
          if (screen[((top + y) * width + left + x) * 3 + c] != shown.At(x, y, c)) return false;
    return true;
  };
  EXPECT_TRUE(WaitFor(showsTheFrame)) << "the stage never showed the saved frame at its place";
  ASSERT_EQ(width, 200);
  const COLORREF outside[] = {
      RGB(screen[((top - 1) * width + left) * 3 + 2], screen[((top - 1) * width + left) * 3 + 1],
          screen[((top - 1) * width + left) * 3]),
      RGB(screen[(top * width + left + 62) * 3 + 2], screen[(top * width + left + 62) * 3 + 1],
          screen[(top * width + left + 62) * 3])};
  for (COLORREF colour : outside) EXPECT_EQ(colour, background) << "the video spills over";

  // Hidden, the stage shows its background where the video was.
  ASSERT_EQ(graph.Set("Visible", 0), 0);
  EXPECT_EQ(graph.Get("Visible").value.Int(), 0);
  auto showsBackground = [&] {
    screen = stage.Screenshot(&width, &height);
    const unsigned char* p = &screen[((top + 10) * width + left + 10) * 3];
    return RGB(p[2], p[1], p[0]) == background;
  };
  EXPECT_TRUE(WaitFor(showsBackground)) << "the hidden video still shows";
  graph.Call("Close");
}

}  // namespace
}  // namespace filtergraph_test
