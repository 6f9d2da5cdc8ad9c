// xtrahost's AVI output on disk: what a run that fails leaves, where the
// file is built while frames arrive, what earlier runs left behind, and the
// row order of the frames written.

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "scratch_folder.h"
#include "xtrahost_process.h"

using namespace file_xtra_test;
using namespace xtrahost_test;

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Runs xtrahost against a scratch folder and compares what is left there. Names() lists everything
// in the folder, so a leftover building file makes an exact comparison fail even if no test looks
// for it by name.
class AviOutput : public ScratchFolderTest {
 protected:
  // xtrahost video --out OUT with a small test pattern and `options`.
  XtrahostRun Video(const std::wstring& out, std::vector<std::wstring> options) {
    // The odd width matters for rgb24: a row of 33 pixels takes 99 bytes and needs one more to
    // reach a multiple of 4.
    std::vector<std::wstring> arguments = {L"--xtras", XtrasFolder(), L"video", L"--size",
                                           L"33x17", L"--out", Path(out)};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return RunXtrahost(arguments);
  }
  // The names in the scratch folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(Path(L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      const std::wstring name = found.cFileName;
      if (name != L"." && name != L"..") names.push_back(Utf8(name));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    // The order of a search depends on the file system, while ElementsAre compares position by
    // position.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(AviOutput, ARunThatFailsLeavesTheOutputAsItWasAndOnlyOneThatSucceedsReplacesIt) {
  // A run that succeeds comes first, so that the failing runs have a finished file they could
  // spoil.
  XtrahostRun first = Video(L"keep.avi", {L"--frames", L"4"});
  ASSERT_EQ(first.exitCode, 0u) << first.errors;
  const std::string kept = ReadBytes(L"keep.avi");
  ASSERT_THAT(kept, StartsWith("RIFF"));
  WriteBytes(L"bad.ls", "fsc.NoSuchMember(1)\r\n");
  struct Case {
    std::vector<std::wstring> options;
    unsigned long exitCode;
    std::string errors;
  };
  // A filter name that is not known is expected to end with 2, the other three failures with 1.
  const Case cases[] = {
      {{L"--chain", L"bogus"}, 2, "imagefilters.dll has no filter \"bogus\""},
      {{L"--script", Path(L"bad.ls")}, 1, "the video is not played"},
      {{L"--format", L"rgb24", L"--alignment", L"4"}, 1,
       "FrameSieveChain does not take RGB24 frames with Alignment 4"},
      {{L"--input", Path(L"missing.avi")}, 1, "cannot find the input file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.errors);
    std::vector<std::wstring> options = c.options;
    // --size goes with the test pattern only.
    XtrahostRun run = c.options[0] == L"--input"
                          ? RunXtrahost({L"--xtras", XtrasFolder(), L"video", L"--input",
                                         c.options[1], L"--out", Path(L"keep.avi")})
                          : Video(L"keep.avi", options);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.errors;
    EXPECT_THAT(run.errors, HasSubstr(c.errors));
    EXPECT_THAT(run.output, Not(HasSubstr("frames written to")));
    // Compared byte for byte, since a rewritten file could also start with RIFF.
    EXPECT_EQ(ReadBytes(L"keep.avi"), kept);
    EXPECT_THAT(Names(), ElementsAre("bad.ls", "keep.avi"));
  }
  XtrahostRun replacing = Video(L"keep.avi", {L"--frames", L"5"});
  ASSERT_EQ(replacing.exitCode, 0u) << replacing.errors;
  EXPECT_THAT(ReadBytes(L"keep.avi"), StartsWith("RIFF"));
  // Both files start with RIFF, so only the greater size shows that the new run's content took the
  // old one's place.
  EXPECT_GT(ReadBytes(L"keep.avi").size(), kept.size()) << "five frames, not four";
  EXPECT_THAT(Names(), ElementsAre("bad.ls", "keep.avi"));
}

// The script runs once the output is started and before the graph plays.
TEST_F(AviOutput, TheFileIsBuiltBesideTheOutputUnderAReservedNameThatIsGoneAfterTheRun) {
  // The script prints what it finds while the output is being built, so the first line of the
  // run's output holds the building file's full path.
  WriteBytes(L"look.ls", "f = new(xtra \"File\")\r\nput f.FileFind(\"" + Utf8(Root()) +
                             "\\*.building-avi\")\r\n");
  XtrahostRun run = Video(L"out.avi", {L"--frames", L"3", L"--script", Path(L"look.ls")});
  ASSERT_EQ(run.exitCode, 0u) << run.errors;
  // ["...\out.avi.XXXXXXXX.building-avi"], eight hex digits.
  const std::string listed = run.output.substr(0, run.output.find('\n'));
  const std::string before = "[\"" + Utf8(Path(L"out.avi")) + ".", after = ".building-avi\"]";
  // The length is asserted first because the substr calls below would throw if the line were too
  // short to reach their start.
  ASSERT_EQ(listed.size(), before.size() + 8 + after.size()) << listed;
  EXPECT_EQ(listed.substr(0, before.size()), before);
  EXPECT_EQ(listed.substr(before.size() + 8), after);
  // The first character outside the set must be the dot after the eighth digit; a lower-case digit
  // would stop the search earlier and fail.
  EXPECT_EQ(listed.find_first_not_of("0123456789ABCDEF", before.size()), before.size() + 8);
  EXPECT_THAT(Names(), ElementsAre("look.ls", "out.avi"));
}

// A relative --out names the file in the folder that was current when the
// run started, also when a script changes the current folder.
TEST_F(AviOutput, ARelativeOutputStaysWhereTheRunStarted) {
  MakeFolder(L"elsewhere");
  WriteBytes(L"move.ls", "f = new(xtra \"File\")\r\nput f.FolderChange(\"" +
                             Utf8(Path(L"elsewhere")) + "\")\r\n");
  // The relative name is meant to resolve against the scratch folder. TearDown puts the test
  // program's own directory back.
  ASSERT_TRUE(SetCurrentDirectoryW(Root().c_str()));
  XtrahostRun run = RunXtrahost({L"--xtras", XtrasFolder(), L"video", L"--size", L"8x8",
                                 L"--frames", L"2", L"--script", Path(L"move.ls"), L"--out",
                                 L"relative.avi"});
  ASSERT_EQ(run.exitCode, 0u) << run.errors;
  // Without this check the test could pass although the folder was never changed.
  EXPECT_THAT(run.output, StartsWith("1\n")) << "the script did not change the folder";
  EXPECT_THAT(ReadBytes(L"relative.avi"), StartsWith("RIFF"));
  EXPECT_THAT(Names(), ElementsAre("elsewhere", "move.ls", "relative.avi"));
  // Names() does not look into subfolders, so the other place the file could have landed is
  // checked by itself.
  EXPECT_FALSE(Exists(L"elsewhere\\relative.avi"));
}

TEST_F(AviOutput, FilesLeftByWritersThatAreGoneAreRemovedAndThoseOfLiveOnesKept) {
  // As a writer killed in its run leaves its file.
  WriteBytes(L"old.avi.0000BEEF.building-avi", "RIFF, cut short");
  // Contains the ending but does not end with it, so a match that is too loose would remove it.
  WriteBytes(L"notes.building-avi.txt", "not a building file");
  // As a writer that is still running holds its file.
  HANDLE live = CreateFileW(Path(L"live.avi.0000F00D.building-avi").c_str(),
                            GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  // Share mode 0 keeps other processes from opening or deleting the file for as long as this
  // handle is open.
  ASSERT_NE(live, INVALID_HANDLE_VALUE);
  XtrahostRun run = Video(L"out.avi", {L"--frames", L"2"});
  // Kept open until the run is over; closed any earlier, the file would look like one whose writer
  // is gone. It comes before the assertion so that a failed run does not leak the handle.
  CloseHandle(live);
  ASSERT_EQ(run.exitCode, 0u) << run.errors;
  // The file of old.avi is gone although this run wrote out.avi, so the clearing covers other
  // outputs in the same folder too.
  EXPECT_THAT(Names(), ElementsAre("live.avi.0000F00D.building-avi", "notes.building-avi.txt",
                                   "out.avi"));
}

class AviOutputFormats : public AviOutput, public ::testing::WithParamInterface<const wchar_t*> {};
INSTANTIATE_TEST_SUITE_P(Formats, AviOutputFormats, ::testing::Values(L"rgb24", L"rgb32"),
                         [](const auto& info) { return Utf8(info.param); });

// Writes the same six frames twice, differing only in the --top-down option, and expects identical
// files.
TEST_P(AviOutputFormats, TopDownFramesComeOutAsTheSamePicturesAsBottomUpOnes) {
  for (const wchar_t* rows : {L"bottomup.avi", L"topdown.avi"}) {
    std::vector<std::wstring> options = {L"--format", GetParam(), L"--frames", L"6", L"--chain",
                                         L"invert"};
    // Compared as a wstring, because == on two wchar_t pointers would compare addresses.
    if (rows == std::wstring(L"topdown.avi")) options.push_back(L"--top-down");
    XtrahostRun run = Video(rows, options);
    ASSERT_EQ(run.exitCode, 0u) << run.errors;
  }
  const std::string bottomUp = ReadBytes(L"bottomup.avi");
  // Six frames of 33 x 17 pixels at 3 bytes are 10098 bytes, a lower bound that holds for rgb32 as
  // well. It keeps the comparison below from passing on two missing files, which would both read
  // as "<missing>".
  EXPECT_GT(bottomUp.size(), 6u * 33 * 17 * 3);
  EXPECT_EQ(ReadBytes(L"topdown.avi"), bottomUp);
}

}  // namespace
