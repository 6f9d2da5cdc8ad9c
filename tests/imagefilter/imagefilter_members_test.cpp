// The ImageFilter Xtra through the test host, as Director loads it: its
// class table, registration and new, the common members, its own members
// with their ranges and refusals, and when it lets DllCanUnloadNow say yes.
#include <cstring>

#include "xtra_fixture.h"
#include "stand_in.h"

using namespace testhost;
using namespace xtra_test;

namespace {

// Loads the ImageFilter Xtra into a test host and exercises it as a script would, through Get, Set
// and Call. The fixture makes one module and one element for each test, and its teardown checks
// that nothing is left alive in the module or the host. The tests cover the class table and
// registration, the published interface text, the common members, and how Kind and the numeric
// settings treat values they do not accept. A refused value leaves the old one in place, while a
// number out of range is clamped.
const MoaID kRegistrationClass =
    MOA_ID(0x8CED2E02, 0x8D63, 0x45FC, 0xA5, 0xEC, 0x69, 0xDF, 0xC5, 0x7A, 0x57, 0xAD);
const MoaID kScriptClass =
    MOA_ID(0xC2F925E7, 0x0B67, 0x4D72, 0x89, 0xFB, 0x40, 0x64, 0x36, 0xCE, 0x89, 0x7D);

// A plus marks a member that can be written, a minus one that is read-only. The literal is split
// after \xE1 because a hex escape takes in every hex digit that follows, and the c of common is
// one.
const char kInterfaceText[] =
    "\xA1\xE1" "common\r-Interface:STRING\r+Directorcode:STRING\r-Pointer:LONG_PTR\r"
    "-PPointer:LONG_PTR\r-IID:GUID\r"
    "\xA1\xE1" "ImageFilter\r+Kind:STRING\r+Level:INT\r+Radius:INT\r+Low:INT\r+High:INT\r"
    "+Amount:INT\r+Block:INT\r+Levels:INT\r+Brightness:INT\r+Contrast:INT\r+Saturation:INT\r"
    "+Gamma:INT\r";

class ImageFilterMembers : public ::testing::Test {
 protected:
  // The checks are fatal because the tests use module and element without looking at them again.
  void SetUp() override {
    module = std::make_unique<XtraModule>(host, XtraPath(L"ImageFilter.x32"));
    ASSERT_TRUE(module->Loaded());
    element = NewObject();
    ASSERT_TRUE(*element);
  }
  // The element has to go first, as the module cannot report itself free while it lives. A test
  // that drops the module must therefore put a new one in place before it ends.
  void TearDown() override {
    element.reset();
    EXPECT_EQ(module->canUnloadNow(), 0) << "an element whose address never left went with it";
    EXPECT_EQ(host.values.LiveHeapValues(), 0);
    EXPECT_EQ(host.valueServices.OpenStringAccesses(), 0);
  }
  std::unique_ptr<ScriptObject> NewObject() {
    return std::make_unique<ScriptObject>(host, module->New());
  }
  MoaLong Int(const char* prop) { return element->Get(prop).value.Int(); }
  std::string Kind() { return element->Get("Kind").value.Str(); }

