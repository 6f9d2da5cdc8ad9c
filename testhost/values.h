// The test host's own host values: 8 bytes, the first word a type code and the
// second an integer, a symbol, or a reference-counted heap value (strings,
// lists, property lists, objects). Symbols compare without regard to case, as
// the host's do. Live heap values are counted so that tests can see leaks.
// Released heap values are kept for reuse with the room their text and lists
// had, so that a listing of thousands of values does not cost thousands of
// heap allocations each time; every value is still made, filled, counted and
// given back through its last release.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "moa_interfaces.h"

namespace testhost {

enum ValueType : MoaLong {
  kVoid = 0,
  kInteger = kMoaMmValueType_Integer,
  kSymbol = 2,
  kString = kMoaMmValueType_String,
  kList = 4,
  kPropList = 5,
  kObject = 6,
  kFloat = 7,
};

struct HeapValue {
  LONG refs = 1;
  ValueType type;
  std::string text;                                     // string
  std::vector<MoaMmValue> items;                        // list
  std::vector<std::pair<MoaMmValue, MoaMmValue>> props; // property list
  IMoaMmXValue* object = nullptr;                       // object (counted reference)
  double number = 0;                                    // float
};

class ValueStore {
 public:
  ~ValueStore();

  MoaMmSymbol Symbol(const std::string& name);
  std::string SymbolName(MoaMmSymbol symbol) const;

  static MoaMmValue Void() { return MoaMmValue{{kVoid, 0}}; }
  static MoaMmValue Integer(MoaLong i) { return MoaMmValue{{kInteger, static_cast<uint32_t>(i)}}; }
  static MoaMmValue SymbolValue(MoaMmSymbol s) { return MoaMmValue{{kSymbol, s}}; }
  MoaMmValue String(const std::string& text);
  MoaMmValue String(const char* text);
  MoaMmValue Float(double number);
  MoaMmValue List(const std::vector<MoaMmValue>& items = {});  // takes a reference to each item
  MoaMmValue PropList();
  MoaMmValue Object(IMoaMmXValue* object);                      // adds a reference

  static ValueType TypeOf(const MoaMmValue& v) { return static_cast<ValueType>(v.word[0]); }
  static HeapValue* Heap(const MoaMmValue& v);  // null for non-heap values
  static MoaLong IntegerOf(const MoaMmValue& v) { return static_cast<MoaLong>(v.word[1]); }
  static double FloatOf(const MoaMmValue& v) { return TypeOf(v) == kFloat ? Heap(v)->number : 0; }

  void AddRef(const MoaMmValue& v);
  void Release(const MoaMmValue& v);

  // Host notation: 5, 2.5000, "text", #sym, ["a", "b"], [#drive: "C:"], [:], <Object ...>.
  std::string Format(const MoaMmValue& v);

  long LiveHeapValues() const { return live_; }

 private:
  MoaMmValue NewHeap(ValueType type, HeapValue** out);
  void Recycle(HeapValue* heap);

  std::vector<std::string> symbols_;  // spelling of each symbol, id = index + 1
  std::vector<HeapValue*> spare_;     // released, emptied, ready for reuse
  long live_ = 0;
};

}  // namespace testhost
