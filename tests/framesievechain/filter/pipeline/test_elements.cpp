#include "test_elements.h"

#include <cstring>
#include <stdexcept>

namespace fsc_filter_test {

void RecordingElement::Reserved() { ++reservedCalls; }

IplImage* RecordingElement::Setup(IplImage* image) {
  return Record(fsc_filter::ImageFilterEntry::Setup, image);
}
IplImage* RecordingElement::Process(IplImage* image) {
  return Record(fsc_filter::ImageFilterEntry::Process, image);
}
IplImage* RecordingElement::Teardown(IplImage* image) {
  return Record(fsc_filter::ImageFilterEntry::Teardown, image);
}

IplImage* RecordingElement::Record(fsc_filter::ImageFilterEntry entry, IplImage* image) {
  log_->push_back({this, entry, image});
  return result != nullptr ? result : image;
}

IplImage* PaintingElement::Process(IplImage* image) {
  for (int y = 0; y < image->height; ++y)
    std::memset(image->imageData + y * image->widthStep, value_, image->width * image->nChannels);
  return image;
}

IplImage* ThrowingElement::Setup(IplImage* image) {
  if (inSetup_) throw std::runtime_error("Setup failed");
  return image;
}
IplImage* ThrowingElement::Process(IplImage* image) {
  if (inProcess_) throw std::runtime_error("Process failed");
  return image;
}
IplImage* ThrowingElement::Teardown(IplImage* image) {
  if (inTeardown_) throw std::runtime_error("Teardown failed");
  return image;
}

void RaiseFault(Fault fault) {
  if (fault == Fault::AccessViolation) {
    // Read through a volatile so that the compiler cannot see the address.
    static int* volatile unmapped = reinterpret_cast<int*>(16);
    *unmapped = 1;
    return;
  }
  constexpr DWORD kMsvcCppException = 0xE06D7363;  // 'msc' | 0xE0000000
  const ULONG_PTR arguments[3] = {0x19930520, 0, 0};  // magic, object, throw info
  RaiseException(kMsvcCppException, EXCEPTION_NONCONTINUABLE, 3, arguments);
}

IplImage* FaultingElement::FailIf(bool fail, IplImage* image) {
  ++calls;
  if (fail) RaiseFault(fault_);
  return image;
}
IplImage* FaultingElement::Setup(IplImage* image) { return FailIf(inSetup_, image); }
IplImage* FaultingElement::Process(IplImage* image) { return FailIf(inProcess_, image); }
IplImage* FaultingElement::Teardown(IplImage* image) { return FailIf(inTeardown_, image); }

IplImage* NullResultElement::Process(IplImage*) { return nullptr; }

IplImage* WatchedElement::Watch(IplImage* image) {
  ++calls;
  if (!inChain) ++callsOutOfChain;
  return result != nullptr ? result : image;
}

namespace {

IplImage* __thiscall HandBuiltRecord(HandBuiltElement* self, fsc_filter::ImageFilterEntry entry,
                                     IplImage* image) {
  self->log->push_back({self, entry, image});
  return image;
}

void __thiscall HandBuiltReserved(HandBuiltElement* self) {
  self->log->push_back({self, fsc_filter::ImageFilterEntry{0}, nullptr});
}
IplImage* __thiscall HandBuiltSetup(HandBuiltElement* self, IplImage* image) {
  return HandBuiltRecord(self, fsc_filter::ImageFilterEntry::Setup, image);
}
IplImage* __thiscall HandBuiltProcess(HandBuiltElement* self, IplImage* image) {
  return HandBuiltRecord(self, fsc_filter::ImageFilterEntry::Process, image);
}
IplImage* __thiscall HandBuiltTeardown(HandBuiltElement* self, IplImage* image) {
  return HandBuiltRecord(self, fsc_filter::ImageFilterEntry::Teardown, image);
}

const void* const kHandBuiltTable[] = {
    reinterpret_cast<const void*>(&HandBuiltReserved),
    reinterpret_cast<const void*>(&HandBuiltSetup),
    reinterpret_cast<const void*>(&HandBuiltProcess),
    reinterpret_cast<const void*>(&HandBuiltTeardown),
};

}  // namespace

HandBuiltElement MakeHandBuiltElement(CallLog* log) { return {kHandBuiltTable, log}; }

}  // namespace fsc_filter_test
