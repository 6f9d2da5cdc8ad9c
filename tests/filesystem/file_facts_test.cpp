// FileSize, FileDate and FileAttributes with their setters, on real files:
// sparse files past 2 GB, dates set and read back in local time, attribute
// lists that round trip, and refusals that change nothing.
#include <cstring>

#include "filesystem_fixture.h"

using namespace testhost;

namespace filesystem_xtra_test {
namespace {

// Adds builders of host lists for the setter calls. The returned Value owns its list, so a test
// keeps it in a local until the call is over.
class FileFacts : public FileSystemTest {
 protected:
  // Appends the parts as given and checks none of them, so a case can leave one out or pass month
  // 13 and the setter has to notice.
  Value DateList(const std::vector<std::pair<const char*, int>>& parts) {
    Value list(host, host.values.PropList());
    for (const auto& part : parts) {
      MoaMmValue key = ValueStore::SymbolValue(host.values.Symbol(part.first));
      MoaMmValue item = ValueStore::Integer(part.second);
      host.lists.AppendValueToPropList(list.Out(), &key, &item);
    }
    return list;
  }
  Value StringList(const std::vector<std::string>& items) {
    Value list(host, host.values.List());
    for (const std::string& text : items) {
      MoaMmValue item = host.values.String(text);
      host.lists.AppendValueToList(list.Out(), &item);
      // Gives back this function's own reference to the string; TearDown counts the heap values
      // still alive and expects 0.
      host.values.Release(item);
    }
    return list;
  }
};

// Sizes are integers up to 0x7FFFFFFF, the largest signed 32-bit value, and floats from 0x80000000
// on. Cut to 32 bits, 0x100000001 would read as 1, so the last two lengths also show that the high
// half is used.
TEST_F(FileFacts, SizesAreExactPastTwoGigabytes) {
  struct Case {
    long long length;
    bool asFloat;
  } cases[] = {
      {0, false},
      {5, false},
      {0x7FFFFFFFLL, false},
      {0x80000000LL, true},
      {0x100000001LL, true},
      {5000000000LL + 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    MakeFileOfLength(L"sparse.bin", c.length);
    Answer size = Call("FileSize", {At(L"sparse.bin")});
    if (c.asFloat) {
      ASSERT_EQ(size.value.Type(), kFloat);
      EXPECT_EQ(size.value.Float(), static_cast<double>(c.length));
    } else {
      ASSERT_EQ(size.value.Type(), kInteger);
      EXPECT_EQ(size.value.Int(), c.length);
    }
    EXPECT_EQ(Error(), "");
  }
  MakeFolder(L"folder");
  for (const std::string& path : {At(L"missing.bin"), At(L"folder"), std::string("")}) {
    SCOPED_TRACE(path);
    // Failure is -1 because 0 is the true size of an empty file; a folder counts as a failure too.
    EXPECT_EQ(Int("FileSize", {path}), -1);
    EXPECT_NE(Error(), "");
  }
}

TEST_F(FileFacts, EachDateIsSetAndReadBackInLocalTime) {
  WriteBytes(L"dated.txt", "d");
  MakeFolder(L"folder");
  for (const char* which : {"modified", "created", "accessed", "MODIFIED"}) {
    for (const std::wstring& name : {std::wstring(L"dated.txt"), std::wstring(L"folder")}) {
      SCOPED_TRACE(std::string(which) + " " + Utf8(name));
      Value date = DateList({{"year", 2019}, {"month", 7}, {"day", 14},
                             {"hour", 23}, {"minute", 58}, {"second", 7}});
      EXPECT_EQ(Int("SetFileDate", {At(name), which, date.Raw()}), 1) << Error();
      Answer read = Call("FileDate", {At(name), which});
      EXPECT_EQ(read.value.Format(),
                "[#year: 2019, #month: 7, #day: 14, #hour: 23, #minute: 58, #second: 7]");
    }
  }
  // The system's own time of the file agrees: the times set are those read.
  WIN32_FILE_ATTRIBUTE_DATA data;
  ASSERT_TRUE(GetFileAttributesExW(Path(L"dated.txt").c_str(), GetFileExInfoStandard, &data));
  FILETIME local;
  SYSTEMTIME shown;
  // File times are kept in UTC, so the stored time is moved to local time before its day is
  // compared. At 23:58 an error of one hour forward would already give day 15.
  FileTimeToLocalFileTime(&data.ftLastWriteTime, &local);
  FileTimeToSystemTime(&local, &shown);
  EXPECT_EQ(shown.wYear, 2019);
  EXPECT_EQ(shown.wDay, 14);
}

TEST_F(FileFacts, DatesThatAreNoDatesChangeNothing) {
  WriteBytes(L"dated.txt", "d");
  const std::string before = Call("FileDate", {At(L"dated.txt"), "modified"}).value.Format();
  struct Case {
    const char* why;
    std::vector<std::pair<const char*, int>> parts;
  } cases[] = {
      {"no second", {{"year", 2019}, {"month", 7}, {"day", 14}, {"hour", 1}, {"minute", 2}}},
      {"month 13", {{"year", 2019}, {"month", 13}, {"day", 1}, {"hour", 1}, {"minute", 2}, {"second", 3}}},
      {"February 30", {{"year", 2019}, {"month", 2}, {"day", 30}, {"hour", 1}, {"minute", 2}, {"second", 3}}},
      {"a negative hour", {{"year", 2019}, {"month", 2}, {"day", 3}, {"hour", -1}, {"minute", 2}, {"second", 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Value date = DateList(c.parts);
    EXPECT_EQ(Int("SetFileDate", {At(L"dated.txt"), "modified", date.Raw()}), 0);
    EXPECT_NE(Error(), "");
  }
  Value good = DateList({{"year", 2019}, {"month", 7}, {"day", 14},
                         {"hour", 1}, {"minute", 2}, {"second", 3}});
  // These three calls each get one argument wrong: an unknown date name, a number in place of the
  // list, a missing file. Where the list is passed it is valid, so it cannot be the reason for the
  // refusal.
  EXPECT_EQ(Int("SetFileDate", {At(L"dated.txt"), "changed", good.Raw()}), 0);
  EXPECT_EQ(Int("SetFileDate", {At(L"dated.txt"), "modified", 5}), 0);
  EXPECT_EQ(Int("SetFileDate", {At(L"missing.txt"), "modified", good.Raw()}), 0);
  EXPECT_EQ(Call("FileDate", {At(L"dated.txt"), "modified"}).value.Format(), before);
  EXPECT_EQ(Call("FileDate", {At(L"dated.txt"), "changed"}).value.Type(), kVoid);
  EXPECT_EQ(Call("FileDate", {At(L"missing.txt"), "modified"}).value.Type(), kVoid);
  EXPECT_NE(Error(), "");
}

// Wine's files always carry "archive"; where a case does not set it, it is
// not looked at.
std::string WithoutArchive(std::string list) {
  // The forms with a comma come first so that the separator goes with the name: ["hidden",
  // "archive"] becomes ["hidden"]. The bare name is for a list that holds nothing else, which
  // becomes [].
  for (const char* shown : {", \"archive\"", "\"archive\", ", "\"archive\""}) {
    const size_t at = list.find(shown);
    if (at != std::string::npos) list.erase(at, strlen(shown));
  }
  return list;
}

// The cases run in turn on one file, so each must replace the attributes of the one before: the
// second has to clear readonly and hidden, the empty list system. SYSTEM is accepted in upper case
// and read back in lower case.
TEST_F(FileFacts, AttributesRoundTrip) {
  WriteBytes(L"file.txt", "f");
  MakeFolder(L"folder");
  struct Case {
    std::vector<std::string> set;
    DWORD bits;
    const char* read;
  } cases[] = {
      {{"readonly", "hidden"}, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN,
       "[\"readonly\", \"hidden\"]"},
      {{"SYSTEM", "archive"}, FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE,
       "[\"system\", \"archive\"]"},
      {{}, 0, "[]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.read);
    Value list = StringList(c.set);
    EXPECT_EQ(Int("SetFileAttributes", {At(L"file.txt"), list.Raw()}), 1) << Error();
    // Archive is left out of the mask because it may be set without having been asked for.
    const DWORD kMovieBits = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    EXPECT_EQ(GetFileAttributesW(Path(L"file.txt").c_str()) & kMovieBits, c.bits & kMovieBits);
    const std::string read = Call("FileAttributes", {At(L"file.txt")}).value.Format();
    if (c.bits & FILE_ATTRIBUTE_ARCHIVE) {
      EXPECT_EQ(read, c.read);
    } else {
      EXPECT_EQ(WithoutArchive(read), c.read);
    }
  }
  // A folder's list says so, and hands back as it was read.
  Value hidden = StringList({"hidden"});
  EXPECT_EQ(Int("SetFileAttributes", {At(L"folder"), hidden.Raw()}), 1);
  const std::string folderList = Call("FileAttributes", {At(L"folder")}).value.Format();
  EXPECT_EQ(folderList, "[\"hidden\", \"folder\"]");
  // The folder entry says what the path is, yet the setter must accept it, or a list read from a
  // folder could not be set again.
  Value again = StringList({"hidden", "folder"});
  EXPECT_EQ(Int("SetFileAttributes", {At(L"folder"), again.Raw()}), 1);
  EXPECT_EQ(Call("FileAttributes", {At(L"folder")}).value.Format(), folderList);
}

TEST_F(FileFacts, AttributeListsWithUnknownNamesChangeNothing) {
  WriteBytes(L"file.txt", "f");
  ASSERT_TRUE(SetFileAttributesW(Path(L"file.txt").c_str(), FILE_ATTRIBUTE_HIDDEN));
  // A known name comes before the unknown one, so a setter that applied names one by one would
  // leave readonly behind; the whole list has to be checked first.
  Value unknown = StringList({"readonly", "compressed"});
  EXPECT_EQ(Int("SetFileAttributes", {At(L"file.txt"), unknown.Raw()}), 0);
  EXPECT_NE(Error(), "");
  EXPECT_EQ(Int("SetFileAttributes", {At(L"file.txt"), "readonly"}), 0);
  EXPECT_EQ(GetFileAttributesW(Path(L"file.txt").c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  EXPECT_EQ(WithoutArchive(Call("FileAttributes", {At(L"file.txt")}).value.Format()),
            "[\"hidden\"]");
  // A missing file gives the same empty list as a file without attributes; Error is what tells
  // them apart.
  EXPECT_EQ(Call("FileAttributes", {At(L"missing.txt")}).value.Format(), "[]");
  EXPECT_NE(Error(), "");
}

}  // namespace
}  // namespace filesystem_xtra_test
