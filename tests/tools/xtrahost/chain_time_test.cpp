// xtrahost's chain time per frame under --script, whatever the script does
// to the chain: the figure is a part of each frame's time in the run, never
// more than the whole.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "scratch_folder.h"
#include "xtrahost_process.h"

using namespace file_xtra_test;
using namespace xtrahost_test;

namespace {

struct ScriptCase {
  const char* name;
  const char* lines;
};

class ChainTime : public ScratchFolderTest, public ::testing::WithParamInterface<ScriptCase> {
 protected:
  // The figure after `label`, as printed; negative where it is missing.
  static double Figure(const std::string& output, const std::string& label) {
    std::smatch match;
    if (!std::regex_search(output, match, std::regex(label + ": (\\d+\\.\\d+)"))) return -1;
    return std::atof(match[1].str().c_str());
  }
};

TEST_P(ChainTime, IsAtMostEachFramesTimeInTheRun) {
  WriteBytes(L"chain.ls", GetParam().lines);
  XtrahostRun run = RunXtrahost({L"--xtras", XtrasFolder(), L"video", L"--size", L"64x48",
                                 L"--frames", L"20", L"--chain", L"invert", L"--script",
                                 Path(L"chain.ls"), L"--out", Path(L"out")});
  ASSERT_EQ(run.exitCode, 0u) << run.errors;
  const double framesPerSecond = Figure(run.output, "frames per second");
  const double chainMs = Figure(run.output, "chain time per frame");
  ASSERT_GT(framesPerSecond, 0) << run.output;
  ASSERT_GE(chainMs, 0) << run.output;
  // Rounding of the printed rate aside, the chain's share of a frame's time.
  EXPECT_LE(chainMs, 1000 / framesPerSecond * 1.01) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ChainTime,
    ::testing::Values(
        ScriptCase{"Cleared", "fsc.ClearFilter()\n"},
        ScriptCase{"ClearedThenAnElement", "fsc.ClearFilter()\nfsc.AppendFilter(imagefilter(\"edges\"))\n"},
        ScriptCase{"ClearedTwice", "fsc.AppendFilter(imagefilter(\"invert\"))\nfsc.ClearFilter()\n"
                                   "fsc.AppendFilter(imagefilter(\"edges\"))\nfsc.clearfilter()\n"},
        ScriptCase{"LeftAsItIs", "fsc.Mixed = 1\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
