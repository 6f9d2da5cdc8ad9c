// The members about the machine: the recycle bin, volumes, special folders,
// temporary files, and Error's text after each kind of outcome.
#include "filesystem_fixture.h"

using namespace testhost;

namespace filesystem_xtra_test {
namespace {

class SystemPlaces : public FileSystemTest {};

// Wine's recycle bin is the desktop's trash of the Unix side: a recycled
// file leaves its folder and is kept there, not destroyed.
TEST_F(SystemPlaces, RecycleTakesTheFileAwayWithoutDestroyingIt) {
  const std::wstring name = L"recycled-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                            std::to_wstring(GetTickCount()) + L".txt";
  WriteBytes(name, "kept in the bin");
  EXPECT_EQ(Int("FileRecycle", {At(name)}), 1) << Error();
  EXPECT_EQ(Error(), "");
  EXPECT_FALSE(Exists(name));
  // The trash of the Unix side holds it under its name.
  wchar_t home[MAX_PATH] = {};
  ASSERT_TRUE(GetEnvironmentVariableW(L"WINEHOMEDIR", home, MAX_PATH));
  std::wstring trash = home;
  if (trash.rfind(L"\\??\\", 0) == 0) trash = trash.substr(4);
  trash += L"\\.local\\share\\Trash\\";
  FILE* file = _wfopen((trash + L"files\\" + name).c_str(), L"rb");
  ASSERT_NE(file, nullptr) << "not in the bin";
  // Zero-filled and read one byte short of its size, so the 15 characters of the text stay
  // terminated for the comparison.
  char bytes[32] = {};
  fread(bytes, 1, sizeof bytes - 1, file);
  fclose(file);
  EXPECT_STREQ(bytes, "kept in the bin");
  DeleteFileW((trash + L"info\\" + name + L".trashinfo").c_str());
  trash += L"files\\" + name;
  DeleteFileW(trash.c_str());
}

TEST_F(SystemPlaces, RecycleRefusesWhatItCouldNotTakeBack) {
  WriteBytes(L"a.txt", "a");
  // The wildcard would match a.txt, which is why that file is read back at the end.
  for (const std::string& path : {std::string(""), At(L"*.txt"), std::string("C:\\"),
                                  At(L"missing.txt")}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(Int("FileRecycle", {path}), 0);
    EXPECT_NE(Error(), "");
  }
  EXPECT_EQ(ReadBytes(L"a.txt"), "a");
}

TEST_F(SystemPlaces, VolumeInfoOfTheDriveHoldingAPath) {
  for (const std::string& root : {std::string("C:\\"), std::string("C:"), At(L"")}) {
    SCOPED_TRACE(root);
    Answer info = Call("VolumeInfo", {root});
    ASSERT_EQ(info.value.Type(), kPropList) << Error();
    const std::string text = info.value.Format();
    EXPECT_NE(text.find("#kind: \"fixed\""), std::string::npos) << text;
    ULARGE_INTEGER free, total;
    // All three spellings are measured against C:, so the scratch folder has to lie on that drive.
    ASSERT_TRUE(GetDiskFreeSpaceExW(L"C:\\", &free, &total, nullptr));
    const auto& props = ValueStore::Heap(info.value.Raw())->props;
    ASSERT_EQ(props.size(), 4u);
    EXPECT_EQ(host.values.SymbolName(props[3].first.word[1]), "total");
    const MoaMmValue& reported = props[3].second;
    // A size too large for an integer value arrives as a float. Doubles hold whole numbers exactly
    // up to 2^53, so comparing for equality is sound for either type.
    const double bytes = ValueStore::TypeOf(reported) == kFloat
                             ? ValueStore::FloatOf(reported)
                             : static_cast<double>(ValueStore::IntegerOf(reported));
    EXPECT_EQ(bytes, static_cast<double>(total.QuadPart));
  }
  // Relies on no drive being mounted as Q:.
  EXPECT_EQ(Call("VolumeInfo", {"Q:\\"}).value.Type(), kVoid);
  EXPECT_EQ(Call("VolumeInfo", {""}).value.Type(), kVoid);
  EXPECT_NE(Error(), "");
}

TEST_F(SystemPlaces, SpecialFoldersAreTheSystemsOwn) {
  wchar_t windows[MAX_PATH], temp[MAX_PATH];
  GetWindowsDirectoryW(windows, MAX_PATH);
  GetTempPathW(MAX_PATH, temp);
  std::wstring tempFolder = temp;
  // GetTempPathW ends its answer with a backslash, while SpecialFolder gives folders without one.
  tempFolder.pop_back();
  wchar_t program[MAX_PATH];
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  std::wstring movie = program;
  // Cuts the program's file name off: C:\bin\test.exe leaves C:\bin, the folder expected for
  // "movie".
  movie.resize(movie.find_last_of(L'\\'));
  struct Case {
    const char* name;
    std::wstring expected;
  } cases[] = {
      {"windows", windows}, {"Windows", windows}, {"temp", tempFolder}, {"movie", movie},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Call("SpecialFolder", {c.name}).value.Str(), Utf8(c.expected));
  }
  for (const char* name : {"desktop", "documents", "appdata", "localappdata", "system",
                           "programfiles", "fonts"}) {
    SCOPED_TRACE(name);
    const std::string path = Call("SpecialFolder", {name}).value.Str();
    EXPECT_GE(path.size(), 3u);
    EXPECT_NE(path.back(), '\\');
    EXPECT_EQ(Error(), "");
  }
  EXPECT_EQ(Call("SpecialFolder", {"music"}).value.Str(), "");
  EXPECT_NE(Error(), "");
}

TEST_F(SystemPlaces, TempFileNamesAreNewEmptyFiles) {
  const std::string first = Call("TempFileName", {At(L""), "mov"}).value.Str();
  // The same arguments again: the first call has already created its file, so the second must pick
  // another name.
  const std::string second = Call("TempFileName", {At(L""), "mov"}).value.Str();
  ASSERT_FALSE(first.empty()) << Error();
  EXPECT_NE(first, second);
  EXPECT_EQ(first.rfind(At(L"mov"), 0), 0u) << first;
  EXPECT_EQ(CountEntries(Root()), 2);
  EXPECT_EQ(Int("FileSize", {first}), 0);
  for (const char* prefix : {"..\\up", "a/b", "c:", "*"}) {
    SCOPED_TRACE(prefix);
    EXPECT_EQ(Call("TempFileName", {At(L""), prefix}).value.Str(), "");
    EXPECT_NE(Error(), "");
  }
  EXPECT_EQ(Call("TempFileName", {At(L"missing"), "x"}).value.Str(), "");
  // Still the two files from above: no refused call left one behind in the scratch folder.
  EXPECT_EQ(CountEntries(Root()), 2);
}

TEST_F(SystemPlaces, ErrorTellsTheLastFailureAndIsEmptyAfterASuccess) {
  EXPECT_EQ(Error(), "") << "a new object";
  WriteBytes(L"a.txt", "a");
  EXPECT_EQ(Int("FileSize", {At(L"missing.txt")}), -1);
  const std::string missing = Error();
  EXPECT_NE(missing, "");
  // A missing file in an existing folder is ERROR_FILE_NOT_FOUND, 2; a missing folder on the way
  // would give 3 instead.
  EXPECT_NE(missing.find("2"), std::string::npos) << "the system's code: " << missing;
  EXPECT_EQ(Int("FolderDeleteAll", {"C:\\"}), -1);
  // A second failure replaces the first one's text, and the success that follows clears it, so the
  // order of these calls matters.
  EXPECT_NE(Error(), missing);
  EXPECT_EQ(Int("FileSize", {At(L"a.txt")}), 1);
  EXPECT_EQ(Error(), "");
  EXPECT_EQ(Call("Error").status, 0);
}

}  // namespace
}  // namespace filesystem_xtra_test
