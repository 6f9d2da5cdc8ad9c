// The host encoding of an object (DirectorCode) as scripts set it: which
// names are taken, how names cross, and what File's path members then do
// with host strings, checked on the disk.
#include <functional>

#include "file_fixture.h"

using namespace testhost;
using namespace file_xtra_test;
using namespace xtra_test;

namespace {

struct WayOfWriting {
  const char* how;
  std::function<void(ScriptObject&, const std::string&)> write;
};
const WayOfWriting kWays[] = {
    {"SetDirectorCode", [](ScriptObject& o, const std::string& n) { o.Call("SetDirectorCode", {n}); }},
    {"property", [](ScriptObject& o, const std::string& n) { EXPECT_EQ(o.Set("DirectorCode", n), 0); }},
    {"SetAt", [](ScriptObject& o, const std::string& n) { o.Call("SetAt", {"DirectorCode", n}); }},
};

// Encodings whose characters hold zero bytes, or whose NUL is no single zero
// byte: host strings, bytes ended by a NUL, cannot be in them.
const char* const kEncodingsWithoutHostStrings[] = {
    "UTF-16LE", "UTF-16", "UTF-16BE", "utf-16le", "UTF-32", "UTF-32LE", "UCS-2LE",
    "UCS-2",    "UCS-4",  "UCS-2-INTERNAL", "UNICODELITTLE", "UTF-7",
};

class DirectorCodeNames : public XtraTest {
 protected:
  // The script object's 256-byte encoding field lies 256 bytes before the
  // native-object field.
  const char* Field(ScriptObject& object) {
    return reinterpret_cast<const char*>(object.Get(GetParam().ppointerProperty).value.Int()) -
           256;
  }
};
FOR_EVERY_XTRA(DirectorCodeNames);

TEST_P(DirectorCodeNames, EncodingsThatCannotCarryHostStringsAreRefused) {
  for (const WayOfWriting& way : kWays) {
    for (const char* name : kEncodingsWithoutHostStrings) {
      SCOPED_TRACE(std::string(way.how) + " " + name);
      auto object = NewObject();
      way.write(*object, "CP1252");
      way.write(*object, name);
      EXPECT_STREQ(Field(*object), "CP1252");
      EXPECT_EQ(object->Call("GetDirectorCode").value.Str(), "CP1252");
      EXPECT_EQ(object->Call("SetDirectorCode", {name}).value.Int(), 1);
      EXPECT_STREQ(Field(*object), "CP1252");
      // The interface text is whole, NUL aside.
      EXPECT_EQ(object->Call("Interface").value.Str().size(), GetParam().interfaceTextBytes - 1);
      way.write(*object, "ISO-8859-1");
      EXPECT_EQ(object->Get("DirectorCode").value.Str(), "ISO-8859-1");
    }
  }
  EXPECT_EQ(host.valueServices.OpenStringAccesses(), 0);
}

// The field holds 255 bytes and the NUL: a name of 256 is one too many.
TEST_P(DirectorCodeNames, NamesThatDoNotFitTheFieldLeaveIt) {
  const struct {
    size_t length;
    bool taken;
  } cases[] = {{255, true}, {256, false}, {257, false}, {300, false}};
  for (const WayOfWriting& way : kWays) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(way.how) + " " + std::to_string(c.length));
      auto object = NewObject();
      way.write(*object, "CP1252");
      const std::string name(c.length, 'N');
      way.write(*object, name);
      EXPECT_STREQ(Field(*object), c.taken ? name.c_str() : "CP1252");
    }
  }
}

// Names cross as their bytes, in every host encoding and whatever they hold,
// so each reads back as it was set and every object is repaired in one call.
TEST_P(DirectorCodeNames, NamesCrossAsTheirBytes) {
  const std::string names[] = {"UTF8x", "caf\xE9", "\xC3\xA9t\xC3\xA9", "CP932", "JOHAB", ""};
  for (const WayOfWriting& way : kWays) {
    for (const std::string& first : names) {
      for (const std::string& second : {std::string("CP1252"), std::string("UTF-8")}) {
        SCOPED_TRACE(std::string(way.how) + " " + first + " then " + second);
        auto object = NewObject();
        way.write(*object, first);
        EXPECT_STREQ(Field(*object), first.c_str());
        EXPECT_EQ(object->Call("GetDirectorCode").value.Str(), first);
        way.write(*object, second);
        EXPECT_EQ(object->Call("GetAt", {"DirectorCode"}).value.Str(), second);
      }
    }
  }
}

class HostEncodingPaths : public FileXtraTest {};

