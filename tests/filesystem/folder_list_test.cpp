// FolderList of real folders: entries sorted by name with kind, size and
// time of change, patterns with the system's wildcards, recursion that does
// not enter links, and paths past 260 characters.
#include "filesystem_fixture.h"

using namespace testhost;

namespace filesystem_xtra_test {
namespace {

class FolderList : public FileSystemTest {
 protected:
  // Each entry as "name folder size".
  std::vector<std::string> Listed(const std::string& folder, const char* pattern, int recursive) {
    Answer answer = Call("FolderList", {folder, pattern, recursive});
    std::vector<std::string> entries;
    HeapValue* list = ValueStore::Heap(answer.value.Raw());
    if (!list) return {"<not a list>"};
    for (const MoaMmValue& record : list->items) {
      const auto& props = ValueStore::Heap(record)->props;
      std::string entry;
      for (const auto& prop : props) {
        const std::string key = host.values.SymbolName(prop.first.word[1]);
        if (key == "modified") continue;
        entry += (entry.empty() ? "" : " ") + host.values.Format(prop.second);
      }
      entries.push_back(entry);
    }
    return entries;
  }
};

TEST_F(FolderList, EntriesAreSortedWithKindAndSize) {
  MakeFolder(L"list");
  WriteBytes(L"list\\b.txt", "bbb");
  WriteBytes(L"list\\A.txt", "a");
  MakeFolder(L"list\\c");
  WriteBytes(L"list\\c\\inner.dat", "12345");
  MakeFileOfLength(L"list\\big.bin", 3000000000LL);
  EXPECT_EQ(Listed(At(L"list"), "", 0),
            (std::vector<std::string>{"\"A.txt\" 0 1", "\"b.txt\" 0 3",
                                      "\"big.bin\" 0 3000000000.0000", "\"c\" 1 0"}));
  EXPECT_EQ(Listed(At(L"list"), "*.txt", 0),
            (std::vector<std::string>{"\"A.txt\" 0 1", "\"b.txt\" 0 3"}));
  EXPECT_EQ(Listed(At(L"list"), "*", 1),
            (std::vector<std::string>{"\"A.txt\" 0 1", "\"b.txt\" 0 3",
                                      "\"big.bin\" 0 3000000000.0000", "\"c\" 1 0",
                                      "\"c\\inner.dat\" 0 5"}));
  EXPECT_EQ(Listed(At(L"list"), "*.dat", 1), (std::vector<std::string>{"\"c\\inner.dat\" 0 5"}));
  EXPECT_EQ(Error(), "");
}

TEST_F(FolderList, NamesSortAsTheSystemComparesThemWithoutCase) {
  // Letters fold to capitals, so "[" and "_" (between "Z" and "a") come
  // after every letter; a name comes before its longer forms; a name that is
  // not ASCII sorts by its capital's code.
  MakeFolder(L"order");
  const wchar_t* names[] = {L"~", L"\u00e9a", L"zz", L"_b", L"B", L"[x", L"ab", L"a",
                            L"\u00e9", L"Ab2"};
  for (const wchar_t* name : names) WriteBytes(std::wstring(L"order\\") + name, "");
  const std::vector<std::wstring> sorted = {L"a",  L"ab", L"Ab2", L"B",      L"zz",
                                            L"[x", L"_b", L"~",   L"\u00e9", L"\u00e9a"};
  std::vector<std::string> expected;
  for (const std::wstring& name : sorted) expected.push_back("\"" + Utf8(name) + "\" 0 0");
  EXPECT_EQ(Listed(At(L"order"), "*", 0), expected);
}

// As the system's searches do, a pattern matches an entry's short name
// too, whose extension is the first three letters of the long name's last
// one: "*.txt" finds "notes.txt-old" (NOTES~1.TXT), not "notes.text".
TEST_F(FolderList, APatternMatchesShortNamesToo) {
  MakeFolder(L"short");
  for (const wchar_t* name : {L"notes.txt", L"notes.txt-old", L"notes.text", L"notes.tx"})
    WriteBytes(std::wstring(L"short\\") + name, "");
  EXPECT_EQ(Listed(At(L"short"), "*.txt", 0),
            (std::vector<std::string>{"\"notes.txt\" 0 0", "\"notes.txt-old\" 0 0"}));
}

TEST_F(FolderList, ModifiedIsTheLocalTimeAsSortableText) {
  MakeFolder(L"list");
  WriteBytes(L"list\\dated.txt", "d");
  HANDLE file = CreateFileW(Path(L"list\\dated.txt").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  SYSTEMTIME local = {2021, 3, 0, 9, 8, 7, 6, 0}, utc;
  FILETIME time;
  TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc);
  SystemTimeToFileTime(&utc, &time);
  ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &time));
  CloseHandle(file);
  Answer answer = Call("FolderList", {At(L"list"), "*", 0});
  EXPECT_EQ(answer.value.Format(),
            "[[#name: \"dated.txt\", #folder: 0, #size: 1, #modified: \"2021-03-09 08:07:06\"]]");
}

TEST_F(FolderList, PathsPastTwoHundredSixtyCharactersAreListed) {
  std::wstring deep = L"\\\\?\\" + Root();
  std::wstring relative;
  while (deep.size() < 300) {
    const std::wstring part = std::wstring(50, L'f');
    deep += L"\\" + part;
    relative += (relative.empty() ? L"" : L"\\") + part;
    ASSERT_TRUE(CreateDirectoryW(deep.c_str(), nullptr));
  }
  HANDLE file = CreateFileW((deep + L"\\" + std::wstring(30, L'n') + L".txt").c_str(),
                            GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  const std::string folder = Utf8(Root() + L"\\" + relative);
  ASSERT_GT(folder.size(), 260u);
  EXPECT_EQ(Listed(folder, "*", 0),
            (std::vector<std::string>{"\"" + std::string(30, 'n') + ".txt\" 0 0"}));
  // Listed from the top, the deepest name passes 260 characters too.
  const std::vector<std::string> all = Listed(Utf8(Root()), "*.txt", 1);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_GT(all[0].size(), 260u);
}

TEST_F(FolderList, LinksAreListedNotEntered) {
  const std::wstring links = UnixLinksFolder();
  ASSERT_FALSE(links.empty());
  EXPECT_EQ(Listed(Utf8(links + L"\\list_in_tree\\tree"), "*", 1),
            (std::vector<std::string>{"\"a.txt\" 0 1", "\"sub\" 1 0", "\"sub\\b.txt\" 0 1",
                                      "\"sub\\link\" 1 0"}));
}

TEST_F(FolderList, RefusalsGiveAnEmptyList) {
  MakeFolder(L"list");
  WriteBytes(L"list\\a.txt", "a");
  struct Case {
    const char* why;
    std::string folder, pattern;
  } cases[] = {
      {"a missing folder", At(L"none"), "*"},
      {"a file", At(L"list\\a.txt"), "*"},
      {"a pattern leading up", At(L"list"), "..\\*"},
      {"a pattern with a drive", At(L"list"), "C:*"},
      {"an empty folder name", "", "*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Call("FolderList", {c.folder, c.pattern, 1}).value.Format(), "[]");
    EXPECT_NE(Error(), "");
  }
  // Nothing matches: a success with no entries.
  EXPECT_EQ(Call("FolderList", {At(L"list"), "*.none", 0}).value.Format(), "[]");
  EXPECT_EQ(Error(), "");
}

}  // namespace
}  // namespace filesystem_xtra_test
