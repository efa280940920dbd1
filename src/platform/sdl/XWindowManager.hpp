// Whether anyone on a window's X display makes windows full screen. SDL asks the window manager
// for it and at once reports the screen's size as the window's, granted or not; where no window
// manager answers (a bare X server, a manager that predates the request), the window keeps its
// size and a frame laid out for the screen shows only in part. Only asks the X server; changes
// nothing on it. Xlib is reached through the copy SDL loaded, as the display watch does.
#pragma once

struct SDL_Window;

namespace platform::sdl {

class XWindowManager
{
public:
    // False only where the window is on X11 and no running window manager there says it takes
    // full-screen requests; true elsewhere (other systems grant it themselves), and when it
    // cannot be told. A manager that went away and left its mark on the root window is no
    // manager.
    static bool GrantsFullScreen(SDL_Window* window);
};

} // namespace platform::sdl
