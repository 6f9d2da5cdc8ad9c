// The IBaseFilter Xtra through the test host with the system's DirectShow:
// its class table and registration, its interface text, the filter it holds
// from FrameSieveChain's IBaseFilter() or from Create, the name a real graph
// gives that filter, an object without a filter, and release in any order.
#include <windows.h>
#include <strmif.h>
#include <uuids.h>
#include <wrl/client.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "moa_errors.h"
#include "moa_ids.h"
#include "script_object.h"
#include "xtra_module.h"

using Microsoft::WRL::ComPtr;
using namespace testhost;

namespace {

// Exercises a script object that holds one DirectShow filter, taken either from Create with a
// class ID or from a FrameSieveChain object. The fixture loads the IBaseFilter module for each
// test and the FrameSieveChain module on first use; its helpers wrap the objects handed out and
// read their filter pointer back. Later tests put the filter into a real graph, release the
// holders in different orders, and pass the objects on to the FilterGraph Xtra. FrameSieveChain
// can hand out an object only after the IBaseFilter module has been registered with the host.
const MoaID kRegistrationClass =
    MOA_ID(0x2BBD1618, 0xE5CC, 0x4EDE, 0xBF, 0x81, 0x6D, 0x78, 0x96, 0x06, 0x0D, 0xA4);

// The escaped bytes stand in a literal of their own because the c of "common" is a hex digit and
// would otherwise be read as part of the escape.
const char kInterfaceText[] =
    "\xA1\xE1" "common\r-Interface:STRING\r+Directorcode:STRING\r-Pointer:LONG_PTR\r"
    "-PPointer:LONG_PTR\r-IID:GUID\r"
    "\xA1\xE1" "IBaseFilter\rCreate(classId:STRING):BOOL\r-Name:STRING\r";

const CLSID kFrameSieveChainClass =
    MOA_ID(0x02C8BB58, 0xE035, 0x4C82, 0xAD, 0x2F, 0x64, 0x53, 0x21, 0xF0, 0x64, 0xEC);
// Written out here to compare with what the created filter reports; the text form of the same ID
// is among the Create cases.
const CLSID kNullRenderer =
    MOA_ID(0xC1F400A4, 0x3F08, 0x11D3, 0x9F, 0x0B, 0x00, 0x60, 0x08, 0x03, 0x9E, 0x37);
const char kAviDecompressor[] = "{CF49D4E0-1115-11CE-B03A-0020AF0BA770}";

// Holds the host and the modules but no script object, so each test decides which objects exist
// and when they go.
class BaseFilterXtra : public ::testing::Test {
 protected:
  void SetUp() override {
    module = std::make_unique<XtraModule>(host, XtraPath(L"IBaseFilter.x32"));
    ASSERT_TRUE(module->Loaded());
  }
  // Runs after the locals of a test are destroyed, so anything still alive was leaked. The chain
  // module is asked only if the test made use of it.
  void TearDown() override {
    if (module) {
      EXPECT_EQ(module->canUnloadNow(), 0) << "interface objects still alive";
    }
    if (chain) {
      EXPECT_EQ(chain->canUnloadNow(), 0) << "FrameSieveChain objects still alive";
    }
    EXPECT_EQ(host.values.LiveHeapValues(), 0);
    EXPECT_EQ(host.valueServices.OpenStringAccesses(), 0);
  }
  std::unique_ptr<ScriptObject> NewObject() {
    return std::make_unique<ScriptObject>(host, module->New());
  }
  // A FrameSieveChain object and what its IBaseFilter() gives.
  std::unique_ptr<ScriptObject> NewChain() {
    // Loaded once and then shared by later calls, so a test that never needs a chain does not load
    // it.
    if (!chain) chain = std::make_unique<XtraModule>(host, XtraPath(L"FrameSieveChain.x32"));
    return std::make_unique<ScriptObject>(host, chain->New());
  }
  // Gives null when the script result is not an object, which is what an unregistered class leads
  // to. The status is written before that check, so a caller can tell a void answer from an error.
  static std::unique_ptr<ScriptObject> Handed(ScriptObject& fsc, MoaError* status = nullptr) {
    Answer answer = fsc.Call("IBaseFilter");
    if (status) *status = answer.status;
    if (answer.value.Type() != kObject) return nullptr;
    // The local answer gives up its reference on return, and the ScriptObject made below needs one
    // of its own to release.
    fsc.Host().values.AddRef(answer.value.Raw());
    return std::make_unique<ScriptObject>(fsc.Host(), answer.value.Raw());
  }
  // Adds no reference: the pointer is good only while the object, or something else, holds the
  // filter. An object without a filter gives null.
  static IBaseFilter* FilterOf(ScriptObject& object) {
    return reinterpret_cast<IBaseFilter*>(
        static_cast<intptr_t>(object.Get("Pointer").value.Int()));
  }
  static std::string TypeName(ScriptObject& object) {
    MoaMmSymbol type = 0;
    object.XValue()->GetTypeName(&type);
    return object.Host().values.SymbolName(type);
  }

