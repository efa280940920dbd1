// Bounds on how long the process may take over a step that can hang on something outside it:
// opening the window at start (an X server may accept the connection and never answer, and Xlib
// waits for ever) and the teardown after the saves are written (a stopped X server holds it).
// When a bound runs out, the process ends with the exit code it was armed with after writing the
// line it was armed with to the log and to standard error (_exit: nothing else of the program
// runs). A save file being written is never cut short: the end waits for it (SafeFileWriter holds
// a Hold while it writes), and no save starts once the end has come.
//
// A slow step is not a stuck one: on a busy machine the game and its X server share the
// processor with everything else, and a start or a teardown can take longer than its bound while
// both go on all along. So a bound runs out only once the process has shown no sign of life for
// the whole of it; each sign starts it afresh. Signs of life: the process worked (its threads
// together ran, or were ready to run and waited for a processor, for half the time since the last
// look, by the kernel's account: a step that waits on a starved thread of its own is slow, while
// a thread that waits on something outside sleeps), or, while the bound's thread waits on an X
// display (WaitOnDisplay), the display answered a probe on a connection of its own
// (XDisplayProbe), asked again after each answer.
//
// The bound is a timer whose signal (SIGALRM) runs the watchdog from its handler, not a thread:
// the window opens while the process has no thread of its own yet, and SDL's video start and Xlib
// run faster so (glibc takes its slower, locking paths in stdio and malloc from the first thread
// on). The signal goes to the thread that armed first (the main thread, whose waits the bounds are
// on), which makes its calls here with the signal held back, so that the handler never meets a
// change half made. The handler does only what is safe in a signal handler; the line is prepared
// when the bound is armed. The first look comes a tenth of the bound after the arming (and the
// start of a wait on a display), the next ones every twentieth (50 ms apart at least): a window
// that opens at once costs no signal and no probe.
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
    // Starts (or restarts) the one bound: unless Disarm comes before the process has shown no
    // sign of life for milliseconds, it ends with exitCode after writing line.
    static void Arm(int milliseconds, int exitCode, const std::string& line);
    static void Disarm();
    // The process now waits on the X display named as DISPLAY names it; null or empty: on none
    // (also when the name is not one a probe can reach). A wait outlasts arming and disarming;
    // while a bound runs during one, each answer of the display is a sign of life.
    static void WaitOnDisplay(const char* display);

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
