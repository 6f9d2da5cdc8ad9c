#pragma once

#include <opencv2/core/core_c.h>

namespace fsc_filter {

// An image filter of the chain: an object made by another module, usually by
// another compiler, and handed to us by address. We know nothing of it but
// the first pointer-sized field, its table of virtual functions, laid out as a
// 32-bit Windows C++ compiler lays out a class with single inheritance:
//
//   entry 0  owned by the element's module; never called by the chain
//   entry 1  Setup     IplImage* (IplImage*)
//   entry 2  Process   IplImage* (IplImage*)
//   entry 3  Teardown  IplImage* (IplImage*)
//
// Elements written in this project derive from ImageFilter. The destructor is
// protected and not virtual on purpose: g++ gives a virtual destructor two
// table entries, which would move Setup, Process and Teardown.
//
// Threads: Setup and Process are called on the streaming thread of the
// filter upstream, under the chain lock; Teardown on the releasing thread
// (the one that lets the filter's last reference go), without the lock.
class ImageFilter {
 public:
  virtual void Reserved() = 0;
  // Streaming thread, chain lock held: once, at the first frame that meets the chain.
  virtual IplImage* Setup(IplImage* image) = 0;
  // Streaming thread, chain lock held: every later frame.
  virtual IplImage* Process(IplImage* image) = 0;
  // Releasing thread, no lock: once, if Setup ran; the pixels may be gone.
  virtual IplImage* Teardown(IplImage* image) = 0;

 protected:
  ImageFilter() = default;
  ImageFilter(const ImageFilter&) = default;
  ImageFilter& operator=(const ImageFilter&) = default;
  ~ImageFilter() = default;
};

// Positions of the operations in an element's function table.
enum class ImageFilterEntry : int { Setup = 1, Process = 2, Teardown = 3 };

// Calls one operation of the element at `element` through its function table
// by position, with the platform's member-function convention (__thiscall on
// 32-bit Windows: `this` in ECX, the callee pops the argument). Calling by
// position keeps us independent of how our own compiler would lay out a
// class that declares those operations.
IplImage* CallImageFilter(const void* element, ImageFilterEntry entry, IplImage* image);

// CallImageFilter under a fault guard: false, with `*result` untouched, when
// the operation raised an exception of any kind instead of returning (a C++
// exception of our compiler or of another one, an access violation).
bool CallImageFilterGuarded(const void* element, ImageFilterEntry entry, IplImage* image,
                            IplImage** result) noexcept;

}  // namespace fsc_filter
