#include "find_entries.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scratch_folder.h"

using namespace file_xtra_test;

namespace file_xtra {
namespace {

using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

using Search = int (*)(const wchar_t*, PathSlotList&);

std::vector<std::wstring> Texts(const PathSlotList& list) {
  std::vector<std::wstring> texts;
  for (const PathSlot& slot : list) texts.push_back(slot.text);
  return texts;
}

std::wstring ForwardSlashes(std::wstring path) {
  std::replace(path.begin(), path.end(), L'\\', L'/');
  return path;
}

// Files a.txt, b.txt, hidden.txt (hidden) and c.dat; folders sub1 (empty) and
// sub2.txt.
class FindEntriesTest : public ScratchFolderTest {
 public:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    for (const wchar_t* name : {L"a.txt", L"b.txt", L"hidden.txt", L"c.dat"}) WriteBytes(name, "x");
    Hide(L"hidden.txt");
    MakeFolder(L"sub1");
    MakeFolder(L"sub2.txt");
  }

  struct Case {
    const char* label;
    Search search;
    std::wstring pattern;
    int started;
    std::vector<std::wstring> entries;
  };

  void Check(const Case& c) {
    SCOPED_TRACE(c.label);
    PathSlotList list;
    EXPECT_EQ(c.search(c.pattern.c_str(), list), c.started);
    EXPECT_THAT(Texts(list), UnorderedElementsAreArray(c.entries));
  }
};

TEST_F(FindEntriesTest, PatternsWithDriveAndDir) {
  const std::wstring r = Root();
  const std::wstring f = ForwardSlashes(Root());
  const Case cases[] = {
      {"files", ListFiles, r + L"\\*.txt", 1, {r + L"\\a.txt", r + L"\\b.txt", r + L"\\hidden.txt"}},
      {"files, forward slashes", ListFiles, f + L"/*.txt", 1,
       {f + L"/a.txt", f + L"/b.txt", f + L"/hidden.txt"}},
      {"files, mixed slashes", ListFiles, r + L"\\sub1/../*.dat", 1, {r + L"\\sub1/../c.dat"}},
      {"folders", ListFolders, r + L"\\*", 1, {r + L"\\sub1\\", r + L"\\sub2.txt\\"}},
      {"folders, forward slashes", ListFolders, f + L"/*", 1, {f + L"/sub1\\", f + L"/sub2.txt\\"}},
      {"folder without wildcard", ListFolders, r + L"\\sub1", 1, {r + L"\\sub1\\"}},
      {"files where only folders match", ListFiles, r + L"\\sub*", 1, {}},
      {"folders where only files match", ListFolders, r + L"\\*.dat", 1, {}},
      {"folders of a folder holding only . and ..", ListFolders, r + L"\\sub1\\*", 1, {}},
      {"files of a folder holding only . and ..", ListFiles, r + L"\\sub1\\*", 1, {}},
      {"no match", ListFiles, r + L"\\nothing*", 0, {}},
      {"missing folder", ListFolders, r + L"\\missing\\*", 0, {}},
      {"empty pattern", ListFiles, L"", 0, {}},
  };
  for (const Case& c : cases) Check(c);
}

// A pattern matches an entry's short name too, as the system's searches do:
// "notes.txt-old" is NOTES~1.TXT, "notes.text" NOTES~1.TEX.
TEST_F(FindEntriesTest, APatternMatchesShortNamesToo) {
  WriteBytes(L"notes.txt-old", "x");
  WriteBytes(L"notes.text", "x");
  const std::wstring r = Root();
  Check({"files", ListFiles, r + L"\\*.txt", 1,
         {r + L"\\a.txt", r + L"\\b.txt", r + L"\\hidden.txt", r + L"\\notes.txt-old"}});
}

TEST_F(FindEntriesTest, BarePatternsAreRelativeToTheCurrentDirectory) {
  ASSERT_TRUE(SetCurrentDirectoryW(Root().c_str()));
  const Case cases[] = {
      {"files", ListFiles, L"*.txt", 1, {L"a.txt", L"b.txt", L"hidden.txt"}},
      {"folders", ListFolders, L"*", 1, {L"sub1\\", L"sub2.txt\\"}},
      {"relative dir", ListFiles, L"sub2.txt\\..\\c*", 1, {L"sub2.txt\\..\\c.dat"}},
  };
  for (const Case& c : cases) Check(c);
}

// An entry whose path does not fit a slot is left out, never cut.
TEST_F(FindEntriesTest, EntriesWhosePathDoesNotFitAreLeftOut) {
  const size_t prefix = Root().size() + 1;  // the scratch folder and a backslash
  const size_t longestPath = kPathChars - 1;
  const std::wstring fileFits(longestPath - prefix, L'f');
  const std::wstring fileTooLong(longestPath - prefix + 1, L'f');
  const std::wstring folderFits(longestPath - prefix - 1, L'g');  // its backslash counts
  const std::wstring folderTooLong(longestPath - prefix, L'g');
  for (const std::wstring& name : {fileFits, fileTooLong}) WriteBytes(name, "x");
  for (const std::wstring& name : {folderFits, folderTooLong}) MakeFolder(name);

  const Case cases[] = {
      {"files", ListFiles, Root() + L"\\f*", 1, {Path(fileFits)}},
      {"folders", ListFolders, Root() + L"\\g*", 1, {Path(folderFits) + L"\\"}},
  };
  for (const Case& c : cases) Check(c);
  EXPECT_EQ(Path(fileFits).size(), longestPath);
}

// A dir part of 256 characters and more, which the runtime's own split
// empties, in a pattern still short enough for the search: every entry keeps
// the whole dir part and names its entry from any current folder. The pattern
// has no drive so that the dir part can reach that length with room for the
// entries' names; the current folder is another one on the same drive.
TEST_F(FindEntriesTest, PatternWithALongDirPartGivesWholePaths) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  ASSERT_TRUE(SetCurrentDirectoryW(temp));
  ASSERT_EQ(Root().compare(0, 2, temp, 2), 0) << "the scratch folder is on the temp folder's drive";
  std::wstring dir = Root().substr(2) + L"\\";
  while (dir.size() < 256) dir += L".\\";
  WriteBytes(L"x", "x");
  WriteBytes(L"y", "y");
  MakeFolder(L"s");

