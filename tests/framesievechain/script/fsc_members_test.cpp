// The FrameSieveChain script object as a host script drives it: its flags and
// Alignment, the chain edits, and the filter handed out through IBaseFilter().
#include <dshow.h>

#include <functional>

#include "xtra_fixture.h"
#include "stand_in.h"

using namespace testhost;
using namespace xtra_test;

namespace {

// Drives one script object through the members that a host script sees and checks the values,
// types and status codes that come back. The fixture loads the module and makes a fresh object for
// each test, and its TearDown requires that the module can unload and that the host has no heap
// values left. Tests that need the filter itself register a StandInClass, whose records show what
// the script object wrote into the object it made. One test takes the filter away through the
// address of the native field and has to put it back before the object goes.
class FscMembers : public ::testing::Test {
 protected:
  void SetUp() override {
    module = std::make_unique<XtraModule>(host, XtraPath(L"FrameSieveChain.x32"));
    ASSERT_TRUE(module->Loaded());
    fsc = std::make_unique<ScriptObject>(host, module->New());
    ASSERT_TRUE(*fsc);
  }
  // The script object goes first, since a live one would keep the module loaded. Answers held
  // inside a test body are already destroyed by now, so a heap value still counted here is a leak.
  void TearDown() override {
    fsc.reset();
    EXPECT_EQ(module->canUnloadNow(), 0) << "the filter went with its script object";
    EXPECT_EQ(host.values.LiveHeapValues(), 0);
  }
  // Takes the value alone and drops the status, so a property that fails to read is seen only
  // through its number.
  MoaLong Read(const char* prop) { return fsc->Get(prop).value.Int(); }