  // Members are destroyed in reverse order: element, then module, then host. Keep this order,
  // since the element and the module both work with the host.
  TestHost host;
  std::unique_ptr<XtraModule> module;
  std::unique_ptr<ScriptObject> element;
};

TEST_F(ImageFilterMembers, ClassTableNamesItsOwnClasses) {
  EXPECT_TRUE(MoaIdEqual(module->RegistrationClassId(), kRegistrationClass));
  EXPECT_TRUE(MoaIdEqual(module->ScriptClassId(), kScriptClass));
  EXPECT_EQ(module->ClassInfo().size(), 5u);
  // The IDs of the other two Xtras must differ from both of this one's, so that a host can load
  // them side by side.
  for (const MoaID& other : {kFileXtra.scriptClassId, kFrameSieveChainXtra.scriptClassId,
                             kFileXtra.registrationClassId,
                             kFrameSieveChainXtra.registrationClassId}) {
    EXPECT_FALSE(MoaIdEqual(other, kScriptClass));
    EXPECT_FALSE(MoaIdEqual(other, kRegistrationClass));
  }
  MoaLong size = 0;
  MoaInstanceCreateProc create = nullptr;
  MoaInstanceDestroyProc destroy = nullptr;
  EXPECT_EQ(module->getClassForm(&kScriptClass, &size, &create, &destroy), 0);
  EXPECT_EQ(size, 288);
}

TEST_F(ImageFilterMembers, RegistersItsMessageTableAndNewMakesAnImageFilter) {
  ASSERT_EQ(module->Register(), 0);
  // Fatal, because the next line takes the first entry.
  ASSERT_EQ(host.cache.entries.size(), 1u);
  const HostRegistryEntry& entry = *host.cache.entries[0];
  EXPECT_TRUE(MoaIdEqual(entry.classId, kScriptClass));
  EXPECT_EQ(entry.stored.at("msgTable").text, "xtra ImageFilter\nnew object me\n");

  MoaMmSymbol type = 0;
  EXPECT_EQ(element->XValue()->GetTypeName(&type), 0);
  EXPECT_EQ(host.values.SymbolName(type), "ImageFilter");
  Value text(host, ValueStore::Void());
  EXPECT_EQ(element->XValue()->GetPrintText(text.Out()), 0);
  // The number is the object's address as a signed decimal, so an address with its top bit set is
  // printed with a minus sign.
  EXPECT_EQ(text.Str(), "< ImageFilter " +
                            std::to_string(reinterpret_cast<intptr_t>(element->XValue())) + ">");
}

TEST_F(ImageFilterMembers, InterfaceTextListsTheCommonBlockThenTheImageFilterBlock) {
  element->Set("DirectorCode", "ISO-8859-1");  // keeps every byte
  EXPECT_EQ(element->Get("Interface").value.Str(), kInterfaceText);
  EXPECT_EQ(element->Call("Interface").value.Str(), kInterfaceText);
  element->Set("DirectorCode", "UTF-8");
  // In UTF-8 the two marker bytes become two bytes each: A1 turns into C2 A1 and E1 into C3 A1.
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(element->Get("Interface").value.Str().rfind("\xC2\xA1\xC3\xA1" "common\r", 0), 0u);
}

TEST_F(ImageFilterMembers, CommonMembersAnswerAsInEveryXtra) {
  EXPECT_EQ(element->Get("DirectorCode").value.Str(), "UTF-8");
  EXPECT_EQ(element->Call("SetDirectorCode", {"CP936"}).value.Int(), 1);
  EXPECT_EQ(element->Call("GetDirectorCode").value.Str(), "CP936");
  EXPECT_EQ(element->Call("SetAt", {"DirectorCode", "UTF-8"}).status, 0);
  EXPECT_EQ(element->Call("GetAt", {"DirectorCode"}).value.Str(), "UTF-8");

  MoaLong pointer = Int("Pointer");
  MoaLong ppointer = Int("PPointer");
  ASSERT_NE(pointer, 0);
  ASSERT_NE(ppointer, 0);
  // PPointer is the address of a cell that holds the value of Pointer.
  EXPECT_EQ(*reinterpret_cast<MoaLong*>(ppointer), pointer);
  EXPECT_TRUE(MoaIdEqual(*reinterpret_cast<const MoaID*>(Int("IID_ptr")), kScriptClass));
  {
    // Stands in for the GUID class while this block runs, so the test can see which object IID
    // creates and that it receives the address given by IID_ptr.
    StandInClass guidClass(host, CLSID_GuidXtra, "GUID");
    EXPECT_EQ(element->Get("IID").value.Type(), kObject);
    ASSERT_EQ(guidClass.Made().size(), 1u);
    EXPECT_EQ(guidClass.Made()[0]->data, reinterpret_cast<void*>(Int("IID_ptr")));
  }

  // Read-only and unknown names.
  for (const char* prop : {"Pointer", "PPointer", "IID", "Interface", "Sharpness"})
    EXPECT_EQ(element->Set(prop, 5), kMoaMmErr_PropertyNotFound) << prop;
  EXPECT_EQ(element->Get("Sharpness").status, kMoaMmErr_PropertyNotFound);
  // Properties have no setter methods of their own: Kind is written through Set or SetAt, and
  // SetKind is unknown.
  for (const char* method : {"SetKind", "AppendFilter", "Process"})
    EXPECT_EQ(element->Call(method, {1}).status, kMoaMmErr_FunctionNotFound) << method;
  // Handed out, the element outlives this object until the module unloads.
  element.reset();
  EXPECT_EQ(module->canUnloadNow(), kMoaErr_ObjectsAlive);
  // Unloading drops the element that was kept alive. The fresh module gives TearDown something to
  // ask, and it must start with no live objects.
  module.reset();
  module = std::make_unique<XtraModule>(host, XtraPath(L"ImageFilter.x32"));
  EXPECT_EQ(module->canUnloadNow(), 0);
}

TEST_F(ImageFilterMembers, KindTakesTheNamesItKnowsInAnyCaseAndKeepsItsOwnOtherwise) {
  EXPECT_EQ(Kind(), "nothing");
  // The rows run in order on one element, so each expected name also depends on the rows before
  // it. After "edges" is set, "emboss", an empty string, the number 3 and "edges " with a trailing
  // space all leave it at edges.
  struct Step {
    Arg written;
    const char* expected;
  } steps[] = {
      {"invert", "invert"},     {"grey", "grey"},   {"THRESHOLD", "threshold"},
      {"Blur", "blur"},         {"edges", "edges"}, {"emboss", "edges"},
      {"", "edges"},            {3, "edges"},       {"edges ", "edges"},
      {"nothing", "nothing"},   {"invert", "invert"},
      {"Sharpen", "sharpen"},   {"MIRROR", "mirror"}, {"flip", "flip"},
      {"Pixelate", "pixelate"}, {"sepia", "sepia"},   {"posterize", "posterize"},
      {"Adjust", "adjust"},     {"invert", "invert"},
      // A kind's name with more letters, or fewer, names no kind, whatever
      // the kind is at the time.
      {"invertx", "invert"},    {"Greyish", "invert"}, {"blurry", "invert"},
      {"edge", "invert"},       {"flipped", "invert"}, {"sepiatone", "invert"},
      {"grey", "grey"},         {"inverted", "grey"},  {"gre", "grey"},
      {"adjustment", "grey"},   {"nothingness", "grey"},  {"invert", "invert"},
  };
  for (const Step& step : steps) {
    // A name or type that is not accepted still returns 0; only reading Kind back shows whether it
    // was taken. With grey set, "inverted" must leave grey, which a match on the first letters
    // alone would turn into invert.
    EXPECT_EQ(element->Set("Kind", step.written), 0);
    EXPECT_EQ(Kind(), step.expected) << step.written.s << step.written.i;
  }
  // GetAt and SetAt reach it as well.
  EXPECT_EQ(element->Call("GetAt", {"Kind"}).value.Str(), "invert");
}

TEST_F(ImageFilterMembers, ParametersStartAtTheirDefaultsAndStayWithinTheirRanges) {
  // Holds the starting value, both ends of the range, and a value inside it that differs from the
  // start, so that a write which does nothing is noticed.
  struct Case {
    const char* prop;
    MoaLong initial, lowest, highest, inside;
  } cases[] = {
      {"Level", 128, 0, 255, 17},
      {"Radius", 2, 1, 20, 7},
      {"Low", 50, 0, 1000, 321},
      {"High", 150, 0, 1000, 999},
      {"Amount", 100, 0, 500, 250},
      {"Block", 8, 2, 100, 16},
      {"Levels", 4, 2, 64, 5},
      {"Brightness", 0, -255, 255, -40},
      {"Contrast", 100, 0, 400, 150},
      {"Saturation", 100, 0, 400, 0},
      {"Gamma", 100, 10, 1000, 220},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prop);
    EXPECT_EQ(Int(c.prop), c.initial);
    EXPECT_EQ(element->Set(c.prop, static_cast<int>(c.inside)), 0);
    EXPECT_EQ(Int(c.prop), c.inside);
    element->Set(c.prop, "12");  // not an integer: no change
    EXPECT_EQ(Int(c.prop), c.inside);
    // 5000 in either direction lies outside every range in the table, so the result must be the
    // nearer end and not the previous value.
    element->Set(c.prop, -5000);
    EXPECT_EQ(Int(c.prop), c.lowest);
    element->Set(c.prop, 5000);
    EXPECT_EQ(Int(c.prop), c.highest);
    element->Set(c.prop, static_cast<int>(c.highest));
    EXPECT_EQ(Int(c.prop), c.highest);
    // One step below the range tests the edge itself: Level gets -1 and becomes 0, Brightness gets
    // -256 and becomes -255.
    EXPECT_EQ(element->Call("SetAt", {c.prop, static_cast<int>(c.lowest - 1)}).status, 0);
    EXPECT_EQ(element->Call("GetAt", {c.prop}).value.Int(), c.lowest)
        << "SetAt writes its value, clamped";
  }
  // Each object has its own settings.
  auto other = NewObject();
  // By now the first element's Level has been left at 0, so settings shared between objects would
  // show up here.
  EXPECT_EQ(other->Get("Level").value.Int(), 128);
  EXPECT_EQ(other->Get("Kind").value.Str(), "nothing");
}

TEST_F(ImageFilterMembers, KindNamesAreConvertedFromAndToTheHostEncoding) {
  // Under "JAVA" the bytes \u0067 stand for the letter g.
  element->Set("DirectorCode", "JAVA");
  // The doubled backslashes send the escapes as plain characters. The element has to decode 0067
  // to g and 0072 to r before it looks up the name, which gives grey.
  EXPECT_EQ(element->Set("Kind", "\\u0067\\u0072ey"), 0);
  element->Set("DirectorCode", "UTF-8");
  EXPECT_EQ(Kind(), "grey");
}

}  // namespace