  // The host comes first so that it outlives both modules when the members are destroyed in
  // reverse order.
  TestHost host;
  std::unique_ptr<XtraModule> module;
  std::unique_ptr<XtraModule> chain;
};

TEST_F(BaseFilterXtra, ItsScriptClassIsTheIBaseFilterIdAndItRegistersAsIBaseFilter) {
  EXPECT_TRUE(MoaIdEqual(module->RegistrationClassId(), kRegistrationClass));
  EXPECT_TRUE(MoaIdEqual(module->ScriptClassId(), IID_IBaseFilter));
  // An empty cache before this call and one entry after it show that the module registers a single
  // class.
  ASSERT_EQ(module->Register(), 0);
  ASSERT_EQ(host.cache.entries.size(), 1u);
  EXPECT_EQ(host.cache.entries[0]->stored.at("msgTable").text,
            "xtra IBaseFilter\nnew object me\n");
  auto object = NewObject();
  EXPECT_EQ(TypeName(*object), "IBaseFilter");
  object->Set("DirectorCode", "ISO-8859-1");  // keeps every byte
  EXPECT_EQ(object->Get("Interface").value.Str(), kInterfaceText);
  EXPECT_EQ(object->Call("Interface").value.Str(), kInterfaceText);
}

// Having no filter is an ordinary state and not an error: Pointer reads 0 and Name is an empty
// string, not void, each with status 0.
TEST_F(BaseFilterXtra, AnObjectWithoutAFilterAnswersEveryMemberWithItsFailureValue) {
  auto object = NewObject();
  EXPECT_EQ(object->Get("Pointer").value.Int(), 0);
  Answer name = object->Get("Name");
  EXPECT_EQ(name.status, 0);
  EXPECT_EQ(name.value.Type(), kString);
  EXPECT_EQ(name.value.Str(), "");
  EXPECT_EQ(object->Get("DirectorCode").value.Str(), "UTF-8");
  // Handed nothing, or something that is not a filter: still none.
  EXPECT_EQ(object->XValue()->SetData(nullptr), 0);
  // The filter graph is a real COM object that does not offer IBaseFilter, so it shows that
  // SetData asks for the interface and does not simply store what it is given.
  ComPtr<IUnknown> graph;
  ASSERT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(graph.GetAddressOf())),
            S_OK);
  EXPECT_EQ(object->XValue()->SetData(graph.Get()), 0);
  EXPECT_EQ(object->Get("Pointer").value.Int(), 0);
  EXPECT_EQ(object->Get("Name").value.Str(), "");
  // Unknown and read-only names.
  EXPECT_EQ(object->Set("Name", "x"), kMoaMmErr_PropertyNotFound);
  EXPECT_EQ(object->Set("Pointer", 5), kMoaMmErr_PropertyNotFound);
  EXPECT_EQ(object->Call("AddFilter", {1}).status, kMoaMmErr_FunctionNotFound);
}

