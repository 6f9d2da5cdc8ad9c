// Text files as the File Xtra's writers leave them and as its readers take
// them: what a write without a text does, and the wide form that Windows
// programs write and read (byte-order mark, little-endian units, CR LF units)
// next to the text-mode form (units written through the C runtime's text
// mode, a byte 0x0D before every byte 0x0A) that the Xtra's users' files hold.
#include "file_fixture.h"

using namespace testhost;
using namespace file_xtra_test;
using namespace xtra_test;

namespace {

class TextFileForms : public FileXtraTest {};

const char* const kWriters[] = {"FileWriteCText", "FileWriteWText"};

TEST_F(TextFileForms, AWriteWithoutATextLeavesTheFileAsItWas) {
  const struct {
    const char* what;
    std::vector<Arg> text;  // the arguments after the file name
  } cases[] = {
      {"no text", {}},
      {"an integer", {5}},
      {"an integer, then a string", {5, "x"}},
  };
  for (const char* writer : kWriters) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(writer) + " with " + c.what);
      WriteBytes(L"kept.txt", "earlier content");
      for (const char* name : {"kept.txt", "absent.txt"}) {
        std::vector<Arg> args{Path(name)};
        args.insert(args.end(), c.text.begin(), c.text.end());
        Answer answer = file->Call(writer, args);
        EXPECT_EQ(answer.status, 0);
        EXPECT_EQ(answer.value.Int(), 0) << name;
      }
      EXPECT_EQ(ReadBytes(L"kept.txt"), "earlier content");
      EXPECT_FALSE(Exists(L"absent.txt"));
    }
  }
}

TEST_F(TextFileForms, AnEmptyTextEmptiesTheFile) {
  for (const char* writer : kWriters) {
    SCOPED_TRACE(writer);
    WriteBytes(L"emptied.txt", "earlier content");
    EXPECT_EQ(file->Call(writer, {Path("emptied.txt"), ""}).value.Int(), 1);
    EXPECT_EQ(ReadBytes(L"emptied.txt"), "");
    EXPECT_EQ(file->Call(writer, {Path("made.txt"), ""}).value.Int(), 1);
    EXPECT_EQ(ReadBytes(L"made.txt"), "");
    DeleteFileW(WidePath(L"made.txt").c_str());
  }
}

std::string Bytes(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out += static_cast<char>(b);
  return out;
}

// UTF-8 texts of the cases: Malayalam ka, uu, nna, virama (U+0D15 U+0D0A
// U+0D23 U+0D4D: their high bytes are 0x0D and the low byte of uu 0x0A),
// Gurmukhi uu (U+0A0A), C with dot above (U+010A), a face (U+1F600).
const std::string kKa = "\xE0\xB4\x95", kUu = "\xE0\xB4\x8A", kNna = "\xE0\xB4\xA3",
                  kVirama = "\xE0\xB5\x8D", kGurmukhiUu = "\xE0\xA8\x8A", kCDot = "\xC4\x8A",
                  kFace = "\xF0\x9F\x98\x80";

TEST_F(TextFileForms, WideTextIsStoredAsWindowsProgramsReadUtf16) {
  const struct {
    std::string text, stored;
  } cases[] = {
      {"AB", Bytes({0xFF, 0xFE, 'A', 0, 'B', 0})},
      {"a\nb", Bytes({0xFF, 0xFE, 'a', 0, 0x0D, 0, 0x0A, 0, 'b', 0})},
      {"a\r\nb", Bytes({0xFF, 0xFE, 'a', 0, 0x0D, 0, 0x0D, 0, 0x0A, 0, 'b', 0})},
      {kCDot, Bytes({0xFF, 0xFE, 0x0A, 0x01})},
      {kGurmukhiUu + "\n", Bytes({0xFF, 0xFE, 0x0A, 0x0A, 0x0D, 0, 0x0A, 0})},
      {kKa + kUu + "\n", Bytes({0xFF, 0xFE, 0x15, 0x0D, 0x0A, 0x0D, 0x0D, 0, 0x0A, 0})},
      {kFace, Bytes({0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE})},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(file->Call("FileWriteWText", {Path("w.txt"), c.text}).value.Int(), 1);
    EXPECT_EQ(ReadBytes(L"w.txt"), c.stored);
    EXPECT_EQ(file->Call("ReadFileWText", {Path("w.txt")}).value.Str(), c.text);
  }
}

