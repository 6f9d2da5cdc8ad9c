// xtrahost's BMP-folder output when the system takes a frame's file only in
// part, as on a full disk: run under a limit on the size of the files that
// xtrahost writes (with_file_limit.sh, which gives it in
// FILE_SIZE_LIMIT_BYTES).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>


#include "file_size_limit.h"
#include "folder_names.h"
#include "scratch_folder.h"
#include "xtrahost_process.h"

using namespace file_xtra_test;
using namespace xtrahost_test;

namespace {

using ::testing::HasSubstr;

class BmpFolderCutShort : public ScratchFolderTest {
 protected:
};

TEST_F(BmpFolderCutShort, AFrameFileWrittenInPartIsNotLeftForALaterRun) {
  const long limit = FileSizeLimit();
  ASSERT_GT(limit, 0) << "run through with_file_limit.sh";
  // Rows of 3 KB: a little more than the limit in one frame.
  const long height = limit / (1024 * 3) + 16;
  const XtrahostRun run =
      RunXtrahost({L"--xtras", XtrasFolder(), L"video", L"--size", L"1024x" + std::to_wstring(height),
                   L"--frames", L"2", L"--out", Path(L"frames")});
  EXPECT_NE(run.exitCode, 0u);
  EXPECT_THAT(run.errors, HasSubstr("cannot write " + Utf8(Path(L"frames\\frame00000.bmp"))));
  EXPECT_EQ(NamesIn(Path(L"frames"), L"*.bmp"), std::vector<std::string>{});

  // A later run that reads the folder finds no picture in it.
  const XtrahostRun later = RunXtrahost({L"--xtras", XtrasFolder(), L"video", L"--bmp-folder",
                                         Path(L"frames"), L"--out", Path(L"again")});
  EXPECT_EQ(later.exitCode, 2u);
  EXPECT_THAT(later.errors, HasSubstr("no BMP files (*.bmp) in " + Utf8(Path(L"frames"))));
}

}  // namespace
