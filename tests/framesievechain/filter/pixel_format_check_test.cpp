// Which media types each pin accepts, decided by Alignment at the moment of
// the check, in connections made by the system's graph manager.
#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <gtest/gtest.h>

#include "filter_fixture.h"
#include "frame_sieve_chain_input_pin.h"
#include "test_graph.h"
#include "test_sink.h"
#include "test_source.h"
#include "frame_patterns.h"
#include "video_types.h"

using Microsoft::WRL::ComPtr;
using namespace fsc_filter_test;

namespace {

// Covers both RGB layouts, two 16-bit video formats and one type that is not video at all.
enum class Kind { Rgb24, Rgb32, Yuy2, Rgb565, Audio };

dshow::CMediaType MakeType(Kind kind, VideoFormat format) {
  switch (kind) {
    case Kind::Rgb24: return MakeRgbType(3, 320, 240, format);
    case Kind::Rgb32: return MakeRgbType(4, 320, 240, format);
    case Kind::Yuy2: return MakeVideoType(MEDIASUBTYPE_YUY2, 320, 240, 16, format);
    case Kind::Rgb565: return MakeVideoType(MEDIASUBTYPE_RGB565, 320, 240, 16, format);
    case Kind::Audio: return MakeAudioType();
  }
  // Reached only for a value outside the enum; the empty type keeps every path returning
  // something.
  return dshow::CMediaType();
}

struct TypeCase {
  const char* name;
  LONG alignment;
  Kind kind;
  VideoFormat format;
  bool accepted;
};

// Alignment 3 takes RGB24 and refuses RGB32 and YUY2, while 4 takes RGB32 and refuses RGB24. The
// rows for 2, 0 and -1 show other video formats, and RGB32, getting through. Audio is refused even
// at 2, where YUY2 passes, so the major type counts as well as the pixel format. The name of a row
// becomes the name of its test.
const TypeCase kTypeCases[] = {
    {"A3_Rgb24", 3, Kind::Rgb24, VideoFormat::VideoInfo, true},
    {"A3_Rgb24_VideoInfo2", 3, Kind::Rgb24, VideoFormat::VideoInfo2, true},
    {"A3_Rgb32", 3, Kind::Rgb32, VideoFormat::VideoInfo, false},
    {"A3_Yuy2", 3, Kind::Yuy2, VideoFormat::VideoInfo, false},
    {"A4_Rgb32", 4, Kind::Rgb32, VideoFormat::VideoInfo, true},
    {"A4_Rgb32_VideoInfo2", 4, Kind::Rgb32, VideoFormat::VideoInfo2, true},
    {"A4_Rgb24", 4, Kind::Rgb24, VideoFormat::VideoInfo, false},
    {"A2_Yuy2", 2, Kind::Yuy2, VideoFormat::VideoInfo, true},
    {"A0_Rgb565", 0, Kind::Rgb565, VideoFormat::VideoInfo2, true},
    {"Aminus1_Rgb32", -1, Kind::Rgb32, VideoFormat::VideoInfo, true},
    {"A3_Audio", 3, Kind::Audio, VideoFormat::VideoInfo, false},
    {"A4_Audio", 4, Kind::Audio, VideoFormat::VideoInfo, false},
    {"A2_Audio", 2, Kind::Audio, VideoFormat::VideoInfo, false},
};

// Runs every row of the table against three routes to the same decision: connecting the input pin,
// connecting the output pin, and asking each pin directly.
class PinTypeCheck : public testing::TestWithParam<TypeCase> {
 protected:
  void SetUp() override {
    ASSERT_EQ(S_OK, graph_.Created());
    ASSERT_EQ(S_OK, graph_.Add(made_.filter.Get(), L"FrameSieveChain"));
    // Set before any pin is connected or asked, since the check reads the value at that moment.
    made_.object->Settings().alignment = GetParam().alignment;
  }
  // A refused connection reports an error code, whereas QueryAccept says no with S_FALSE; that
  // test therefore works out its own expectation.
  HRESULT Expected() const { return GetParam().accepted ? S_OK : VFW_E_TYPE_NOT_ACCEPTED; }

