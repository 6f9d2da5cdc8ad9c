/*
 * Runs the file and folder operations on a real scratch folder, comparing what they answer and,
 * where they change something, what is then on disk. The fixture lays out the same small tree
 * before each test, so expectations can rely on its names and bytes. Existence and
 * current-directory behaviour have tests of their own, while the changing operations share one
 * table of call, expected result and disk check. Success is not uniform: Rename answers 0 and
 * fails with -1, FileCopy is held only to a nonzero value, and the others answer 1 or 0.
 */
#include "file_folder_ops.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "find_entries.h"
#include "scratch_folder.h"

using namespace file_xtra_test;

namespace file_xtra {
namespace {

using ::testing::Eq;
using ::testing::Matcher;
using ::testing::Ne;

// The two contents differ so that reading target.txt afterwards tells whether a copy or rename
// replaced it.
const char kSource[] = "source bytes";
const char kTarget[] = "old target";

// file.txt, target.txt, sub\inner.txt and the empty folder empty\.
class FileFolderOpsTest : public ScratchFolderTest {
 public:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    WriteBytes(L"file.txt", kSource);
    WriteBytes(L"target.txt", kTarget);
    // The folder has to be there before inner.txt can be written into it.
    MakeFolder(L"sub");
    WriteBytes(L"sub\\inner.txt", "inner");
    MakeFolder(L"empty");
  }
};

TEST_F(FileFolderOpsTest, ExistenceOfEachKindOfPath) {
  struct Case {
    std::wstring path;
    // FileExist answers 1 for folders too, so {1, 1} is a folder and {1, 0} a file. Only
    // FolderExist takes patterns, which is why su* gives {0, 1}.
    int fileExist;
    int folderExist;
  };
  const Case cases[] = {
      {Path(L"file.txt"), 1, 0},
      {Path(L"sub"), 1, 1},
      {Path(L"missing"), 0, 0},
      {Path(L"missing\\file.txt"), 0, 0},
      {Path(L"su*"), 0, 1},   // a pattern whose first match is a folder
      {Path(L"fil*"), 0, 0},  // ... and one whose first match is a file
      {L"", 0, 0},
      // Trailing separators are not looked at, and roots exist.
      {Path(L"sub\\"), 1, 1},
      {Path(L"sub/"), 1, 1},
      {Path(L"sub\\/\\"), 1, 1},
      {Path(L"file.txt\\"), 1, 0},
      {Path(L"missing\\"), 0, 0},
      {Path(L"su*\\"), 0, 1},
      {Root() + L"\\", 1, 1},
      {L"C:\\", 1, 1},
      {L"C:/", 1, 1},
      {L"C:\\\\", 1, 1},
      {L"\\", 1, 1},
      {L"/", 1, 1},
      {L"Q:\\", 0, 0},  // no such drive under Wine
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.path));
    EXPECT_EQ(FileExist(c.path.c_str()), c.fileExist);
    EXPECT_EQ(FolderExist(c.path.c_str()), c.folderExist);
  }
}

// Every path the folder search gives ends in a backslash and exists.
TEST_F(FileFolderOpsTest, EveryFoundFolderExists) {
  // Gives sub\* a folder to find. With inner.txt alone the search would still answer 1 but leave
  // the list empty.
  MakeFolder(L"sub\\deeper");
  const std::wstring patterns[] = {Path(L"*"), Path(L"sub\\*"), Path(L"sub"), L"C:\\*"};
  for (const std::wstring& pattern : patterns) {
    SCOPED_TRACE(testing::PrintToString(pattern));
    PathSlotList folders;
    // The 1 says that the pattern matched something, not that a folder was listed, hence the
    // separate check for an empty list.
    ASSERT_EQ(ListFolders(pattern.c_str(), folders), 1);
    EXPECT_FALSE(folders.empty());
    for (const PathSlot& folder : folders) {
      SCOPED_TRACE(testing::PrintToString(std::wstring(folder.text)));
      EXPECT_EQ(FolderExist(folder.text), 1);
      EXPECT_EQ(FileExist(folder.text), 1);
    }
  }
}

