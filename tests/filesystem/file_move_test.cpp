// FileMove on one drive and across two (C: and Z:, over another file
// system): the file is always whole in one place, an existing target is
// replaced only when asked, and a move that cannot finish leaves the source.
#include "file_move.h"
#include "folder_names.h"
#include "filesystem_fixture.h"

using namespace testhost;

namespace filesystem_xtra_test {
namespace {

class FileMove : public FileSystemTest {
 protected:
  // A target folder on the same drive, or on the other one.
  std::wstring TargetFolder(bool otherDrive) {
    if (!otherDrive) {
      MakeFolder(L"to");
      return Path(L"to");
    }
    return OtherDriveFolder();
  }
};

TEST_F(FileMove, MovesOnOneDriveAndAcrossDrives) {
  const std::string content(40000, 'x');
  for (bool otherDrive : {false, true}) {
    SCOPED_TRACE(otherDrive ? "across drives" : "one drive");
    const std::wstring folder = TargetFolder(otherDrive);
    ASSERT_FALSE(folder.empty()) << "no second drive";
    WriteBytes(L"from.bin", content + "end");
    const std::wstring to = folder + L"\\moved.bin";
    EXPECT_EQ(Int("FileMove", {At(L"from.bin"), Utf8(to)}), 1) << Error();
    EXPECT_EQ(Error(), "");
    EXPECT_FALSE(Exists(L"from.bin"));
    EXPECT_EQ(ReadFileBytes(to), content + "end");
    // Nothing staged is left beside the target.
    EXPECT_EQ(CountEntries(folder), 1);
  }
}

TEST_F(FileMove, AnExistingTargetIsReplacedOnlyWhenAsked) {
  for (bool otherDrive : {false, true}) {
    SCOPED_TRACE(otherDrive ? "across drives" : "one drive");
    const std::wstring folder = TargetFolder(otherDrive);
    ASSERT_FALSE(folder.empty());
    const std::wstring to = folder + L"\\target.txt";
    WriteBytes(L"from.txt", "new");
    WriteFileBytes(to, "old");
    EXPECT_EQ(Int("FileMove", {At(L"from.txt"), Utf8(to)}), 0);
    EXPECT_NE(Error(), "");
    EXPECT_EQ(ReadFileBytes(to), "old");
    EXPECT_EQ(ReadBytes(L"from.txt"), "new");
    EXPECT_EQ(Int("FileMove", {At(L"from.txt"), Utf8(to), 0}), 0);
    EXPECT_EQ(Int("FileMove", {At(L"from.txt"), Utf8(to), 1}), 1) << Error();
    EXPECT_EQ(ReadFileBytes(to), "new");
    EXPECT_FALSE(Exists(L"from.txt"));
    EXPECT_EQ(CountEntries(folder), 1);
    DeleteFileW(to.c_str());
  }
}

// A source that cannot be deleted (held open without delete sharing) cannot
// be moved: across drives the copy made on the way is taken back, and a
// target that was being replaced is back as it was.
TEST_F(FileMove, AMoveThatCannotFinishLeavesBothPlacesAsTheyWere) {
  for (bool otherDrive : {false, true}) {
    SCOPED_TRACE(otherDrive ? "across drives" : "one drive");
    const std::wstring folder = TargetFolder(otherDrive);
    ASSERT_FALSE(folder.empty());
    const std::wstring to = folder + L"\\target.txt";
    WriteBytes(L"held.txt", "held");
    WriteFileBytes(to, "old");
    HANDLE held = CreateFileW(Path(L"held.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Int("FileMove", {At(L"held.txt"), Utf8(to), 1}), 0);
    EXPECT_NE(Error(), "");
    CloseHandle(held);
    EXPECT_EQ(ReadBytes(L"held.txt"), "held");
    EXPECT_EQ(ReadFileBytes(to), "old");
    EXPECT_EQ(CountEntries(folder), 1) << "nothing staged or set aside is left";
    DeleteFileW(to.c_str());
  }
}

// While a file is on its way, a search of the target's folder for media
// lists neither the copy coming in nor a file being replaced, not even by
// the short names the system makes for them.
TEST_F(FileMove, NamesOnTheWayAreNotListedAsMedia) {
  for (const wchar_t* mark : {filesystem_xtra::kStagedMark, filesystem_xtra::kAsideMark}) {
    const std::wstring name = filesystem_xtra::SideName(Path(L"clip.avi"), mark, 0);
    SCOPED_TRACE(Utf8(name));
    WriteFileBytes(name, "on its way");
    for (const wchar_t* pattern :
         {L"*.avi", L"*.mov", L"*.mp4", L"*.mpg", L"*.wmv", L"*.wav", L"*.mp3", L"*.bmp",
          L"*.jpg", L"*.png", L"*.gif", L"*.txt", L"*.dir", L"*.dxr", L"*.cst"}) {
      EXPECT_EQ(file_xtra_test::NamesIn(Root(), pattern), std::vector<std::string>{}) << Utf8(pattern);
    }
    DeleteFileW(name.c_str());
  }
}

TEST_F(FileMove, RefusesFoldersMissingSourcesAndFolderTargets) {
  MakeFolder(L"folder");
  MakeFolder(L"target");
  WriteBytes(L"file.txt", "f");
  struct Case {
    const char* why;
    std::string from, to;
  } cases[] = {
      {"a folder", At(L"folder"), At(L"elsewhere")},
      {"a missing source", At(L"none.txt"), At(L"b.txt")},
      {"a folder as target", At(L"file.txt"), At(L"target")},
      {"an empty source", "", At(L"b.txt")},
      {"an empty target", At(L"file.txt"), ""},
      {"a wildcard", At(L"*.txt"), At(L"b.txt")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Int("FileMove", {c.from, c.to, 1}), 0);
    EXPECT_NE(Error(), "");
  }
  EXPECT_EQ(ReadBytes(L"file.txt"), "f");
  EXPECT_TRUE(IsFolder(L"folder"));
  EXPECT_TRUE(IsFolder(L"target"));
  EXPECT_FALSE(Exists(L"b.txt"));
}

}  // namespace
}  // namespace filesystem_xtra_test
