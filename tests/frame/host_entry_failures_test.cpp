// Host entries answer their own failures and the host's unusual calls
// without faulting: a second script object interface of one instance, new
// without arguments or without memory for the script object.
#include "xtra_fixture.h"

using namespace testhost;
using namespace xtra_test;

namespace {

class HostEntryFailures : public XtraTest {
 protected:
  // The caller owns the returned value and must release it, which Text does. The result starts as
  // void, so it is a valid value even if GetProp fails and writes nothing.
  MoaMmValue ReadDirectorCode(IMoaMmXValue* object) {
    MoaMmValue result = ValueStore::Void();
    EXPECT_EQ(object->GetProp(nullptr, host.values.Symbol("DirectorCode"), 0, nullptr, &result), 0);
    return result;
  }
  // Consumes its argument: the value is formatted first and then released, so it must not be used
  // again. A string is formatted with its quotes, which is why the tests expect "CP936" with
  // quotes around it.
  std::string Text(MoaMmValue value) {
    std::string text = host.values.Format(value);
    host.values.Release(value);
    return text;
  }
};
FOR_EVERY_XTRA(HostEntryFailures);

TEST_P(HostEntryFailures, InterfacesOfOneInstanceShareOneScriptObject) {
  // Both orders of release are tried, because the shared script object must last until the last
  // interface goes, whether that is the one that first set it up or the later one.
  for (bool firstGoesFirst : {true, false}) {
    SCOPED_TRACE(firstGoesFirst);
    HostInstance* instance = HostInstance::Make(*module, GetParam().scriptClassId);
    ASSERT_NE(instance, nullptr);
    IMoaMmXValue* first = instance->Get<IMoaMmXValue>(IID_IMoaMmXValue);
    ASSERT_NE(first, nullptr);
    MoaMmValue name = host.values.String("CP936");
    EXPECT_EQ(first->SetProp(host.values.Symbol("DirectorCode"), 0, nullptr, &name), 0);
    // The test gives up its string right after SetProp, so the later reads depend on what the
    // script object itself keeps.
    host.values.Release(name);

    IMoaMmXValue* second = instance->Get<IMoaMmXValue>(IID_IMoaMmXValue);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(Text(ReadDirectorCode(second)), "\"CP936\"") << "set up again";

    IMoaMmXValue* gone = firstGoesFirst ? first : second;
    IMoaMmXValue* kept = firstGoesFirst ? second : first;
    gone->Release();
    EXPECT_EQ(Text(ReadDirectorCode(kept)), "\"CP936\"");
    EXPECT_EQ(module->canUnloadNow(), kMoaErr_ObjectsAlive);
    kept->Release();
    instance->Release();
    // The fixture checks that nothing stays alive or allocated.
    EXPECT_EQ(module->canUnloadNow(), 0);
  }
}

TEST_P(HostEntryFailures, NewWithoutArgumentsMakesTheObject) {
  HostInstance* instance = HostInstance::Make(*module, GetParam().scriptClassId);
  IMoaMmXScript* script = instance->Get<IMoaMmXScript>(IID_IMoaMmXScript);
  ASSERT_NE(script, nullptr);
  // Zeroing the call leaves nargs at 0 and pArgs null, so new must not read a first argument
  // before it has checked the count.
  MoaMmCallInfo call = {};
  call.resultValue = ValueStore::Void();
  EXPECT_EQ(script->Call(&call), 0);
  EXPECT_EQ(ValueStore::TypeOf(call.resultValue), kObject);
  host.values.Release(call.resultValue);
  script->Release();
  instance->Release();
  EXPECT_EQ(host.values.LiveHeapValues(), 0);
}

TEST_P(HostEntryFailures, NewWithoutMemoryForTheObjectGivesNoResult) {
  HostInstance* instance = HostInstance::Make(*module, GetParam().scriptClassId);
  IMoaMmXScript* script = instance->Get<IMoaMmXScript>(IID_IMoaMmXScript);
  ASSERT_NE(script, nullptr);
  MoaMmValue me = host.values.String("xtra");
  MoaMmCallInfo call = {};
  call.resultValue = ValueStore::Void();
  call.nargs = 1;
  call.pArgs = &me;
  // Set only after Get, since making the interface object also takes memory. The single failure
  // then falls on the next request, made inside Call.
  host.allocator.FailNext(1);
  EXPECT_EQ(script->Call(&call), kMoaErr_OutOfMem);
  EXPECT_EQ(ValueStore::TypeOf(call.resultValue), kVoid);
  // The test never releases me itself, so a count of zero also depends on the failed call giving
  // it up.
  EXPECT_EQ(host.values.LiveHeapValues(), 0) << "new releases its copy of me";
  script->Release();
  instance->Release();
}

}  // namespace
