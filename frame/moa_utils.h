// MoaUtils: the host value wrapper that every script object owns. It keeps
// the instance's host callback and host allocator, and is the only way to the
// host's value services: each helper queries the host callback for a service
// interface, makes one call, releases the interface and returns the status.
#pragma once

#include "moa_interfaces.h"

namespace xtra {

class MoaUtils {
 public:
  MoaUtils();
  ~MoaUtils();
  MoaUtils(const MoaUtils&) = delete;
  MoaUtils& operator=(const MoaUtils&) = delete;

  // Takes a counted reference to each; one already held is released first.
  void SetHost(IMoaCallback* callback, IMoaCalloc* calloc);
  IMoaCallback* Callback() const { return callback_; }
  IMoaCalloc* Calloc() const { return calloc_; }

  // Value services.
  MoaError StringToSymbol(const char* text, MoaMmSymbol* out);
  MoaError ValueType(const MoaMmValue* value, MoaLong* out);
  MoaError ReleaseValue(MoaMmValue* value);
  MoaError ValueToInteger(const MoaMmValue* value, MoaLong* out);
  MoaError ValueToSymbol(const MoaMmValue* value, MoaMmSymbol* out);
  MoaError StringLength(const MoaMmValue* value, MoaLong* out);
  MoaError StringBytes(const MoaMmValue* value, const char** out);
  MoaError EndStringAccess(const MoaMmValue* value);
  MoaError IntegerToValue(MoaLong integer, MoaMmValue* out);
  MoaError SymbolToValue(MoaMmSymbol symbol, MoaMmValue* out);
  MoaError FloatToValue(double number, MoaMmValue* out);
  MoaError StringToValue(const char* text, MoaMmValue* out);
  // Object values.
  MoaError ValueToObject(const MoaMmValue* value, IMoaMmXValue** out);
  MoaError ObjectToValue(IMoaMmXValue* object, MoaMmValue* out);
  // List services.
  MoaError NewList(MoaMmValue* out);
  MoaError AppendToList(MoaMmValue* list, const MoaMmValue* item);
  MoaError NewPropList(MoaMmValue* out);
  MoaError AddProp(MoaMmValue* list, const MoaMmValue* key, const MoaMmValue* item);
  MoaError CountElements(const MoaMmValue* list, MoaLong* out);
  // The caller releases the values these give.
  MoaError ListItem(const MoaMmValue* list, MoaLong index, MoaMmValue* out);
  MoaError PropertyItem(const MoaMmValue* list, const MoaMmValue* key, MoaMmValue* out);

  // Every script object interface of one instance shares the instance's
  // fields and this wrapper; the last one to go tears them down.
  void AddUser() { ++users_; }
  // True when no user is left.
  bool RemoveUser() { return --users_ == 0; }

  // The wrapper's own table of 54 forwarding operations (moa_utils_table.cpp).
  static const void* const* ForwardingTable();

 private:
  template <class Service, class Call>
  MoaError WithService(const MoaID& iid, Call call);

  // Field order is part of the wrapper's layout: table, callback, allocator.
  const void* const* table_;
  IMoaCallback* callback_ = nullptr;
  IMoaCalloc* calloc_ = nullptr;
  int users_ = 0;
};

}  // namespace xtra
