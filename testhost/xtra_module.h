// An Xtra module loaded the way the host loads it: LoadLibrary, the five
// exports, the class-info table, instances with the host's 24-byte header,
// registration through IMoaRegister and new through IMoaMmXScript.
#pragma once

#include <string>
#include <vector>

#include "test_host.h"

namespace testhost {

typedef MoaError(__stdcall* GetClassFormProc)(const MoaID*, MoaLong*, MoaInstanceCreateProc*,
                                             MoaInstanceDestroyProc*);
typedef MoaError(__stdcall* GetClassInfoProc)(IMoaCalloc*, void**);
typedef MoaError(__stdcall* GetInterfaceProc)(void*, const MoaID*, const MoaID*, void**);
typedef HRESULT(__stdcall* GetClassObjectProc)(const void*, const void*, void**);
typedef HRESULT(__stdcall* CanUnloadNowProc)();

typedef MoaClassInfoRecord ClassInfoRecord;

class XtraModule;

// The host's part of an instance, at the start of the block of the size that
// the module gave for the class: own table, reference count, callback at
// byte 8, allocator at byte 12, then the host's bookkeeping.
class HostInstance : public IMoaUnknown {
 public:
  MoaError __stdcall QueryInterface(const MoaID* iid, void** out) override;
  MoaUlong __stdcall AddRef() override { return InterlockedIncrement(&refs_); }
  MoaUlong __stdcall Release() override;

  static HostInstance* Make(XtraModule& module, const MoaID& classId);
  // The interface of this instance's class with that ID (a new reference).
  template <class Interface>
  Interface* Get(const MoaID& iid) {
    void* out = nullptr;
    QueryInterface(&iid, &out);
    return static_cast<Interface*>(out);
  }
  LONG Refs() const { return refs_; }

 private:
  HostInstance() = default;
  volatile LONG refs_ = 1;
  IMoaCallback* callback_ = nullptr;
  IMoaCalloc* calloc_ = nullptr;
  XtraModule* module_ = nullptr;
  struct ClassBinding* binding_ = nullptr;
};
static_assert(sizeof(HostInstance) == 24, "the host's header is 24 bytes");

class XtraModule {
 public:
  XtraModule(TestHost& host, const std::wstring& path);
  ~XtraModule();
  XtraModule(const XtraModule&) = delete;
  XtraModule& operator=(const XtraModule&) = delete;

  bool Loaded() const { return library_ != nullptr; }
  TestHost& Host() { return host_; }

  GetClassFormProc getClassForm = nullptr;
  GetClassInfoProc getClassInfo = nullptr;
  GetInterfaceProc getInterface = nullptr;
  GetClassObjectProc getClassObject = nullptr;
  CanUnloadNowProc canUnloadNow = nullptr;

  // The class-info table up to its terminator.
  std::vector<ClassInfoRecord> ClassInfo();
  // The registration class is the first class of the table, the script class
  // the second.
  MoaID RegistrationClassId();
  MoaID ScriptClassId();

  // Registers the module's classes with the host's registration cache; from
  // then on the host's MoaCreateInstance makes objects of its script class,
  // as Director does for the classes of every Xtra it has registered (unless
  // another module or a stand-in offers that class already).
  MoaError Register(void* context = nullptr);
  // A script's new: a fresh script class instance asked for its script
  // object. Gives the object value (the caller owns it) or a void value.
  MoaMmValue New();

 private:
  friend class HostInstance;
  TestHost& host_;
  IMoaUnknown* MakeScriptObject(const MoaID& iid);

  HMODULE library_ = nullptr;
  std::vector<struct ClassBinding*> bindings_;
  MoaID offeredClass_ = {};
  bool offersClass_ = false;
};

// Where the deliverables are: XTRAS_DIR, else next to the running program.
std::wstring XtraPath(const std::wstring& fileName);

}  // namespace testhost