// Files as this Xtra writes them, as other programs write UTF-16 text (with a
// little- or big-endian mark, or without one), and in the text-mode form (no
// mark, a byte 0x0D before every byte 0x0A).
TEST_F(TextFileForms, WideFilesOfEveryFormReadAsTheirText) {
  const struct {
    const char* form;
    std::string stored, text;
  } cases[] = {
      {"ours", Bytes({0xFF, 0xFE, 'a', 0, 0x0D, 0, 0x0A, 0, 'b', 0}), "a\nb"},
      {"ours", Bytes({0xFF, 0xFE, 0x0A, 0x0A, 0x0D, 0, 0x0A, 0}), kGurmukhiUu + "\n"},
      {"other, marked",
       Bytes({0xFF, 0xFE, 0x15, 0x0D, 0x0A, 0x0D, 0x23, 0x0D, 0x4D, 0x0D, 0x0D, 0, 0x0A, 0}),
       kKa + kUu + kNna + kVirama + "\n"},
      {"other, unmarked",
       Bytes({0x15, 0x0D, 0x0A, 0x0D, 0x23, 0x0D, 0x4D, 0x0D, 0x0D, 0, 0x0A, 0}),
       kKa + kUu + kNna + kVirama + "\n"},
      {"other, unmarked", Bytes({0x15, 0x0D, 0x0A, 0x0D}), kKa + kUu},
      {"other, unmarked", Bytes({0x0A, 0x0D, 0x0A, 0x0D}), kUu + kUu},
      {"other, unmarked", Bytes({0x15, 0x0D, 0x0A, 0x0D, 0x15, 0x0D, 0x0A, 0x0D}),
       kKa + kUu + kKa + kUu},
      {"other, unmarked", Bytes({'a', 0, 0x0D, 0, 0x0A, 0, 'b', 0}), "a\nb"},
      {"other, unmarked", Bytes({'a', 0, 0x0A, 0, 'b', 0}), "a\nb"},
      {"other, big-endian",
       Bytes({0xFE, 0xFF, 0x0D, 0x15, 0x0D, 0x0A, 0, 0x0D, 0, 0x0A}), kKa + kUu + "\n"},
      {"text mode", Bytes({'a', 0, 0x0D, 0x0A, 0, 'b', 0}), "a\nb"},
      {"text mode", Bytes({'a', 0, 0x0D, 0x0A, 0}), "a\n"},
      {"text mode", Bytes({0x0D, 0x0A, 0x01}), kCDot},
      {"text mode", Bytes({0x0D, 0x0A, 0x0D, 0x0A, 0x0D, 0x0A, 0}), kGurmukhiUu + "\n"},
      {"text mode", Bytes({'a', 0, 0x0D, 0, 0x0D, 0x0A, 0, 'b', 0}), "a\r\nb"},
      {"text mode", Bytes({0x15, 0x0D, 0x0D, 0x0A, 0x0D, 0x0D, 0x0A, 0}), kKa + kUu + "\n"},
      {"text mode", Bytes({0x3D, 0xD8, 0x00, 0xDE, 0x0D, 0x0A, 0}), kFace + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.form) + ": " + c.text);
    WriteBytes(L"r.txt", c.stored);
    Answer answer = file->Call("ReadFileWText", {Path("r.txt")});
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(answer.value.Str(), c.text);
  }
}

