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

}  // namespace