  const Case cases[] = {
      {"files", ListFiles, dir + L"?", 1, {dir + L"x", dir + L"y"}},
      {"folders", ListFolders, dir + L"?", 1, {dir + L"s\\"}},
  };
  for (const Case& c : cases) Check(c);

  PathSlotList files, folders;
  ListFiles((dir + L"?").c_str(), files);
  ListFolders((dir + L"?").c_str(), folders);
  for (const std::wstring& entry : Texts(files)) {
    EXPECT_EQ(GetFileAttributesW(entry.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u) << entry.size();
  }
  for (const std::wstring& entry : Texts(folders)) {
    const DWORD attributes = GetFileAttributesW(entry.c_str());
    EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
  }
  EXPECT_EQ(files.size() + folders.size(), 3u);
}

// A pattern too long to be split into drive and dir finds nothing, although
// the system's search would match.
TEST_F(FindEntriesTest, OverlongPatternFindsNothing) {
  std::wstring dir = Root() + L"\\";
  while (dir.size() < kPathChars) dir += L".\\";
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((dir + L"*").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE) << "the system's search takes long patterns";
  FindClose(search);

  const Case cases[] = {
      {"files", ListFiles, dir + L"*.txt", 0, {}},
      {"folders", ListFolders, dir + L"*", 0, {}},
  };
  for (const Case& c : cases) Check(c);
}

}  // namespace
}  // namespace file_xtra
