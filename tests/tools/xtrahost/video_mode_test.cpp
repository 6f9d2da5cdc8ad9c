// The video mode end to end: xtrahost.exe plays the test pattern (or a folder
// of BMP files) through FrameSieveChain into BMP files, which are read back
// and compared with a run without a chain.

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <utility>

#include "bmp_reading.h"
#include "scratch_folder.h"
#include "xtrahost_process.h"

using namespace file_xtra_test;
using namespace bmp_test;
using namespace xtrahost_test;

namespace {

using ::testing::ContainsRegex;
using ::testing::HasSubstr;

// The tests below also rely on this value in literals: "frames: 10" in the printed summary and the
// 20 frames that make two rounds of the folder. Change them together.
constexpr int kFrames = 10;
// An odd width leaves padding at the end of RGB24 rows.
constexpr int kWidth = 63, kHeight = 47;

// Index 3 becomes frame00003.bmp. The zero padding makes name order equal to frame order, which
// the test that plays a folder back depends on.
std::wstring FrameName(int index) {
  wchar_t name[32];
  swprintf(name, 32, L"frame%05d.bmp", index);
  return name;
}

// The parameter is the bytes per pixel, 3 or 4. Pattern() builds the source options, Run() starts
// xtrahost with them, and Frames() does both the run and the reading back. A test that also looks
// at the printed text calls Run() and ReadFrames() itself.
class VideoMode : public ScratchFolderTest, public ::testing::WithParamInterface<int> {
 protected:
  int BytesPerPixel() const { return GetParam(); }
  // Takes the depth as an argument instead of reading the parameter, since one test also asks for
  // the format it is not running in.
  static const wchar_t* FormatOf(int bytesPerPixel) {
    return bytesPerPixel == 4 ? L"rgb32" : L"rgb24";
  }

  XtrahostRun Run(const std::wstring& outFolder, std::vector<std::wstring> options) {
    // The --xtras option belongs before the command and the video options after it. The exit code
    // is left to the caller to check.
    std::vector<std::wstring> arguments = {L"--xtras", XtrasFolder(), L"video",
                                           L"--out", Path(outFolder)};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return RunXtrahost(arguments);
  }
  // The pattern's frames in this test's size and format, and `options`.
  std::vector<std::wstring> Pattern(std::vector<std::wstring> options = {}) {
    std::vector<std::wstring> all = {L"--size", std::to_wstring(kWidth) + L"x" + std::to_wstring(kHeight),
                                     L"--format", FormatOf(BytesPerPixel()),
                                     L"--frames", std::to_wstring(kFrames)};
    // Appended after the pattern's own options, so a caller adds to them and need not repeat size,
    // format or frame count.
    all.insert(all.end(), options.begin(), options.end());
    return all;
  }

