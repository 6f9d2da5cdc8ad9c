// The module exports and the class table, as the host reads them.
#include <cstring>

#include "xtra_fixture.h"

using namespace testhost;
using namespace xtra_test;

namespace {

class ModuleEntry : public XtraTest {};
FOR_EVERY_XTRA(ModuleEntry);

const MoaID kUnknownClass =
    MOA_ID(0x12345678, 0x1111, 0x2222, 1, 2, 3, 4, 5, 6, 7, 8);

// A null class ID is answered like the registration class, with 24 bytes.
TEST_P(ModuleEntry, ClassFormGivesEachClassItsSize) {
  struct Case {
    const MoaID* classId;
    MoaError status;
    MoaLong size;
  } cases[] = {
      {nullptr, 0, 24},
      {&GetParam().registrationClassId, 0, 24},
      {&GetParam().scriptClassId, 0, 288},
      {&kUnknownClass, kMoaErr_ClassNotOffered, -7},
  };
  for (const Case& c : cases) {
    // A size that no class has, so an unknown class can be seen to leave it alone.
    MoaLong size = -7;
    MoaInstanceCreateProc create = nullptr;
    MoaInstanceDestroyProc destroy = nullptr;
    EXPECT_EQ(module->getClassForm(c.classId, &size, &create, &destroy), c.status);
    EXPECT_EQ(size, c.size);
    if (c.status == 0) {
      ASSERT_TRUE(create && destroy);
      // Both functions must accept a null instance, so neither may touch its memory without a
      // check.
      EXPECT_EQ(create(nullptr), 0);
      destroy(nullptr);
    } else {
      EXPECT_TRUE(!create && !destroy) << "outputs stay untouched";
    }
  }
}

TEST_P(ModuleEntry, ClassInfoTableHasSixRecordsInOrder) {
  void* table = nullptr;
  ASSERT_EQ(module->getClassInfo(&host.allocator, &table), 0);
  ASSERT_NE(table, nullptr);
  // Six records of 40 bytes make 240: each holds two IDs of 16 bytes and two words of 4.
  ASSERT_EQ(host.allocator.Requests().back(), 240u);

  const ClassInfoRecord* r = static_cast<const ClassInfoRecord*>(table);
  const MoaID& reg = GetParam().registrationClassId;
  const MoaID& script = GetParam().scriptClassId;
  struct Expected {
    const MoaID* classId;
    const MoaID* iid;
    MoaUlong interfaceWord;
  } expected[] = {
      {&reg, &IID_IMoaClassRecord, 1},
      {&reg, &IID_IMoaRegister, kMoaInterfaceWord},
      {&script, &IID_IMoaClassRecord, 1},
      {&script, &IID_IMoaMmXScript, kMoaInterfaceWord},
      {&script, &IID_IMoaMmXValue, kMoaInterfaceWord},
  };
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(MoaIdEqual(r[i].classId, *expected[i].classId));
    EXPECT_EQ(r[i].classWord, 0x0B0000C0u);
    EXPECT_TRUE(MoaIdEqual(r[i].iid, *expected[i].iid));
    EXPECT_EQ(r[i].interfaceWord, expected[i].interfaceWord);
  }
  // The sixth record has zero IDs and ends the table, so a reader needs no count. It has to stay
  // last when records are added, and the size above grows by 40 for each.
  const MoaID zero = {};
  EXPECT_TRUE(MoaIdEqual(r[5].classId, zero));
  EXPECT_TRUE(MoaIdEqual(r[5].iid, zero));
  // The table was allocated with the caller's allocator and is the caller's to free.
  host.allocator.NRFree(table);
}

TEST_P(ModuleEntry, ClassInfoReportsAnAllocatorWithoutMemory) {
  host.allocator.FailNext(1);
  // Starts as a pointer that is not null, so the check below proves that the failing call cleared
  // it.
  void* table = reinterpret_cast<void*>(1);
  EXPECT_EQ(module->getClassInfo(&host.allocator, &table), kMoaErr_OutOfMem);
  EXPECT_EQ(table, nullptr);
}

