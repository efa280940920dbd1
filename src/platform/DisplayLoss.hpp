// The display going away under a running game: the X server ends, or another client kills the
// game's connection or destroys its window. Whoever notices reports it here, from inside a
// library call and on whichever thread made it; the system part then ends the frame loop as if
// the window was closed, so the saves are written, and leaves the window and its GL context
// alone, since tearing them down would talk to a display that is gone. Tests report a loss here
// to play one without a display.
#pragma once

namespace platform {

class DisplayLoss
{
public:
    // what: a static text saying what was lost. The first report stands.
    static void Report(const char* what) noexcept;
    // What was lost, or null while the display is there.
    static const char* What() noexcept;
    // What(), logging the loss the first time it is asked for after a report (main thread).
    static const char* Notice();
    static void Reset() noexcept;
};

} // namespace platform
