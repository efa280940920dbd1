// Input of the SDL backend: keyboard and mouse from the window's events, game controllers as
// XInput-style pads and other joysticks as DirectInput-style pads. Only this folder sees SDL;
// the engine reads the snapshot that Poll takes.
#pragma once

#include "platform/IInput.hpp"

#include <array>
#include <string>

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Joystick;

namespace platform::sdl {

class SdlInput final : public IInput
{
public:
    SdlInput() = default;
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Fed every window event by SdlSystem::ProcessMessages.
    void HandleEvent(const SDL_Event& event);

    int OpenPads() override;
    void Poll() override;

    const KeyStateArray& KeyState() const override { return m_Keys; }
    MousePoint MousePosition() const override { return m_Mouse; }
    int TakeMouseWheel() override;
    int MouseButtons() const override { return m_MouseButtons; }

    int PadCount() const override { return m_PadCount; }
    void SetPadDeadZone(int pad, double zone) override;
    bool GetDirectInputState(int pad, DirectInputPadState& out) const override;
    bool GetXInputState(int pad, XInputPadState& out) const override;
    std::uint32_t GetPadBits(int pad) const override;
    std::string PadName(int pad) const override;
    bool GetPadIds(int pad, std::uint16_t& vendor, std::uint16_t& product) const override;

private:
    struct Pad
    {
        _SDL_GameController* controller = nullptr; // an XInput-style pad
        _SDL_Joystick* joystick = nullptr;          // the controller's joystick, or a plain one
        std::string name;
        bool attached = false;
        DirectInputPadState directInput;
        XInputPadState xinput;
    };

    static void ReadPad(Pad& pad, double deadZone);
    void ClosePads();

    // Live states kept from events, and what went down since the last Poll.
    KeyStateArray m_LiveKeys {};
    KeyStateArray m_PressedKeys {};
    int m_LiveMouseButtons = 0;
    int m_PressedMouseButtons = 0;
    MousePoint m_LiveMouse {};
    int m_Wheel = 0;

    // The snapshot of the last Poll.
    KeyStateArray m_Keys {};
    MousePoint m_Mouse {};
    int m_MouseButtons = 0;

    std::array<Pad, kMaxPads> m_Pads {};
    std::array<double, kMaxPads> m_DeadZones {};
    int m_PadCount = 0;
    bool m_PadSystemStarted = false;
};

} // namespace platform::sdl
