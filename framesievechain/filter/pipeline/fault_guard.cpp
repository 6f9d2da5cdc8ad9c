#include "fault_guard.h"

#include <windows.h>

#include "stack_guard.h"

namespace fsc_filter {

namespace {

// The registration record that the system walks on an exception, extended
// with where to resume. The system needs the record itself first.
struct GuardFrame {
  EXCEPTION_REGISTRATION_RECORD record;
  void* resume[5];  // __builtin_setjmp's buffer
  volatile DWORD code;  // of the exception that ended the call
};

NT_TIB* ThreadInformation() { return reinterpret_cast<NT_TIB*>(NtCurrentTeb()); }

}  // namespace

// RtlUnwind up to (not including) `frame`, which runs the unwind handlers of
// every frame registered after it. RtlUnwind may return with EBX, ESI, EDI
// and EBP changed; this wrapper keeps them, as a normal call does.
extern "C" void __stdcall UnwindFramesAbove(void* frame, EXCEPTION_RECORD* record);
asm(R"(
  .text
  .globl _UnwindFramesAbove@8
_UnwindFramesAbove@8:
  pushl %ebp
  pushl %ebx
  pushl %esi
  pushl %edi
  pushl $0
  pushl 28(%esp)
  pushl $1f
  pushl 32(%esp)
  call *__imp__RtlUnwind@16
1:
  popl %edi
  popl %esi
  popl %ebx
  popl %ebp
  ret $8
)");

namespace {

EXCEPTION_DISPOSITION NTAPI GuardHandler(EXCEPTION_RECORD* exception, void* establisher,
                                         CONTEXT*, void*) {
  // Called once more while an outer handler unwinds through the frame.
  if (exception->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND))
    return ExceptionContinueSearch;
  UnwindFramesAbove(establisher, exception);
  static_cast<GuardFrame*>(establisher)->code = exception->ExceptionCode;
  __builtin_longjmp(static_cast<GuardFrame*>(establisher)->resume, 1);
}

}  // namespace

bool CallWithFaultGuard(void (*call)(void* context), void* context) noexcept {
  GuardFrame frame;
  NT_TIB* thread = ThreadInformation();
  frame.record.Next = thread->ExceptionList;
  frame.record.Handler = GuardHandler;
  if (__builtin_setjmp(frame.resume) != 0) {
    // Resumed by the handler: the frames above are unwound, ours is on top.
    thread->ExceptionList = frame.record.Next;
    if (frame.code == EXCEPTION_STACK_OVERFLOW) RearmStackGuard();
    return false;
  }
  thread->ExceptionList = &frame.record;
  call(context);
  thread->ExceptionList = frame.record.Next;
  return true;
}

}  // namespace fsc_filter