  TestGraph graph_;
  MadeFilter made_ = MakeFrameSieveChain();
};

TEST_P(PinTypeCheck, InputPinConnection) {
  dshow::CMediaType type = MakeType(GetParam().kind, GetParam().format);
  ComPtr<TestSource> source = TestSource::Make(type, PatternFrames());
  ASSERT_EQ(S_OK, graph_.Add(source.Get(), L"source"));
  EXPECT_EQ(Expected(), graph_.Connect(source.Get(), made_.filter.Get(), &type));
}

// Here the filter is the upstream side, so its output pin has to agree to the type; no source is
// connected to the input.
TEST_P(PinTypeCheck, OutputPinConnection) {
  dshow::CMediaType type = MakeType(GetParam().kind, GetParam().format);
  ComPtr<TestSink> sink = TestSink::Make();
  ASSERT_EQ(S_OK, graph_.Add(sink.Get(), L"sink"));
  EXPECT_EQ(Expected(), graph_.Connect(made_.filter.Get(), sink.Get(), &type));
}

TEST_P(PinTypeCheck, QueryAcceptOnBothPins) {
  dshow::CMediaType type = MakeType(GetParam().kind, GetParam().format);
  HRESULT expected = GetParam().accepted ? S_OK : S_FALSE;
  for (const wchar_t* id : {L"In", L"Out"}) {
    ComPtr<IPin> pin;
    ASSERT_EQ(S_OK, made_.filter->FindPin(id, pin.GetAddressOf()));
    EXPECT_EQ(expected, pin->QueryAccept(&type));
  }
}

INSTANTIATE_TEST_SUITE_P(Alignments, PinTypeCheck, testing::ValuesIn(kTypeCases),
                         [](const testing::TestParamInfo<TypeCase>& info) { return info.param.name; });

// Asks the same pin object before and after the change, without reconnecting, so an answer
// remembered from the first check would fail the test.
TEST(PinTypeCheckTiming, FollowsAlignmentChangedBetweenChecks) {
  MadeFilter made = MakeFrameSieveChain();
  dshow::CMediaType rgb24 = MakeRgbType(3, 320, 240);
  dshow::CMediaType rgb32 = MakeRgbType(4, 320, 240);
  for (const wchar_t* id : {L"In", L"Out"}) {
    ComPtr<IPin> pin;
    ASSERT_EQ(S_OK, made.filter->FindPin(id, pin.GetAddressOf()));
    made.object->Settings().alignment = 3;
    EXPECT_EQ(S_OK, pin->QueryAccept(&rgb24));
    made.object->Settings().alignment = 4;
    EXPECT_EQ(S_FALSE, pin->QueryAccept(&rgb24));
    EXPECT_EQ(S_OK, pin->QueryAccept(&rgb32));
  }
}

TEST(PinTypeCheckDownstream, InputPinPassesOnTheDownstreamAnswer) {
  TestGraph graph;
  ASSERT_EQ(S_OK, graph.Created());
  MadeFilter made = MakeFrameSieveChain();
  // This sink still lets itself be connected below, yet answers S_FALSE when asked about a type,
  // so the two answers can be told apart.
  TestSinkOptions refusing;
  refusing.answerQueryAccept = true;
  refusing.queryAcceptAnswer = S_FALSE;
  ComPtr<TestSink> sink = TestSink::Make(refusing);
  dshow::CMediaType rgb24 = MakeRgbType(3, 320, 240);
  ASSERT_EQ(S_OK, graph.Add(made.filter.Get(), L"FrameSieveChain"));
  ASSERT_EQ(S_OK, graph.Add(sink.Get(), L"sink"));
  ASSERT_EQ(S_OK, graph.Connect(made.filter.Get(), sink.Get(), &rgb24));

  // RGB24 passes the filter's own check, as the connection above shows, so this S_FALSE is the
  // sink's answer handed on unchanged.
  EXPECT_EQ(S_FALSE, made.object->Input()->CheckMediaType(&rgb24));
  // The pixel-format check still comes first.
  dshow::CMediaType rgb32 = MakeRgbType(4, 320, 240);
  // The sink would have said S_FALSE here too; the different code shows that the filter refused
  // before its answer counted.
  EXPECT_EQ(VFW_E_TYPE_NOT_ACCEPTED, made.object->Input()->CheckMediaType(&rgb32));

  ComPtr<TestSource> source = TestSource::Make(rgb24, PatternFrames());
  ASSERT_EQ(S_OK, graph.Add(source.Get(), L"source"));
  // S_FALSE is a success code to the SUCCEEDED macro, yet it must still stop the connection, and
  // the caller sees it as a type refusal.
  EXPECT_EQ(VFW_E_TYPE_NOT_ACCEPTED, graph.Connect(source.Get(), made.filter.Get(), &rgb24));
}

}  // namespace