// Each class ID is given as text, and the filter that results is asked for its own class ID, so
// the check does not depend on how the object made it.
TEST_F(BaseFilterXtra, CreateMakesTheSystemsRegisteredFiltersByClassId) {
  struct Case {
    const char* classId;
    CLSID expected;
  };
  const Case cases[] = {
      {kAviDecompressor, CLSID_AVIDec},
      {"{cc58e280-8aa1-11d1-b3f1-00aa003761c5}", CLSID_SmartTee},  // lower case too
      {"{C1F400A4-3F08-11D3-9F0B-006008039E37}", kNullRenderer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.classId);
    auto object = NewObject();
    // The call's status is 0 even when nothing is made; the value, 1 or 0, tells whether Create
    // worked.
    Answer made = object->Call("Create", {c.classId});
    EXPECT_EQ(made.status, 0);
    ASSERT_EQ(made.value.Int(), 1);
    IBaseFilter* filter = FilterOf(*object);
    ASSERT_NE(filter, nullptr);
    CLSID classId = {};
    ASSERT_EQ(filter->GetClassID(&classId), S_OK);
    EXPECT_TRUE(IsEqualCLSID(classId, c.expected));
    // Pointer is the IBaseFilter interface itself.
    ComPtr<IBaseFilter> asked;
    // ComPtr releases the reference that this query adds, leaving the script object's own hold as
    // it was.
    ASSERT_EQ(filter->QueryInterface(IID_PPV_ARGS(&asked)), S_OK);
    EXPECT_EQ(asked.Get(), filter);
  }
}

TEST_F(BaseFilterXtra, CreateThatFailsAnswersZeroAndKeepsTheFilterHeld) {
  auto object = NewObject();
  ASSERT_EQ(object->Call("Create", {kAviDecompressor}).value.Int(), 1);
  // The address of the filter made above; finding it unchanged after every failed call shows that
  // a new filter replaces the old one only on success.
  const MoaLong held = object->Get("Pointer").value.Int();
  struct Case {
    Arg classId;
    const char* why;
  };
  // The cases fail at different points: some texts are no class ID, the first is well formed but
  // names no class, and the second names a class that can be made but has no IBaseFilter
  // interface.
  const Case cases[] = {
      {"{00000000-0000-0000-0000-000000000000}", "no such class"},
      {"{E436EBB3-524F-11CE-9F53-0020AF0BA770}", "the filter graph is no filter"},
      {"CF49D4E0-1115-11CE-B03A-0020AF0BA770", "not the registry form"},
      {"AVI Decompressor", "a name is no class ID"},
      {"", "empty"},
      {"{CF49D4E0-1115-11CE-B03A-0020AF0BA770}\\..\\x", "text after the ID"},
      {17, "not a string"},
  };
  for (const Case& c : cases) {
    Answer answer = object->Call("Create", {c.classId});
    EXPECT_EQ(answer.status, 0) << c.why;
    EXPECT_EQ(answer.value.Int(), 0) << c.why;
    EXPECT_EQ(object->Get("Pointer").value.Int(), held) << c.why;
  }
  // A call without its argument gives the same 0 as a bad one and also leaves the filter alone.
  EXPECT_EQ(object->Call("Create").value.Int(), 0) << "no argument";
  EXPECT_EQ(object->Get("Pointer").value.Int(), held);
}

// The name belongs to the filter in its graph, so it is asked for anew on each read and converted
// to the object's current encoding.
TEST_F(BaseFilterXtra, NameIsTheNameARealGraphGaveTheFilterInTheHostEncoding) {
  auto object = NewObject();
  ASSERT_EQ(object->Call("Create", {kAviDecompressor}).value.Int(), 1);
  EXPECT_EQ(object->Get("Name").value.Str(), "") << "not in a graph: no name";
  ComPtr<IGraphBuilder> graph;
  ASSERT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER,
                             IID_PPV_ARGS(&graph)),
            S_OK);
  // The name mixes an accented letter, quotation marks and a Chinese character, so the UTF-8 text
  // expected below has two-byte and three-byte sequences.
  ASSERT_EQ(graph->AddFilter(FilterOf(*object), L"D\u00e9codeur \u00ab\u6f22\u00bb"), S_OK);
  EXPECT_EQ(object->Get("Name").value.Str(),
            "D\xC3\xA9" "codeur \xC2\xAB\xE6\xBC\xA2\xC2\xBB");
  // A name the host encoding cannot hold is not handed out cut.
  object->Set("DirectorCode", "ISO-8859-1");
  // ISO-8859-1 has the accented letter and the quotation marks but not the Chinese character, so
  // the whole name comes back empty.
  EXPECT_EQ(object->Get("Name").value.Str(), "");
  // Taken out and added again to give the filter a second name, one that fits the encoding now
  // set.
  ASSERT_EQ(graph->RemoveFilter(FilterOf(*object)), S_OK);
  ASSERT_EQ(graph->AddFilter(FilterOf(*object), L"D\u00e9codeur"), S_OK);
  // The accented letter is the single byte E9 here, where UTF-8 needed the two bytes C3 A9. The
  // literal is split because the c that follows is a hex digit.
  EXPECT_EQ(object->Get("Name").value.Str(), "D\xE9" "codeur");
  ASSERT_EQ(graph->RemoveFilter(FilterOf(*object)), S_OK);
}

