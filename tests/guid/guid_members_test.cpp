// The GUID Xtra through the test host, as Director loads it: its class
// table and registration, its interface text, the ID it copies from a peer,
// its text form read, parsed and compared, and the IID of every module made
// of it when it is loaded (and VOID when it is not).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <objbase.h>

#include "moa_errors.h"
#include "moa_ids.h"
#include "script_object.h"
#include "stand_in.h"
#include "xtra_fixture.h"
#include "xtra_module.h"

using namespace testhost;

namespace {

// Checks a script object that holds one 16-byte ID, from its registration to the way it reads,
// writes and compares the text form. The first tests share a fixture that loads the module and
// makes one object, and reach the ID both as text through String and as raw bytes through Pointer.
// The last, parameterized test loads each listed module and reads its IID property before and
// after the GUID module is registered. Objects must go before a module is asked whether it can
// unload, and values made with the host's Object call are released by the test.
const MoaID kRegistrationClass =
    MOA_ID(0x7B266996, 0x7A7B, 0x48F8, 0x8A, 0xCF, 0x69, 0xEA, 0x21, 0x6F, 0xFA, 0xF3);

// The literal is split after the escaped bytes because a hex escape takes in every hex digit that
// follows; joined up, the c of "common" would become part of the escape.
const char kInterfaceText[] =
    "\xA1\xE1" "common\r-Interface:STRING\r+Directorcode:STRING\r-Pointer:LONG_PTR\r"
    "-PPointer:LONG_PTR\r-IID:GUID\r"
    "\xA1\xE1" "GUID\rSetString(text:STRING):BOOL\rEquals(other:GUID):BOOL\r+String:STRING\r";

const char kZeroText[] = "{00000000-0000-0000-0000-000000000000}";
// The system's AVI Decompressor, written as the registry writes it.
const char kSampleText[] = "{CF49D4E0-1115-11CE-B03A-0020AF0BA770}";
// The same ID as kSampleText in binary form. The last two text groups, B03A and 0020AF0BA770, are
// stored as eight single bytes in reading order.
const MoaID kSample =
    MOA_ID(0xCF49D4E0, 0x1115, 0x11CE, 0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70);

class GuidMembers : public ::testing::Test {
 protected:
  void SetUp() override {
    module = std::make_unique<XtraModule>(host, XtraPath(L"GUID.x32"));
    ASSERT_TRUE(module->Loaded());
    id = NewObject();
    ASSERT_TRUE(*id);
  }
  // The object is released before the checks, as it would keep the module in use. The host is
  // asked as well for values and string accesses that were opened and not closed.
  void TearDown() override {
    id.reset();
    if (module) {
      EXPECT_EQ(module->canUnloadNow(), 0) << "interface objects still alive";
    }
    EXPECT_EQ(host.values.LiveHeapValues(), 0);
    EXPECT_EQ(host.valueServices.OpenStringAccesses(), 0);
  }
  std::unique_ptr<ScriptObject> NewObject() {
    return std::make_unique<ScriptObject>(host, module->New());
  }
  // Goes through the String property, so the result depends on the object's current DirectorCode.
  std::string Text() { return id->Get("String").value.Str(); }

