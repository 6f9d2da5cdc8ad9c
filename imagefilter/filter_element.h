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
#pragma once

#include <windows.h>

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

  mutable CRITICAL_SECTION lock_;
  ElementSettings settings_;    // under lock_
  bool addressHandedOut_ = false;  // under lock_
  bool leftBehind_ = false;        // under lock_
  ImageWork work_;  // touched by chain calls only
  FilterElement* nextLeftBehind_ = nullptr;
};

}  // namespace imagefilter_xtra
