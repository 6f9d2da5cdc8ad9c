// The filter as an object: its interfaces and reference counts, its pins and
// their names, its class ID, setup, and its count as a live module object.
#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <gtest/gtest.h>

#include <string>

#include "filter_fixture.h"
#include "frame_sieve_chain_input_pin.h"
#include "module_objects.h"

using Microsoft::WRL::ComPtr;
using namespace fsc_filter_test;

namespace {

// The filter's reference count, read by a balanced AddRef/Release.
ULONG RefCount(IUnknown* object) {
  // The pair cancels out, so Release returns the count as it was: one holder gives 2, then 1
  // again. The caller must hold a reference, or this Release would destroy the object.
  object->AddRef();
  return object->Release();
}

std::wstring PinId(IPin* pin) {
  LPWSTR id = nullptr;
  // The text equals no pin's id, so a failed query shows up as a failed comparison.
  if (FAILED(pin->QueryId(&id))) return L"<none>";
  // Copied first, because the pin allocates the id with the COM allocator and the caller has to
  // free it.
  std::wstring text(id);
  CoTaskMemFree(id);
  return text;
}

TEST(FilterObject, CountsAsModuleObjectForItsWholeLife) {
  LONG before = xtra::ModuleObjectCount();
  {
    // The only reference ends with this block, and the filter's count must go with it.
    MadeFilter made = MakeFrameSieveChain();
    EXPECT_EQ(before + 1, xtra::ModuleObjectCount());
    EXPECT_EQ(1u, RefCount(made.filter.Get()));
  }
  EXPECT_EQ(before, xtra::ModuleObjectCount());
}

struct InterfaceCase {
  const char* name;
  const IID* iid;
  // True for IBaseFilter and the interfaces it derives from, which one pointer can serve. For the
  // others only the same answer twice is required.
  bool isBaseFilterPointer;  // answered with the filter's IBaseFilter pointer
};

const InterfaceCase kFilterInterfaces[] = {
    {"IBaseFilter", &IID_IBaseFilter, true},
    {"IMediaFilter", &IID_IMediaFilter, true},
    {"IPersist", &IID_IPersist, true},
    {"IAMovieSetup", &IID_IAMovieSetup, false},
    {"IUnknown", &IID_IUnknown, false},
};

TEST(FilterObject, AnswersItsInterfacesWithOneReferenceEach) {
  MadeFilter made = MakeFrameSieveChain();
  for (const InterfaceCase& c : kFilterInterfaces) {
    SCOPED_TRACE(c.name);
    void* first = nullptr;
    void* second = nullptr;
    ASSERT_EQ(S_OK, made.filter->QueryInterface(*c.iid, &first));
    ASSERT_EQ(S_OK, made.filter->QueryInterface(*c.iid, &second));
    EXPECT_EQ(first, second);
    if (c.isBaseFilterPointer) {
      EXPECT_EQ(static_cast<void*>(made.filter.Get()), first);
    }
    // The creator's reference and one for each of the two queries.
    EXPECT_EQ(3u, RefCount(made.filter.Get()));
    // Every COM interface begins with IUnknown's methods, so this cast serves whichever interface
    // was asked for.
    static_cast<IUnknown*>(first)->Release();
    static_cast<IUnknown*>(second)->Release();
    EXPECT_EQ(1u, RefCount(made.filter.Get()));
  }
}

TEST(FilterObject, RefusesUnknownInterfacesAndNullOutPointer) {
  MadeFilter made = MakeFrameSieveChain();
  // Starts non-null to show that a refused query clears the pointer.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(E_NOINTERFACE, made.filter->QueryInterface(IID_IMediaSeeking, &out));
  EXPECT_EQ(nullptr, out);
  out = reinterpret_cast<void*>(1);
  // IPin belongs to the filter's pins, not to the filter itself.
  EXPECT_EQ(E_NOINTERFACE, made.filter->QueryInterface(IID_IPin, &out));
  EXPECT_EQ(nullptr, out);
  EXPECT_EQ(E_POINTER, made.filter->QueryInterface(IID_IBaseFilter, nullptr));
  EXPECT_EQ(1u, RefCount(made.filter.Get()));
}

TEST(FilterObject, ReportsItsClassId) {
  MadeFilter made = MakeFrameSieveChain();
  // The same id as the script class id of the FrameSieveChain module in xtra_fixture.h.
  const CLSID expected = {0x02C8BB58, 0xE035, 0x4C82, {0xAD, 0x2F, 0x64, 0x53, 0x21, 0xF0, 0x64, 0xEC}};
  CLSID clsid{};
  ASSERT_EQ(S_OK, made.filter->GetClassID(&clsid));
  EXPECT_TRUE(IsEqualCLSID(expected, clsid));
}

TEST(FilterObject, HasNothingToRegister) {
  MadeFilter made = MakeFrameSieveChain();
  ComPtr<IAMovieSetup> setup;
  ASSERT_EQ(S_OK, made.filter.As(&setup));
  // S_FALSE is a success code, so a caller that tests with SUCCEEDED carries on.
  EXPECT_EQ(S_FALSE, setup->Register());
  EXPECT_EQ(S_FALSE, setup->Unregister());
}

struct PinCase {
  // FindPin takes the id, while QueryPinInfo reports the name. The two differ for both pins.
  const wchar_t* id;
  const wchar_t* name;
  PIN_DIRECTION direction;
};

const PinCase kPins[] = {
    {L"In", L"Input", PINDIR_INPUT},
    {L"Out", L"Output", PINDIR_OUTPUT},
};

TEST(FilterObject, FindsPinsByIdWithTheirNamesAndDirections) {
  MadeFilter made = MakeFrameSieveChain();
  for (const PinCase& c : kPins) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.id)));
    ComPtr<IPin> pin;
    ASSERT_EQ(S_OK, made.filter->FindPin(c.id, pin.GetAddressOf()));
    EXPECT_EQ(2u, RefCount(made.filter.Get())) << "a pin's reference is the filter's";
    EXPECT_EQ(c.id, PinId(pin.Get()));
    PIN_INFO info{};
    ASSERT_EQ(S_OK, pin->QueryPinInfo(&info));
    EXPECT_EQ(std::wstring(c.name), info.achName);
    EXPECT_EQ(c.direction, info.dir);
    EXPECT_EQ(made.filter.Get(), info.pFilter);
    // QueryPinInfo adds a reference to the filter it reports. Without this release the last count
    // would not return to 1.
    info.pFilter->Release();
  }
  EXPECT_EQ(1u, RefCount(made.filter.Get()));
}