  // Runs to completion and reads the `count` frames written.
  std::vector<BmpContents> Frames(const std::wstring& outFolder, std::vector<std::wstring> options,
                                  int count = kFrames) {
    XtrahostRun run = Run(outFolder, options);
    // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
    // After a failed run the reading still goes on, and a test that needs the frames must guard
    // its own access to them.
    EXPECT_EQ(run.exitCode, 0u) << run.errors;
    return ReadFrames(outFolder, count);
  }
  // The `count` frames in the folder, each a well-formed BMP; no frame beyond them.
  std::vector<BmpContents> ReadFrames(const std::wstring& outFolder, int count = kFrames) {
    std::vector<BmpContents> frames;
    for (int i = 0; i < count; ++i) {
      frames.push_back(ParseBottomUpBmp(ReadBytes(outFolder + L"\\" + FrameName(i))));
      // A frame that cannot be parsed still takes its place in the vector, so indexes keep
      // matching frame numbers.
      EXPECT_EQ(frames.back().problem, "") << "frame " << i;
    }
    // Looks at the next number alone: for ten frames, 0 to 9, frame00010.bmp must not exist.
    EXPECT_FALSE(Exists(outFolder + L"\\" + FrameName(count)));
    return frames;
  }
};
INSTANTIATE_TEST_SUITE_P(Formats, VideoMode, ::testing::Values(3, 4),
                         [](const auto& info) { return info.param == 3 ? "Rgb24" : "Rgb32"; });

TEST_P(VideoMode, TheMovingPatternArrivesAsOneBmpFilePerFrame) {
  XtrahostRun run = Run(L"plain", Pattern({L"--chain", L"nothing"}));
  ASSERT_EQ(run.exitCode, 0u) << run.errors;
  // The newline belongs to the match; without it "frames: 100" would pass as well.
  EXPECT_THAT(run.output, HasSubstr("frames: 10\n"));
  EXPECT_THAT(run.output, ContainsRegex("frames per second: \\d+\\.\\d\n"));
  EXPECT_THAT(run.output, ContainsRegex("chain time per frame: \\d+\\.\\d\\d\\d ms\n"));
  EXPECT_THAT(run.output, HasSubstr("frames written to: " + Utf8(Path(L"plain")) + "\n"));
  EXPECT_EQ(run.errors, "") << "no progress bar off a console";

  std::vector<BmpContents> frames = ReadFrames(L"plain");
  for (int i = 0; i < kFrames; ++i) {
    // These stop the test on a wrong size, before rows of differing shape are compared.
    ASSERT_EQ(frames[i].width, kWidth);
    ASSERT_EQ(frames[i].height, kHeight);
    ASSERT_EQ(frames[i].bytesPerPixel, BytesPerPixel());
    // Each frame is compared with the one before it, so frame 0 has nothing to be compared with.
    if (i > 0) {
      EXPECT_NE(frames[i].rows, frames[i - 1].rows) << "frame " << i << " did not move";
    }
  }
  // The picture is no flat colour: the top and bottom rows differ.
  EXPECT_NE(frames[0].rows.front(), frames[0].rows.back());
}

TEST_P(VideoMode, TheChainsEffectShowsInTheFrames) {
  // The reference for all cases: the same pattern with no --chain. Frame i of a case is compared
  // with frame i here, which works because the pattern depends on the frame number and not on the
  // run.
  const std::vector<BmpContents> source = Frames(L"source", Pattern());
  // Checks one frame against the same frame without a chain.
  using Check = std::function<void(int frame, const BmpContents& source, const BmpContents& out)>;
  // Counts the bytes that grew and fails on any that shrank, as adding edges can only brighten.
  // The values are held as unsigned char so that 200 counts as more than 100 even if the rows
  // store signed chars.
  const auto raisedBytes = [](const BmpContents& source, const BmpContents& out) {
    int raised = 0;
    for (int y = 0; y < kHeight; ++y)
      for (size_t b = 0; b < out.rows[y].size(); ++b) {
        unsigned char was = source.rows[y][b], is = out.rows[y][b];
        EXPECT_GE(is, was) << "row " << y << " byte " << b;
        raised += is > was;
      }
    return raised;
  };
  // The loop below names a case by options[1], so each needs at least two options, with the
  // chain's name second.
  struct Case {
    std::vector<std::wstring> options;
    Check check;
  };
  const Case cases[] = {
      // In place, from the first frame on.
      {{L"--chain", L"invert"},
       [](int, const BmpContents& source, const BmpContents& out) {
         // Each byte must be 255 minus its source, for instance 200 becomes 55. ASSERT leaves just
         // this lambda on the first mismatch, so one bad frame does not flood the log and the next
         // frames are still checked.
         for (int y = 0; y < kHeight; ++y)
           for (size_t b = 0; b < out.rows[y].size(); ++b)
             ASSERT_EQ(static_cast<unsigned char>(out.rows[y][b]),
                       255 - static_cast<unsigned char>(source.rows[y][b]))
                 << "row " << y << " byte " << b;
       }},
      // The grey edges added onto the picture; the first frame sets the chain up.
      {{L"--chain", L"edges", L"--mixed", L"1"},
       [&](int frame, const BmpContents& source, const BmpContents& out) {
         int raised = raisedBytes(source, out);
         // Frame 0 must come through unchanged; from frame 1 on at least one byte must have grown,
         // or the chain did nothing.
         if (frame == 0) {
           EXPECT_EQ(raised, 0);
         } else {
           EXPECT_GT(raised, 0);
         }
       }},
      // The grey edges in place of the picture.
      {{L"--chain", L"edges"},
       [](int frame, const BmpContents& source, const BmpContents& out) {
         // The first frame still shows the picture, so the test for pure black and white must not
         // be applied to it.
         if (frame == 0) {
           EXPECT_EQ(out.rows, source.rows);
           return;
         }
         int edgePixels = 0;
         for (int y = 0; y < kHeight; ++y)
           for (int x = 0; x < kWidth; ++x) {
             // The first channel sets the grey and the next two must equal it. In RGB32 the fourth
             // byte is not looked at.
             unsigned char grey = out.At(x, y, 0);
             ASSERT_TRUE(grey == 0 || grey == 255) << x << "," << y;
             for (int channel = 1; channel < 3; ++channel) ASSERT_EQ(out.At(x, y, channel), grey);
             edgePixels += grey == 255;
           }
         // An entirely black picture would pass the loop above, so at least one white pixel is
         // required.
         EXPECT_GT(edgePixels, 0);
       }},
      // Nothing drawn.
      {{L"--chain", L"edges", L"--show", L"0"},
       [](int, const BmpContents& source, const BmpContents& out) {
         EXPECT_EQ(out.rows, source.rows);
       }},
  };
  for (size_t c = 0; c < std::size(cases); ++c) {
    SCOPED_TRACE(Utf8(cases[c].options[1]) + " case " + std::to_string(c));
    // A folder for each case, so that frames left by an earlier case cannot stand in for ones this
    // case failed to write.
    const std::wstring folder = L"case" + std::to_wstring(c);
    std::vector<BmpContents> out = Frames(folder, Pattern(cases[c].options));
    for (int i = 0; i < kFrames; ++i) {
      SCOPED_TRACE("frame " + std::to_string(i));
      // The checks index rows up to kHeight - 1. A frame that did not parse could have fewer, so
      // the test stops here before reading past the end.
      ASSERT_EQ(out[i].rows.size(), static_cast<size_t>(kHeight));
      cases[c].check(i, source[i], out[i]);
    }
  }
}

TEST_P(VideoMode, TopDownFramesComeOutAsTheSamePictures) {
  // An inverted picture rather than a plain one, so that the chain also has to handle top-down
  // frames. Both runs must write bottom-up files, since the rows are compared in the order the
  // reader returns them.
  const std::vector<BmpContents> bottomUp = Frames(L"bottomup", Pattern({L"--chain", L"invert"}));
  const std::vector<BmpContents> topDown =
      Frames(L"topdown", Pattern({L"--chain", L"invert", L"--top-down"}));
  for (int i = 0; i < kFrames; ++i) EXPECT_EQ(topDown[i].rows, bottomUp[i].rows) << "frame " << i;
}

TEST_P(VideoMode, BmpFolderFramesGoThroughInNameOrderAndInEitherFormat) {
  const std::vector<BmpContents> source = Frames(L"source", Pattern());
  // Two rounds of the ten files.
  const std::vector<BmpContents> same = Frames(
      L"same", {L"--bmp-folder", Path(L"source"), L"--format", FormatOf(BytesPerPixel()),
                L"--frames", L"20"}, 20);
  // After the tenth file the source must begin again: frame 13 has to equal source frame 3.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(same[i].rows, source[i % kFrames].rows) << "frame " << i;

  // Swaps the two depths: 7 - 3 = 4 and 7 - 4 = 3.
  const int otherBytesPerPixel = 7 - BytesPerPixel();
  // No --frames here, so the folder decides the length: ReadFrames() fails if an eleventh file
  // appears.
  const std::vector<BmpContents> other =
      Frames(L"other", {L"--bmp-folder", Path(L"source"), L"--format", FormatOf(otherBytesPerPixel)});
  for (int i = 0; i < kFrames; ++i) {
    ASSERT_EQ(other[i].bytesPerPixel, otherBytesPerPixel);
    // Compared pixel by pixel through At(), because a row has different lengths at 3 and 4 bytes
    // per pixel and the rows cannot be equal as a whole.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        for (int channel = 0; channel < 3; ++channel)
          ASSERT_EQ(other[i].At(x, y, channel), source[i].At(x, y, channel))
              << "frame " << i << " at " << x << "," << y;
  }
}

class VideoModeRefusals : public ScratchFolderTest {};

TEST_F(VideoModeRefusals, WrongOptionsAreRefusedWithExitCode2) {
  MakeFolder(L"empty");
  MakeFolder(L"broken");
  // The folder has a file in it but no *.bmp, so the message must come from the extension and not
  // from an empty listing.
  WriteBytes(L"empty\\not-a-picture.txt", "");
  // 19 bytes with a correct "BM" at the start, while a BMP's file header and usual 40-byte info
  // header alone take 54. That makes it fail as too short, not as a wrong signature.
  WriteBytes(L"broken\\a.bmp", "BM but nothing else");
  struct Case {
    std::vector<std::wstring> options;
    std::string errors;
  };
  // Numbers are tried below the range (0), above it (99999) and with trailing characters (12x,
  // 1s). Some entries hold just the start of the message, which suffices for a substring match.
  const Case cases[] = {
      {{L"--bogus"}, "unknown video option --bogus"},
      {{L"stray"}, "video takes only options, not \"stray\""},
      {{L"--frames"}, "--frames needs a value"},
      {{L"--frames", L"0"}, "--frames takes a whole number from 1 to 1000000, not \"0\""},
      {{L"--frames", L"12x"}, "--frames takes a whole number"},
      {{L"--frame-limit", L"0"}, "--frame-limit takes a whole number from 1 to 3600000"},
      {{L"--build-limit", L"1s"}, "--build-limit takes a whole number from 1 to 3600000"},
      {{L"--size", L"64"}, "--size takes WIDTHxHEIGHT"},
      {{L"--size", L"0x48"}, "--size's width takes a whole number from 1 to 16384"},
      {{L"--size", L"64x99999"}, "--size's height takes a whole number from 1 to 16384"},
      {{L"--format", L"yuy2"}, "--format takes rgb24 or rgb32, not \"yuy2\""},
      {{L"--mixed", L"yes"}, "--mixed takes a whole number"},
      {{L"--chain", L"invert,,edges"}, "--chain has an empty name"},
      {{L"--chain", L"invert,blur"}, "imagefilters.dll has no filter \"blur\""},
      {{L"--bmp-folder", Path(L"empty")}, "no BMP files (*.bmp) in " + Utf8(Path(L"empty"))},
      {{L"--bmp-folder", Path(L"broken")}, "is not a BMP picture xtrahost reads: too short"},
      {{L"--bmp-folder", Path(L"empty"), L"--size", L"8x8"},
       "--size and --bmp-folder do not go together"},
  };
  for (const Case& c : cases) {
    std::vector<std::wstring> arguments = {L"--xtras", XtrasFolder(), L"video"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    XtrahostRun run = RunXtrahost(arguments);
    EXPECT_EQ(run.exitCode, 2u) << c.errors;
    EXPECT_THAT(run.errors, HasSubstr(c.errors));
    // A refused command line must leave standard output empty, so that no summary is mistaken for
    // a result.
    EXPECT_EQ(run.output, "") << c.errors << " exit " << run.exitCode << " err " << run.errors;
  }
}

TEST_F(VideoModeRefusals, AFormatTheFilterRefusesFailsTheRun) {
  XtrahostRun run = RunXtrahost({L"--xtras", XtrasFolder(), L"video", L"--format", L"rgb32",
                                 L"--alignment", L"3", L"--frames", L"2", L"--out", Path(L"out")});
  // 1 and not 2: the options are well formed, and it is the filter that turns down their
  // combination once the run is being set up.
  EXPECT_EQ(run.exitCode, 1u);
  EXPECT_THAT(run.errors,
              HasSubstr("FrameSieveChain does not take RGB32 frames with Alignment 3 (0x8004022A)"));
  EXPECT_FALSE(Exists(L"out\\" + FrameName(0)));
}

TEST_F(VideoModeRefusals, AFrameThatCannotBeWrittenFailsTheRunAndIsNamed) {
  // A folder where frame 3's file should go.
  MakeFolder(L"out");
  // A folder already bearing the name frame00003.bmp makes creating that file fail, while frames 0
  // to 2 can be written.
  MakeFolder(L"out\\" + FrameName(3));
  XtrahostRun run = RunXtrahost({L"--xtras", XtrasFolder(), L"video", L"--size", L"16x16",
                                 L"--frames", L"6", L"--out", Path(L"out")});
  EXPECT_EQ(run.exitCode, 1u);
  EXPECT_THAT(run.errors, HasSubstr("cannot create " + Utf8(Path(L"out\\" + FrameName(3)))));
  // Frames 0, 1 and 2 were written, so the summary counts three. Frame 2 must be kept and frame 4
  // never started, which shows that the run ends at the failure instead of skipping it.
  EXPECT_THAT(run.output, HasSubstr("frames: 3\n"));
  EXPECT_TRUE(Exists(L"out\\" + FrameName(2)));
  EXPECT_FALSE(Exists(L"out\\" + FrameName(4)));
}

// The limits on the system's parts, shortened: a run longer than both
// whose frames keep arriving completes; one whose next frame takes longer
// than its limit (here: longer than xtrahost looks between frames) or whose
// graph takes longer to build is ended, with exit code 1 and its output as
// it was.
class VideoModeDeadlines : public ScratchFolderTest {};

TEST_F(VideoModeDeadlines, FramesThatKeepArrivingOutlastTheLimits) {
  // Each limit is one second, and 700 frames must take over two for the last check to hold, which
  // means a rate below 350 frames per second.
  constexpr int kLimitMs = 1000, kRunFrames = 700;
  XtrahostRun run = RunXtrahost({L"--xtras", XtrasFolder(), L"video", L"--size", L"1280x720",
                                 L"--frames", std::to_wstring(kRunFrames), L"--chain", L"edges",
                                 L"--build-limit", std::to_wstring(kLimitMs), L"--frame-limit",
                                 std::to_wstring(kLimitMs)});
  ASSERT_EQ(run.exitCode, 0u) << run.errors;
  EXPECT_THAT(run.output, HasSubstr("frames: " + std::to_string(kRunFrames) + "\n"));
  // The case means something only if the frames took longer than the limits.
  const size_t rate = run.output.find("frames per second: ");
  // Stops here if the text is missing, since npos + 19 would point outside the output.
  ASSERT_NE(rate, std::string::npos);
  // 19 is the length of "frames per second: ", so atof starts at the number and stops at the end
  // of its line. At 140.0 the result is 700 / 140 = 5 seconds.
  const double seconds = kRunFrames / atof(run.output.c_str() + rate + 19);
  EXPECT_GT(seconds, 2.0 * kLimitMs / 1000) << "make the run longer";
}

TEST_F(VideoModeDeadlines, AStalledRunEndsWithItsOutputAsItWas) {
  struct Case {
    const wchar_t* limit;
    std::string errors;
  };
  // Each limit is cut to 1 ms, printed as 0.001 s, in a run of its own, so that the message shows
  // which of the two ended it.
  const Case cases[] = {
      {L"--frame-limit", "no frame arrived for 0.001 s: the system's parts stalled"},
      {L"--build-limit", "the system's parts did not build the graph in 0.001 s"},
  };
  WriteBytes(L"kept.avi", "an earlier run's file");
  for (const Case& c : cases) {
    // A million frames, the most --frames accepts, keep the run from completing before the limit
    // can strike.
    XtrahostRun run = RunXtrahost({L"--xtras", XtrasFolder(), L"video", L"--size", L"16x16",
                                   L"--frames", L"1000000", c.limit, L"1", L"--out",
                                   Path(L"kept.avi")});
    EXPECT_EQ(run.exitCode, 1u) << c.errors;
    EXPECT_THAT(run.errors, HasSubstr(c.errors));
    EXPECT_EQ(ReadBytes(L"kept.avi"), "an earlier run's file");
    // Filled in by a successful search only. The message below reads it just when the EXPECT
    // fails, which is when a file was found.
    WIN32_FIND_DATAW found;
    // The unfinished film's own file must be gone too, not merely kept apart from kept.avi.
    HANDLE search = FindFirstFileW(Path(L"*.building-avi").c_str(), &found);
    EXPECT_EQ(search, INVALID_HANDLE_VALUE) << "left: " << Utf8(found.cFileName);
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
  }
}

// The source's three buffers of such frames (2.04 and 2.03 GB) never fit in
// a 32-bit process, so committing them fails; the graph's Run fails
// part-way, leaving the filters it paused paused, and the graph must still
// go. (Frames of about 200 MB fail as well, or not, as the process's address
// space happens to lie.)
TEST_F(VideoModeRefusals, FramesTooLargeToBufferFailTheRunAndTheGraphGoes) {
  WriteBytes(L"kept.avi", "an earlier run's file");
  // 16384 x 10400 x 4 is 681,574,400 bytes a frame and 16384 x 13800 x 3 is 678,297,600; three of
  // either come to the 2.04 and 2.03 GB above. Both sizes keep within the 16384 that --size
  // allows, so the failure comes from memory and not from the option check.
  for (const auto& [size, format] : {std::pair{L"16384x10400", L"rgb32"},
                                     std::pair{L"16384x13800", L"rgb24"}}) {
    SCOPED_TRACE(Utf8(size));
    XtrahostRun run = RunXtrahost({L"--xtras", XtrasFolder(), L"video", L"--size", size,
                                   L"--format", format, L"--frames", L"1", L"--out",
                                   Path(L"kept.avi")});
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_THAT(run.errors, HasSubstr("xtrahost: the graph does not run (0x8007000E)"));
    EXPECT_EQ(ReadBytes(L"kept.avi"), "an earlier run's file");
  }
}

TEST_F(VideoModeRefusals, HelpListsTheOptions) {
  XtrahostRun run = RunXtrahost({L"video", L"--help"});
  EXPECT_EQ(run.exitCode, 0u);
  // Checks that each name appears, not its description. An option added to the video mode has to
  // be added here to be covered.
  for (const char* option : {"--size", "--format", "--frames", "--bmp-folder", "--top-down",
                             "--out", "--chain", "--alignment", "--show", "--mixed",
                             "--build-limit", "--frame-limit"})
    EXPECT_THAT(run.output, HasSubstr(option));
}

}  // namespace
