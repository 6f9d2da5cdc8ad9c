// The thread's window messages, handled while a script runs, so that its
// windows (the stage, a video window that a player made) stay responsive.
#pragma once

#include <windows.h>

namespace xtrahost {

// Handles the messages waiting now.
void PumpPendingMessages();
// Handles messages as they come, for `milliseconds`.
void PumpMessagesFor(DWORD milliseconds);

}  // namespace xtrahost
