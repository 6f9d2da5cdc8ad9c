/*
 * Loads an Xtra's DLL, looks up its exports and drives its classes through them. Make joins the
 * size and the create and destroy procedures that the module gives for a class with the host's
 * header, in one block; interface requests then go back to the module with the class's ID.
 * Register and New each make a short-lived instance, ask it for an interface, call that and
 * release both. These paths call through the export pointers, so Loaded() must be true first, and
 * the module object must outlive its instances, which point to it and to its bindings.
 */
#include "xtra_module.h"

#include <cstdlib>
#include <new>

namespace testhost {

// The module's answer for one class, kept so that the last Release can still find the destroy
// procedure.
struct ClassBinding {
  MoaID classId;
  MoaLong size;
  MoaInstanceCreateProc create;
  MoaInstanceDestroyProc destroy;
};

MoaError __stdcall HostInstance::QueryInterface(const MoaID* iid, void** out) {
  return module_->getInterface(this, &binding_->classId, iid, out);
}

MoaUlong __stdcall HostInstance::Release() {
  LONG refs = InterlockedDecrement(&refs_);
  if (refs == 0) {
    // The module's destroy procedure runs while the callback and allocator references are still
    // held. The destructor call and free then undo the placement new and calloc of Make.
    binding_->destroy(this);
    callback_->Release();
    calloc_->Release();
    this->~HostInstance();
    free(this);
  }
  // The count comes from the local copy, because the block may be gone by now.
  return refs;
}

HostInstance* HostInstance::Make(XtraModule& module, const MoaID& classId) {
  ClassBinding binding{classId, 0, nullptr, nullptr};
  if (module.getClassForm(&classId, &binding.size, &binding.create, &binding.destroy) != 0)
    return nullptr;
  // The header sits at the start of the block, so a class that gives 20 bytes, less than the
  // header's 24, is refused.
  if (binding.size < static_cast<MoaLong>(sizeof(HostInstance))) return nullptr;
  ClassBinding* kept = nullptr;
  // A later instance of a class shares the first one's binding. Bindings are separate allocations,
  // so growth of the vector does not move them.
  for (ClassBinding* b : module.bindings_)
    if (MoaIdEqual(b->classId, classId)) kept = b;
  if (!kept) {
    kept = new ClassBinding(binding);
    module.bindings_.push_back(kept);
  }
  // The module's part, after the header, starts as zero bytes.
  void* block = calloc(1, binding.size);
  HostInstance* instance = new (block) HostInstance();
  instance->callback_ = &module.host_.callback;
  instance->calloc_ = &module.host_.allocator;
  instance->callback_->AddRef();
  instance->calloc_->AddRef();
  instance->module_ = &module;
  instance->binding_ = kept;
  // Called last, so that the module finds the header filled in.
  kept->create(instance);
  return instance;
}

std::wstring XtraPath(const std::wstring& fileName) {
  wchar_t dir[MAX_PATH] = L"";
  // An unset or empty variable gives 0. The program's path is then cut at its last backslash:
  // C:\t\run.exe becomes C:\t.
  if (!GetEnvironmentVariableW(L"XTRAS_DIR", dir, MAX_PATH)) {
    GetModuleFileNameW(nullptr, dir, MAX_PATH);
    wchar_t* slash = wcsrchr(dir, L'\\');
    if (slash) *slash = 0;
  }
  return std::wstring(dir) + L"\\" + fileName;
}

template <class Proc>
static Proc Export(HMODULE library, const char* name) {
  return reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

XtraModule::XtraModule(TestHost& host, const std::wstring& path) : host_(host) {
  library_ = LoadLibraryW(path.c_str());
  if (!library_) return;
  getClassForm = Export<GetClassFormProc>(library_, "DllGetClassForm");
  getClassInfo = Export<GetClassInfoProc>(library_, "DllGetClassInfo");
  getInterface = Export<GetInterfaceProc>(library_, "DllGetInterface");
  getClassObject = Export<GetClassObjectProc>(library_, "DllGetClassObject");
  canUnloadNow = Export<CanUnloadNowProc>(library_, "DllCanUnloadNow");
  // One export missing unloads the library, and Loaded() turns false.
  if (!getClassForm || !getClassInfo || !getInterface || !getClassObject || !canUnloadNow) {
    FreeLibrary(library_);
    library_ = nullptr;
  }
}

XtraModule::~XtraModule() {
  // Withdrawn before the library goes, since the registered factory captures this object and calls
  // into the library.
  if (offersClass_) host_.UnregisterClass(offeredClass_);
  if (library_) FreeLibrary(library_);
  for (ClassBinding* b : bindings_) delete b;
}

std::vector<ClassInfoRecord> XtraModule::ClassInfo() {
  std::vector<ClassInfoRecord> records;
  void* table = nullptr;
  if (getClassInfo(&host_.allocator, &table) != 0 || !table) return records;
  static const MoaID kZero = {};
  for (const ClassInfoRecord* r = static_cast<const ClassInfoRecord*>(table);; ++r) {
    // A record with just one zero ID does not end the table.
    if (MoaIdEqual(r->classId, kZero) && MoaIdEqual(r->iid, kZero)) break;
    records.push_back(*r);
  }
  host_.allocator.NRFree(table);
  return records;
}

// The count goes down at class records alone: n = 1 passes the first and returns the second. Too
// few give a zero ID.
static MoaID NthClass(const std::vector<ClassInfoRecord>& records, int n) {
  for (const ClassInfoRecord& r : records)
    if (MoaIdEqual(r.iid, IID_IMoaClassRecord) && n-- == 0) return r.classId;
  return MoaID{};
}

MoaID XtraModule::RegistrationClassId() { return NthClass(ClassInfo(), 0); }
MoaID XtraModule::ScriptClassId() { return NthClass(ClassInfo(), 1); }

MoaError XtraModule::Register(void* context) {
  HostInstance* instance = HostInstance::Make(*this, RegistrationClassId());
  if (!instance) return kMoaErr_ClassNotOffered;
  IMoaRegister* reg = instance->Get<IMoaRegister>(IID_IMoaRegister);
  MoaError status = reg ? reg->Register(&host_.cache, context) : kMoaErr_NoSuchInterface;
  if (reg) reg->Release();
  instance->Release();
  if (status == kMoaErr_NoErr && !offersClass_) {
    MoaID scriptClass = ScriptClassId();
    // If the class is offered already, offersClass_ stays false and the destructor leaves that
    // entry alone.
    if (!host_.OffersClass(scriptClass)) {
      host_.RegisterClass(scriptClass, [this](const MoaID& iid) { return MakeScriptObject(iid); });
      offeredClass_ = scriptClass;
      offersClass_ = true;
    }
  }
  return status;
}

// A new instance of the script class, asked for the interface: what the
// host's MoaCreateInstance hands back, with one reference.
IMoaUnknown* XtraModule::MakeScriptObject(const MoaID& iid) {
  HostInstance* instance = HostInstance::Make(*this, ScriptClassId());
  if (!instance) return nullptr;
  void* object = nullptr;
  instance->QueryInterface(&iid, &object);
  // Drops the reference from Make; the one that came with the interface goes to the caller.
  instance->Release();
  return static_cast<IMoaUnknown*>(object);
}

MoaMmValue XtraModule::New() {
  MoaMmValue result = ValueStore::Void();
  HostInstance* instance = HostInstance::Make(*this, ScriptClassId());
  if (!instance) return result;
  IMoaMmXScript* script = instance->Get<IMoaMmXScript>(IID_IMoaMmXScript);
  if (script) {
    // Argument 0 refers to the Xtra; the handler releases its copy.
    MoaMmValue me = host_.values.String("xtra");
    MoaMmCallInfo call = {};
    call.methodSelector = 0;
    call.resultValue = ValueStore::Void();
    call.nargs = 1;
    call.pArgs = &me;
    script->Call(&call);
    result = call.resultValue;
    script->Release();
  }
  instance->Release();
  return result;
}

}  // namespace testhost
