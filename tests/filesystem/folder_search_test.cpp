// FolderSearch on this system and on one that has only the plain search
// (Windows Vista): the same entries either way, in a real folder whose path
// passes 260 characters; the older system's refusal of the quick kind costs
// one attempt, not one per folder.
#include "folder_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scratch_folder.h"

namespace filesystem_xtra {
namespace {

struct SearchCall {
  FINDEX_INFO_LEVELS level;
  DWORD flags;
};
std::vector<SearchCall> calls;

// The system's own search, as Windows Vista answers it: the level and the
// flag that came with Windows 7 are invalid parameters there.
HANDLE WINAPI VistaFindFirst(LPCWSTR pattern, FINDEX_INFO_LEVELS level, LPVOID entry,
                             FINDEX_SEARCH_OPS search, LPVOID filter, DWORD flags) {
  calls.push_back({level, flags});
  if (level != FindExInfoStandard || (flags & FIND_FIRST_EX_LARGE_FETCH)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  return FindFirstFileExW(pattern, level, entry, search, filter, flags);
}

HANDLE WINAPI SevenFindFirst(LPCWSTR pattern, FINDEX_INFO_LEVELS level, LPVOID entry,
                             FINDEX_SEARCH_OPS search, LPVOID filter, DWORD flags) {
  calls.push_back({level, flags});
  return FindFirstFileExW(pattern, level, entry, search, filter, flags);
}

// The names that a search gives, sorted; "<error N>" when it opens none.
template <class Open>
std::vector<std::wstring> Names(Open open) {
  WIN32_FIND_DATAW entry;
  HANDLE search = open(&entry);
  if (search == INVALID_HANDLE_VALUE) return {L"<error " + std::to_wstring(GetLastError()) + L">"};
  std::vector<std::wstring> names;
  do names.push_back(entry.cFileName);
  while (FindNextFileW(search, &entry));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

class FolderSearchTest : public file_xtra_test::ScratchFolderTest {
 protected:
  // A folder deep enough that its path passes 260 characters, with files
  // and a subfolder, in the extended form.
  std::wstring DeepFolder() {
    std::wstring relative;
    for (int i = 0; i < 6; ++i) {
      relative += (i ? L"\\" : L"") + std::wstring(50, static_cast<wchar_t>(L'a' + i));
      MakeFolder(relative);
    }
    for (const wchar_t* name : {L"one.txt", L"Two.TXT", L"three and more.dat"})
      WriteBytes(relative + L"\\" + name, "x");
    MakeFolder(relative + L"\\sub");
    const std::wstring folder = L"\\\\?\\" + Path(relative);
    EXPECT_GT(folder.size(), 260u);
    return folder;
  }
};

TEST_F(FolderSearchTest, ListsWhatThePlainSearchListsOnEitherSystem) {
  const std::wstring pattern = DeepFolder() + L"\\*";
  const std::vector<std::wstring> plain =
      Names([&](WIN32_FIND_DATAW* entry) { return FindFirstFileW(pattern.c_str(), entry); });
  ASSERT_EQ(plain.size(), 6u);  // ., .., three files and sub
  const struct {
    const char* system;
    FindFirstEx findFirst;
    std::vector<FINDEX_INFO_LEVELS> firstLevels;  // the first search's calls
    std::vector<FINDEX_INFO_LEVELS> laterLevels;  // a later search's calls
  } cases[] = {
      {"Windows 7 and later", SevenFindFirst, {FindExInfoBasic}, {FindExInfoBasic}},
      {"Windows Vista", VistaFindFirst, {FindExInfoBasic, FindExInfoStandard},
       {FindExInfoStandard}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.system);
    FolderSearch search(c.findFirst);
    for (const auto* levels : {&c.firstLevels, &c.laterLevels}) {
      calls.clear();
      EXPECT_EQ(Names([&](WIN32_FIND_DATAW* entry) { return search.Open(pattern.c_str(), entry); }),
                plain);
      ASSERT_EQ(calls.size(), levels->size());
      for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].level, (*levels)[i]);
        EXPECT_EQ(calls[i].flags,
                  calls[i].level == FindExInfoBasic ? DWORD(FIND_FIRST_EX_LARGE_FETCH) : 0u);
      }
    }
  }
}

TEST_F(FolderSearchTest, AFolderThatIsNotThereGivesThePlainSearchsError) {
  const std::wstring pattern = L"\\\\?\\" + Path(L"missing") + L"\\*";
  const std::vector<std::wstring> plain =
      Names([&](WIN32_FIND_DATAW* entry) { return FindFirstFileW(pattern.c_str(), entry); });
  ASSERT_EQ(plain.size(), 1u);
  ASSERT_EQ(plain[0].rfind(L"<error", 0), 0u);
  for (FindFirstEx findFirst : {SevenFindFirst, VistaFindFirst}) {
    FolderSearch search(findFirst);
    EXPECT_EQ(Names([&](WIN32_FIND_DATAW* entry) { return search.Open(pattern.c_str(), entry); }),
              plain);
  }
}

}  // namespace
}  // namespace filesystem_xtra