TEST_F(FileFolderOpsTest, EveryOperationFailsOnEmptyPath) {
  const std::wstring target = Path(L"target.txt");
  EXPECT_EQ(FileDelete(L""), 0);
  EXPECT_EQ(FolderMake(L""), 0);
  EXPECT_EQ(FolderDelete(L""), 0);
  EXPECT_EQ(FolderChange(L""), 0);
  EXPECT_EQ(FileCopy(L"", target.c_str()), 0);
  EXPECT_EQ(Rename(L"", target.c_str()), -1);
  // The target exists beforehand, so a failed copy or rename that still touched it would show
  // here.
  EXPECT_EQ(ReadBytes(L"target.txt"), kTarget);
}

TEST_F(FileFolderOpsTest, FolderChangeMakesBareNamesRelativeToTheNewFolder) {
  // Shows that the bare name is not found from the starting directory, so the later 1 can only
  // come from the change.
  ASSERT_EQ(FileExist(L"inner.txt"), 0);
  ASSERT_EQ(FolderChange(Path(L"sub").c_str()), 1);
  EXPECT_EQ(FileExist(L"inner.txt"), 1);
  EXPECT_EQ(FileExist(L"file.txt"), 0);
  EXPECT_EQ(FileDelete(L"inner.txt"), 1);
  // Looks from the scratch folder, not the current directory, to prove that the bare name deleted
  // the file inside sub.
  EXPECT_FALSE(Exists(L"sub\\inner.txt"));
}

TEST_F(FileFolderOpsTest, FolderChangeToMissingFolderKeepsTheCurrentDirectory) {
  ASSERT_EQ(FolderChange(Path(L"sub").c_str()), 1);
  EXPECT_EQ(FolderChange(Path(L"missing").c_str()), 0);
  // Only sub holds inner.txt, so finding it by bare name means the earlier change is still in
  // force.
  EXPECT_EQ(FileExist(L"inner.txt"), 1);
}

// One case per test, each in a fresh scratch folder since every case changes it.
struct MutationCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture; they reach the scratch
  // folder through the argument.
  int (*run)(const ScratchFolderTest& scratch);
  // A matcher rather than a number, because FileCopy's success is tested as Ne(0) while the others
  // have exact values.
  Matcher<int> result;
  void (*check)(const ScratchFolderTest& scratch);
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MutationCase; otherwise failures would show the raw bytes of the case.
void PrintTo(const MutationCase& c, std::ostream* out) { *out << c.name; }

class FileFolderMutationTest : public FileFolderOpsTest,
                               public ::testing::WithParamInterface<MutationCase> {};

TEST_P(FileFolderMutationTest, ResultAndEffectOnDisk) {
  const MutationCase& c = GetParam();
  // EXPECT rather than ASSERT, so the disk is still checked when the result is wrong.
  EXPECT_THAT(c.run(*this), c.result);
  c.check(*this);
}

using S = const ScratchFolderTest&;

