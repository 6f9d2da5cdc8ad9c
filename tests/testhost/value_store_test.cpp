// The test host's values are made again from released ones: each must come
// back as a new value of its kind, with nothing of the value it was before,
// and the live values must be counted as they are made and released.
#include <gtest/gtest.h>

#include <string>

#include "values.h"

namespace testhost {
namespace {

enum Kind { kText, kNumber, kItems, kPairs };
const Kind kKinds[] = {kText, kNumber, kItems, kPairs};
const char* const kKindNames[] = {"string", "float", "list", "property list"};

// A value of the kind with something in it, strings of its own included.
MoaMmValue Filled(ValueStore& store, Kind kind) {
  switch (kind) {
    case kText:
      return store.String(std::string(300, 'x'));  // more room than a spare value keeps
    case kNumber:
      return store.Float(2.5);
    case kItems: {
      MoaMmValue a = store.String("a"), b = store.String("b");
      MoaMmValue list = store.List({a, b, ValueStore::Integer(3)});
      store.Release(a);
      store.Release(b);
      return list;
    }
    case kPairs: {
      MoaMmValue list = store.PropList();
      MoaMmValue item = store.String("item");
      ValueStore::Heap(list)->props.push_back({ValueStore::SymbolValue(store.Symbol("key")), item});
      return list;
    }
  }
  return ValueStore::Void();
}

// A new value of the kind with nothing in it, and how the host shows it.
MoaMmValue Empty(ValueStore& store, Kind kind) {
  switch (kind) {
    case kText: return store.String("");
    case kNumber: return store.Float(0);
    case kItems: return store.List();
    case kPairs: return store.PropList();
  }
  return ValueStore::Void();
}
const char* const kEmptyShown[] = {"\"\"", "0.0000", "[]", "[:]"};
const ValueType kEmptyType[] = {kString, kFloat, kList, kPropList};

TEST(ValueStore, AValueMadeFromReleasedOnesHoldsNothingOfThem) {
  for (Kind before : kKinds) {
    for (Kind after : kKinds) {
      SCOPED_TRACE(std::string(kKindNames[before]) + " released, then " + kKindNames[after]);
      ValueStore store;
      // Twice, so that the second round's values come from the first's.
      for (int round = 0; round < 2; ++round) {
        MoaMmValue filled = Filled(store, before);
        store.Release(filled);
        EXPECT_EQ(store.LiveHeapValues(), 0);
        MoaMmValue empty = Empty(store, after);
        EXPECT_EQ(ValueStore::TypeOf(empty), kEmptyType[after]);
        EXPECT_EQ(store.Format(empty), kEmptyShown[after]);
        EXPECT_EQ(store.LiveHeapValues(), 1);
        store.Release(empty);
      }
      EXPECT_EQ(store.LiveHeapValues(), 0);
    }
  }
}

TEST(ValueStore, AValueHeldTwiceLivesUntilItsLastRelease) {
  ValueStore store;
  MoaMmValue text = store.String("kept");
  store.AddRef(text);
  store.Release(text);
  // A value made now must not take the place of the one still held.
  MoaMmValue other = store.String("other");
  EXPECT_EQ(store.Format(text), "\"kept\"");
  EXPECT_EQ(store.Format(other), "\"other\"");
  EXPECT_EQ(store.LiveHeapValues(), 2);
  store.Release(text);
  store.Release(other);
  EXPECT_EQ(store.LiveHeapValues(), 0);
}

TEST(ValueStoreDeathTest, AValueReleasedOnceTooOftenStopsTheProgram) {
  EXPECT_DEATH(
      {
        ValueStore store;
        MoaMmValue text = store.String("once");
        store.Release(text);
        store.Release(text);
      },
      "released after its last reference");
}

}  // namespace
}  // namespace testhost
