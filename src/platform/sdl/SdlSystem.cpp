#include "platform/sdl/SdlSystem.hpp"

#include "platform/Log.hpp"
#include "platform/OsServices.hpp"
#include "platform/QuitSignal.hpp"
#include "platform/Watchdog.hpp"
#include "platform/sdl/SdlSubsystemLock.hpp"
#include "platform/sdl/XDisplayWatch.hpp"
#include "platform/sdl/XWindowManager.hpp"

#include <SDL.h>

#include <string_view>

namespace platform::sdl {
namespace {

// Whether the user named this video driver in SDL_VIDEODRIVER (a name or a comma-separated list).
bool VideoDriverAskedFor(std::string_view driver)
{
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    for (std::string_view list = asked ? asked : ""; !list.empty();) {
        const std::size_t comma = list.find(',');
        const std::string_view name = list.substr(0, comma);
        if (name.size() == driver.size() && SDL_strncasecmp(name.data(), driver.data(), name.size()) == 0)
            return true;
        list = comma == std::string_view::npos ? std::string_view {} : list.substr(comma + 1);
    }
    return false;
}

// The subtract blend mode needs a renderer that accepts custom blend operations; of the SDL
// renderers only opengles2 does, so it is asked for first.
void SetWindowHints()
{
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
}

// Ends the process's wait on its display with the step that waits on it, however that ends.
struct DisplayWaitEnds
{
    DisplayWaitEnds() = default;
    DisplayWaitEnds(const DisplayWaitEnds&) = delete;
    DisplayWaitEnds& operator=(const DisplayWaitEnds&) = delete;
    ~DisplayWaitEnds() { Watchdog::WaitOnDisplay(nullptr); }
};

void LogFullScreenNotGranted()
{
    Log::Write("full screen asked for, but no window manager here makes windows full screen: the window keeps its "
               "size and shows the whole picture in it");
}

} // namespace

SdlSystem::~SdlSystem() { End(); }

bool SdlSystem::Start(const WindowSettings& settings)
{
    // The window is the last of the start's waits on the display (see StartVideo).
    const DisplayWaitEnds displayWaitEnds;
    m_Settings = settings;
    m_StartError.clear();
    if (!StartVideo()) {
        m_StartError = std::string("SDL video could not start: ") + SDL_GetError();
        Log::Write(m_StartError);
        return false;
    }
    // Set once more: a fall-back renderer of an earlier start may have cleared the first.
    SetWindowHints();

    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!settings.windowed)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The GLES 2 renderer wants a GL window with an ES 2 context. A window made without them is
    // destroyed and made again by the renderer: it flashes up once, and the window the desktop
    // saw first is gone. Where GL cannot load at all, a plain window serves the other renderers.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    m_Window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                settings.width, settings.height, flags | SDL_WINDOW_OPENGL);
    if (!m_Window) {
        SDL_GL_ResetAttributes();
        m_Window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    settings.width, settings.height, flags);
    }
    if (!m_Window) {
        m_StartError = std::string("SDL window could not be created: ") + SDL_GetError();
        Log::Write(m_StartError);
        return false;
    }
    // From here on a lost display ends the game through its shutdown, not inside an Xlib call.
    XDisplayWatch::Watch(m_Window);
    if (!settings.windowed && !XWindowManager::GrantsFullScreen(m_Window)) {
        // Made full screen, the window keeps the size asked for while SDL takes the screen's for
        // it, and the frame would be laid out for a window larger than the one that shows it: a
        // window it stays, of that size, as SDL then knows. Leaving full screen costs SDL a tenth
        // of a second of waiting for a window manager, only here, where there is none.
        LogFullScreenNotGranted();
        SDL_SetWindowFullscreen(m_Window, 0);
        SDL_SetWindowSize(m_Window, settings.width, settings.height);
    }
    // Before the framebuffer's first put (see RendererWarmUp): hiding the cursor waits for the X
    // server, which would then be busy with that put.
    SDL_ShowCursor(m_CursorVisible ? SDL_ENABLE : SDL_DISABLE);
    if (m_WindowMadeListener)
        m_WindowMadeListener();
    if (!CreateRenderer()) {
        m_StartError = std::string("SDL renderer could not be created: ") + SDL_GetError();
        XDisplayWatch::Unwatch();
        SDL_DestroyWindow(m_Window);
        m_Window = nullptr;
        return false;
    }
    m_Closed = false;
    m_Active = true;
    m_WarmUp.Start(m_Window, m_Renderer);
    return true;
}

