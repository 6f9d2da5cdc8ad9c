// The value wrapper's forwarding operations: each queries one host interface,
// calls one of its positions with the arguments unchanged, and releases it.
#include <cstdint>
#include <vector>

#include "xtra_fixture.h"

using namespace testhost;
using namespace xtra_test;

namespace {

// A host interface whose positions record their calls.
struct Recorder {
  // Must stay the first member. A caller of a COM-style interface reads the table pointer from the
  // object's first word, and the tests pass a Recorder as an IMoaUnknown by a plain cast.
  const void* const* table;
  // The starting reference belongs to the test. Nothing is destroyed at zero, because a Recorder
  // lives on the stack.
  LONG refs = 1;
  long queries = 0, releases = 0;
  struct Call {
    int position;
    std::vector<uintptr_t> args;
  };
  std::vector<Call> calls;
};

// Answers every interface ID with the recorder itself, so the ID is not checked here. The tests
// choose the interface by the ID under which they offer the recorder.
MoaError __stdcall RecorderQuery(Recorder* r, const MoaID*, void** out) {
  ++r->queries;
  ++r->refs;
  *out = r;
  return 0;
}
MoaUlong __stdcall RecorderAddRef(Recorder* r) { return ++r->refs; }
MoaUlong __stdcall RecorderRelease(Recorder* r) {
  ++r->releases;
  return --r->refs;
}

// A function cannot tell through which table position it was called, so the position is part of
// its type. It comes back in the status as well: position 5 answers 0x70005. The number of words
// must match the call, because under 32-bit __stdcall the callee removes the arguments from the
// stack.
template <int Position, class... Words>
MoaError __stdcall Record(Recorder* r, Words... words) {
  r->calls.push_back({Position, {static_cast<uintptr_t>(words)...}});
  return 0x70000 + Position;
}

typedef uintptr_t W;

class MoaUtilsTest : public XtraTest {
 protected:
  void SetUp() override {
    XtraTest::SetUp();
    object = NewObject();
    // The script object keeps its wrapper at byte 24 and its native object at
    // byte 284 of the instance.
    char* instance =
        reinterpret_cast<char*>(object->Get(GetParam().ppointerProperty).value.Int()) - 284;
    // The property gives the address of the native object, so taking off 284 leads to the start of
    // the instance and adding 24 to the wrapper pointer. The wrapper's first word is in turn its
    // function table. A change to the instance layout breaks both offsets.
    utils = *reinterpret_cast<void**>(instance + 24);
    table = *reinterpret_cast<void* const* const*>(utils);
  }
  void TearDown() override {
    // The object must go before the base fixture is torn down, since it belongs to the host that
    // the base fixture holds.
    object.reset();
    XtraTest::TearDown();
  }
  // The function type is deduced from the arguments, so their number and width must be exactly
  // what the position takes. The wrapper itself goes first, as the this pointer.
  template <class... Words>
  MoaError CallPosition(int position, Words... words) {
    typedef MoaError(__stdcall * Fn)(void*, Words...);
    return reinterpret_cast<Fn>(table[position])(utils, words...);
  }
  std::unique_ptr<ScriptObject> object;
  void* utils = nullptr;
  void* const* table = nullptr;
};
FOR_EVERY_XTRA(MoaUtilsTest);

TEST_P(MoaUtilsTest, ForwardsToThePositionOfEachInterface) {
  // Positions that are not filled in stay null, so a call forwarded to one of them crashes instead
  // of passing unnoticed.
  const void* slots[25] = {};
  slots[0] = reinterpret_cast<const void*>(&RecorderQuery);
  slots[1] = reinterpret_cast<const void*>(&RecorderAddRef);
  slots[2] = reinterpret_cast<const void*>(&RecorderRelease);
  slots[5] = reinterpret_cast<const void*>(&Record<5, W, W, W, W, W, W>);
  slots[12] = reinterpret_cast<const void*>(&Record<12, W>);
  slots[17] = reinterpret_cast<const void*>(&Record<17, W, W, W, W, W, W>);
  slots[22] = reinterpret_cast<const void*>(&Record<22, W>);
  slots[3] = reinterpret_cast<const void*>(&Record<3, W>);

  struct Case {
    const MoaID* iid;
    int wrapperPosition;
    int interfacePosition;
    std::vector<uintptr_t> args;
  } cases[] = {
      {&IID_HostForwardA, 2, 5, {1, 2, 3, 4, 5, 6}},
      {&IID_HostForwardE, 27, 12, {7}},
      {&IID_HostForwardG, 33, 17, {11, 12, 13, 14, 15, 16}},
      {&IID_HostForwardG, 53, 22, {21}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wrapperPosition);
    Recorder recorder;
    recorder.table = slots;
    host.OfferService(*c.iid, reinterpret_cast<IMoaUnknown*>(&recorder));
    // Read after OfferService, so a reference the host may take for the offer does not count
    // against the forwarded call.
    LONG refsBefore = recorder.refs;
    MoaError status = c.args.size() == 6
                          ? CallPosition(c.wrapperPosition, c.args[0], c.args[1], c.args[2],
                                         c.args[3], c.args[4], c.args[5])
                          : CallPosition(c.wrapperPosition, c.args[0]);
    EXPECT_EQ(status, 0x70000 + c.interfacePosition) << "the call's own status";
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].position, c.interfacePosition);
    EXPECT_EQ(recorder.calls[0].args, c.args);
    EXPECT_EQ(recorder.releases, 1) << "queried, called once, released";
    EXPECT_EQ(recorder.refs, refsBefore);
    // The recorder ends with this pass of the loop, so another object is offered under the same
    // ID. Otherwise the host would be left with a pointer to a dead one.
    host.OfferService(*c.iid, reinterpret_cast<IMoaUnknown*>(&host.lists));
  }

  // Positions 28 to 31 query the object they are given, not the host.
  Recorder given;
  given.table = slots;
  // The given object is used up as the target of the call: only 99 reaches position 3, whose
  // status 0x70003 comes back unchanged.
  EXPECT_EQ(CallPosition(28, reinterpret_cast<W>(&given), W(99)), 0x70003);
  ASSERT_EQ(given.calls.size(), 1u);
  EXPECT_EQ(given.calls[0].args, std::vector<uintptr_t>{99});
  EXPECT_EQ(given.queries, 1);
  EXPECT_EQ(given.releases, 1);
}

TEST_P(MoaUtilsTest, PositionZeroQueriesTheHostCallback) {
  void* service = nullptr;
  EXPECT_EQ(CallPosition(0, &IID_IMoaMmValue, &service), 0);
  EXPECT_EQ(service, static_cast<IMoaMmValue*>(&host.valueServices));
  // Gives back the reference that the query added.
  host.valueServices.Release();
}

}  // namespace