// After a refused name the object goes on in its encoding: paths name the
// files they named before.
TEST_F(HostEncodingPaths, PathsKeepWorkingAfterARefusedEncoding) {
  for (const char* name : kEncodingsWithoutHostStrings) {
    SCOPED_TRACE(name);
    ASSERT_EQ(file->Set("DirectorCode", "UTF-8"), 0);
    ASSERT_EQ(file->Set("DirectorCode", name), 0);
    EXPECT_EQ(file->Call("FileWriteCText", {Path("a.txt"), "text"}).value.Int(), 1);
    EXPECT_EQ(ReadBytes(L"a.txt"), "text");
    EXPECT_EQ(file->Call("FileExist", {Path("a.txt")}).value.Int(), 1);
    EXPECT_EQ(file->Call("FileFind", {Path("*.txt")}).value.Strings(),
              std::vector<std::string>{Path("a.txt")});
    EXPECT_EQ(file->Call("FileDelete", {Path("a.txt")}).value.Int(), 1);
    EXPECT_FALSE(Exists(L"a.txt"));
  }
}

// Encodings in which a lone byte 0x5C or 0x2F is not the library's separator,
// each with a name whose second byte is 0x5C and that is no separator: the
// kanji hyo (U+8868) in Shift_JIS, the syllable U+ACA6 in JOHAB.
struct EncodingWithTrailByte {
  const char* encoding;
  std::string name;    // in the encoding
  std::wstring wide;   // the same name
  std::string utf8;    // and as UTF-8
};
const EncodingWithTrailByte kSeparatorEncodings[] = {
    {"SHIFT_JIS", "\x95\x5C", L"\u8868", "\xE8\xA1\xA8"},
    {"shift_jis", "\x95\x5C", L"\u8868", "\xE8\xA1\xA8"},
    {"SJIS", "\x95\x5C", L"\u8868", "\xE8\xA1\xA8"},
    {"MS_KANJI", "\x95\x5C", L"\u8868", "\xE8\xA1\xA8"},
    {"CSSHIFTJIS", "\x95\x5C", L"\u8868", "\xE8\xA1\xA8"},
    {"CP932", "\x95\x5C", L"\u8868", "\xE8\xA1\xA8"},
    {"SHIFT_JISX0213", "\x95\x5C", L"\u8868", "\xE8\xA1\xA8"},
    {"JOHAB", "\x89\x5C", L"\uACA6", "\xEA\xB2\xA6"},
    {"CP1361", "\x89\x5C", L"\uACA6", "\xEA\xB2\xA6"},
};