TEST_P(ModuleEntry, GetInterfaceFindsInterfacesOnlyInTheirClass) {
  HostInstance* instance = HostInstance::Make(*module, GetParam().registrationClassId);
  ASSERT_NE(instance, nullptr);
  void* out = reinterpret_cast<void*>(1);
  // The value interface exists, but only in the script class, so asking for it under the
  // registration class must fail even though the module knows the ID.
  EXPECT_EQ(module->getInterface(instance, &GetParam().registrationClassId, &IID_IMoaMmXValue, &out),
            kMoaErr_NoSuchInterface);

  // Without a class ID the interface is looked for in every class.
  IMoaRegister* reg = nullptr;
  ASSERT_EQ(module->getInterface(instance, nullptr, &IID_IMoaRegister,
                                 reinterpret_cast<void**>(&reg)),
            0);
  ASSERT_NE(reg, nullptr);
  EXPECT_EQ(module->canUnloadNow(), kMoaErr_ObjectsAlive);
  reg->Release();
  instance->Release();
}

TEST_P(ModuleEntry, ClassObjectIsNeverOffered) {
  void* out = nullptr;
  EXPECT_EQ(module->getClassObject(&GetParam().scriptClassId, &IID_IMoaMmXValue, &out),
            kMoaErr_ClassNotOffered);
  // The refusal must come before any pointer is read or written, since all three are null here.
  EXPECT_EQ(module->getClassObject(nullptr, nullptr, nullptr), kMoaErr_ClassNotOffered);
}

TEST_P(ModuleEntry, InterfaceObjectsCountReferencesOnTheirInstance) {
  HostInstance* instance = HostInstance::Make(*module, GetParam().scriptClassId);
  ASSERT_NE(instance, nullptr);
  // An instance alone does not keep the module loaded; only the interface objects made for it do.
  ASSERT_EQ(module->canUnloadNow(), 0);

  IMoaMmXScript* script = instance->Get<IMoaMmXScript>(IID_IMoaMmXScript);
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(host.allocator.Requests().back(), 12u);
  // The instance starts with one reference and the new interface object adds two. Each further
  // AddRef on the interface adds one to both counts: 2 on the interface goes with 4 on the
  // instance.
  EXPECT_EQ(instance->Refs(), 3) << "one for the reference, one for the object's life";
  EXPECT_EQ(module->canUnloadNow(), kMoaErr_ObjectsAlive);

  EXPECT_EQ(script->AddRef(), 2u);
  EXPECT_EQ(instance->Refs(), 4);
  EXPECT_EQ(script->Release(), 1u);
  EXPECT_EQ(instance->Refs(), 3);

  // Queries go to the instance, which makes a new object for another interface.
  IMoaMmXValue* value = nullptr;
  ASSERT_EQ(script->QueryInterface(&IID_IMoaMmXValue, reinterpret_cast<void**>(&value)), 0);
  ASSERT_NE(value, nullptr);
  // Two live blocks show that the query made a second interface object and did not hand out the
  // first one again.
  EXPECT_EQ(host.allocator.LiveBlocks(), 2);
  value->Release();

  // The last Release drops the interface's own reference and the one held for the object's life,
  // so the instance goes from 3 to 1 and the block is freed.
  EXPECT_EQ(script->Release(), 0u);
  EXPECT_EQ(host.allocator.LiveBlocks(), 0);
  EXPECT_EQ(instance->Refs(), 1);
  EXPECT_EQ(module->canUnloadNow(), 0);
  instance->Release();
}

TEST_P(ModuleEntry, CreationFailsWhenTheAllocatorHasNoMemory) {
  HostInstance* instance = HostInstance::Make(*module, GetParam().scriptClassId);
  ASSERT_NE(instance, nullptr);
  // The instance is made first, so that only the interface object meets the failing allocator.
  // FailNext(0) below ends the failures before the instance is released.
  host.allocator.FailNext(-1);
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(module->getInterface(instance, nullptr, &IID_IMoaMmXScript, &out), kMoaErr_OutOfMem);
  EXPECT_EQ(out, nullptr);
  // Creation that fails must give back whatever it had counted. A reference left over would keep
  // the instance alive, and a leftover object count would keep the module from unloading.
  EXPECT_EQ(instance->Refs(), 1);
  EXPECT_EQ(module->canUnloadNow(), 0);
  host.allocator.FailNext(0);
  instance->Release();
}

}  // namespace