  TestHost host;
  std::unique_ptr<XtraModule> module;
  std::unique_ptr<ScriptObject> fsc;
};

TEST_F(FscMembers, FreshObjectReadsItsInitialState) {
  EXPECT_EQ(Read("Alignment"), 3);
  EXPECT_EQ(Read("Show"), 1);
  EXPECT_EQ(Read("Mixed"), 0);
  // The declared getters answer as the properties do.
  EXPECT_EQ(fsc->Call("GetAlignment").value.Int(), 3);
  EXPECT_EQ(fsc->Call("GetShow").value.Int(), 1);
  EXPECT_EQ(fsc->Call("GetMixed").value.Int(), 0);
}

// The steps run in order on one object, and each starts from the state the last one left. The
// flags are reduced to 0 or 1, so 5 and -1 both read back as 1, while Alignment is kept as
// written, even -7. The refused writes at the end therefore expect the values set earlier: 3, 1
// and 0.
TEST_F(FscMembers, SettersPropertyWritesAndSetAtChangeTheState) {
  struct Step {
    const char* how;
    std::function<void()> act;
    const char* prop;
    MoaLong expected;
  } steps[] = {
      {"SetShow(5)", [&] { fsc->Call("SetShow", {5}); }, "Show", 1},
      {"SetShow(0)", [&] { fsc->Call("SetShow", {0}); }, "Show", 0},
      {"Show = 1", [&] { EXPECT_EQ(fsc->Set("Show", 1), 0); }, "Show", 1},
      {"SetMixed(-1)", [&] { fsc->Call("SetMixed", {-1}); }, "Mixed", 1},
      {"Mixed = 0", [&] { EXPECT_EQ(fsc->Set("Mixed", 0), 0); }, "Mixed", 0},
      {"SetAlignment(4)", [&] { fsc->Call("SetAlignment", {4}); }, "Alignment", 4},
      {"Alignment = -7", [&] { EXPECT_EQ(fsc->Set("Alignment", -7), 0); }, "Alignment", -7},
      {"SetAt Alignment 3", [&] { fsc->Call("SetAt", {"Alignment", 3}); }, "Alignment", 3},
      // Without an integer argument a setter changes nothing.
      {"SetAlignment()", [&] { fsc->Call("SetAlignment"); }, "Alignment", 3},
      {"SetAlignment(\"4\")", [&] { fsc->Call("SetAlignment", {"4"}); }, "Alignment", 3},
      {"SetShow(\"0\")", [&] { fsc->Call("SetShow", {"0"}); }, "Show", 1},
      {"Mixed = \"1\"", [&] { fsc->Set("Mixed", "1"); }, "Mixed", 0},
  };
  for (Step& step : steps) {
    step.act();
    EXPECT_EQ(Read(step.prop), step.expected) << step.how;
    // GetAt is a second way to the same state and has to agree with the plain property read.
    EXPECT_EQ(fsc->Call("GetAt", {step.prop}).value.Int(), step.expected) << step.how;
  }
}

// Each method gets a single 0, which for AppendFilter and RemoveFilter is a null address; even
// that is answered with status 0 and no value.
TEST_F(FscMembers, MethodsWithoutAResultGiveNone) {
  for (const char* method : {"SetShow", "SetMixed", "SetAlignment", "AppendFilter",
                             "RemoveFilter", "ClearFilter"}) {
    Answer answer = fsc->Call(method, {0});
    EXPECT_EQ(answer.status, 0) << method;
    EXPECT_EQ(answer.value.Type(), kVoid) << method;
  }
  // An address that is not in the chain is no error.
  EXPECT_EQ(fsc->Call("RemoveFilter", {12345}).status, 0);
}

// A property that exists but cannot be written gives the same error as one that is unknown, so a
// script cannot tell the two apart by status.
TEST_F(FscMembers, UnwritableAndUnknownNamesAreRefused) {
  EXPECT_EQ(fsc->Set("IBaseFilter", 1), kMoaMmErr_PropertyNotFound);
  EXPECT_EQ(fsc->Set("Pointer", 1), kMoaMmErr_PropertyNotFound);
  EXPECT_EQ(fsc->Get("Chain").status, kMoaMmErr_PropertyNotFound);
  EXPECT_EQ(fsc->Call("GetChain").status, kMoaMmErr_FunctionNotFound);
}

TEST_F(FscMembers, IBaseFilterHandsTheFilterToTheRegisteredClass) {
  StandInClass filterClass(host, CLSID_BaseFilterXtra, "IBaseFilter", true);
  // Set before the filter is handed out, because the object that receives the filter must get this
  // encoding too; the record below shows it as the one property written.
  fsc->Set("DirectorCode", "CP936");
  for (bool viaProperty : {false, true}) {
    SCOPED_TRACE(viaProperty);
    Answer answer = viaProperty ? fsc->Get("IBaseFilter") : fsc->Call("IBaseFilter");
    EXPECT_EQ(answer.status, 0);
    ASSERT_EQ(answer.value.Type(), kObject);
    // The record made last belongs to the answer of this pass, as each pass makes a new object.
    const StandInClass::Record& record = *filterClass.Made().back();
    EXPECT_EQ(record.propsWritten, std::vector<std::string>{"DirectorCode"});
    EXPECT_EQ(record.stringProps.at("DirectorCode"), "CP936");
    ASSERT_EQ(record.setDataCalls, 1);
    auto* filter = static_cast<IBaseFilter*>(record.data);
    ASSERT_NE(filter, nullptr);
    CLSID classId = {};
    EXPECT_EQ(filter->GetClassID(&classId), S_OK);
    // The filter reports the Xtra's script class ID as its own COM class ID.
    EXPECT_TRUE(MoaIdEqual(classId, kFrameSieveChainXtra.scriptClassId));
    IBaseFilter* again = nullptr;
    ASSERT_EQ(filter->QueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&again)), S_OK);
    EXPECT_EQ(again, filter);
    // A successful QueryInterface adds a reference; without this release the module could not
    // unload in TearDown.
    again->Release();
  }
  EXPECT_EQ(filterClass.Made().size(), 2u) << "each read makes a new object";
}

// No class is registered with the host here, so there is nothing to wrap the filter in. The script
// sees no value, but status stays 0, so it is not an error.
TEST_F(FscMembers, IBaseFilterWithoutTheClassGivesNoResult) {
  for (bool viaProperty : {false, true}) {
    Answer answer = viaProperty ? fsc->Get("IBaseFilter") : fsc->Call("IBaseFilter");
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(answer.value.Type(), kVoid);
  }
}

