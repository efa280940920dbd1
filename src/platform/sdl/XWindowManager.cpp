#include "platform/sdl/XWindowManager.hpp"

#include "platform/DisplayLoss.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <dlfcn.h>
#include <vector>
#endif

namespace platform::sdl {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

struct Xlib
{
    decltype(&XInternAtom) internAtom = nullptr;
    decltype(&XGetWindowProperty) getProperty = nullptr;
    decltype(&XGetWindowAttributes) getAttributes = nullptr;
    decltype(&XSetErrorHandler) setErrorHandler = nullptr;
    decltype(&XSync) sync = nullptr;
    decltype(&XFree) free = nullptr;
};

// Errors of the asking are expected (a window named on the root that is gone) and go nowhere:
// Xlib's own handler would end the process.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

// The items of a property of 32-bit windows or atoms; empty when it is missing, of another type,
// or its window is gone.
std::vector<unsigned long> Items(const Xlib& x, Display* display, ::Window window, Atom name, Atom type)
{
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (x.getProperty(display, window, name, 0, 4096, False, type, &actualType, &format, &count, &left, &data) == Success
        && data && actualType == type && format == 32) {
        // Xlib hands 32-bit items over as longs.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.assign(values, values + count);
    }
    if (data)
        x.free(data);
    return items;
}

// The window manager's own mark, as a manager that runs keeps it: the root names a window that
// names itself. Then whether the manager lists full screen among the states it handles.
bool AskRoot(const Xlib& x, Display* display, ::Window root)
{
    const Atom check = x.internAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Atom supported = x.internAtom(display, "_NET_SUPPORTED", False);
    const Atom fullScreen = x.internAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    const std::vector<unsigned long> manager = Items(x, display, root, check, XA_WINDOW);
    if (manager.size() != 1 || Items(x, display, manager[0], check, XA_WINDOW) != manager)
        return false;
    const std::vector<unsigned long> states = Items(x, display, root, supported, XA_ATOM);
    return std::find(states.begin(), states.end(), fullScreen) != states.end();
}

} // namespace

bool XWindowManager::GrantsFullScreen(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || DisplayLoss::What() || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return true;
    void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return true;
    Xlib x;
    x.internAtom = reinterpret_cast<decltype(x.internAtom)>(dlsym(library, "XInternAtom"));
    x.getProperty = reinterpret_cast<decltype(x.getProperty)>(dlsym(library, "XGetWindowProperty"));
    x.getAttributes = reinterpret_cast<decltype(x.getAttributes)>(dlsym(library, "XGetWindowAttributes"));
    x.setErrorHandler = reinterpret_cast<decltype(x.setErrorHandler)>(dlsym(library, "XSetErrorHandler"));
    x.sync = reinterpret_cast<decltype(x.sync)>(dlsym(library, "XSync"));
    x.free = reinterpret_cast<decltype(x.free)>(dlsym(library, "XFree"));
    bool grants = true;
    Display* display = info.info.x11.display;
    XWindowAttributes attributes {};
    // Asked with the handlers as they are: an error about the window itself is the display
    // watch's to see.
    if (x.internAtom && x.getProperty && x.getAttributes && x.setErrorHandler && x.sync && x.free
        && x.getAttributes(display, info.info.x11.window, &attributes)) {
        // Errors of requests made before are the handlers' before; errors of the asking are
        // in by the second sync.
        x.sync(display, False);
        const XErrorHandler previous = x.setErrorHandler(&IgnoreError);
        grants = AskRoot(x, display, attributes.root);
        x.sync(display, False);
        x.setErrorHandler(previous);
    }
    dlclose(library);
    return grants;
}

#else

bool XWindowManager::GrantsFullScreen(SDL_Window*) { return true; }

#endif

} // namespace platform::sdl
