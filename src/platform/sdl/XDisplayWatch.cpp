#include "platform/sdl/XDisplayWatch.hpp"

#include "platform/DisplayLoss.hpp"
#include "platform/Log.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include "platform/QuitSignal.hpp"

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <optional>
#include <thread>

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <sys/socket.h>
#endif

namespace platform::sdl {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

using SetErrorHandler = XErrorHandler (*)(XErrorHandler);
using SetIOErrorHandler = XIOErrorHandler (*)(XIOErrorHandler);
using SetIOErrorExitHandler = void (*)(Display*, XIOErrorExitHandler, void*);

// Xlib's handlers carry no context of their own: one watched window per process.
struct Watched
{
    void* library = nullptr;
    Display* display = nullptr;
    ::Window window = 0;
    SetErrorHandler setError = nullptr;
    SetIOErrorHandler setIOError = nullptr;
    SetIOErrorExitHandler setIOErrorExit = nullptr;
    XErrorHandler previousError = nullptr;
    XIOErrorHandler previousIOError = nullptr;
};
Watched g_Watched;

int OnError(Display* display, XErrorEvent* error)
{
    // Once another client destroyed the window, every request about it fails with one of these
    // two; other requests made on its behalf (its GL drawable) may fail once it is gone.
    const bool windowGone = (error->error_code == BadWindow || error->error_code == BadDrawable)
        && error->resourceid == g_Watched.window;
    if (display == g_Watched.display && (windowGone || DisplayLoss::What())) {
        DisplayLoss::Report("the window was destroyed by another X client");
        return 0;
    }
    return g_Watched.previousError ? g_Watched.previousError(display, error) : 0;
}

// Called first when the connection breaks. Xlib before 1.7 ends the process once this returns.
int OnIOError(Display*)
{
    DisplayLoss::Report("the connection to the X server broke");
    return 0;
}

// Called after OnIOError; returning lets the call that noticed fail instead of ending the
// process, and every later call on the display returns at once.
void OnIOErrorExit(Display*, void*) { DisplayLoss::Report("the connection to the X server broke"); }

// A quit signal is answered within a frame, unless the main thread waits in an Xlib call for the
// reply of an X server that stopped (SIGSTOP, a hung machine): then it would never reach the
// shutdown and its saves. Once the main loop has not ended this long after the signal, the
// connection is cut under the waiting call, which then fails as for a killed connection.
constexpr auto kQuitAnswerTime = std::chrono::seconds(3);
// A flag set by a signal handler wakes no thread: it is looked at this often while a window is
// watched.
constexpr auto kQuitLookInterval = std::chrono::milliseconds(200);

struct FreezeWatch
{
    std::mutex mutex;
    std::condition_variable changed;
    bool threadStarted = false;
    int connection = -1; // the watched display's socket, -1 while none is watched
};

// Built once and never destroyed: its thread lives as long as the process.
FreezeWatch& Freeze()
{
    static FreezeWatch* const watch = new FreezeWatch;
    return *watch;
}

void WatchForAFrozenServer()
{
    FreezeWatch& f = Freeze();
    std::unique_lock lock(f.mutex);
    std::optional<std::chrono::steady_clock::time_point> signalSeen;
    for (;;) {
        if (f.connection < 0) {
            signalSeen.reset();
            f.changed.wait(lock);
            continue;
        }
        f.changed.wait_for(lock, kQuitLookInterval);
        if (f.connection < 0 || !QuitSignalled() || MainLoopEnded())
            continue;
        const auto now = std::chrono::steady_clock::now();
        if (!signalSeen)
            signalSeen = now;
        if (now - *signalSeen < kQuitAnswerTime)
            continue;
        DisplayLoss::Report("the X server stopped answering");
        Log::Printf("the X server has not answered for %lld s since %s; its connection is cut so that the game "
                    "can save and end",
                    static_cast<long long>(kQuitAnswerTime.count()), DescribeQuitSignal().c_str());
        // A write that was waiting for room would otherwise end the process by SIGPIPE, saves
        // unwritten.
        std::signal(SIGPIPE, SIG_IGN);
        ::shutdown(f.connection, SHUT_RDWR);
        f.connection = -1;
    }
}

void WatchConnection(int connection)
{
    FreezeWatch& f = Freeze();
    std::lock_guard lock(f.mutex);
    if (!f.threadStarted && connection >= 0) {
        std::thread(&WatchForAFrozenServer).detach();
        f.threadStarted = true;
    }
    f.connection = connection;
    f.changed.notify_all();
}

} // namespace

bool XDisplayWatch::Watch(SDL_Window* window)
{
    Unwatch();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    // The Xlib that SDL loaded (RTLD_NOLOAD: already there, never a second copy).
    void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return false;
    Watched w;
    w.library = library;
    w.display = info.info.x11.display;
    w.window = info.info.x11.window;
    w.setError = reinterpret_cast<SetErrorHandler>(dlsym(library, "XSetErrorHandler"));
    w.setIOError = reinterpret_cast<SetIOErrorHandler>(dlsym(library, "XSetIOErrorHandler"));
    w.setIOErrorExit = reinterpret_cast<SetIOErrorExitHandler>(dlsym(library, "XSetIOErrorExitHandler"));
    if (!w.setError || !w.setIOError) {
        dlclose(library);
        return false;
    }
    g_Watched = w;
    g_Watched.previousError = w.setError(&OnError);
    g_Watched.previousIOError = w.setIOError(&OnIOError);
    if (w.setIOErrorExit)
        w.setIOErrorExit(w.display, &OnIOErrorExit, nullptr);
    else
        Log::Write("this Xlib has no XSetIOErrorExitHandler: a broken X connection ends the game at once");
    WatchConnection(ConnectionNumber(w.display));
    return true;
}

void XDisplayWatch::Unwatch()
{
    WatchConnection(-1);
    if (!g_Watched.library)
        return;
    g_Watched.setError(g_Watched.previousError);
    g_Watched.setIOError(g_Watched.previousIOError);
    // A null handler is Xlib's own again.
    if (g_Watched.setIOErrorExit && !DisplayLoss::What())
        g_Watched.setIOErrorExit(g_Watched.display, nullptr, nullptr);
    dlclose(g_Watched.library);
    g_Watched = Watched {};
}

const char* XDisplayWatch::DisplayName() { return g_Watched.display ? DisplayString(g_Watched.display) : nullptr; }

#else

bool XDisplayWatch::Watch(SDL_Window*) { return false; }
void XDisplayWatch::Unwatch() {}
const char* XDisplayWatch::DisplayName() { return nullptr; }

#endif

} // namespace platform::sdl
