// Names with non-ASCII characters under "UTF-8" and "CP1252": every member
// reaches the file the movie named, a name that does not convert is acted on
// by no member (the disk stays as it was), and a result that cannot be
// converted whole is not handed out cut.
#include "filesystem_fixture.h"

using namespace testhost;

namespace filesystem_xtra_test {
namespace {

class NamesAndTexts : public FileSystemTest {
 protected:
  // The scratch path of `name` in the object's encoding.
  std::string Encoded(const std::string& encoding, const std::wstring& name) {
    const std::wstring path = Path(name);
    const UINT page = encoding == "CP1252" ? 1252 : CP_UTF8;
    const int n = WideCharToMultiByte(page, 0, path.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(page, 0, path.c_str(), -1, &out[0], n, nullptr, nullptr);
    out.resize(n - 1);
    return out;
  }
};

TEST_F(NamesAndTexts, NonAsciiNamesReachTheirFilesInEitherEncoding) {
  for (const char* encoding : {"UTF-8", "CP1252"}) {
    SCOPED_TRACE(encoding);
    fs->Call("SetDirectorCode", {encoding});
    MakeFolder(L"Gr\u00FC\u00DFe");
    WriteBytes(L"Gr\u00FC\u00DFe\\caf\u00E9.txt", "12345");
    EXPECT_EQ(Int("FileSize", {Encoded(encoding, L"Gr\u00FC\u00DFe\\caf\u00E9.txt")}), 5);
    EXPECT_EQ(Int("FileMove", {Encoded(encoding, L"Gr\u00FC\u00DFe\\caf\u00E9.txt"),
                               Encoded(encoding, L"Gr\u00FC\u00DFe\\na\u00EFve.txt")}),
              1)
        << Error();
    EXPECT_EQ(ReadBytes(L"Gr\u00FC\u00DFe\\na\u00EFve.txt"), "12345");
    Answer listed = Call("FolderList", {Encoded(encoding, L"Gr\u00FC\u00DFe"), "*", 0});
    const std::string expected = Encoded(encoding, L"x\\na\u00EFve.txt");
    EXPECT_NE(listed.value.Format().find("\"" + expected.substr(expected.rfind('\\') + 1) + "\""),
              std::string::npos);
    EXPECT_EQ(Int("FolderCopy", {Encoded(encoding, L"Gr\u00FC\u00DFe"),
                                 Encoded(encoding, L"K\u00F6pie")}),
              2);
    EXPECT_EQ(Int("FolderDeleteAll", {Encoded(encoding, L"Gr\u00FC\u00DFe")}), 2) << Error();
    EXPECT_EQ(Int("FolderDeleteAll", {Encoded(encoding, L"K\u00F6pie")}), 2) << Error();
    EXPECT_FALSE(Exists(L"Gr\u00FC\u00DFe"));
  }
}

// Under "UTF-8" a lone byte E9 (an é sent in Latin-1) converts to nothing: no
// member acts on the cut name "ab" that lies before it.
TEST_F(NamesAndTexts, ANameThatDoesNotConvertLeavesTheDiskUnchanged) {
  MakeFolder(L"ab");
  WriteBytes(L"ab\\inner.txt", "in");
  WriteBytes(L"cd", "cd");
  const std::string cutFolder = At(L"ab") + "\xE9";
  const std::string cutFile = At(L"cd") + "\xE9";
  EXPECT_EQ(Int("FolderDeleteAll", {cutFolder}), -1);
  EXPECT_NE(Error(), "");
  EXPECT_EQ(Int("FileRecycle", {cutFile}), 0);
  EXPECT_EQ(Int("FileMove", {cutFile, At(L"moved")}), 0);
  EXPECT_EQ(Int("FileMove", {At(L"cd"), cutFile}), 0);
  EXPECT_EQ(Int("FolderCopy", {At(L"ab"), cutFolder + "x"}), -1);
  Value hidden(host, host.values.List());
  EXPECT_EQ(Int("SetFileAttributes", {cutFile, hidden.Raw()}), 0);
  EXPECT_EQ(Int("FileSize", {cutFile}), -1);
  EXPECT_EQ(Call("TempFileName", {cutFolder, "tmp"}).value.Str(), "");
  EXPECT_EQ(ReadBytes(L"ab\\inner.txt"), "in");
  EXPECT_EQ(ReadBytes(L"cd"), "cd");
  EXPECT_FALSE(Exists(L"moved"));
  EXPECT_EQ(CountEntries(Root()), 2) << "nothing made, nothing gone";
}

// A file whose name CP1252 cannot hold is left out of a listing made under
// it, never handed out cut; under "UTF-8" it is listed.
TEST_F(NamesAndTexts, ListedNamesAreNeverCut) {
  MakeFolder(L"list");
  WriteBytes(L"list\\\u4F01.txt", "x");
  WriteBytes(L"list\\plain.txt", "y");
  Answer utf8 = Call("FolderList", {At(L"list"), "*", 0});
  EXPECT_NE(utf8.value.Format().find(Utf8(L"\u4F01.txt")), std::string::npos);
  fs->Call("SetDirectorCode", {"CP1252"});
  Answer narrow = Call("FolderList", {Encoded("CP1252", L"list"), "*", 0});
  EXPECT_EQ(narrow.value.Format(), Call("FolderList", {Encoded("CP1252", L"list"), "plain.txt", 0})
                                       .value.Format());
}

}  // namespace
}  // namespace filesystem_xtra_test
