#include "values.h"

#include <cstdio>

#include "moa_errors.h"

namespace testhost {
namespace {
bool SameName(const std::string& a, const std::string& b) {
  return _stricmp(a.c_str(), b.c_str()) == 0;
}
}  // namespace

ValueStore::~ValueStore() = default;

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
  HeapValue* heap = new HeapValue();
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
  object->AddRef();
  heap->object = object;
  return v;
}

void ValueStore::AddRef(const MoaMmValue& v) {
  if (HeapValue* heap = Heap(v)) ++heap->refs;
}

void ValueStore::Release(const MoaMmValue& v) {
  HeapValue* heap = Heap(v);
  if (!heap || --heap->refs > 0) return;
  for (const MoaMmValue& item : heap->items) Release(item);
  for (const auto& prop : heap->props) {
    Release(prop.first);
    Release(prop.second);
  }
  if (heap->object) heap->object->Release();
  delete heap;
  --live_;
}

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
        std::string out = Heap(text)->text;
        Release(text);
        return out;
      }
      Release(text);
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