const std::string kTwoMalayalamLines = kKa + kUu + kNna + kVirama + "\n" +
                                        "\xE0\xB4\xB0" + kNna + kVirama + "\xE0\xB4\x9F" + kVirama +
                                        "\n";

// Files that iconv and Python wrote on the Linux side, with and without a
// mark, in either order of bytes.
TEST_F(TextFileForms, WideFilesOfLinuxProgramsReadAsTheirText) {
  for (const wchar_t* name : {L"iconv-utf16le.txt", L"iconv-utf16.txt",
                              L"iconv-utf16be-marked.txt", L"python-utf16.txt"}) {
    const std::wstring path = std::wstring(WIDE_FILES) + name;
    SCOPED_TRACE(Utf8(path));
    ASSERT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(file->Call("ReadFileWText", {Utf8(path)}).value.Str(), kTwoMalayalamLines);
  }
}

// Windows' own reg.exe, run under the same system: it exports UTF-16 text
// that ReadFileWText reads, and imports what FileWriteWText wrote.
class WideFilesAndRegExe : public TextFileForms {
 protected:
  void SetUp() override {
    TextFileForms::SetUp();
    key_ = L"Software\\FileXtraTest-" + std::to_wstring(GetCurrentProcessId());
  }
  void TearDown() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, key_.c_str());
    TextFileForms::TearDown();
  }

  // reg.exe with the arguments; its exit code, or -1 when it did not run.
  static long RunReg(const std::wstring& arguments) {
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    const std::wstring program = std::wstring(system) + L"\\reg.exe";
    std::wstring line = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(program.c_str(), &line[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                        nullptr, nullptr, &startup, &process))
      return -1;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<long>(code);
  }

  std::wstring ValueOf(const wchar_t* name) {
    wchar_t data[256] = L"";
    DWORD bytes = sizeof data;
    if (RegGetValueW(HKEY_CURRENT_USER, key_.c_str(), name, RRF_RT_REG_SZ, nullptr, data,
                     &bytes) != ERROR_SUCCESS)
      return L"<none>";
    return data;
  }

  std::wstring key_;
};

const std::wstring kMalayalam = L"\u0D15\u0D0A\u0D23\u0D4D";

TEST_F(WideFilesAndRegExe, AnExportReadsAsItsText) {
  ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, key_.c_str(), L"v", REG_SZ, kMalayalam.c_str(),
                            static_cast<DWORD>(2 * kMalayalam.size() + 2)),
            ERROR_SUCCESS);
  ASSERT_EQ(RunReg(L"export HKCU\\" + key_ + L" \"" + WidePath(L"out.reg") + L"\" /y"), 0);
  const std::string stored = ReadBytes(L"out.reg");
  ASSERT_EQ(stored.substr(0, 2), "\xFF\xFE");
  const std::string text = file->Call("ReadFileWText", {Path("out.reg")}).value.Str();
  EXPECT_EQ(text.rfind("Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\", 0), 0u)
      << text;
  EXPECT_NE(text.find("]\n\"v\"=\"" + Utf8(kMalayalam) + "\"\n"), std::string::npos) << text;
  EXPECT_EQ(text.find('\r'), std::string::npos);
}

TEST_F(WideFilesAndRegExe, WhatFileWriteWTextWroteImports) {
  const std::string script = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\" +
                             Utf8(key_) + "]\n\"v\"=\"" + Utf8(kMalayalam) + "\"\n\"w\"=\"" +
                             kCDot + kGurmukhiUu + "\"\n";
  ASSERT_EQ(file->Call("FileWriteWText", {Path("in.reg"), script}).value.Int(), 1);
  ASSERT_EQ(RunReg(L"import \"" + WidePath(L"in.reg") + L"\""), 0);
  EXPECT_EQ(ValueOf(L"v"), kMalayalam);
  EXPECT_EQ(ValueOf(L"w"), L"\u010A\u0A0A");
}

}  // namespace
