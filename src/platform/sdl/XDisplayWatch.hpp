// Turns the loss of an SDL window's X display into a platform::DisplayLoss report. Xlib's own
// handlers end the process from inside whichever call noticed the loss (often a GL call of the
// renderer), and the exit's destructors then tear GL down again on a dead connection and crash.
// Watched: the connection breaking (the server ends, or another client kills it) and the window
// being destroyed by another client (the X errors about it). Xlib is reached through the copy
// SDL loaded, so nothing is linked against it and other video drivers are unaffected. An Xlib
// without XSetIOErrorExitHandler (before 1.7) still ends the process when its connection
// breaks, though without the crash: the report comes first, and the teardown skips GL.
// A server that stops answering (stopped, hung) holds the main thread inside an Xlib call; once
// a quit signal has gone unanswered for a few seconds, the watch cuts the connection, so that
// the call fails, the loss is reported and the game ends through its shutdown, saves included.
#pragma once

struct SDL_Window;

namespace platform::sdl {

class XDisplayWatch
{
public:
    // Installs the handlers for window's X display (one window at a time). False, with nothing
    // installed, when the window is not on X11.
    static bool Watch(SDL_Window* window);
    // Puts the handlers that were there back; call while the display is still open.
    static void Unwatch();
    // The name of the watched window's display, as DISPLAY names it; null while none is watched.
    static const char* DisplayName();
};

} // namespace platform::sdl