TEST_F(BaseFilterXtra, FrameSieveChainHandsItsFilterToARealObjectWhenTheXtraIsRegistered) {
  auto fsc = NewChain();
  ASSERT_TRUE(*fsc);
  // Starts at a value that is not success, so the 0 expected below can come only from the call.
  MoaError status = -1;
  EXPECT_EQ(Handed(*fsc, &status), nullptr) << "not registered: VOID";
  EXPECT_EQ(status, 0);

  ASSERT_EQ(module->Register(), 0);
  // Set before the filter is handed over, since the new object takes its encoding from the chain
  // object at that time.
  fsc->Set("DirectorCode", "CP1252");
  auto handed = Handed(*fsc, &status);
  EXPECT_EQ(status, 0);
  ASSERT_NE(handed, nullptr);
  EXPECT_EQ(TypeName(*handed), "IBaseFilter");
  EXPECT_EQ(handed->Get("DirectorCode").value.Str(), "CP1252");
  // Its Pointer is the FrameSieveChain filter's IBaseFilter interface.
  ComPtr<IBaseFilter> expected;
  // The chain object's Pointer is used as plain IUnknown and asked for IBaseFilter, which gives
  // the address that the handed object must hold.
  ASSERT_EQ(reinterpret_cast<IUnknown*>(static_cast<intptr_t>(fsc->Get("Pointer").value.Int()))
                ->QueryInterface(IID_PPV_ARGS(&expected)),
            S_OK);
  EXPECT_EQ(FilterOf(*handed), expected.Get());
  CLSID classId = {};
  ASSERT_EQ(FilterOf(*handed)->GetClassID(&classId), S_OK);
  EXPECT_TRUE(IsEqualCLSID(classId, kFrameSieveChainClass));
  // Reading the property makes another object in the same way.
  Answer read = fsc->Get("IBaseFilter");
  ASSERT_EQ(read.value.Type(), kObject);
  // Gives up the second object made by the property read, then the extra reference on the filter.
  read.value.Reset();
  expected.Reset();
}

// The objects a movie holds go in any order: the FrameSieveChain object, the
// IBaseFilter object it handed its filter to, and a real graph that took
// that filter. The filter lives while any of them holds it, and each module
// says it can unload only when nothing of it is left.
enum class Holder { kChainObject, kFilterObject, kGraph };

// Adds a parameter, the order in which the holders are released, to the same fixture, so its
// TearDown checks run after every order.
class ReleaseOrder : public BaseFilterXtra,
                     public ::testing::WithParamInterface<std::vector<Holder>> {};

