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

}  // namespace
}  // namespace filesystem_xtra_test