TEST_F(FscMembers, PointerIsTheFilterObject) {
  StandInClass filterClass(host, CLSID_BaseFilterXtra, "IBaseFilter", true);
  // The answer stays in scope so that the object holding the filter lives while the bare pointer
  // below is used.
  Answer answer = fsc->Call("IBaseFilter");
  auto* filter = static_cast<IBaseFilter*>(filterClass.Made().back()->data);
  // Pointer is an integer to the script; it is turned back into an interface pointer and then used
  // as plain IUnknown, so the query below has to find IBaseFilter by itself.
  IUnknown* viaPointer = reinterpret_cast<IBaseFilter*>(fsc->Get("Pointer").value.Int());
  // The native object is the filter: asking it for IBaseFilter gives the same interface.
  IBaseFilter* asked = nullptr;
  ASSERT_EQ(viaPointer->QueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&asked)), S_OK);
  EXPECT_EQ(asked, filter);
  asked->Release();
}

// A script object whose filter could not be made (its native field is
// null) answers every member, reading each setting as 0 and giving no
// IBaseFilter object. The test empties the field through PPointer.
TEST_F(FscMembers, WithoutAFilterEveryMemberAnswers) {
  StandInClass filterClass(host, CLSID_BaseFilterXtra, "IBaseFilter", true);
  // PPointer is the address of the field that holds the filter pointer, so writing through it
  // changes the script object itself.
  void** field = reinterpret_cast<void**>(fsc->Get("PPointer").value.Int());
  ASSERT_NE(field, nullptr);
  // Saved so that it can be put back after the cases. With the field left null, the object would
  // have no filter to release and TearDown would find the module still in use.
  void* filter = *field;
  *field = nullptr;
  // Getters are expected to give 0 and methods without a result to give void. A property write
  // yields just a status, so that case pairs it with an empty value to fit the same check.
  struct Case {
    const char* how;
    std::function<Answer()> act;
    std::string answer;  // host notation
  } cases[] = {
      {"Alignment", [&] { return fsc->Get("Alignment"); }, "0"},
      {"Show", [&] { return fsc->Get("Show"); }, "0"},
      {"Mixed", [&] { return fsc->Get("Mixed"); }, "0"},
      {"GetAlignment", [&] { return fsc->Call("GetAlignment"); }, "0"},
      {"GetShow", [&] { return fsc->Call("GetShow"); }, "0"},
      {"GetMixed", [&] { return fsc->Call("GetMixed"); }, "0"},
      {"IBaseFilter()", [&] { return fsc->Call("IBaseFilter"); }, "<Void>"},
      {"IBaseFilter", [&] { return fsc->Get("IBaseFilter"); }, "<Void>"},
      {"SetAlignment", [&] { return fsc->Call("SetAlignment", {4}); }, "<Void>"},
      {"SetShow", [&] { return fsc->Call("SetShow", {1}); }, "<Void>"},
      {"SetMixed", [&] { return fsc->Call("SetMixed", {1}); }, "<Void>"},
      {"AppendFilter", [&] { return fsc->Call("AppendFilter", {1234}); }, "<Void>"},
      {"RemoveFilter", [&] { return fsc->Call("RemoveFilter", {1234}); }, "<Void>"},
      {"ClearFilter", [&] { return fsc->Call("ClearFilter"); }, "<Void>"},
      {"Alignment = 4", [&] { return Answer{fsc->Set("Alignment", 4), Value()}; }, "<Void>"},
      {"SetAt Show 1", [&] { return fsc->Call("SetAt", {"Show", 1}); }, "<Void>"},
      {"GetAt Alignment", [&] { return fsc->Call("GetAt", {"Alignment"}); }, "0"},
      {"Pointer", [&] { return fsc->Get("Pointer"); }, "0"},
  };
  for (Case& c : cases) {
    Answer answer = c.act();
    EXPECT_EQ(answer.status, 0) << c.how;
    EXPECT_EQ(answer.value.Format(), c.answer) << c.how;
  }
  // With no filter to hand over, the registered class must not be asked for an object at all.
  EXPECT_TRUE(filterClass.Made().empty());
  *field = filter;
  // Two of the cases tried to set Alignment to 4. Reading the initial 3 from the restored filter
  // shows that neither write got through.
  EXPECT_EQ(Read("Alignment"), 3) << "the filter was not reached";
}

}  // namespace
