// Whether full screen is taken as granted, by the marks a running window manager leaves on the
// root window, set here by the test itself on the test run's bare X server (GL_REAL_WINDOW, as
// the SDL backend's other real-window checks). A mark left by a manager that is gone counts for
// nothing, and asking about it must not end the process with an X error.
#include "platform/sdl/XWindowManager.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#endif

#include <cstdlib>
#include <vector>

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
TEST(XWindowManagerTest, FullScreenIsGrantedOnlyWhereARunningManagerSaysItHandlesIt)
{
    if (!std::getenv("GL_REAL_WINDOW"))
        GTEST_SKIP() << "set GL_REAL_WINDOW (and a display without a window manager, e.g. Xvfb) to run it";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 32, 32, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(xlib, nullptr);
    const auto internAtom = reinterpret_cast<decltype(&XInternAtom)>(dlsym(xlib, "XInternAtom"));
    const auto changeProperty = reinterpret_cast<decltype(&XChangeProperty)>(dlsym(xlib, "XChangeProperty"));
    const auto deleteProperty = reinterpret_cast<decltype(&XDeleteProperty)>(dlsym(xlib, "XDeleteProperty"));
    const auto createWindow = reinterpret_cast<decltype(&XCreateSimpleWindow)>(dlsym(xlib, "XCreateSimpleWindow"));
    const auto destroyWindow = reinterpret_cast<decltype(&XDestroyWindow)>(dlsym(xlib, "XDestroyWindow"));
    const auto sync = reinterpret_cast<decltype(&XSync)>(dlsym(xlib, "XSync"));
    ASSERT_TRUE(internAtom && changeProperty && deleteProperty && createWindow && destroyWindow && sync);
    Display* display = info.info.x11.display;
    const ::Window root = DefaultRootWindow(display);
    const Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Atom supported = internAtom(display, "_NET_SUPPORTED", False);
    const Atom state = internAtom(display, "_NET_WM_STATE", False);
    const Atom fullScreen = internAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    const auto set = [&](::Window on, Atom name, Atom type, std::vector<long> items) {
        changeProperty(display, on, name, type, 32, PropModeReplace, reinterpret_cast<unsigned char*>(items.data()),
                       static_cast<int>(items.size()));
    };
    // The marks of a manager of the display's own are not to be overwritten.
    ASSERT_FALSE(platform::sdl::XWindowManager::GrantsFullScreen(window)) << "the display has a window manager";

    // What the root names as the manager's window: nothing, a window that names itself (a
    // manager that runs), one that is gone, one that names nothing.
    enum class Mark
    {
        Nothing,
        Running,
        Gone,
        Unconfirmed,
    };
    const struct
    {
        const char* what;
        Mark mark;
        bool listsFullScreen;
        bool grants;
    } cases[] = {
        {"no manager, a stray list", Mark::Nothing, true, false},
        {"a manager that handles full screen", Mark::Running, true, true},
        {"a manager that does not", Mark::Running, false, false},
        {"a manager that is gone", Mark::Gone, true, false},
        {"a window that does not name itself", Mark::Unconfirmed, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ::Window manager = createWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
        if (c.mark != Mark::Nothing)
            set(root, check, XA_WINDOW, {static_cast<long>(manager)});
        if (c.mark == Mark::Running)
            set(manager, check, XA_WINDOW, {static_cast<long>(manager)});
        if (c.mark == Mark::Gone)
            destroyWindow(display, manager);
        set(root, supported, XA_ATOM,
            c.listsFullScreen ? std::vector<long> {static_cast<long>(state), static_cast<long>(fullScreen)}
                              : std::vector<long> {static_cast<long>(state)});
        sync(display, False);
        EXPECT_EQ(platform::sdl::XWindowManager::GrantsFullScreen(window), c.grants);
        deleteProperty(display, root, check);
        deleteProperty(display, root, supported);
        if (c.mark != Mark::Gone)
            destroyWindow(display, manager);
        sync(display, False);
    }
    dlclose(xlib);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
#endif

} // namespace
