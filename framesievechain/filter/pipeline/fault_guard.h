// The structured-exception frame around calls into foreign code: a fault in
// an element ends its call, not the streaming thread or the host.
#pragma once

namespace fsc_filter {

// Calls `call(context)` under a structured-exception frame of its own and
// reports whether it returned. An exception that leaves `call` through the
// system's exception dispatch (an access violation, a C++ exception thrown
// by another compiler's runtime such as a 32-bit MSVC `throw` with code
// 0xE06D7363, anything raised with RaiseException) is caught here: the
// system first unwinds the frames inside `call`, running their own unwind
// handlers, then control returns here with false. After a stack overflow
// the thread's guard page is armed again, so that every overflow on the
// thread is caught, not only the first.
//
// Our own compiler's C++ exceptions do not travel through the system's
// dispatch on this target; `call` must catch them itself and never let one
// leave it. Objects with destructors in frames of our own between this call
// and a fault are skipped, so `call` should hold none around foreign code.
bool CallWithFaultGuard(void (*call)(void* context), void* context) noexcept;

}  // namespace fsc_filter
