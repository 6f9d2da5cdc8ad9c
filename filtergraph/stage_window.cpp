/*
 * Walks the top-level windows in EnumWindows order, handing a stack-held Search to the callback,
 * and keeps the first one that Consider accepts.
 */
#include "stage_window.h"

namespace filtergraph_xtra {
namespace {

struct Search {
  DWORD process = GetCurrentProcessId();
  // Null while quartz.dll is not loaded; Consider then skips the class test.
  HMODULE renderers = GetModuleHandleW(L"quartz.dll");
  HWND found = nullptr;
};

BOOL CALLBACK Consider(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<Search*>(parameter);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  // TRUE moves on to the next window; owned windows, such as dialogs, are passed over.
  if (process != search->process || !IsWindowVisible(window) || GetWindow(window, GW_OWNER))
    return TRUE;
  const HMODULE classModule = reinterpret_cast<HMODULE>(GetClassLongPtrW(window, GCLP_HMODULE));
  if (search->renderers && classModule == search->renderers) return TRUE;
  // FALSE ends the walk, so a later match cannot replace this one; EnumWindows then returns FALSE
  // too, so only `found` tells the outcome.
  search->found = window;
  return FALSE;
}

}  // namespace

HWND FindStageWindow() {
  Search search;
  EnumWindows(Consider, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace filtergraph_xtra
