#pragma once

// Elements for the pipeline's tests, written against the element header
// (fsc_element.h). They are defined in their own object file, so that the
// pipeline reaches them only through their function tables, as it reaches
// elements of other modules.

#include <windows.h>

#include <atomic>
#include <vector>

#include <opencv2/core/types_c.h>

#include "element_call.h"
#include "fsc_opencv.h"

namespace fsc_filter_test {

// The pipeline's tests name its parts plainly.
using namespace fsc_filter;

// An element's address as the script hands it to the chain.
inline LONG_PTR Address(const void* element) { return reinterpret_cast<LONG_PTR>(element); }

// One call that an element received.
struct ElementCall {
  const void* element;  // `this` as the element saw it
  fsc_filter::ElementEntry entry;
  const IplImage* image;

  bool operator==(const ElementCall& other) const {
    return element == other.element && entry == other.entry && image == other.image;
  }
};
using CallLog = std::vector<ElementCall>;

// Records every call into a log shared by the elements of a test and returns,
// per operation, either a fixed image of its own or the image it got.
class RecordingElement : public fsc::Element {
 public:
  explicit RecordingElement(CallLog* log) : log_(log) {}

  void FSC_ELEMENT_CALL Reserved() override;
  fsc::Image* FSC_ELEMENT_CALL Setup(fsc::Image* image) override;
  fsc::Image* FSC_ELEMENT_CALL Process(fsc::Image* image) override;
  fsc::Image* FSC_ELEMENT_CALL Teardown(fsc::Image* image) override;

  IplImage* result = nullptr;  // returned by every operation; null: the image it got
  int reservedCalls = 0;

 private:
  IplImage* Record(fsc_filter::ElementEntry entry, IplImage* image);
  CallLog* log_;
};

// Works in place: Process fills the image it gets with one byte value within
// the image's geometry.
class PaintingElement : public fsc::Element {
 public:
  explicit PaintingElement(unsigned char value) : value_(value) {}

  fsc::Image* FSC_ELEMENT_CALL Setup(fsc::Image* image) override { return image; }
  fsc::Image* FSC_ELEMENT_CALL Process(fsc::Image* image) override;
  fsc::Image* FSC_ELEMENT_CALL Teardown(fsc::Image* image) override { return image; }

 private:
  unsigned char value_;
};

// Throws a C++ exception from the operations named at construction.
class ThrowingElement : public fsc::Element {
 public:
  ThrowingElement(bool inSetup, bool inProcess, bool inTeardown)
      : inSetup_(inSetup), inProcess_(inProcess), inTeardown_(inTeardown) {}

  fsc::Image* FSC_ELEMENT_CALL Setup(fsc::Image* image) override;
  fsc::Image* FSC_ELEMENT_CALL Process(fsc::Image* image) override;
  fsc::Image* FSC_ELEMENT_CALL Teardown(fsc::Image* image) override;

 private:
  bool inSetup_, inProcess_, inTeardown_;
};

// How a FaultingElement fails: the structured exceptions that a foreign
// element can raise, which no `catch` of our compiler sees.
enum class Fault {
  AccessViolation,   // a write to an address that is not mapped
  ForeignException,  // RaiseException with the code of a 32-bit MSVC `throw`
  StackOverflow,     // a recursion without end
};

// Fails with `fault` in the operations named at construction; counts calls.
class FaultingElement : public fsc::Element {
 public:
  FaultingElement(Fault fault, bool inSetup, bool inProcess, bool inTeardown)
      : fault_(fault), inSetup_(inSetup), inProcess_(inProcess), inTeardown_(inTeardown) {}

  fsc::Image* FSC_ELEMENT_CALL Setup(fsc::Image* image) override;
  fsc::Image* FSC_ELEMENT_CALL Process(fsc::Image* image) override;
  fsc::Image* FSC_ELEMENT_CALL Teardown(fsc::Image* image) override;

  std::atomic<int> calls{0};

 private:
  fsc::Image* FailIf(bool fail, fsc::Image* image);
  Fault fault_;
  bool inSetup_, inProcess_, inTeardown_;
};

// Raises `fault` on the calling thread.
void RaiseFault(Fault fault);

// Every fault, and each one's name for a test's parameter.
extern const Fault kEveryFault[3];
const char* FaultName(Fault fault);

// Faults (an access violation) in Setup and Process inside an exception
// frame that it registered itself, as code of a compiler without C++
// exceptions does; counts the calls that its handler gets while the frame is
// unwound.
class SehFrameElement : public fsc::Element {
 public:
  fsc::Image* FSC_ELEMENT_CALL Setup(fsc::Image* image) override { return FaultInFrame(image); }
  fsc::Image* FSC_ELEMENT_CALL Process(fsc::Image* image) override { return FaultInFrame(image); }
  fsc::Image* FSC_ELEMENT_CALL Teardown(fsc::Image* image) override { return image; }

  std::atomic<int> unwound{0};

 private:
  fsc::Image* FaultInFrame(fsc::Image* image);
};

// Breaks the contract: Process returns no image.
class NullResultElement : public fsc::Element {
 public:
  fsc::Image* FSC_ELEMENT_CALL Setup(fsc::Image* image) override { return image; }
  fsc::Image* FSC_ELEMENT_CALL Process(fsc::Image* image) override;
  fsc::Image* FSC_ELEMENT_CALL Teardown(fsc::Image* image) override { return image; }
};

// For the threading test: counts calls that arrive while its owner says it is
// out of the chain.
class WatchedElement : public fsc::Element {
 public:
  fsc::Image* FSC_ELEMENT_CALL Setup(fsc::Image* image) override { return Watch(image); }
  fsc::Image* FSC_ELEMENT_CALL Process(fsc::Image* image) override { return Watch(image); }
  fsc::Image* FSC_ELEMENT_CALL Teardown(fsc::Image* image) override { return image; }

  std::atomic<bool> inChain{false};
  std::atomic<int> calls{0};
  std::atomic<int> callsOutOfChain{0};
  IplImage* result = nullptr;  // null: the image it got

 private:
  fsc::Image* Watch(fsc::Image* image);
};

// An element as another compiler's module hands it over: a first field that
// points at a table of four member functions written out by hand, without a
// class of ours describing it. Records its calls like RecordingElement.
struct HandBuiltElement {
  const void* const* table;
  CallLog* log;
};
HandBuiltElement MakeHandBuiltElement(CallLog* log);

}  // namespace fsc_filter_test
