#include "filter_element.h"

#include <new>

#include "fsc_opencv.h"
#include "module_objects.h"
#include "threadpool_backend.h"

namespace imagefilter_xtra {
namespace {

// The elements that outlived their script objects, freed with the module.
// Only script threads add to the list; the module's unloading empties it.
class LeftBehindList {
 public:
  LeftBehindList() { InitializeCriticalSection(&lock_); }
  ~LeftBehindList() {
    FilterElement::FreeLeftBehind();
    DeleteCriticalSection(&lock_);
  }
  CRITICAL_SECTION lock_;
  FilterElement* first = nullptr;
};
LeftBehindList g_leftBehind;

}  // namespace

FilterElement* FilterElement::Make() { return new (std::nothrow) FilterElement(); }

FilterElement::FilterElement() {
  InitializeCriticalSection(&lock_);
  xtra::ModuleObjectCreated();
}

FilterElement::~FilterElement() {
  DeleteCriticalSection(&lock_);
  xtra::ModuleObjectDestroyed();
}

ElementSettings FilterElement::Settings() const {
  EnterCriticalSection(&lock_);
  ElementSettings copy = settings_;
  LeaveCriticalSection(&lock_);
  return copy;
}

void FilterElement::NoteAddressHandedOut() {
  EnterCriticalSection(&lock_);
  addressHandedOut_ = true;
  LeaveCriticalSection(&lock_);
}

void FilterElement::LetGo() {
  EnterCriticalSection(&lock_);
  const bool mayBeInAChain = addressHandedOut_;
  leftBehind_ = true;
  LeaveCriticalSection(&lock_);
  if (!mayBeInAChain) {
    delete this;
    return;
  }
  EnterCriticalSection(&g_leftBehind.lock_);
  nextLeftBehind_ = g_leftBehind.first;
  g_leftBehind.first = this;
  LeaveCriticalSection(&g_leftBehind.lock_);
}

void FilterElement::FreeLeftBehind() {
  EnterCriticalSection(&g_leftBehind.lock_);
  FilterElement* element = g_leftBehind.first;
  g_leftBehind.first = nullptr;
  LeaveCriticalSection(&g_leftBehind.lock_);
  while (element) {
    FilterElement* next = element->nextLeftBehind_;
    delete element;
    element = next;
  }
}

FilterElement::WorkSlot* FilterElement::TakeSlot(const void* caller) noexcept {
  for (const std::unique_ptr<WorkSlot>& slot : slots_) {
    if (slot->caller != caller || slot->busy) continue;
    slot->busy = true;
    return slot.get();
  }
  try {
    slots_.push_back(std::unique_ptr<WorkSlot>(new WorkSlot{caller, true, {}}));
    return slots_.back().get();
  } catch (...) {
    return nullptr;
  }
}

void FilterElement::ReleaseSlotsOf(const void* caller) noexcept {
  for (size_t i = slots_.size(); i-- > 0;)
    if (slots_[i]->caller == caller && !slots_[i]->busy) slots_.erase(slots_.begin() + i);
}

fsc::Image* FilterElement::Work(fsc::Image* image) noexcept {
  if (image == nullptr) return image;
  EnterCriticalSection(&lock_);
  const ElementSettings settings = settings_;
  // This caller has finished with its previous result by now.
  if (leftBehind_) ReleaseSlotsOf(image);
  WorkSlot* slot = leftBehind_ ? nullptr : TakeSlot(image);
  LeaveCriticalSection(&lock_);
  if (slot == nullptr) return image;
  fsc::Image* result = image;
  DWORD fault = 0;
  try {
    result = fsc::AsImage(slot->work.Run(settings, fsc::AsIplImage(image)));
  } catch (const opencv_threadpool::ParallelFault& parallelFault) {
    fault = parallelFault.code;
  } catch (...) {
  }
  EnterCriticalSection(&lock_);
  slot->busy = false;
  LeaveCriticalSection(&lock_);
  // A fault on a pool thread is this call's fault, raised where the chain
  // guards the call, as a fault on this thread would be.
  if (fault != 0) RaiseException(fault, EXCEPTION_NONCONTINUABLE, 0, nullptr);
  return result;
}

// Only the geometry may be read here; the last frame's buffer may be gone.
fsc::Image* FilterElement::Teardown(fsc::Image* image) {
  EnterCriticalSection(&lock_);
  ReleaseSlotsOf(image);
  LeaveCriticalSection(&lock_);
  return image;
}

}  // namespace imagefilter_xtra
