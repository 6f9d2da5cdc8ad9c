/*
 * Implements elements that record, paint, throw, fault or count, so that tests can see what the
 * pipeline called and how it copes with failure. The recording elements append to a log owned by
 * the test, in order of arrival, and pass on an image. The faulting ones go through RaiseFault,
 * which raises structured exceptions on the calling thread. The hand-built element does without a
 * class and offers a bare function table.
 */
#include "test_elements.h"

#include <cstring>
#include <stdexcept>

namespace fsc_filter_test {

void RecordingElement::Reserved() { ++reservedCalls; }

fsc::Image* RecordingElement::Setup(fsc::Image* image) {
  return fsc::AsImage(Record(fsc_filter::ElementEntry::Setup, fsc::AsIplImage(image)));
}
fsc::Image* RecordingElement::Process(fsc::Image* image) {
  return fsc::AsImage(Record(fsc_filter::ElementEntry::Process, fsc::AsIplImage(image)));
}
fsc::Image* RecordingElement::Teardown(fsc::Image* image) {
  return fsc::AsImage(Record(fsc_filter::ElementEntry::Teardown, fsc::AsIplImage(image)));
}

IplImage* RecordingElement::Record(fsc_filter::ElementEntry entry, IplImage* image) {
  log_->push_back({this, entry, image});
  return result != nullptr ? result : image;
}

fsc::Image* PaintingElement::Process(fsc::Image* image) {
  // Uses the geometry of the image it is given, not a remembered one, and leaves row padding as it
  // was.
  for (int y = 0; y < image->height; ++y)
    std::memset(fsc::Row(image, y), value_, image->width * image->nChannels);
  return image;
}

fsc::Image* ThrowingElement::Setup(fsc::Image* image) {
  if (inSetup_) throw std::runtime_error("Setup failed");
  return image;
}
fsc::Image* ThrowingElement::Process(fsc::Image* image) {
  if (inProcess_) throw std::runtime_error("Process failed");
  return image;
}
fsc::Image* ThrowingElement::Teardown(fsc::Image* image) {
  if (inTeardown_) throw std::runtime_error("Teardown failed");
  return image;
}

namespace {

// Each call takes a frame of its own that the compiler cannot fold away.
__attribute__((noinline)) int RecurseWithoutEnd(volatile int depth) {
  volatile char frame[256];
  // The mask keeps the index inside the 256 bytes at any depth: depth 300 writes to frame[44].
  frame[depth & 255] = static_cast<char>(depth);
  // Reading the frame after the call returns keeps this from being a tail call, which could become
  // a loop that never uses up the stack.
  return RecurseWithoutEnd(depth + 1) + frame[0];
}

}  // namespace

void RaiseFault(Fault fault) {
  if (fault == Fault::StackOverflow) {
    RecurseWithoutEnd(0);
    return;
  }
  if (fault == Fault::AccessViolation) {
    // Read through a volatile so that the compiler cannot see the address.
    static int* volatile unmapped = reinterpret_cast<int*>(16);
    *unmapped = 1;
    return;
  }
  constexpr DWORD kMsvcCppException = 0xE06D7363;  // 'msc' | 0xE0000000
  const ULONG_PTR arguments[3] = {0x19930520, 0, 0};  // magic, object, throw info
  // Noncontinuable: a handler may unwind from this exception but may not resume after it.
  RaiseException(kMsvcCppException, EXCEPTION_NONCONTINUABLE, 3, arguments);
}

const Fault kEveryFault[3] = {Fault::AccessViolation, Fault::ForeignException,
                               Fault::StackOverflow};

const char* FaultName(Fault fault) {
  switch (fault) {
    case Fault::AccessViolation: return "AccessViolation";
    case Fault::ForeignException: return "ForeignException";
    case Fault::StackOverflow: return "StackOverflow";
  }
  return "";
}

fsc::Image* FaultingElement::FailIf(bool fail, fsc::Image* image) {
  // Counted before the fault, so a call that never returns still shows in `calls`.
  ++calls;
  if (fail) RaiseFault(fault_);
  return image;
}
fsc::Image* FaultingElement::Setup(fsc::Image* image) { return FailIf(inSetup_, image); }
fsc::Image* FaultingElement::Process(fsc::Image* image) { return FailIf(inProcess_, image); }
fsc::Image* FaultingElement::Teardown(fsc::Image* image) { return FailIf(inTeardown_, image); }

namespace {

// Lives on the stack of the faulting function. The handler gets only the record's address and
// casts it back to this struct to find the counter, which works because the record is at offset 0.
struct CountingFrame {
  EXCEPTION_REGISTRATION_RECORD record;  // first, as the system reads it
  std::atomic<int>* unwound;
};

EXCEPTION_DISPOSITION NTAPI CountUnwinding(EXCEPTION_RECORD* exception, void* frame, CONTEXT*,
                                           void*) {
  // The system calls a handler once while searching for a taker and again while unwinding; the
  // flag is set only in the second pass, so the search is not counted.
  if (exception->ExceptionFlags & EXCEPTION_UNWINDING) ++*static_cast<CountingFrame*>(frame)->unwound;
  return ExceptionContinueSearch;
}

}  // namespace

fsc::Image* SehFrameElement::FaultInFrame(fsc::Image* image) {
  // The thread block begins with NT_TIB, whose ExceptionList heads the 32-bit chain of exception
  // frames.
  NT_TIB* thread = reinterpret_cast<NT_TIB*>(NtCurrentTeb());
  CountingFrame frame{{thread->ExceptionList, CountUnwinding}, &unwound};
  // The old head was saved in the record's Next above, so the outer handlers stay reachable once
  // this frame is linked in front.
  thread->ExceptionList = &frame.record;
  // The system reads the frame: the compiler must keep every store to it.
  asm volatile("" ::: "memory");
  RaiseFault(Fault::AccessViolation);
  asm volatile("" ::: "memory");
  thread->ExceptionList = frame.record.Next;
  return image;
}

fsc::Image* NullResultElement::Process(fsc::Image*) { return nullptr; }

fsc::Image* WatchedElement::Watch(fsc::Image* image) {
  ++calls;
  // The owner sets `inChain` before appending and clears it after removal has returned, so calls
  // during an edit are not counted as strays.
  if (!inChain) ++callsOutOfChain;
  return result != nullptr ? fsc::AsImage(result) : image;
}

namespace {

fsc::Image* HandBuiltRecord(HandBuiltElement* self, fsc_filter::ElementEntry entry,
                            fsc::Image* image) {
  self->log->push_back({self, entry, fsc::AsIplImage(image)});
  return image;
}

void FSC_ELEMENT_CALL HandBuiltReserved(HandBuiltElement* self) {
  // The reserved slot has no named entry, so it is logged as entry 0 with a null image.
  self->log->push_back({self, fsc_filter::ElementEntry{0}, nullptr});
}
fsc::Image* FSC_ELEMENT_CALL HandBuiltSetup(HandBuiltElement* self, fsc::Image* image) {
  return HandBuiltRecord(self, fsc_filter::ElementEntry::Setup, image);
}
fsc::Image* FSC_ELEMENT_CALL HandBuiltProcess(HandBuiltElement* self, fsc::Image* image) {
  return HandBuiltRecord(self, fsc_filter::ElementEntry::Process, image);
}
fsc::Image* FSC_ELEMENT_CALL HandBuiltTeardown(HandBuiltElement* self, fsc::Image* image) {
  return HandBuiltRecord(self, fsc_filter::ElementEntry::Teardown, image);
}

// The order is the contract: callers pick a function by its slot, so it must match the order of
// the virtual functions, Reserved, Setup, Process, Teardown.
const void* const kHandBuiltTable[] = {
    reinterpret_cast<const void*>(&HandBuiltReserved),
    reinterpret_cast<const void*>(&HandBuiltSetup),
    reinterpret_cast<const void*>(&HandBuiltProcess),
    reinterpret_cast<const void*>(&HandBuiltTeardown),
};

}  // namespace

HandBuiltElement MakeHandBuiltElement(CallLog* log) { return {kHandBuiltTable, log}; }

}  // namespace fsc_filter_test
