// xtrahost's BMP-folder output when the system takes a frame's file only in
// part, as on a full disk: run under a limit on the size of the files that
// xtrahost writes (with_file_limit.sh, which gives it in
// FILE_SIZE_LIMIT_BYTES).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>

#include "scratch_folder.h"
#include "xtrahost_process.h"

using namespace file_xtra_test;
using namespace xtrahost_test;

namespace {

using ::testing::HasSubstr;

class BmpFolderCutShort : public ScratchFolderTest {
 protected:
  // The names of the *.bmp files in the folder.
  std::vector<std::wstring> BmpFiles(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW(Path(folder + L"\\*.bmp").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return names;
    do names.push_back(entry.cFileName);
    while (FindNextFileW(find, &entry));
    FindClose(find);
    return names;
  }
};

TEST_F(BmpFolderCutShort, AFrameFileWrittenInPartIsNotLeftForALaterRun) {
  const char* limit = getenv("FILE_SIZE_LIMIT_BYTES");
  ASSERT_NE(limit, nullptr) << "run through with_file_limit.sh";
  // Rows of 3 KB: a little more than the limit in one frame.
  const long height = atol(limit) / (1024 * 3) + 16;
  const XtrahostRun run =
      RunXtrahost({L"--xtras", XtrasFolder(), L"video", L"--size", L"1024x" + std::to_wstring(height),
                   L"--frames", L"2", L"--out", Path(L"frames")});
  EXPECT_NE(run.exitCode, 0u);
  EXPECT_THAT(run.errors, HasSubstr("cannot write " + Utf8(Path(L"frames\\frame00000.bmp"))));
  EXPECT_EQ(BmpFiles(L"frames"), std::vector<std::wstring>{});

  // A later run that reads the folder finds no picture in it.
  const XtrahostRun later = RunXtrahost({L"--xtras", XtrasFolder(), L"video", L"--bmp-folder",
                                         Path(L"frames"), L"--out", Path(L"again")});
  EXPECT_EQ(later.exitCode, 2u);
  EXPECT_THAT(later.errors, HasSubstr("no BMP files (*.bmp) in " + Utf8(Path(L"frames"))));
}

}  // namespace
