// FolderCopy of real trees: everything inside is copied, links are not, a
// folder is never copied into itself, and an existing target is never
// mixed into.
#include "filesystem_fixture.h"

using namespace testhost;

namespace filesystem_xtra_test {
namespace {

class FolderCopy : public FileSystemTest {};

TEST_F(FolderCopy, CopiesEverythingInside) {
  MakeFolder(L"from");
  WriteBytes(L"from\\a.txt", "a");
  MakeFolder(L"from\\sub");
  MakeFolder(L"from\\sub\\empty");
  WriteBytes(L"from\\sub\\b.txt", "bb");
  Hide(L"from\\sub\\b.txt");
  EXPECT_EQ(Int("FolderCopy", {At(L"from"), At(L"to")}), 5) << Error();
  EXPECT_EQ(Error(), "");
  EXPECT_EQ(ReadBytes(L"to\\a.txt"), "a");
  EXPECT_EQ(ReadBytes(L"to\\sub\\b.txt"), "bb");
  EXPECT_TRUE(IsFolder(L"to\\sub\\empty"));
  EXPECT_EQ(ReadBytes(L"from\\sub\\b.txt"), "bb") << "the source stays";
}

TEST_F(FolderCopy, NeverIntoItselfNorIntoAnExistingFolder) {
  MakeFolder(L"from");
  WriteBytes(L"from\\a.txt", "a");
  MakeFolder(L"from\\sub");
  MakeFolder(L"there");
  struct Case {
    const char* why;
    std::string from, to;
  } cases[] = {
      {"into itself", At(L"from"), At(L"from\\copy")},
      {"into a subfolder", At(L"from"), At(L"from\\sub\\copy")},
      {"onto itself", At(L"from"), At(L"from")},
      {"by another spelling", At(L"from"), Utf8(Path(L"FROM\\.\\sub\\..\\copy"))},
      {"onto an existing folder", At(L"from"), At(L"there")},
      {"a file as source", At(L"from\\a.txt"), At(L"copy")},
      {"a missing source", At(L"none"), At(L"copy")},
      {"an empty target", At(L"from"), ""},
      {"a wildcard", At(L"fr*"), At(L"copy")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Int("FolderCopy", {c.from, c.to}), -1);
    EXPECT_NE(Error(), "");
  }
  EXPECT_EQ(CountEntries(Path(L"from")), 2);
  EXPECT_EQ(CountEntries(Path(L"from\\sub")), 0);
  EXPECT_EQ(CountEntries(Path(L"there")), 0);
  EXPECT_FALSE(Exists(L"copy"));
}

TEST_F(FolderCopy, LinksInsideAreNotCopied) {
  const std::wstring links = UnixLinksFolder();
  ASSERT_FALSE(links.empty());
  const std::wstring tree = links + L"\\copy_in_tree\\tree";
  EXPECT_EQ(Int("FolderCopy", {Utf8(tree), At(L"copy")}), 4) << Error();
  EXPECT_EQ(ReadBytes(L"copy\\a.txt"), "a");
  EXPECT_EQ(ReadBytes(L"copy\\sub\\b.txt"), "b");
  EXPECT_FALSE(Exists(L"copy\\sub\\link"));
}

// A tree whose paths pass 260 characters: copied and deleted whole, or, on a
// system that cannot tell where such a path resolves (Wine), refused with
// -1; never a copy reported whole with entries left out.
TEST_F(FolderCopy, DeepTreesAreCopiedWholeOrNotAtAll) {
  MakeFolder(L"from");
  std::wstring deep = L"\\\\?\\" + Path(L"from");
  int folders = 0;
  while (deep.size() < 330) {
    deep += L"\\" + std::wstring(40, L'd');
    ASSERT_TRUE(CreateDirectoryW(deep.c_str(), nullptr));
    ++folders;
  }
  WriteFileBytes(deep + L"\\last.txt", "last");
  const std::wstring copied =
      L"\\\\?\\" + Path(L"to") + deep.substr(4 + Path(L"from").size()) + L"\\last.txt";

  const MoaLong made = Int("FolderCopy", {At(L"from"), At(L"to")});
  if (made == -1) {
    EXPECT_NE(Error(), "");
  } else {
    EXPECT_EQ(made, 1 + folders + 1);
    EXPECT_EQ(ReadFileBytes(copied), "last");
  }
  const MoaLong deleted = Int("FolderDeleteAll", {At(L"from")});
  if (deleted == -1) {
    EXPECT_NE(Error(), "");
    EXPECT_EQ(ReadFileBytes(deep + L"\\last.txt"), "last");
  } else {
    EXPECT_EQ(deleted, 1 + folders + 1);
    EXPECT_FALSE(Exists(L"from"));
  }
}

}  // namespace
}  // namespace filesystem_xtra_test