bool SdlSystem::StartVideo() const
{
    if (!m_VideoInitialised) {
        const std::lock_guard lock(SdlSubsystemLock());
        // From the connection to the X server until the window is made, the start waits on the
        // server again and again; on a busy machine it answers slowly, and only a server that
        // answers nothing at all is one the start's bound is for.
        Watchdog::WaitOnDisplay(SDL_getenv("DISPLAY"));
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Watchdog::WaitOnDisplay(nullptr);
            return false;
        }
        // Without a display SDL falls back to drivers that show nothing, and the game would run
        // unseen: only a user who names one gets it.
        const char* driver = SDL_GetCurrentVideoDriver();
        const std::string_view name = driver ? driver : "";
        if (name != "x11")
            Watchdog::WaitOnDisplay(nullptr);
        if ((name == "offscreen" || name == "dummy") && !VideoDriverAskedFor(name)) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            SDL_SetError("no display (only SDL's %s video driver, which shows nothing, started; "
                         "SDL_VIDEODRIVER=%s asks for it)",
                         driver, driver);
            return false;
        }
        m_VideoInitialised = true;
        // Set here already, before the sound device's opening thread may read SDL's hints while
        // the window opens: SDL's hints have no lock either, and setting one anew adds to them.
        SetWindowHints();
    }
    return true;
}

bool SdlSystem::CreateRenderer()
{
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (m_Settings.waitVSync)
        flags |= SDL_RENDERER_PRESENTVSYNC;
    m_Renderer = SDL_CreateRenderer(m_Window, -1, flags);
    if (!m_Renderer) {
        // No accelerated driver (for example a virtual display): fall back to any renderer.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
        m_Renderer = SDL_CreateRenderer(m_Window, -1, flags & ~SDL_RENDERER_ACCELERATED);
    }
    if (!m_Renderer) {
        Log::Printf("SDL renderer could not be created: %s", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info {};
    if (SDL_GetRendererInfo(m_Renderer, &info) == 0)
        Log::Printf("renderer: %s", info.name);
    // The back buffer keeps the requested size; SDL scales it to the real window or screen.
    SDL_RenderSetLogicalSize(m_Renderer, m_Settings.width, m_Settings.height);
    return true;
}

void SdlSystem::End()
{
    // The window's teardown waits on its X server as its making did.
    Watchdog::WaitOnDisplay(XDisplayWatch::DisplayName());
    const DisplayWaitEnds displayWaitEnds;
    m_WarmUp.FinishFirstPut();
    m_WarmUp.Finish();
    if (DisplayLoss::What()) {
        // The renderer, the window and SDL video would talk to a display that is gone (GL
        // included): they are left to the end of the process, and so are the handlers.
        m_Renderer = nullptr;
        m_Window = nullptr;
        m_VideoInitialised = false;
        return;
    }
    XDisplayWatch::Unwatch();
    if (m_Renderer) {
        // SDL leaks a command of a renderer destroyed while a texture is its target.
        SDL_SetRenderTarget(m_Renderer, nullptr);
        SDL_DestroyRenderer(m_Renderer);
        m_Renderer = nullptr;
    }
    if (m_Window) {
        SDL_DestroyWindow(m_Window);
        m_Window = nullptr;
    }
    if (m_VideoInitialised) {
        const std::lock_guard lock(SdlSubsystemLock());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        m_VideoInitialised = false;
    }
}

bool SdlSystem::ProcessMessages()
{
    m_WarmUp.Finish();
    if (!m_Window || DisplayLoss::Notice())
        return false;
    // Reading the events would wait for the X server as long as the framebuffer's first put
    // does: the first frame is drawn meanwhile, and they are read at the next.
    if (m_WarmUp.FirstPutInFlight())
        return true;
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (m_EventListener)
                m_EventListener(event);
            switch (event.type) {
            case SDL_QUIT:
                m_Closed = true;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    m_Active = true;
                else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    m_Active = false;
                else if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                    m_Closed = true;
                break;
            default:
                break;
            }
        }
        if (m_Closed || DisplayLoss::Notice())
            return false;
        // An inactive window halts the game unless it was asked to keep running.
        if (m_Active || m_Settings.runWhileInactive)
            return true;
        // Nothing else ends this wait while the window stays inactive.
        if (QuitSignalled())
            return false;
        SDL_WaitEventTimeout(nullptr, 100);
    }
}

