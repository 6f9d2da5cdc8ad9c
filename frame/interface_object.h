// The object behind every interface that the host obtains from the module:
// function table, owning instance, interlocked reference count; 12 bytes from
// the owning instance's host allocator. Each reference to the object holds a
// reference to the owning instance, and the object's own life holds one more.
#pragma once

#include <new>

#include "moa_errors.h"
#include "moa_interfaces.h"
#include "module_objects.h"

namespace xtra {

template <class Derived, class Interface>
class InterfaceObject : public Interface {
 public:
  MoaError __stdcall QueryInterface(const MoaID* iid, void** out) override {
    return owner_->self()->QueryInterface(iid, out);
  }

  MoaUlong __stdcall AddRef() override {
    owner_->self()->AddRef();
    return InterlockedIncrement(&refs_);
  }

  MoaUlong __stdcall Release() override {
    MoaInstanceHeader* owner = owner_;
    LONG refs = InterlockedDecrement(&refs_);
    if (refs == 0) {
      Derived* self = static_cast<Derived*>(this);
      self->Teardown();
      self->~Derived();
      owner->calloc->NRFree(self);
      ModuleObjectDestroyed();
      owner->self()->Release();
    }
    owner->self()->Release();
    return refs;
  }

  // Makes the object in memory from the owner's allocator. While the allocator
  // has no block, the process's new-handler may free memory and try again.
  static MoaError Create(MoaInstanceHeader* owner, void** out) {
    void* block;
    while ((block = owner->calloc->NRAlloc(sizeof(Derived))) == nullptr) {
      std::new_handler handler = std::get_new_handler();
      if (!handler) {
        *out = nullptr;
        return kMoaErr_OutOfMem;
      }
      handler();
    }
    Derived* object = new (block) Derived();
    object->owner_ = owner;
    object->refs_ = 1;
    owner->self()->AddRef();
    owner->self()->AddRef();
    ModuleObjectCreated();
    *out = static_cast<Interface*>(object);
    return kMoaErr_NoErr;
  }

  // Run at the last release, before the memory goes back. Hidden by classes
  // that own state.
  void Teardown() {}

 protected:
  MoaInstanceHeader* Owner() const { return owner_; }

 private:
  MoaInstanceHeader* owner_;
  volatile LONG refs_;
};

}  // namespace xtra
