// SDL2 window, renderer and clocks. Owns the SDL window and the SDL_Renderer that the SDL
// graphics part draws through. The only place besides src/platform/sdl that never includes SDL.
#pragma once

#include "platform/DisplayLoss.hpp"
#include "platform/ISystem.hpp"
#include "platform/sdl/RendererWarmUp.hpp"

#include <cstdint>
#include <functional>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace platform::sdl {

class SdlSystem final : public ISystem
{
public:
    SdlSystem() = default;
    ~SdlSystem() override;

    bool Start(const WindowSettings& settings) override;
    void End() override;
    std::string StartError() const override { return m_StartError; }
    bool IsStarted() const override { return m_Window != nullptr; }
    bool ProcessMessages() override;
    bool WindowClosed() const override { return m_Closed; }
    void SetWindowTitle(const std::string& utf8) override;
    void SetWindowMode(bool windowed, int width, int height) override;
    const WindowSettings& Settings() const override { return m_Settings; }
    void SetRunWhileInactive(bool on) override { m_Settings.runWhileInactive = on; }
    void SetVSync(bool on) override;
    void SetBackgroundColor(std::uint32_t argb) override { m_Settings.backgroundColor = argb; }
    bool IsActive() const override { return m_Active; }
    ScreenSize DesktopSize() const override;
    void SetCursorVisible(bool visible) override;
    void ShowErrorMessage(const std::string& title, const std::string& text) override;

    std::int32_t NowMilliseconds() override;
    std::int64_t NowMicroseconds() override;
    void SleepMilliseconds(int ms) override;

    std::string ExecutableFolder() const override;
    std::string CurrentFolder() const override;
    bool SetCurrentFolder(const std::string& path) override;
    bool FolderExists(const std::string& path) const override;
    bool CreateFolder(const std::string& path) override;
    LocalTime Now() const override;
    std::int64_t CalendarSeconds() const override;

    // Both wait for the renderer's warm-up first: the window and the renderer are then the
    // calling (main) thread's. Null once the display is lost: nothing more is drawn on it.
    SDL_Renderer* Renderer()
    {
        m_WarmUp.Finish();
        return DisplayLoss::What() ? nullptr : m_Renderer;
    }
    SDL_Window* Window()
    {
        m_WarmUp.Finish();
        return DisplayLoss::What() ? nullptr : m_Window;
    }
    // The window, once the first put of its framebuffer is over (see RendererWarmUp): for whoever
    // gets the framebuffer, which SDL may make again, draws into it or puts it.
    SDL_Window* FramebufferWindow()
    {
        m_WarmUp.FinishFirstPut();
        return Window();
    }
    // Whether the renderer draws on the CPU (SDL's software renderer, or GL in software), and
    // whether its shaders are built ahead all the same at the next Start (see RendererWarmUp).
    bool RendererDrawsInSoftware()
    {
        m_WarmUp.Finish();
        return m_WarmUp.RendererDrawsInSoftware();
    }
    void WarmUpEvenInSoftware(bool on) { m_WarmUp.BuildEvenInSoftware(on); }
    // Sees every event ProcessMessages takes from the queue (the input part reads its devices so).
    void SetEventListener(std::function<void(const SDL_Event&)> listener) { m_EventListener = std::move(listener); }
    // Called by Start once the window is made, before its renderer is.
    void SetWindowMadeListener(std::function<void()> listener) { m_WindowMadeListener = std::move(listener); }

private:
    // Starts SDL video once; DesktopSize may ask before the window exists.
    bool StartVideo() const;
    bool CreateRenderer();
    void ApplyWindowMode();

    WindowSettings m_Settings;
    SDL_Window* m_Window = nullptr;
    std::string m_StartError;
    SDL_Renderer* m_Renderer = nullptr;
    bool m_Active = true;
    bool m_Closed = false;
    bool m_CursorVisible = true; // the last wish of SetCursorVisible, applied by Start
    mutable bool m_VideoInitialised = false; // SDL video is up (shut in End)
    // Builds the renderer's shaders while the game sets up; every call here that touches the
    // window or the renderer waits for it first.
    mutable RendererWarmUp m_WarmUp;
    std::function<void(const SDL_Event&)> m_EventListener;
    std::function<void()> m_WindowMadeListener;
};

} // namespace platform::sdl