TEST(FilterObject, FindPinRefusesNamesAndUnknownIds) {
  MadeFilter made = MakeFrameSieveChain();
  // The pins' display names, an id in the wrong case and an empty id: matching is exact and on the
  // id alone.
  for (const wchar_t* id : {L"Input", L"Output", L"in", L""}) {
    IPin* pin = reinterpret_cast<IPin*>(1);
    EXPECT_EQ(VFW_E_NOT_FOUND, made.filter->FindPin(id, &pin));
    EXPECT_EQ(nullptr, pin);
  }
  EXPECT_EQ(1u, RefCount(made.filter.Get()));
}

TEST(FilterObject, EnumeratesInputThenOutput) {
  MadeFilter made = MakeFrameSieveChain();
  ComPtr<IEnumPins> pins;
  ASSERT_EQ(S_OK, made.filter->EnumPins(pins.GetAddressOf()));
  IPin* found[3] = {};
  ULONG fetched = 0;
  // Asking for three when there are two gives S_FALSE, with the two pins still handed over.
  EXPECT_EQ(S_FALSE, pins->Next(3, found, &fetched));
  ASSERT_EQ(2u, fetched);
  EXPECT_EQ(L"In", PinId(found[0]));
  EXPECT_EQ(L"Out", PinId(found[1]));
  found[0]->Release();
  found[1]->Release();

  ASSERT_EQ(S_OK, pins->Reset());
  // Skips In after the reset. The clone takes over this position, so its first pin is Out.
  EXPECT_EQ(S_OK, pins->Skip(1));
  ComPtr<IEnumPins> clone;
  ASSERT_EQ(S_OK, pins->Clone(clone.GetAddressOf()));
  ComPtr<IPin> next;
  // The fetched count may be null only because a single pin is asked for.
  ASSERT_EQ(S_OK, clone->Next(1, next.GetAddressOf(), nullptr));
  EXPECT_EQ(L"Out", PinId(next.Get()));
}

TEST(FilterObject, InputPinWithoutAllocatorReportsItWhenMadeInactive) {
  MadeFilter made = MakeFrameSieveChain();
  // The pin was never connected, so no allocator has been agreed on that it could decommit.
  EXPECT_EQ(VFW_E_NO_ALLOCATOR, made.object->Input()->Inactive());
}

TEST(FilterObject, StartsStoppedOutsideAnyGraphWithAlignmentThree) {
  MadeFilter made = MakeFrameSieveChain();
  // Starts at the opposite value, so the check fails if GetState writes nothing.
  FILTER_STATE state = State_Running;
  EXPECT_EQ(S_OK, made.filter->GetState(0, &state));
  EXPECT_EQ(State_Stopped, state);
  FILTER_INFO info{};
  ASSERT_EQ(S_OK, made.filter->QueryFilterInfo(&info));
  // With no graph there is also no graph reference to release.
  EXPECT_EQ(nullptr, info.pGraph);
  EXPECT_EQ(3, made.object->Settings().alignment.load());
}

}  // namespace