const MutationCase kMutations[] = {
    {"FileDeleteRemovesFile",
     [](S s) { return FileDelete(s.Path(L"file.txt").c_str()); }, Eq(1),
     [](S s) { EXPECT_FALSE(s.Exists(L"file.txt")); }},
    {"FileDeleteOfFolderFailsAndKeepsIt",
     [](S s) { return FileDelete(s.Path(L"empty").c_str()); }, Eq(0),
     [](S s) { EXPECT_TRUE(s.IsFolder(L"empty")); }},
    {"FileDeleteOfMissingFileFails",
     [](S s) { return FileDelete(s.Path(L"missing.txt").c_str()); }, Eq(0),
     [](S s) { EXPECT_EQ(s.ReadBytes(L"file.txt"), kSource); }},
    {"FolderMakeMakesFolder",
     [](S s) { return FolderMake(s.Path(L"new").c_str()); }, Eq(1),
     [](S s) { EXPECT_TRUE(s.IsFolder(L"new")); }},
    {"FolderMakeWithoutParentFailsAndMakesNothing",
     [](S s) { return FolderMake(s.Path(L"none\\new").c_str()); }, Eq(0),
     [](S s) { EXPECT_FALSE(s.Exists(L"none")); }},
    {"FolderMakeOfExistingFolderFails",
     [](S s) { return FolderMake(s.Path(L"sub").c_str()); }, Eq(0),
     [](S s) { EXPECT_EQ(s.ReadBytes(L"sub\\inner.txt"), "inner"); }},
    {"FolderDeleteRemovesEmptyFolder",
     [](S s) { return FolderDelete(s.Path(L"empty").c_str()); }, Eq(1),
     [](S s) { EXPECT_FALSE(s.Exists(L"empty")); }},
    {"FolderDeleteOfFolderWithEntriesFails",
     [](S s) { return FolderDelete(s.Path(L"sub").c_str()); }, Eq(0),
     [](S s) { EXPECT_EQ(s.ReadBytes(L"sub\\inner.txt"), "inner"); }},
    {"FolderDeleteOfFileFails",
     [](S s) { return FolderDelete(s.Path(L"file.txt").c_str()); }, Eq(0),
     [](S s) { EXPECT_EQ(s.ReadBytes(L"file.txt"), kSource); }},
    {"FileCopyReplacesExistingTarget",
     [](S s) { return FileCopy(s.Path(L"file.txt").c_str(), s.Path(L"target.txt").c_str()); },
     Ne(0), [](S s) { EXPECT_EQ(s.ReadBytes(L"target.txt"), kSource); }},
    {"FileCopyMakesNewTarget",
     [](S s) { return FileCopy(s.Path(L"file.txt").c_str(), s.Path(L"copy.txt").c_str()); },
     Ne(0), [](S s) {
       EXPECT_EQ(s.ReadBytes(L"copy.txt"), kSource);
       EXPECT_EQ(s.ReadBytes(L"file.txt"), kSource);
     }},
    {"FileCopyOfMissingSourceFailsAndKeepsTarget",
     [](S s) { return FileCopy(s.Path(L"missing").c_str(), s.Path(L"target.txt").c_str()); },
     Eq(0), [](S s) { EXPECT_EQ(s.ReadBytes(L"target.txt"), kTarget); }},
    {"RenameToFreeNameGivesZero",
     [](S s) { return Rename(s.Path(L"file.txt").c_str(), s.Path(L"renamed.txt").c_str()); },
     Eq(0), [](S s) {
       // Both sides are checked, since a copy that left the old name behind would pass on the
       // second line alone.
       EXPECT_FALSE(s.Exists(L"file.txt"));
       EXPECT_EQ(s.ReadBytes(L"renamed.txt"), kSource);
     }},
    {"RenameOfMissingFileGivesMinusOne",
     [](S s) { return Rename(s.Path(L"missing").c_str(), s.Path(L"renamed.txt").c_str()); },
     Eq(-1), [](S s) { EXPECT_FALSE(s.Exists(L"renamed.txt")); }},
    {"RenameOntoExistingFileGivesMinusOne",
     [](S s) { return Rename(s.Path(L"file.txt").c_str(), s.Path(L"target.txt").c_str()); },
     Eq(-1), [](S s) {
       // Rename refuses a taken name where FileCopy replaces it, so both files must keep their own
       // bytes.
       EXPECT_EQ(s.ReadBytes(L"file.txt"), kSource);
       EXPECT_EQ(s.ReadBytes(L"target.txt"), kTarget);
     }},
};

INSTANTIATE_TEST_SUITE_P(Each, FileFolderMutationTest, ::testing::ValuesIn(kMutations),
                         [](const ::testing::TestParamInfo<MutationCase>& info) {
                           // The name becomes the last part of the test's name, as in
                           // Each/FileFolderMutationTest.ResultAndEffectOnDisk/FolderMakeMakesFolder,
                           // so it must be unique and free of spaces and punctuation.
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace file_xtra
