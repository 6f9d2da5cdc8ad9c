// The native object of an ImageFilter script object: an element of
// FrameSieveChain's chain (sdk/fsc_element.h), whose address the script
// object's Pointer hands out.
//
// Settings. The script thread changes them under the element's lock; each
// chain call copies them once under the same lock and works with that copy,
// so every frame gets one consistent set and a change shows from the next
// call on.
//
// Lifetime. An element lives at least as long as its script object. When the
// script object goes and its address was never handed out (Pointer and
// PPointer never read), no chain can hold it and it is freed at once.
// Otherwise it stays at its address as a pass-through, since a chain may
// still call it; it gives up its images at its next call (or Teardown) and
// is freed when the module unloads. Every element alive counts as a module
// object, so DllCanUnloadNow reports objects alive while a chain might still
// call one.
//
// Several chains. Chains of graphs that stream at the same time may call one
// element at once. Each caller works in images of its own, a work slot found
// by the image the caller hands in: the first element of a chain always gets
// that chain's frame image, and each later one the result of the element
// before it, so callers that run at once never hand in the same image. A
// slot is only ever reused by the caller it was made for, since that caller
// may still read the slot's last result after the call has returned. The
// chain's Teardown gives up the slot of the image it hands in; the others go
// with the element.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "fsc_element.h"
#include "element_settings.h"
#include "image_work.h"

namespace imagefilter_xtra {

class FilterElement final : public fsc::Element {
 public:
  static FilterElement* Make();

  // The script thread's side.
  ElementSettings Settings() const;
  template <class Change>
  void ChangeSettings(Change change) {
    EnterCriticalSection(&lock_);
    change(settings_);
    LeaveCriticalSection(&lock_);
  }
  void NoteAddressHandedOut();
  // The script object has let go: frees the element or leaves it behind.
  void LetGo();

  // The chain's side.
  fsc::Image* FSC_ELEMENT_CALL Setup(fsc::Image* image) override { return Work(image); }
  fsc::Image* FSC_ELEMENT_CALL Process(fsc::Image* image) override { return Work(image); }
  fsc::Image* FSC_ELEMENT_CALL Teardown(fsc::Image* image) override;

  // Frees the elements left behind; the module is going.
  static void FreeLeftBehind();

 private:
  FilterElement();
  ~FilterElement();
  fsc::Image* Work(fsc::Image* image) noexcept;

  struct WorkSlot {
    const void* caller;  // the image the caller hands in
    bool busy;           // a call is working in it
    ImageWork work;
  };
  // The caller's free slot, marked busy, made if there is none; null
  // without memory. Under lock_.
  WorkSlot* TakeSlot(const void* caller) noexcept;
  // Frees the caller's slots that no call is working in. Under lock_.
  void ReleaseSlotsOf(const void* caller) noexcept;

  mutable CRITICAL_SECTION lock_;
  ElementSettings settings_;    // under lock_
  bool addressHandedOut_ = false;  // under lock_
  bool leftBehind_ = false;        // under lock_
  std::vector<std::unique_ptr<WorkSlot>> slots_;  // the list and busy flags under lock_
  FilterElement* nextLeftBehind_ = nullptr;
};

}  // namespace imagefilter_xtra
