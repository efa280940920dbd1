// SIGINT, SIGTERM and SIGHUP (a closed terminal) act as the quit request, so the normal shutdown
// path (saves included) runs. The first signal is kept with its sender, for the log line that
// says why the game ended.
#pragma once

#include <string>

namespace platform {

void InstallQuitSignalHandlers();
// The signals' own ending of the process, for a process that has nothing left to save and waits
// on nothing but the player (a dialog before the game started).
void RestoreDefaultQuitSignals();
bool QuitSignalled();
void ClearQuitSignal();
// The first quit signal and who sent it ("SIGTERM from process 4242"); empty while none came.
std::string DescribeQuitSignal();
// The main loop has ended, for whatever reason: a quit signal needs nothing more of it. Until
// then a signal waits for the loop, which a main thread stuck in a library call never reaches.
void NoteMainLoopEnded();
bool MainLoopEnded();

} // namespace platform