TEST_P(ReleaseOrder, NeverCrashesAndLeavesNothingAlive) {
  ASSERT_EQ(module->Register(), 0);
  auto fsc = NewChain();
  auto handed = Handed(*fsc);
  ASSERT_NE(handed, nullptr);
  ComPtr<IGraphBuilder> graph;
  ASSERT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER,
                             IID_PPV_ARGS(&graph)),
            S_OK);
  ASSERT_EQ(graph->AddFilter(FilterOf(*handed), L"FrameSieveChain"), S_OK);

  // Counts the holders not yet released. For the order chain, filter object, graph: after the
  // first step the other two hold the filter, after the second the graph alone does, and after the
  // third the chain module can unload.
  int left = 3;
  for (Holder holder : GetParam()) {
    switch (holder) {
      case Holder::kChainObject: fsc.reset(); break;
      case Holder::kFilterObject: handed.reset(); break;
      case Holder::kGraph: graph.Reset(); break;
    }
    --left;
    if (handed) {
      // The filter is still there and still named by the graph that has it.
      EXPECT_EQ(handed->Get("Name").value.Str(), graph ? "FrameSieveChain" : "");
    }
    // When the filter object and the graph go first, just the script object is left, and this
    // check does not apply.
    if (left > 0 && (handed || graph)) {
      EXPECT_EQ(chain->canUnloadNow(), kMoaErr_ObjectsAlive) << "the filter is still held";
    }
    // The IBaseFilter module depends on its own object alone: it can unload as soon as that is
    // released, even while the graph still holds the filter.
    EXPECT_EQ(module->canUnloadNow(), handed ? kMoaErr_ObjectsAlive : 0);
  }
  EXPECT_EQ(chain->canUnloadNow(), 0);
}

// The six possible orders of three holders. Test names are joined from the steps, for example
// ChainFilterGraph.
INSTANTIATE_TEST_SUITE_P(
    Orders, ReleaseOrder,
    ::testing::Values(
        std::vector<Holder>{Holder::kChainObject, Holder::kFilterObject, Holder::kGraph},
        std::vector<Holder>{Holder::kChainObject, Holder::kGraph, Holder::kFilterObject},
        std::vector<Holder>{Holder::kFilterObject, Holder::kChainObject, Holder::kGraph},
        std::vector<Holder>{Holder::kFilterObject, Holder::kGraph, Holder::kChainObject},
        std::vector<Holder>{Holder::kGraph, Holder::kChainObject, Holder::kFilterObject},
        std::vector<Holder>{Holder::kGraph, Holder::kFilterObject, Holder::kChainObject}),
    [](const auto& info) {
      std::string name;
      for (Holder h : info.param)
        name += h == Holder::kChainObject ? "Chain" : h == Holder::kFilterObject ? "Filter" : "Graph";
      return name;
    });

}  // namespace

// A player Xtra takes the filter from an IBaseFilter object by its Pointer:
// FilterGraph's AddFilter takes objects that hold a filter, made by Create or
// handed out by FrameSieveChain, and refuses one that holds none.
TEST_F(BaseFilterXtra, FilterGraphTakesTheObjectsThatHoldAFilter) {
  // Needed for Handed below; without the registered class, FrameSieveChain would give no object.
  ASSERT_EQ(module->Register(), 0);
  // Declared outside the block so that the player module outlives its graph object and can be
  // asked about unloading afterwards.
  XtraModule player(host, XtraPath(L"FilterGraph.x32"));
  ASSERT_TRUE(player.Loaded());
  {
    ScriptObject graph(host, player.New());
    ASSERT_TRUE(graph);
    auto made = NewObject();
    ASSERT_EQ(made->Call("Create", {kAviDecompressor}).value.Int(), 1);
    auto fsc = NewChain();
    auto handed = Handed(*fsc);
    ASSERT_NE(handed, nullptr);
    auto empty = NewObject();
    // One filter comes from Create and the other from the chain; the player must take both by the
    // same route.
    for (ScriptObject* object : {made.get(), handed.get()}) {
      MoaMmValue value = host.values.Object(object->XValue());
      EXPECT_EQ(graph.Call("AddFilter", {value}).value.Int(), 1);
      host.values.Release(value);
    }
    // An object that holds no filter is of the right type but has a Pointer of 0, so AddFilter
    // answers 0 and leaves a message in Error.
    MoaMmValue value = host.values.Object(empty->XValue());
    EXPECT_EQ(graph.Call("AddFilter", {value}).value.Int(), 0);
    host.values.Release(value);
    EXPECT_NE(graph.Get("Error").value.Str(), "");
    // The graph keeps its own references: the objects may go first.
    made.reset();
    handed.reset();
    fsc.reset();
  }
  // The graph object ended with the block, after the objects whose filters it had taken, and must
  // leave nothing of the player module alive.
  EXPECT_EQ(player.canUnloadNow(), 0);
}
