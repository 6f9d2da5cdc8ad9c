/*
 * Keeps a script object's references to the host callback and allocator, and forwards value,
 * object and list requests to the host. A helper passes its arguments by lambda to WithService,
 * which queries the callback for the interface, makes the call and releases the interface again.
 * No service interface is kept between two calls. SetHost has to supply the callback before the
 * first helper runs, since the constructor leaves it null.
 */
#include "moa_utils.h"

#include "moa_ids.h"

namespace xtra {

// The forwarding table is static and shared by every wrapper, so a wrapper holds only a pointer to
// it and never frees it.
MoaUtils::MoaUtils() : table_(ForwardingTable()) {}

// The null checks cover a wrapper that SetHost never reached, or one that was given a null.
MoaUtils::~MoaUtils() {
  if (calloc_) calloc_->Release();
  calloc_ = nullptr;
  if (callback_) callback_->Release();
  callback_ = nullptr;
}

// Null is accepted for either argument: passing two nulls just drops what is held.
void MoaUtils::SetHost(IMoaCallback* callback, IMoaCalloc* calloc) {
  if (callback_) callback_->Release();
  callback_ = callback;
  if (callback_) callback_->AddRef();
  if (calloc_) calloc_->Release();
  calloc_ = calloc;
  if (calloc_) calloc_->AddRef();
}

template <class Service, class Call>
MoaError MoaUtils::WithService(const MoaID& iid, Call call) {
  // Starts null so that the release below can tell whether the query gave an interface.
  Service* service = nullptr;
  callback_->QueryInterface(&iid, reinterpret_cast<void**>(&service));
  MoaError status = call(service);
  // Pairs with the reference that QueryInterface counted; the status was taken before, so it
  // outlives the service.
  if (service) service->Release();
  return status;
}

// The expression is pasted behind s->, so StringToSymbol(text, out) inside the macro is the host
// service's method and not a recursive call of the wrapper's own. The lambda captures by
// reference, which is enough because WithService runs it before returning.
#define VALUE_CALL(expr) \
  WithService<IMoaMmValue>(IID_IMoaMmValue, [&](IMoaMmValue* s) { return s->expr; })
#define LIST_CALL(expr) \
  WithService<IMoaMmList>(IID_IMoaMmList, [&](IMoaMmList* s) { return s->expr; })

MoaError MoaUtils::StringToSymbol(const char* text, MoaMmSymbol* out) {
  return VALUE_CALL(StringToSymbol(text, out));
}
MoaError MoaUtils::ValueType(const MoaMmValue* value, MoaLong* out) {
  return VALUE_CALL(ValueType(value, out));
}
MoaError MoaUtils::ReleaseValue(MoaMmValue* value) { return VALUE_CALL(ValueRelease(value)); }
MoaError MoaUtils::ValueToInteger(const MoaMmValue* value, MoaLong* out) {
  return VALUE_CALL(ValueToInteger(value, out));
}
MoaError MoaUtils::ValueToSymbol(const MoaMmValue* value, MoaMmSymbol* out) {
  return VALUE_CALL(ValueToSymbol(value, out));
}
MoaError MoaUtils::StringLength(const MoaMmValue* value, MoaLong* out) {
  return VALUE_CALL(ValueStringLength(value, out));
}
// Locks the string through the host; EndStringAccess is the matching unlock. Each of the two
// queries the service anew, so no interface is held while the string stays locked.
MoaError MoaUtils::StringBytes(const MoaMmValue* value, const char** out) {
  return VALUE_CALL(StringLock(value, out));
}
MoaError MoaUtils::EndStringAccess(const MoaMmValue* value) {
  return VALUE_CALL(StringUnlock(value));
}
MoaError MoaUtils::IntegerToValue(MoaLong integer, MoaMmValue* out) {
  return VALUE_CALL(IntegerToValue(integer, out));
}
MoaError MoaUtils::SymbolToValue(MoaMmSymbol symbol, MoaMmValue* out) {
  return VALUE_CALL(SymbolToValue(symbol, out));
}
MoaError MoaUtils::FloatToValue(double number, MoaMmValue* out) {
  return VALUE_CALL(FloatToValue(number, out));
}
MoaError MoaUtils::StringToValue(const char* text, MoaMmValue* out) {
  return VALUE_CALL(StringToValue(text, out));
}
// Object conversions belong to a separate host interface, so they name it here instead of using
// VALUE_CALL.
MoaError MoaUtils::ValueToObject(const MoaMmValue* value, IMoaMmXValue** out) {
  return WithService<IMoaMmObjectValue>(
      IID_IMoaMmObjectValue, [&](IMoaMmObjectValue* s) { return s->ValueToObject(value, out); });
}
MoaError MoaUtils::ObjectToValue(IMoaMmXValue* object, MoaMmValue* out) {
  return WithService<IMoaMmObjectValue>(
      IID_IMoaMmObjectValue, [&](IMoaMmObjectValue* s) { return s->ObjectToValue(object, out); });
}
MoaError MoaUtils::NewList(MoaMmValue* out) { return LIST_CALL(NewListValue(out)); }
MoaError MoaUtils::AppendToList(MoaMmValue* list, const MoaMmValue* item) {
  return LIST_CALL(AppendValueToList(list, item));
}
MoaError MoaUtils::NewPropList(MoaMmValue* out) { return LIST_CALL(NewPropListValue(out)); }
MoaError MoaUtils::AddProp(MoaMmValue* list, const MoaMmValue* key, const MoaMmValue* item) {
  return LIST_CALL(AppendValueToPropList(list, key, item));
}
MoaError MoaUtils::CountElements(const MoaMmValue* list, MoaLong* out) {
  return LIST_CALL(CountElements(list, out));
}
// The index goes to the host unchanged; no range check or shift is made here.
MoaError MoaUtils::ListItem(const MoaMmValue* list, MoaLong index, MoaMmValue* out) {
  return LIST_CALL(GetValueByIndex(list, index, out));
}
MoaError MoaUtils::PropertyItem(const MoaMmValue* list, const MoaMmValue* key, MoaMmValue* out) {
  return LIST_CALL(GetValueByProperty(list, key, out));
}

}  // namespace xtra
