// The window, message pump, clocks and folder services of the platform layer.
// Game code reaches these only through the engine, except the few kit calls the game makes itself
// (window mode, desktop size). Implemented by the SDL and the headless backend.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct WindowSettings
{
    bool        windowed = true;
    int         width = 640;
    int         height = 480;
    // The size the frame is laid out in (0: the window's). A window a whole multiple of it may
    // have its frame drawn at this size and scaled up in one draw.
    int         logicalWidth = 0;
    int         logicalHeight = 0;
    std::string title;                      // UTF-8
    std::uint32_t backgroundColor = 0xFF000000; // ARGB; alpha ignored
    bool        waitVSync = true;
    bool        runWhileInactive = false;   // keep running (and reading input) while the window is not active
};

struct ScreenSize
{
    int width = 0;
    int height = 0;
};

struct LocalTime
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

class ISystem
{
public:
    virtual ~ISystem() = default;

    // Opens the window and its back buffer. False when the platform cannot start.
    virtual bool Start(const WindowSettings& settings) = 0;
    // Why the last Start failed, as one line of text; empty when it did not fail.
    virtual std::string StartError() const = 0;
    // Closes the window; safe to call when not started.
    virtual void End() = 0;
    virtual bool IsStarted() const = 0;

    // Handles pending window messages. False once the window was closed (or the platform ends).
    virtual bool ProcessMessages() = 0;
    // True once the user asked to close the window (its close button): why the pump said false.
    virtual bool WindowClosed() const = 0;

    virtual void SetWindowTitle(const std::string& utf8) = 0;
    // Switches between windowed and desktop full screen and resizes the back buffer.
    virtual void SetWindowMode(bool windowed, int width, int height) = 0;
    virtual const WindowSettings& Settings() const = 0;
    virtual void SetRunWhileInactive(bool on) = 0;
    virtual void SetVSync(bool on) = 0;
    virtual void SetBackgroundColor(std::uint32_t argb) = 0;
    virtual bool IsActive() const = 0;
    virtual ScreenSize DesktopSize() const = 0;
    // May be called before Start: the window then opens with the cursor so.
    virtual void SetCursorVisible(bool visible) = 0;
    // A message for the player in a dialog of the system's own, shown where a display is at hand
    // and waited on until it is dismissed; nothing without a display. Needs no Start.
    virtual void ShowErrorMessage(const std::string& title, const std::string& text) = 0;

    // Millisecond clock: a 31-bit counter that wraps. Microsecond clock: monotonic.
    virtual std::int32_t NowMilliseconds() = 0;
    virtual std::int64_t NowMicroseconds() = 0;
    virtual void SleepMilliseconds(int ms) = 0;

    // Folder of the running executable (UTF-8, no trailing separator); empty when unknown.
    virtual std::string ExecutableFolder() const = 0;
    virtual std::string CurrentFolder() const = 0;
    virtual bool SetCurrentFolder(const std::string& path) = 0;
    virtual bool FolderExists(const std::string& path) const = 0;
    virtual bool CreateFolder(const std::string& path) = 0;
    virtual LocalTime Now() const = 0;
    // Seconds since the epoch (the calendar time the random generator is seeded from).
    virtual std::int64_t CalendarSeconds() const = 0;
};

} // namespace platform
