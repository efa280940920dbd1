// Bounds on how long the process may take over a step that can hang on something outside it:
// opening the window at start (an X server may accept the connection and never answer, and Xlib
// waits for ever) and the teardown after the saves are written (a stopped X server holds it).
// When a bound runs out, the process ends with the exit code it was armed with after writing the
// line it was armed with to the log and to standard error (_exit: nothing else of the program
// runs). A save file being written is never cut short: the end waits for it (SafeFileWriter holds
// a Hold while it writes), and no save starts once the end has come.
//
// The bound is a one-shot timer whose signal (SIGALRM) ends the process from its handler, not a
// thread: the window opens while the process has no thread of its own yet, and SDL's video start
// and Xlib run faster so (glibc takes its slower, locking paths in stdio and malloc from the first
// thread on). The handler does only what is safe in a signal handler, on whichever thread gets
// the signal; the line is prepared when the bound is armed.
//
// Only the game's own entry allows the watchdog to end the process; elsewhere (tests, tools)
// arming does nothing, since no test process may end under its tests.
#pragma once

#include <string>

namespace platform {

class Watchdog
{
public:
    // Lets Arm end this process (the game's entry, once, before anything is armed).
    static void AllowEndingTheProcess();
    // Starts (or restarts) the one bound: unless Disarm comes within milliseconds, the process
    // ends with exitCode after writing line.
    static void Arm(int milliseconds, int exitCode, const std::string& line);
    static void Disarm();

    // Keeps the watchdog from ending the process while held (a save file being written).
    class Hold
    {
    public:
        Hold();
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };
};

} // namespace platform