void SdlSystem::SetWindowTitle(const std::string& utf8)
{
    m_Settings.title = utf8;
    if (SDL_Window* window = Window())
        SDL_SetWindowTitle(window, utf8.c_str());
}

void SdlSystem::SetWindowMode(bool windowed, int width, int height)
{
    m_Settings.windowed = windowed;
    m_Settings.width = width;
    m_Settings.height = height;
    ApplyWindowMode();
}

void SdlSystem::ApplyWindowMode()
{
    m_WarmUp.FinishFirstPut();
    m_WarmUp.Finish();
    if (!m_Window)
        return;
    if (m_Settings.windowed) {
        SDL_SetWindowFullscreen(m_Window, 0);
        SDL_SetWindowSize(m_Window, m_Settings.width, m_Settings.height);
        SDL_SetWindowPosition(m_Window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    } else if (XWindowManager::GrantsFullScreen(m_Window)) {
        SDL_SetWindowFullscreen(m_Window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        // SDL would take the screen's size for the window's while the window kept its own, and
        // lay the frame out for a window that only shows its top-left part: the window stays as
        // it is, the frame scaled into it.
        LogFullScreenNotGranted();
    }
    if (m_Renderer)
        SDL_RenderSetLogicalSize(m_Renderer, m_Settings.width, m_Settings.height);
}

void SdlSystem::SetVSync(bool on)
{
    m_Settings.waitVSync = on;
    m_WarmUp.Finish();
    if (m_Renderer)
        SDL_RenderSetVSync(m_Renderer, on ? 1 : 0);
}

ScreenSize SdlSystem::DesktopSize() const
{
    SDL_DisplayMode mode {};
    m_WarmUp.Finish();
    // Asked before the window exists, video starts here and stays up for the window: starting
    // it twice would connect to the display twice, a good part of the start-up time.
    if (!StartVideo())
        return {640, 480};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return {640, 480};
    return {mode.w, mode.h};
}

void SdlSystem::SetCursorVisible(bool visible)
{
    m_CursorVisible = visible;
    // Asked before the window, it is kept for Start.
    if (!m_Window)
        return;
    m_WarmUp.Finish();
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SdlSystem::ShowErrorMessage(const std::string& title, const std::string& text)
{
    // SDL asks the display for a dialog of its own, video started or not; without a display (or
    // a dialog it can make there) it fails at once, and the caller has said it elsewhere as well.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), m_Window ? Window() : nullptr);
}

std::int32_t SdlSystem::NowMilliseconds()
{
    return static_cast<std::int32_t>((os::MonotonicMicroseconds() / 1000) & 0x7FFFFFFF);
}

std::int64_t SdlSystem::NowMicroseconds() { return os::MonotonicMicroseconds(); }

void SdlSystem::SleepMilliseconds(int ms)
{
    if (ms > 0)
        SDL_Delay(static_cast<Uint32>(ms));
}

std::string SdlSystem::ExecutableFolder() const { return os::ExecutableFolder(); }
std::string SdlSystem::CurrentFolder() const { return os::CurrentFolder(); }
bool SdlSystem::SetCurrentFolder(const std::string& path) { return os::SetCurrentFolder(path); }
bool SdlSystem::FolderExists(const std::string& path) const { return os::FolderExists(path); }
bool SdlSystem::CreateFolder(const std::string& path) { return os::CreateFolder(path); }
LocalTime SdlSystem::Now() const { return os::Now(); }
std::int64_t SdlSystem::CalendarSeconds() const { return os::CalendarSeconds(); }

} // namespace platform::sdl
