/*
 * Makes objects that take the place of another Xtra's class and writes down what a module does to
 * them. The constructor registers a factory with the TestHost, and each object it makes shares a
 * Record with made_, so the record can still be read after the object is gone. Objects refer back
 * to their StandInClass for its settings and live count, so the class must outlive them, and the
 * host must outlive the class.
 */
#include "stand_in.h"

#include <unknwn.h>

#include <cstring>

namespace testhost {

class StandInClass::Object final : public IMoaMmXValue {
 public:
  Object(StandInClass& cls, std::shared_ptr<Record> record) : cls_(cls), record_(record) {
    ++cls_.live_;
  }
  ~Object() {
    // Gives back the reference that SetData took. The address itself stays in the Record.
    if (cls_.holdsComReference_ && record_->data)
      static_cast<IUnknown*>(record_->data)->Release();
    --cls_.live_;
  }

  MoaError __stdcall QueryInterface(const MoaID* iid, void** out) override {
    if (MoaIdEqual(*iid, IID_IMoaMmXValue)) {
      AddRef();
      *out = static_cast<IMoaMmXValue*>(this);
      return kMoaErr_NoErr;
    }
    *out = nullptr;
    return kMoaErr_NoSuchInterface;
  }
  MoaUlong __stdcall AddRef() override { return InterlockedIncrement(&refs_); }
  MoaUlong __stdcall Release() override {
    // The count is kept in a local because refs_ is gone once the object has deleted itself.
    LONG refs = InterlockedDecrement(&refs_);
    if (refs == 0) delete this;
    return refs;
  }

  MoaError __stdcall SetData(void* data) override {
    if (cls_.holdsComReference_) {
      // The new interface is referenced before the old one is released, so handing over the same
      // pointer twice cannot destroy it in between.
      if (data) static_cast<IUnknown*>(data)->AddRef();
      if (record_->data) static_cast<IUnknown*>(record_->data)->Release();
    }
    record_->data = data;
    ++record_->setDataCalls;
    return kMoaErr_NoErr;
  }
  MoaError __stdcall SetProp(MoaMmSymbol prop, MoaLong, const MoaMmValue*,
                             const MoaMmValue* newValue) override {
    std::string name = cls_.host_.values.SymbolName(prop);
    record_->propsWritten.push_back(name);
    // The text is copied, so the record does not depend on the caller's value. Other types leave
    // only their name in propsWritten.
    if (ValueStore::TypeOf(*newValue) == kString)
      record_->stringProps[name] = ValueStore::Heap(*newValue)->text;
    return kMoaErr_NoErr;
  }
  MoaError __stdcall GetTypeName(MoaMmSymbol* out) override {
    *out = cls_.host_.values.Symbol(cls_.typeName_);
    return kMoaErr_NoErr;
  }

  MoaError __stdcall GetPropCount(MoaLong*) override { return kMoaMmErr_NotSupported; }
  MoaError __stdcall GetPropDescriptionByIndex(MoaLong, void*) override {
    return kMoaMmErr_NotSupported;
  }
  MoaError __stdcall GetCount(MoaMmSymbol, MoaLong*) override { return kMoaMmErr_NotSupported; }
  // A stand-in that holds a COM interface gives its address as Pointer, as the
  // IBaseFilter Xtra does.
  MoaError __stdcall GetProp(const void*, MoaMmSymbol prop, MoaLong, const MoaMmValue*,
                             MoaMmValue* result) override {
    // A symbol keeps the case it was first interned with, hence the comparison without case. The
    // address goes out as a plain integer, with no reference added for it.
    if (!cls_.holdsComReference_ || _stricmp(cls_.host_.values.SymbolName(prop).c_str(), "Pointer") != 0)
      return kMoaMmErr_PropertyNotFound;
    *result = cls_.host_.values.Integer(
        static_cast<MoaLong>(reinterpret_cast<intptr_t>(record_->data)));
    return kMoaErr_NoErr;
  }
  MoaError __stdcall AccessPropRef(const void*, MoaMmSymbol, MoaLong, const MoaMmValue*,
                                   MoaMmValue*) override {
    return kMoaMmErr_PropertyNotFound;
  }
  MoaError __stdcall GetContents(void*, void*) override { return kMoaMmErr_NotSupported; }
  MoaError __stdcall SetContents(MoaMmValue*) override { return kMoaMmErr_NotSupported; }
  MoaError __stdcall SetContentsBefore(void*) override { return kMoaMmErr_NotSupported; }
  MoaError __stdcall SetContentsAfter(const MoaMmValue*) override { return kMoaMmErr_NotSupported; }
  MoaError __stdcall CallHandler(MoaMmCallInfo*) override { return kMoaMmErr_FunctionNotFound; }
  MoaError __stdcall GetContentsRef(void*, void*) override { return kMoaMmErr_NotSupported; }
  // Refusing here makes ValueStore::Format fall back on GetTypeName and the object's address.
  MoaError __stdcall GetPrintText(MoaMmValue*) override { return kMoaMmErr_NotSupported; }
  MoaError __stdcall GetItemCount(MoaLong*) override { return kMoaMmErr_NotSupported; }
  MoaError __stdcall Reserved19(void*) override { return kMoaMmErr_NotSupported; }
  MoaError __stdcall Reserved20(void*) override { return kMoaMmErr_NotSupported; }

 private:
  StandInClass& cls_;
  std::shared_ptr<Record> record_;
  volatile LONG refs_ = 1;
};

StandInClass::StandInClass(TestHost& host, const MoaID& classId, const std::string& typeName,
                           bool holdsComReference)
    : host_(host), classId_(classId), typeName_(typeName), holdsComReference_(holdsComReference) {
  host_.RegisterClass(classId_, [this](const MoaID& iid) -> IMoaUnknown* {
    // Refused before a Record is made, so Made() lists only objects that came to be;
    // MoaCreateInstance turns the null into kMoaErr_ClassNotOffered.
    if (!MoaIdEqual(iid, IID_IMoaMmXValue)) return nullptr;
    made_.push_back(std::make_shared<Record>());
    return new Object(*this, made_.back());
  });
}

// The factory captured this, so it has to leave the host before the class goes.
StandInClass::~StandInClass() { host_.UnregisterClass(classId_); }

}  // namespace testhost
