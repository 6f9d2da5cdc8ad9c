/*
 * Stores host values as two words, a type and either the datum itself or a pointer to a
 * reference-counted HeapValue. Makers return a value with one reference; Release drops one, and
 * the last one also releases what the value holds and puts the HeapValue among the spares for
 * NewHeap to reuse. Symbols are numbers into a table of names that only grows, so a number stays
 * valid for the store's life.
 */
#include "values.h"

#include <cstdio>
#include <cstdlib>

#include "moa_errors.h"

namespace testhost {
namespace {
// Spare values kept at most, and the room a spare value keeps: more is
// given back to the heap.
const size_t kMostSpares = 1 << 16;
const size_t kKeptText = 256, kKeptItems = 64;

bool SameName(const std::string& a, const std::string& b) {
  return _stricmp(a.c_str(), b.c_str()) == 0;
}
}  // namespace

ValueStore::~ValueStore() {
  // The store owns just the spares; values in use belong to whoever holds their references.
  for (HeapValue* heap : spare_) delete heap;
}

// Numbers are the table index plus 1, which leaves 0 for no symbol. Names match without case and
// keep their first spelling: in an empty table "Name" becomes 1, and "name" then gives 1 as well,
// shown as "Name".
MoaMmSymbol ValueStore::Symbol(const std::string& name) {
  for (size_t i = 0; i < symbols_.size(); ++i)
    if (SameName(symbols_[i], name)) return static_cast<MoaMmSymbol>(i + 1);
  symbols_.push_back(name);
  return static_cast<MoaMmSymbol>(symbols_.size());
}

std::string ValueStore::SymbolName(MoaMmSymbol symbol) const {
  if (symbol == 0 || symbol > symbols_.size()) return "";
  return symbols_[symbol - 1];
}

// Null for types that keep their datum in the value itself, which lets AddRef and Release take any
// value. The cast relies on pointers that fit in 32 bits.
HeapValue* ValueStore::Heap(const MoaMmValue& v) {
  switch (TypeOf(v)) {
    case kString:
    case kList:
    case kPropList:
    case kObject:
    case kFloat:
      return reinterpret_cast<HeapValue*>(static_cast<uintptr_t>(v.word[1]));
    default:
      return nullptr;
  }
}

MoaMmValue ValueStore::NewHeap(ValueType type, HeapValue** out) {
  HeapValue* heap;
  if (spare_.empty()) {
    heap = new HeapValue();
  } else {
    heap = spare_.back();
    spare_.pop_back();
    // Recycle left the count at 0 and the contents empty, so only the count and the type need
    // setting.
    heap->refs = 1;
  }
  heap->type = type;
  ++live_;
  *out = heap;
  return MoaMmValue{{static_cast<uint32_t>(type),
                     static_cast<uint32_t>(reinterpret_cast<uintptr_t>(heap))}};
}

MoaMmValue ValueStore::String(const std::string& text) {
  HeapValue* heap;
  MoaMmValue v = NewHeap(kString, &heap);
  heap->text = text;
  return v;
}

MoaMmValue ValueStore::String(const char* text) {
  HeapValue* heap;
  MoaMmValue v = NewHeap(kString, &heap);
  heap->text.assign(text);
  return v;
}

MoaMmValue ValueStore::Float(double number) {
  HeapValue* heap;
  MoaMmValue v = NewHeap(kFloat, &heap);
  heap->number = number;
  return v;
}

MoaMmValue ValueStore::List(const std::vector<MoaMmValue>& items) {
  HeapValue* heap;
  MoaMmValue v = NewHeap(kList, &heap);
  for (const MoaMmValue& item : items) {
    // The list takes its own references; the caller keeps and must still release those it passed
    // in.
    AddRef(item);
    heap->items.push_back(item);
  }
  return v;
}

MoaMmValue ValueStore::PropList() {
  HeapValue* heap;
  return NewHeap(kPropList, &heap);
}

MoaMmValue ValueStore::Object(IMoaMmXValue* object) {
  HeapValue* heap;
  MoaMmValue v = NewHeap(kObject, &heap);
  // Paid back when the last reference to the value goes, not at each release of the value.
  object->AddRef();
  heap->object = object;
  return v;
}

void ValueStore::AddRef(const MoaMmValue& v) {
  if (HeapValue* heap = Heap(v)) ++heap->refs;
}

void ValueStore::Release(const MoaMmValue& v) {
  HeapValue* heap = Heap(v);
  if (!heap) return;
  // A spare has a count of 0, so an extra release is caught here as long as the HeapValue has not
  // been reused.
  if (heap->refs <= 0) {
    // A value released once more than it was referenced: the caller's fault,
    // which would otherwise hand one value's memory to two later values.
    fprintf(stderr, "testhost: a host value was released after its last reference\n");
    abort();
  }
  if (--heap->refs > 0) return;
  // Contents are released before Recycle, which empties the vectors without touching any
  // reference. A string that the caller also holds goes from 2 to 1 here and lives on.
  for (const MoaMmValue& item : heap->items) Release(item);
  for (const auto& prop : heap->props) {
    Release(prop.first);
    Release(prop.second);
  }
  if (heap->object) heap->object->Release();
  --live_;
  Recycle(heap);
}

// Past the limit the HeapValue is deleted. Otherwise it is emptied, and clear() keeps its buffers
// for the next user, while swapping with an empty temporary frees those that grew too large: a
// text capacity of 300 is given back, one of 200 is kept.
void ValueStore::Recycle(HeapValue* heap) {
  if (spare_.size() >= kMostSpares) {
    delete heap;
    return;
  }
  heap->refs = 0;
  heap->object = nullptr;
  heap->number = 0;
  if (heap->text.capacity() > kKeptText) std::string().swap(heap->text);
  else heap->text.clear();
  if (heap->items.capacity() > kKeptItems) std::vector<MoaMmValue>().swap(heap->items);
  else heap->items.clear();
  if (heap->props.capacity() > kKeptItems)
    std::vector<std::pair<MoaMmValue, MoaMmValue>>().swap(heap->props);
  else heap->props.clear();
  spare_.push_back(heap);
}

// Lists recurse into their items, so a list of 1 and "a" gives [1, "a"], and a property list gives
// [#a: 1]. An empty property list is [:] to tell it from an empty list.
std::string ValueStore::Format(const MoaMmValue& v) {
  HeapValue* heap = Heap(v);
  switch (TypeOf(v)) {
    case kVoid:
      return "<Void>";
    case kInteger:
      return std::to_string(IntegerOf(v));
    case kSymbol:
      return "#" + SymbolName(v.word[1]);
    case kString:
      return "\"" + heap->text + "\"";
    case kFloat: {
      // Four decimals, as the host's message window shows floats.
      char text[64];
      snprintf(text, sizeof text, "%.4f", heap->number);
      return text;
    }
    case kList: {
      std::string out = "[";
      for (size_t i = 0; i < heap->items.size(); ++i)
        out += (i ? ", " : "") + Format(heap->items[i]);
      return out + "]";
    }
    case kPropList: {
      if (heap->props.empty()) return "[:]";
      std::string out = "[";
      for (size_t i = 0; i < heap->props.size(); ++i)
        out += (i ? ", " : "") + Format(heap->props[i].first) + ": " + Format(heap->props[i].second);
      return out + "]";
    }
    case kObject: {
      // An object shows itself by its own print text when it has one.
      MoaMmValue text = Void();
      if (heap->object->GetPrintText(&text) == kMoaErr_NoErr && TypeOf(text) == kString) {
        // Copied first, because the text belongs to the value released on the next line.
        std::string out = Heap(text)->text;
        Release(text);
        return out;
      }
      // Covers an object that answered with something other than a string; for Void it does
      // nothing.
      Release(text);
      // Stays 0 if the object sets no type name, and SymbolName then gives an empty name.
      MoaMmSymbol type = 0;
      heap->object->GetTypeName(&type);
      char address[16];
      snprintf(address, sizeof address, "%lu",
               static_cast<unsigned long>(reinterpret_cast<uintptr_t>(heap->object)));
      return "<Object " + SymbolName(type) + " " + address + ">";
    }
  }
  return "<?>";
}

}  // namespace testhost
