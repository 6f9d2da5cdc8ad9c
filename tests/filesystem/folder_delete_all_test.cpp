// FolderDeleteAll against real trees: links to folders outside the tree are
// removed, never entered; roots, wildcards, the empty path and system
// folders are refused with everything left in place; read-only and deep
// entries go; a failure stops the walk with what is left whole.
#include <functional>

#include "filesystem_fixture.h"

using namespace testhost;

namespace filesystem_xtra_test {
namespace {

class FolderDeleteAll : public FileSystemTest {
 public:
  // tree\a.txt, tree\sub\b.txt: four entries with the folder itself.
  void MakeTree() {
    MakeFolder(L"tree");
    WriteBytes(L"tree\\a.txt", "a");
    MakeFolder(L"tree\\sub");
    WriteBytes(L"tree\\sub\\b.txt", "b");
  }
  // A folder outside the tree with content that must survive.
  std::wstring MakeOutside(const wchar_t* name) {
    const std::wstring outside = OutsideFolder(name);
    WriteFileBytes(outside + L"\\keep.txt", "keep");
    CreateDirectoryW((outside + L"\\inner").c_str(), nullptr);
    WriteFileBytes(outside + L"\\inner\\deep.txt", "deep");
    return outside;
  }

  void ExpectOutsideUntouched(const std::wstring& outside) {
    EXPECT_EQ(CountEntries(outside), 2);
    EXPECT_EQ(ReadFileBytes(outside + L"\\keep.txt"), "keep");
    EXPECT_EQ(ReadFileBytes(outside + L"\\inner\\deep.txt"), "deep");
  }
};

// A tree (a.txt, sub\\b.txt) whose sub\\link leads to a folder outside it
// holding "keep.txt" and "inner\\deep.txt", or a lone link to such a folder.
// Empty paths when this system cannot make the kind.
struct LinkedTree {
  std::wstring tree, link, outside;
};

LinkedTree SystemLinkedTree(FolderDeleteAll& test,
                            bool (*make)(const std::wstring&, const std::wstring&),
                            const wchar_t* name, bool lone) {
  LinkedTree made{test.Path(L"tree"), test.Path(L"tree\\sub\\link"), test.MakeOutside(name)};
  if (lone) {
    made.tree = made.link = test.Path(L"link");
  } else {
    test.MakeTree();
  }
  // Wine answers some of these calls without making a link.
  const bool linked = make(made.link, made.outside);
  const DWORD attributes = GetFileAttributesW(made.link.c_str());
  if (linked && attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return made;
  file_xtra_test::RemoveTree(made.tree);
  return {};
}

LinkedTree UnixLinkedTree(const char* use, bool lone) {
  const std::wstring folder = UnixLinksFolder();
  if (folder.empty()) return {};
  const std::wstring at = folder + L"\\" + std::wstring(use, use + strlen(use));
  if (lone) return {at + L"\\link", at + L"\\link", folder + L"\\outside"};
  return {at + L"\\tree", at + L"\\tree\\sub\\link", folder + L"\\outside"};
}

const struct LinkKind {
  const char* name;
  LinkedTree (*make)(FolderDeleteAll& test, bool lone);
} kLinkKinds[] = {
    {"junction made by the system",
     [](FolderDeleteAll& t, bool lone) { return SystemLinkedTree(t, MakeJunction, L"j", lone); }},
    {"symbolic link made by the system",
     [](FolderDeleteAll& t, bool lone) { return SystemLinkedTree(t, MakeSymbolicLink, L"s", lone); }},
    {"symbolic link of the Unix side",
     [](FolderDeleteAll&, bool lone) {
       return UnixLinkedTree(lone ? "delete_as_path" : "delete_in_tree", lone);
     }},
};

// Either the link went and the walk went on, or the system cannot remove a
// link without reaching its other end and the walk stopped at it, the link
// kept. Never is anything outside touched.
void ExpectLinkRemovedOrKept(FolderDeleteAll& test, MoaLong result, MoaLong removedCount,
                             const LinkedTree& at) {
  if (result == removedCount) {
    EXPECT_EQ(GetFileAttributesW(at.tree.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(test.Error(), "");
  } else {
    EXPECT_EQ(result, -1);
    EXPECT_NE(GetFileAttributesW(at.link.c_str()), INVALID_FILE_ATTRIBUTES) << "the link stays";
    EXPECT_NE(test.Error(), "");
  }
  test.ExpectOutsideUntouched(at.outside);
}

TEST_F(FolderDeleteAll, LinksToOutsideFoldersAreRemovedNotFollowed) {
  int made = 0;
  for (const LinkKind& kind : kLinkKinds) {
    SCOPED_TRACE(kind.name);
    const LinkedTree at = kind.make(*this, false);
    if (at.tree.empty()) continue;
    ++made;
    ASSERT_EQ(CountEntries(at.link), 2) << "the link leads outside";
    ExpectLinkRemovedOrKept(*this, Int("FolderDeleteAll", {Utf8(at.tree)}), 5, at);
  }
  EXPECT_GE(made, 1) << "no kind of link could be made";
}

TEST_F(FolderDeleteAll, ALinkGivenAsThePathLosesOnlyTheLink) {
  int made = 0;
  for (const LinkKind& kind : kLinkKinds) {
    SCOPED_TRACE(kind.name);
    const LinkedTree at = kind.make(*this, true);
    if (at.tree.empty()) continue;
    ++made;
    ExpectLinkRemovedOrKept(*this, Int("FolderDeleteAll", {Utf8(at.link)}), 1, at);
  }
  EXPECT_GE(made, 1) << "no kind of link could be made";
}

// A link to a file, which Wine shows as a plain file.
TEST_F(FolderDeleteAll, AFileLinkNeverCostsItsTarget) {
  const LinkedTree at = UnixLinkedTree("file_in_tree", false);
  ASSERT_FALSE(at.tree.empty());
  ExpectLinkRemovedOrKept(*this, Int("FolderDeleteAll", {Utf8(at.tree)}), 5, at);
}

TEST_F(FolderDeleteAll, ReadOnlyAndHiddenEntriesGo) {
  MakeTree();
  ASSERT_TRUE(SetFileAttributesW(Path(L"tree\\a.txt").c_str(), FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(SetFileAttributesW(Path(L"tree\\sub\\b.txt").c_str(),
                                 FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                     FILE_ATTRIBUTE_SYSTEM));
  ASSERT_TRUE(SetFileAttributesW(Path(L"tree\\sub").c_str(), FILE_ATTRIBUTE_HIDDEN));
  EXPECT_EQ(Int("FolderDeleteAll", {At(L"tree")}), 4) << Error();
  EXPECT_FALSE(Exists(L"tree"));
  EXPECT_EQ(Error(), "");
}

TEST_F(FolderDeleteAll, StopsAtTheFirstFailureLeavingTheRestWhole) {
  MakeTree();
  // A file held open without delete sharing cannot go.
  HANDLE held = CreateFileW(Path(L"tree\\sub\\b.txt").c_str(), GENERIC_READ, FILE_SHARE_READ,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(Int("FolderDeleteAll", {At(L"tree")}), -1);
  EXPECT_NE(Error(), "");
  CloseHandle(held);
  EXPECT_EQ(ReadBytes(L"tree\\sub\\b.txt"), "b");
  EXPECT_TRUE(IsFolder(L"tree\\sub"));
  // What was deleted is gone whole; what is left reads as it was.
  if (Exists(L"tree\\a.txt")) EXPECT_EQ(ReadBytes(L"tree\\a.txt"), "a");
}

TEST_F(FolderDeleteAll, RefusesWhatItMustNeverDelete) {
  MakeTree();
  // A folder inside the Windows folder, made for this test: refused, so it
  // stays.
  wchar_t windows[MAX_PATH] = {};
  ASSERT_NE(GetWindowsDirectoryW(windows, MAX_PATH), 0u);
  const std::wstring inWindows = std::wstring(windows) + L"\\temp\\filesystem_xtra_" +
                                 std::to_wstring(GetCurrentProcessId());
  CreateDirectoryW((std::wstring(windows) + L"\\temp").c_str(), nullptr);
  ASSERT_TRUE(CreateDirectoryW(inWindows.c_str(), nullptr));

  struct Case {
    const char* why;
    std::string path;
  } cases[] = {
      {"empty", ""},
      {"a wildcard", At(L"tre*")},
      {"a question mark", At(L"tre?")},
      {"a wildcard below", At(L"tree\\*")},
      {"a file", At(L"tree\\a.txt")},
      {"missing", At(L"none")},
      {"inside the Windows folder", Utf8(inWindows)},
      {"a device", "\\\\.\\C:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Int("FolderDeleteAll", {c.path}), -1);
    EXPECT_NE(Error(), "");
  }
  // Not a string at all.
  EXPECT_EQ(Int("FolderDeleteAll", {5}), -1);
  EXPECT_EQ(Call("FolderDeleteAll").value.Int(), -1);

  EXPECT_EQ(ReadBytes(L"tree\\a.txt"), "a");
  EXPECT_EQ(ReadBytes(L"tree\\sub\\b.txt"), "b");
  EXPECT_NE(GetFileAttributesW(inWindows.c_str()), INVALID_FILE_ATTRIBUTES);
  RemoveDirectoryW(inWindows.c_str());
}

// A drive of the test's own (tests/filesystem/run_with_unix_links.sh) whose
// root holds inside.txt and folder\\: if a root were not refused, only that
// could be lost.
TEST_F(FolderDeleteAll, RefusesARootAlsoWhenARelativePathLeadsThere) {
  wchar_t letter[4] = {};
  ASSERT_TRUE(GetEnvironmentVariableW(L"FILESYSTEM_TEST_DRIVE", letter, 4)) << "no drive of its own";
  const std::wstring drive = std::wstring(letter) + L":";
  // Relative paths start from the root; the current folder holds nothing.
  ASSERT_TRUE(SetCurrentDirectoryW((drive + L"\\").c_str()));
  for (const std::wstring& path : {drive + L"\\", drive + L"/", drive, std::wstring(L"."),
                                   std::wstring(L".."), std::wstring(L"folder\\.."),
                                   std::wstring(L"\\"), drive + L"\\folder\\..\\."}) {
    SCOPED_TRACE(Utf8(path));
    EXPECT_EQ(Int("FolderDeleteAll", {Utf8(path)}), -1);
    EXPECT_NE(Error(), "");
  }
  SetCurrentDirectoryW(Root().c_str());
  EXPECT_NE(GetFileAttributesW((drive + L"\\inside.txt").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(GetFileAttributesW((drive + L"\\folder").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace filesystem_xtra_test
