// Registration, new, and the common members of the script object, as a host
// script reaches them in each module.
#include <cstring>
#include <functional>

#include "stand_in.h"
#include "xtra_fixture.h"

using namespace testhost;
using namespace xtra_test;

namespace {

// Runs each body once per test parameter and drives the script object as a host does: by named
// calls, reads and writes through ScriptObject, or by raw calls on XValue(). Spellings, sizes and
// class ids that differ between modules come from GetParam(), so one body states what they share.
// The test host counts heap values, allocator blocks and open string accesses, and tests compare
// these with a baseline or with zero. Objects from NewObject live in local pointers because the
// base fixture's TearDown expects them to be gone by then.
class ScriptObjectTest : public XtraTest {
 protected:
  // Spellings that differ between the modules.
  const char* InterfaceProp() const { return GetParam().interfaceProperty; }
  const char* PointerProp() const { return GetParam().pointerProperty; }
  const char* PPointerProp() const { return GetParam().ppointerProperty; }
  // One more than the number of bytes a host receives when nothing is converted, so the tests
  // compare lengths with InterfaceBytes() - 1.
  size_t InterfaceBytes() const { return GetParam().interfaceTextBytes; }
  // The part of the print text before the address. For File it is "< File ", so an object at
  // address 4096 prints as "< File 4096>".
  std::string PrintPrefix() const { return "< " + std::string(GetParam().name) + " "; }
};
FOR_EVERY_XTRA(ScriptObjectTest);

TEST_P(ScriptObjectTest, RegistersItsMessageTable) {
  // Only a recognisable value, never read through by the test: the check is that this same pointer
  // arrives in the cache.
  void* context = reinterpret_cast<void*>(0x1234);
  ASSERT_EQ(module->Register(context), 0);
  ASSERT_EQ(host.cache.entries.size(), 1u);
  EXPECT_EQ(host.cache.contexts[0], context);
  const HostRegistryEntry& entry = *host.cache.entries[0];
  // The entry carries the script class id, not the registration class id, paired with the script
  // interface.
  EXPECT_TRUE(MoaIdEqual(entry.classId, GetParam().scriptClassId));
  EXPECT_TRUE(MoaIdEqual(entry.iid, IID_IMoaMmXScript));
  ASSERT_EQ(entry.stored.count("msgTable"), 1u);
  const auto& stored = entry.stored.at("msgTable");
  EXPECT_EQ(stored.type, 9);
  EXPECT_EQ(stored.size, 0);
  // A line with the module's name and one handler line, each ended by a newline. For File that is
  // "xtra File", then "new object me".
  EXPECT_EQ(stored.text, "xtra " + std::string(GetParam().name) + "\nnew object me\n");
}

TEST_P(ScriptObjectTest, RegistrationReturnsTheCacheFailure) {
  host.cache.failWith = static_cast<MoaError>(0x80040777);
  // The cache's own code has to come back unchanged, so Register may not replace it with a general
  // failure.
  EXPECT_EQ(module->Register(), static_cast<MoaError>(0x80040777));
  EXPECT_TRUE(host.cache.entries.empty());
}

TEST_P(ScriptObjectTest, NewMakesOneScriptObject) {
  // Taken before the object exists, so that values the host already holds do not count against it.
  long heapBefore = host.values.LiveHeapValues();
  {
    // The inner block ends the object's life before the heap values are counted again.
    auto object = NewObject();
    ASSERT_TRUE(*object);
    MoaMmSymbol type = 0;
    EXPECT_EQ(object->XValue()->GetTypeName(&type), 0);
    EXPECT_EQ(host.values.SymbolName(type), GetParam().name);
    // While an object lives the module must refuse to be unloaded, since the object's code would
    // go with it.
    EXPECT_EQ(module->canUnloadNow(), kMoaErr_ObjectsAlive);
  }
  // The handler released its copy of me; the object went with its value.
  EXPECT_EQ(host.values.LiveHeapValues(), heapBefore);
}

TEST_P(ScriptObjectTest, HandlersOtherThanNewDoNothing) {
  // The instance is made by hand because NewObject can only make the call for new.
  HostInstance* instance = HostInstance::Make(*module, GetParam().scriptClassId);
  IMoaMmXScript* script = instance->Get<IMoaMmXScript>(IID_IMoaMmXScript);
  MoaMmCallInfo call = {};
  call.methodSelector = 1;
  // 77 is a marker: finding it afterwards shows that the handler left the result untouched.
  call.resultValue = ValueStore::Integer(77);
  EXPECT_EQ(script->Call(&call), 0);
  EXPECT_EQ(ValueStore::IntegerOf(call.resultValue), 77);
  EXPECT_EQ(host.allocator.LiveBlocks(), 1) << "no script object was made";
  // Both references go back here, since TearDown expects no live block.
  script->Release();
  instance->Release();
}

TEST_P(ScriptObjectTest, DirectorCodeReadsTheSameEverywhere) {
  auto object = NewObject();
  // Nothing has set the name yet, so UTF-8 is the value a new object starts with. Property, getter
  // and GetAt must agree on it.
  EXPECT_EQ(object->Get("DirectorCode").value.Str(), "UTF-8");
  EXPECT_EQ(object->Call("GetDirectorCode").value.Str(), "UTF-8");
  EXPECT_EQ(object->Call("GetAt", {"DirectorCode"}).value.Str(), "UTF-8");
}

TEST_P(ScriptObjectTest, DirectorCodeIsWrittenBySetterPropertyAndSetAt) {
  auto object = NewObject();
  Answer set = object->Call("SetDirectorCode", {"CP936"});
  EXPECT_EQ(set.status, 0);
  // The setter reports success twice: status 0 for the call, and 1 as the value the script sees.
  EXPECT_EQ(set.value.Int(), 1);
  EXPECT_EQ(object->Call("GetDirectorCode").value.Str(), "CP936");

  // Each write uses a name not used before, so a write that did not take would show the previous
  // name in the read that follows.
  EXPECT_EQ(object->Set("DirectorCode", "SHIFT_JIS"), 0);
  EXPECT_EQ(object->Get("DirectorCode").value.Str(), "SHIFT_JIS");

  // SetAt writes its last argument in both modules, whether the property is
  // written in place (FrameSieveChain) or through SetDirectorCode (File).
  EXPECT_EQ(object->Call("SetAt", {"DirectorCode", "ISO-8859-1"}).status, 0);
  EXPECT_EQ(object->Get("DirectorCode").value.Str(), "ISO-8859-1");
  // Every access opened to read a script string must be closed again, whichever way the name was
  // written.
  EXPECT_EQ(host.valueServices.OpenStringAccesses(), 0);
}

// Encoding names are ASCII: one that cannot be opened is kept and shown as it
// was set, and the next name replaces it in one call, by every way of writing.
TEST_P(ScriptObjectTest, AnUnopenableEncodingNameIsReplacedInOneCall) {
  // The three ways of writing share one signature, so the same sequence of names runs through each
  // of them.
  struct Way {
    const char* how;
    std::function<void(ScriptObject&, const char*)> write;
  } ways[] = {
      {"SetDirectorCode", [](ScriptObject& o, const char* n) { o.Call("SetDirectorCode", {n}); }},
      {"property", [](ScriptObject& o, const char* n) { EXPECT_EQ(o.Set("DirectorCode", n), 0); }},
      {"SetAt", [](ScriptObject& o, const char* n) { o.Call("SetAt", {"DirectorCode", n}); }},
  };
  // Each way gets a new object, so that a name left by one way cannot help the next.
  for (const Way& way : ways) {
    SCOPED_TRACE(way.how);
    auto object = NewObject();
    way.write(*object, "UTF8x");
    EXPECT_EQ(object->Call("GetDirectorCode").value.Str(), "UTF8x");
    EXPECT_EQ(object->Get("DirectorCode").value.Str(), "UTF8x");
    EXPECT_EQ(object->Call("GetAt", {"DirectorCode"}).value.Str(), "UTF8x");
    way.write(*object, "ISO-8859-1");
    EXPECT_EQ(object->Call("GetDirectorCode").value.Str(), "ISO-8859-1");
    // The name is in use: in this set the interface text keeps its bytes.
    EXPECT_EQ(object->Call("Interface").value.Str().rfind("\xA1\xE1" "common\r", 0), 0u);
    way.write(*object, "");
    EXPECT_EQ(object->Call("GetDirectorCode").value.Str(), "");
  }
  EXPECT_EQ(host.valueServices.OpenStringAccesses(), 0);
}

TEST_P(ScriptObjectTest, SetDirectorCodeWithoutAStringEmptiesTheName) {
  // Once with no argument and once with an integer in the string's place. Neither counts as an
  // error: the call still succeeds and answers 1.
  for (bool withInteger : {false, true}) {
    auto object = NewObject();
    Answer set = withInteger ? object->Call("SetDirectorCode", {5}) : object->Call("SetDirectorCode");
    EXPECT_EQ(set.status, 0);
    EXPECT_EQ(set.value.Int(), 1);
    // The empty name is the library's name for the locale's own set.
    EXPECT_EQ(object->Call("GetDirectorCode").value.Str(), "");
  }
}

TEST_P(ScriptObjectTest, OverlongEncodingNameIsRefused) {
  auto object = NewObject();
  // The script object's 256-byte encoding field lies 256 bytes before the
  // native-object field.
  const char* field = reinterpret_cast<const char*>(object->Get(PPointerProp()).value.Int()) - 256;
  // 300 characters cannot fit the 256-byte field. The old name must stay whole: the new one is
  // neither cut to fit nor written on into the native-object field behind it.
  std::string overlong(300, 'X');
  object->Call("SetDirectorCode", {overlong});
  EXPECT_STREQ(field, "UTF-8");
  object->Set("DirectorCode", overlong);
  EXPECT_STREQ(field, "UTF-8");
  // The longest name that fits: 255 characters and the terminating zero fill the 256 bytes
  // exactly.
  std::string longest(255, 'Y');
  object->Call("SetDirectorCode", {longest});
  EXPECT_STREQ(field, longest.c_str());
}

TEST_P(ScriptObjectTest, GetAtAndSetAtNeedAStringName) {
  auto object = NewObject();
  // Without a string for the name, GetAt and SetAt answer as if the method itself were unknown,
  // not with a property status.
  EXPECT_EQ(object->Call("GetAt", {5}).status, kMoaMmErr_FunctionNotFound);
  EXPECT_EQ(object->Call("SetAt", {5, "x"}).status, kMoaMmErr_FunctionNotFound);
  EXPECT_EQ(object->Call("GetAt").status, kMoaMmErr_FunctionNotFound);
  // The refused SetAt left the name as it was made.
  EXPECT_EQ(object->Get("DirectorCode").value.Str(), "UTF-8");
}

TEST_P(ScriptObjectTest, UnservedNamesGiveTheirStatus) {
  auto object = NewObject();
  Answer read = object->Get("NoSuchProperty");
  EXPECT_EQ(read.status, kMoaMmErr_PropertyNotFound);
  // A failed read leaves the result void, so a script gets no stale value.
  EXPECT_EQ(read.value.Type(), kVoid);
  // The pointer property can be read but not written. The write gets the same status as a name
  // that does not exist.
  EXPECT_EQ(object->Set(PointerProp(), 5), kMoaMmErr_PropertyNotFound);
  EXPECT_EQ(object->Set("NoSuchProperty", 5), kMoaMmErr_PropertyNotFound);
  EXPECT_EQ(object->Call("NoSuchMethod").status, kMoaMmErr_FunctionNotFound);
  // Here the name is a string but unknown, so the status is the property's. Compare GetAt with an
  // integer, which gives FunctionNotFound.
  EXPECT_EQ(object->Call("GetAt", {"NoSuchProperty"}).status, kMoaMmErr_PropertyNotFound);
}

TEST_P(ScriptObjectTest, PositionsOutsideTheEntriesAnswerAsTheHostExpects) {
  auto object = NewObject();
  IMoaMmXValue* v = object->XValue();
  // 99 is a marker, set again before each count: the count must be written as 0 even where the
  // call answers NotSupported.
  MoaLong word = 99;
  EXPECT_EQ(v->SetData(nullptr), 0);
  EXPECT_EQ(v->GetPropCount(&word), kMoaMmErr_NotSupported);
  EXPECT_EQ(word, 0);
  word = 99;
  // Unlike the counts around it, this one succeeds, with a count of 0.
  EXPECT_EQ(v->GetCount(0, &word), 0);
  EXPECT_EQ(word, 0);
  EXPECT_EQ(v->GetPropDescriptionByIndex(0, nullptr), kMoaMmErr_NotSupported);
  EXPECT_EQ(v->GetContents(nullptr, nullptr), kMoaMmErr_NotSupported);
  EXPECT_EQ(v->SetContentsBefore(nullptr), kMoaMmErr_NotSupported);
  EXPECT_EQ(v->GetContentsRef(nullptr, nullptr), kMoaMmErr_NotSupported);
  word = 99;
  EXPECT_EQ(v->GetItemCount(&word), kMoaMmErr_NotSupported);
  EXPECT_EQ(word, 0);
  EXPECT_EQ(v->Reserved19(nullptr), kMoaMmErr_NotSupported);
  EXPECT_EQ(v->Reserved20(nullptr), kMoaMmErr_NotSupported);

  // "delete" and "append" are no module's methods.
  MoaMmValue args[1] = {ValueStore::Integer(1)};
  EXPECT_EQ(v->SetContents(args), kMoaMmErr_FunctionNotFound);
  MoaMmValue item = ValueStore::Integer(2);
  EXPECT_EQ(v->SetContentsAfter(&item), kMoaMmErr_FunctionNotFound);

  // Position 9 reads as position 7 does.
  MoaMmValue result = ValueStore::Void();
  EXPECT_EQ(v->AccessPropRef(nullptr, host.values.Symbol("DirectorCode"), 0, nullptr, &result), 0);
  EXPECT_EQ(host.values.Format(result), "\"UTF-8\"");
  // No Value wraps this raw result, so the test has to give it back itself.
  host.values.Release(result);
}

TEST_P(ScriptObjectTest, PointersReportTheNativeObject) {
  auto object = NewObject();
  MoaLong pointer = object->Get(PointerProp()).value.Int();
  MoaLong ppointer = object->Get(PPointerProp()).value.Int();
  // Whether a new object already has a native object depends on the module. Where it has none, the
  // property reads 0.
  EXPECT_EQ(pointer != 0, GetParam().newObjectHasNative);
  ASSERT_NE(ppointer, 0);
  // The second property is the address of the field that holds the first. It is therefore set even
  // when the pointer is 0, and reading through it gives the same number.
  EXPECT_EQ(*reinterpret_cast<MoaLong*>(ppointer), pointer);

  MoaLong iidPtr = object->Get("IID_ptr").value.Int();
  ASSERT_NE(iidPtr, 0);
  // IID_ptr leads to the class id of the script object, which is the id the IID property passes
  // on.
  EXPECT_TRUE(MoaIdEqual(*reinterpret_cast<const MoaID*>(iidPtr), GetParam().scriptClassId));
}

TEST_P(ScriptObjectTest, IIDIsMadeByTheGuidXtra) {
  // Has to exist before IID is read, because that read creates an object of this class.
  StandInClass guidClass(host, CLSID_GuidXtra, "GUID");
  auto object = NewObject();
  // Differs from the starting UTF-8, so the record shows that the current name was handed on and
  // not a default.
  object->Set("DirectorCode", "ISO-8859-1");
  MoaLong iidPtr = object->Get("IID_ptr").value.Int();
  {
    // The answer owns the returned object. Its block ends before the last count, which therefore
    // drops from 1 to 0.
    Answer iid = object->Get("IID");
    EXPECT_EQ(iid.status, 0);
    ASSERT_EQ(iid.value.Type(), kObject);
    ASSERT_EQ(guidClass.Made().size(), 1u);
    const auto& record = *guidClass.Made()[0];
    EXPECT_EQ(record.propsWritten, std::vector<std::string>{"DirectorCode"});
    EXPECT_EQ(record.stringProps.at("DirectorCode"), "ISO-8859-1");
    EXPECT_EQ(record.setDataCalls, 1);
    // SetData receives the very address that IID_ptr reports, not a copy of the id.
    EXPECT_EQ(reinterpret_cast<MoaLong>(record.data), iidPtr);
    EXPECT_EQ(guidClass.LiveObjects(), 1) << "the value holds the only reference";
  }
  EXPECT_EQ(guidClass.LiveObjects(), 0);
}

TEST_P(ScriptObjectTest, IIDWithoutTheGuidXtraGivesNoResult) {
  auto object = NewObject();
  Answer iid = object->Get("IID");
  // A missing GUID class is no error to the script: the read succeeds and gives void.
  EXPECT_EQ(iid.status, 0);
  EXPECT_EQ(iid.value.Type(), kVoid);
}

TEST_P(ScriptObjectTest, InterfaceTextIsConvertedFromTheNarrowSet) {
  auto object = NewObject();
  std::string viaProperty = object->Get(InterfaceProp()).value.Str();
  std::string viaMethod = object->Call("Interface").value.Str();
  EXPECT_EQ(viaProperty, viaMethod);
  // Under the default code page 1252 each mark A1 E1 becomes C2 A1 C3 A1.
  EXPECT_EQ(viaProperty.size(), InterfaceBytes() - 1 + 4);
  // rfind with position 0 tests only the beginning of the text. The literal is split because a hex
  // escape would otherwise take the "c" of "common" as another digit.
  EXPECT_EQ(viaProperty.rfind("\xC2\xA1\xC3\xA1" "common\r-Interface:STRING\r+Directorcode:STRING\r", 0),
            0u);
  // The text has two marks, one before the common block and one before the module's own. Each
  // grows from 2 bytes to 4, which makes the 4 extra bytes counted above.
  std::string ownBlock = "\xC2\xA1\xC3\xA1" + std::string(GetParam().name) + "\r";
  EXPECT_NE(viaProperty.find(ownBlock), std::string::npos);
  EXPECT_EQ(viaProperty.back(), '\r');
  for (const char* excerpt : GetParam().interfaceExcerpts) {
    EXPECT_NE(viaProperty.find(excerpt), std::string::npos) << excerpt;
  }

  // In a set that keeps every byte, the host gets the stored text itself.
  object->Set("DirectorCode", "ISO-8859-1");
  std::string raw = object->Call("Interface").value.Str();
  EXPECT_EQ(raw.size(), InterfaceBytes() - 1);
  EXPECT_EQ(raw.rfind("\xA1\xE1" "common\r", 0), 0u);
}

TEST_P(ScriptObjectTest, PrintTextShowsTheObjectsAddress) {
  auto object = NewObject();
  Value text(host, ValueStore::Void());
  EXPECT_EQ(object->XValue()->GetPrintText(text.Out()), 0);
  // The address is that of the interface pointer the host holds, printed in decimal as a signed
  // number.
  std::string expected = PrintPrefix() + std::to_string(reinterpret_cast<intptr_t>(object->XValue())) + ">";
  EXPECT_EQ(text.Str(), expected);
}

TEST_P(ScriptObjectTest, PrintTextOfAnAddressAboveTwoGigabytesIsNegative) {
  // Must come before NewObject, since it decides where the object's memory is placed.
  ASSERT_TRUE(host.allocator.PlaceHigh());
  auto object = NewObject();
  uintptr_t address = reinterpret_cast<uintptr_t>(object->XValue());
  ASSERT_GE(address, 0x80000000u);
  Value text(host, ValueStore::Void());
  object->XValue()->GetPrintText(text.Out());
  // The address read as a signed 32-bit number: 0x80000000 becomes 2147483648 - 4294967296 =
  // -2147483648.
  long long expected = static_cast<long long>(address) - 0x100000000LL;
  EXPECT_EQ(text.Str(), PrintPrefix() + std::to_string(expected) + ">");
}

}  // namespace