// Every path member under each encoding, the disk checked after each step:
// the separators of the host strings, given as the bytes 0x5C and 0x2F,
// separate, and the trail byte 0x5C inside a name does not.
TEST_F(HostEncodingPaths, SeparatorBytesSeparateInEveryEncoding) {
  for (const EncodingWithTrailByte& e : kSeparatorEncodings) {
    SCOPED_TRACE(e.encoding);
    ASSERT_EQ(file->Set("DirectorCode", "UTF-8"), 0);
    ASSERT_TRUE(Disk().empty());
    ASSERT_EQ(file->Set("DirectorCode", e.encoding), 0);
    ASSERT_EQ(file->Get("DirectorCode").value.Str(), e.encoding);
    const std::string at = Path();  // ASCII: the same bytes in every encoding here
    const std::string sub = at + "sub\\";
    const std::string named = sub + e.name + ".txt";
    const std::wstring wideNamed = L"sub\\" + e.wide + L".txt";

    EXPECT_EQ(file->Call("FolderMake", {at + "sub"}).value.Int(), 1);
    EXPECT_EQ(Disk(), (std::map<std::wstring, std::string>{{L"sub", "<dir>"}}));
    EXPECT_EQ(file->Call("FileWriteWText", {named, e.name}).value.Int(), 1);
    EXPECT_EQ(file->Call("FileWriteCText", {sub + "c.txt", "c"}).value.Int(), 1);
    std::wstring stored(e.wide);
    EXPECT_EQ(Disk(), (std::map<std::wstring, std::string>{
                          {L"sub", "<dir>"},
                          {wideNamed, "\xFF\xFE" + std::string(reinterpret_cast<const char*>(
                                                                   stored.data()), 2)},
                          {L"sub\\c.txt", "c"}}));

    for (const std::string& path : {at + "sub", sub, at + "sub/", at + "sub/../sub"}) {
      EXPECT_EQ(file->Call("FileExist", {path}).value.Int(), 1) << path;
      EXPECT_EQ(file->Call("FolderExist", {path}).value.Int(), 1) << path;
    }
    EXPECT_EQ(file->Call("FileExist", {named}).value.Int(), 1);
    EXPECT_EQ(file->Call("FolderExist", {named}).value.Int(), 0);
    EXPECT_EQ(file->Call("ReadFileWText", {named}).value.Str(), e.name);
    EXPECT_EQ(file->Call("ReadFileCText", {sub + "c.txt"}).value.Str(), "c");
    EXPECT_EQ(Sorted(file->Call("FileFind", {sub + "*.txt"}).value.Strings()),
              (std::vector<std::string>{sub + "c.txt", named}));
    EXPECT_EQ(file->Call("FolderFind", {at + "*"}).value.Strings(),
              std::vector<std::string>{sub});
    EXPECT_EQ(file->Call("FolderFind", {at + "sub/*"}).value.Format(), "[]");
    EXPECT_EQ(file->Call("_splitpath", {named}).value.Props(),
              (std::vector<std::pair<std::string, std::string>>{
                  {"drive", at.substr(0, 2)}, {"dir", sub.substr(2)}, {"fname", e.name},
                  {"ext", ".txt"}}));

    EXPECT_NE(file->Call("FileCopy", {named, sub + "copy.txt"}).value.Int(), 0);
    EXPECT_EQ(file->Call("Rename", {sub + "copy.txt", sub + e.name + "2.txt"}).value.Int(), 0);
    EXPECT_EQ(ReadBytes(L"sub\\" + e.wide + L"2.txt"), Disk()[wideNamed]);
    EXPECT_EQ(file->Call("FolderChange", {sub}).value.Int(), 1);
    EXPECT_EQ(file->Call("FileExist", {e.name + "2.txt"}).value.Int(), 1);
    EXPECT_EQ(file->Call("FolderChange", {at}).value.Int(), 1);
    EXPECT_EQ(file->Call("FileExist", {"sub\\" + e.name + "2.txt"}).value.Int(), 1);

    for (const std::string& name : {named, sub + e.name + "2.txt", sub + "c.txt"})
      EXPECT_EQ(file->Call("FileDelete", {name}).value.Int(), 1) << name;
    EXPECT_EQ(file->Call("FolderDelete", {at + "sub"}).value.Int(), 1);
    EXPECT_TRUE(Disk().empty());
  }
}

// The character that such an encoding reads a lone 0x5C as (the yen sign in
// Shift_JIS, the won sign in JOHAB) cannot stand for itself once that byte is
// the backslash: a name holding it is left out of a listing, never handed
// out as a name with a separator in it.
TEST_F(HostEncodingPaths, NamesWithTheSignOfTheSeparatorByteAreLeftOut) {
  const struct {
    const char* encoding;
    std::wstring sign;
  } cases[] = {{"SHIFT_JIS", L"\u00A5"}, {"SHIFT_JISX0213", L"\u00A5"}, {"JOHAB", L"\u20A9"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoding);
    WriteBytes(c.sign + L".txt", "sign");
    WriteBytes(L"plain.txt", "plain");
    ASSERT_EQ(file->Set("DirectorCode", c.encoding), 0);
    EXPECT_EQ(file->Call("FileFind", {Path("*.txt")}).value.Strings(),
              std::vector<std::string>{Path("plain.txt")});
    EXPECT_EQ(file->Call("FileExist", {Path("\\.txt")}).value.Int(), 0);
    ASSERT_EQ(file->Set("DirectorCode", "UTF-8"), 0);
    DeleteFileW(WidePath(c.sign + L".txt").c_str());
  }
}

// Code page 932 stores the fullwidth tilde (U+FF5E) as the bytes of the wave
// dash (U+301C), which read back as the wave dash: a listing under it leaves
// out the name with the tilde, which the script could not hand back, and
// keeps the one with the dash.
TEST_F(HostEncodingPaths, NamesThatWouldReadBackAsOthersAreLeftOut) {
  WriteBytes(L"1\uFF5E2.txt", "tilde");
  WriteBytes(L"1\u301C2.txt", "dash");
  for (const char* encoding : {"CP932", "SHIFT_JIS"}) {
    SCOPED_TRACE(encoding);
    ASSERT_EQ(file->Set("DirectorCode", encoding), 0);
    const std::vector<std::string> found = file->Call("FileFind", {Path("1*")}).value.Strings();
    EXPECT_EQ(found, std::vector<std::string>{Path("1\x81\x60" "2.txt")});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(file->Call("ReadFileCText", {found[0]}).value.Str(), "dash");
  }
  ASSERT_EQ(file->Set("DirectorCode", "UTF-8"), 0);
  EXPECT_EQ(file->Call("FileFind", {Path("1*")}).value.Strings().size(), 2u);
}

}  // namespace