  TestHost host;
  std::unique_ptr<XtraModule> module;
  std::unique_ptr<ScriptObject> id;
};

TEST_F(GuidMembers, ItsScriptClassIsTheOneBehindIIDAndItRegistersAsGUID) {
  EXPECT_TRUE(MoaIdEqual(module->RegistrationClassId(), kRegistrationClass));
  EXPECT_TRUE(MoaIdEqual(module->ScriptClassId(), CLSID_GuidXtra));
  // Registering fills the host's cache, which is where the message table below is read from.
  ASSERT_EQ(module->Register(), 0);
  ASSERT_EQ(host.cache.entries.size(), 1u);
  EXPECT_EQ(host.cache.entries[0]->stored.at("msgTable").text, "xtra GUID\nnew object me\n");
  MoaMmSymbol type = 0;
  EXPECT_EQ(id->XValue()->GetTypeName(&type), 0);
  EXPECT_EQ(host.values.SymbolName(type), "GUID");
  id->Set("DirectorCode", "ISO-8859-1");  // keeps every byte
  EXPECT_EQ(id->Get("Interface").value.Str(), kInterfaceText);
  EXPECT_EQ(id->Call("Interface").value.Str(), kInterfaceText);
}

TEST_F(GuidMembers, AFreshObjectIsTheZeroIdAndPointerGivesItsSixteenBytes) {
  EXPECT_EQ(Text(), kZeroText);
  MoaLong pointer = id->Get("Pointer").value.Int();
  ASSERT_NE(pointer, 0);
  // PPointer is the address of the field and Pointer is what the field holds, so reading through
  // the first must give the second.
  EXPECT_EQ(*reinterpret_cast<MoaLong*>(id->Get("PPointer").value.Int()), pointer);
  const MoaID zero = {};
  EXPECT_TRUE(MoaIdEqual(*reinterpret_cast<const MoaID*>(pointer), zero));
  // Each object has its own.
  auto other = NewObject();
  EXPECT_NE(other->Get("Pointer").value.Int(), pointer);
}

TEST_F(GuidMembers, PositionThreeCopiesTheIdItIsHanded) {
  // A local copy that is changed after the call, to show that the object did not merely keep the
  // address it was given.
  MoaID handed = kSample;
  EXPECT_EQ(id->XValue()->SetData(&handed), 0);
  EXPECT_EQ(Text(), kSampleText);
  handed.Data1 = 0;  // a copy: the peer's ID may go
  EXPECT_EQ(Text(), kSampleText);
  EXPECT_EQ(id->XValue()->SetData(nullptr), 0);
  EXPECT_EQ(Text(), kSampleText) << "nothing handed changes nothing";
}

// One object runs through the cases in order, and a refused text must leave the last accepted ID
// in place. The refusals follow an ID made wholly of F digits, so a parser that stored its result
// before it had checked the whole text would leave a visible change.
TEST_F(GuidMembers, SetStringTakesTheRegistryFormOnlyAndStringGivesItInUpperCase) {
  struct Case {
    Arg text;
    MoaLong result;
    const char* after;  // String afterwards
  };
  const std::string zero = kZeroText;
  // The refused texts differ from the accepted form in one respect each, such as missing braces, a
  // digit too few or too many, a space at either end, a letter that is no hex digit, a misplaced
  // dash or a sign.
  const Case cases[] = {
      {kSampleText, 1, kSampleText},
      {"{cf49d4e0-1115-11ce-b03a-0020af0ba770}", 1, kSampleText},
      {kZeroText, 1, kZeroText},
      {"{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}", 1, "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"},
      {"CF49D4E0-1115-11CE-B03A-0020AF0BA770", 0, "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"},
      {"", 0, "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"},
      {"{CF49D4E0-1115-11CE-B03A-0020AF0BA77}", 0, "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"},
      {"{CF49D4E0-1115-11CE-B03A-0020AF0BA7700}", 0, "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"},
      {"{CF49D4E0-1115-11CE-B03A-0020AF0BA770} ", 0, "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"},
      {" {CF49D4E0-1115-11CE-B03A-0020AF0BA770}", 0, "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"},
      {"{CF49D4E0-1115-11CE-B03A-0020AF0BA7G0}", 0, "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"},
      {"{CF49D4E0-1115-11CE-B03A0-020AF0BA770}", 0, "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"},
      {"{CF49D4E0+1115-11CE-B03A-0020AF0BA770}", 0, "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"},
      {"(CF49D4E0-1115-11CE-B03A-0020AF0BA770)", 0, "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"},
      {"{ F49D4E0-1115-11CE-B03A-0020AF0BA770}", 0, "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"},
      {"{-F49D4E0-1115-11CE-B03A-0020AF0BA770}", 0, "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"},
      {kSampleText, 1, kSampleText},
      {12345, 0, kSampleText},
  };
  for (const Case& c : cases) {
    Answer answer = id->Call("SetString", {c.text});
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(answer.value.Int(), c.result) << c.text.s;
    EXPECT_EQ(Text(), c.after) << c.text.s;
  }
  EXPECT_EQ(id->Call("SetString").value.Int(), 0) << "no argument";
  EXPECT_EQ(Text(), kSampleText);
  // The property write is the same call.
  EXPECT_EQ(id->Set("String", kZeroText), 0);
  EXPECT_EQ(Text(), kZeroText);
  // A property write has no result of its own: status is 0 even for a text that is refused, and
  // only reading String again tells whether it was taken.
  EXPECT_EQ(id->Set("String", "not an ID"), 0);
  EXPECT_EQ(Text(), kZeroText);
  EXPECT_TRUE(MoaIdEqual(*reinterpret_cast<const MoaID*>(id->Get("Pointer").value.Int()),
                         MoaID{}));
}

TEST_F(GuidMembers, EqualsComparesWithAnIdTextInEitherCase) {
  // Without a known ID in place, the zero ID of a fresh object would make the kZeroText case
  // equal.
  ASSERT_EQ(id->Call("SetString", {kSampleText}).value.Int(), 1);
  struct Case {
    Arg other;
    MoaLong equal;
  };
  // Text that is not in the registry form, and a plain number, count as unequal and not as errors.
  const Case cases[] = {
      {kSampleText, 1},
      {"{cf49d4e0-1115-11ce-b03a-0020af0ba770}", 1},
      {"{CF49D4E0-1115-11CE-B03A-0020AF0BA771}", 0},
      {kZeroText, 0},
      {"CF49D4E0-1115-11CE-B03A-0020AF0BA770", 0},
      {"", 0},
      {0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(id->Call("Equals", {c.other}).value.Int(), c.equal) << c.other.s;
  EXPECT_EQ(id->Call("Equals").value.Int(), 0);
  // Another GUID object, or its String.
  auto other = NewObject();
  // The value refers to the object and not to its ID at this moment, so after the String write
  // below the same value compares equal.
  MoaMmValue otherValue = host.values.Object(other->XValue());
  EXPECT_EQ(id->Call("Equals", {otherValue}).value.Int(), 0);
  EXPECT_EQ(id->Call("Equals", {other->Get("String").value.Str()}).value.Int(), 0);
  other->Set("String", kSampleText);
  EXPECT_EQ(id->Call("Equals", {otherValue}).value.Int(), 1);
  EXPECT_EQ(id->Call("Equals", {other->Get("String").value.Str()}).value.Int(), 1);
  // Asked the other way round, with the two objects in each other's place, the answer must be the
  // same.
  MoaMmValue idValue = host.values.Object(id->XValue());
  EXPECT_EQ(other->Call("Equals", {idValue}).value.Int(), 1);
  host.values.Release(idValue);
  host.values.Release(otherValue);
  // An object that has no String, or one that is no ID, equals nothing.
  {
    StandInClass notAnId(host, CLSID_BaseFilterXtra, "IBaseFilter", true);
    IMoaUnknown* made = host.MakeObject(CLSID_BaseFilterXtra, IID_IMoaMmXValue);
    ASSERT_NE(made, nullptr);
    MoaMmValue strangerValue = host.values.Object(static_cast<IMoaMmXValue*>(made));
    // The value made just before keeps its own hold on the object, so the reference from
    // MakeObject can go.
    made->Release();
    EXPECT_EQ(id->Call("Equals", {strangerValue}).value.Int(), 0);
    host.values.Release(strangerValue);
  }
  // Declared outside the block so that the module is still loaded when the File object inside is
  // destroyed.
  auto file = std::make_unique<XtraModule>(host, XtraPath(L"File.x32"));
  {
    ScriptObject fileObject(host, file->New());
    MoaMmValue fileValue = host.values.Object(fileObject.XValue());
    EXPECT_EQ(id->Call("Equals", {fileValue}).value.Int(), 0);
    // SetString takes texts only.
    EXPECT_EQ(id->Call("SetString", {otherValue = host.values.Object(other->XValue())}).value.Int(), 0);
    // The variable was given a new value in the call above, and this releases that one; the
    // earlier value was already released further up.
    host.values.Release(otherValue);
    host.values.Release(fileValue);
  }
}

TEST_F(GuidMembers, AHostEncodingThatCannotBeOpenedTakesAndGivesNoText) {
  id->Set("DirectorCode", "no-such-encoding");
  EXPECT_EQ(id->Call("SetString", {kSampleText}).value.Int(), 0);
  EXPECT_EQ(id->Get("String").value.Str(), "");
  // The object does hold the zero ID, yet the comparison gives 0, because the text cannot be read
  // in this encoding.
  EXPECT_EQ(id->Call("Equals", {kZeroText}).value.Int(), 0);
  id->Set("DirectorCode", "UTF-8");
  // Back in a known encoding the ID reads as zero, so the SetString that failed above had changed
  // nothing.
  EXPECT_EQ(Text(), kZeroText);
}

// Every module's IID, with the GUID Xtra registered beside it and without;
// the text expected is the system's own form of the module's class ID.
std::string SystemText(const MoaID& id) {
  // The text form has 38 characters, braces and dashes included, so 40 leaves room for the
  // terminating null.
  wchar_t wide[40] = L"";
  StringFromGUID2(id, wide, 40);
  // Narrowing one character at a time loses nothing here, as the form consists of ASCII digits,
  // letters, dashes and braces.
  return std::string(wide, wide + wcslen(wide));
}

class ModuleIID : public ::testing::TestWithParam<xtra_test::XtraKind> {};

TEST_P(ModuleIID, IsAGUIDObjectOfItsScriptClassWhenTheGUIDXtraIsLoadedAndVoidWhenNot) {
  TestHost host;
  // The GUID Xtra's own IID comes from itself.
  const bool itself = std::wstring(GetParam().file) == L"GUID.x32";
  std::unique_ptr<XtraModule> guid;
  // Loaded but not yet registered, so the first read of IID below finds no class to make an object
  // from.
  if (!itself) guid = std::make_unique<XtraModule>(host, XtraPath(L"GUID.x32"));
  auto module = std::make_unique<XtraModule>(host, XtraPath(GetParam().file));
  ASSERT_TRUE(module->Loaded());
  ASSERT_EQ(module->Register(), 0);
  // The module that owns the object behind IID, which is the one whose unload answer must change
  // while that object lives.
  XtraModule& guidModule = itself ? *module : *guid;
  {
    ScriptObject object(host, module->New());
    ASSERT_TRUE(object);
    if (!itself) {
      Answer without = object.Get("IID");
      EXPECT_EQ(without.status, 0);
      EXPECT_EQ(without.value.Type(), kVoid) << "no GUID Xtra registered";
      ASSERT_EQ(guid->Register(), 0);
    }
    Answer iid = object.Get("IID");
    ASSERT_EQ(iid.value.Type(), kObject);
    // The answer releases its value when it goes, and the ScriptObject releases what it was given,
    // so the object needs a second reference.
    host.values.AddRef(iid.value.Raw());
    ScriptObject id(host, iid.value.Raw());
    MoaMmSymbol type = 0;
    id.XValue()->GetTypeName(&type);
    EXPECT_EQ(host.values.SymbolName(type), "GUID");
    EXPECT_EQ(id.Get("String").value.Str(), SystemText(GetParam().scriptClassId));
    EXPECT_EQ(id.Get("DirectorCode").value.Str(), "UTF-8");
    // IID_ptr of the tested object points to the raw class ID, which must match the bytes held by
    // the object that IID gave.
    EXPECT_TRUE(MoaIdEqual(*reinterpret_cast<const MoaID*>(id.Get("Pointer").value.Int()),
                           *reinterpret_cast<const MoaID*>(object.Get("IID_ptr").value.Int())));
    // The object from IID is still in scope; once the block ends, both modules must be free to
    // unload.
    EXPECT_EQ(guidModule.canUnloadNow(), kMoaErr_ObjectsAlive);
  }
  EXPECT_EQ(guidModule.canUnloadNow(), 0);
  EXPECT_EQ(module->canUnloadNow(), 0);
  // The modules go before the host, which they were loaded with, and before the last count of its
  // heap values.
  module.reset();
  guid.reset();
  EXPECT_EQ(host.values.LiveHeapValues(), 0);
}

INSTANTIATE_TEST_SUITE_P(Xtras, ModuleIID, ::testing::ValuesIn(xtra_test::kEveryXtra),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
