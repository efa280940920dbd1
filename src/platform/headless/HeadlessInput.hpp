// Input of the headless backend: devices whose states a test sets directly or scripts frame by
// frame. Nothing here is read from the machine, so a run is a pure function of its script.
#pragma once

#include "platform/IInput.hpp"

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace platform::headless {

// A scripted pad. A pad without a DirectInput state answers GetPadBits instead.
struct HeadlessPadSetup
{
    std::string name = "Headless Pad";
    bool xinput = false;
    bool hasDirectInput = true;
    bool hasIds = false;
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
};

struct HeadlessPadState
{
    DirectInputPadState directInput;
    XInputPadState xinput;
    std::uint32_t bits = 0; // answered by GetPadBits
};

// The whole device state of one frame. A pad slot left empty keeps its previous state.
struct InputFrame
{
    std::vector<int> keys {}; // DirectInput key codes down this frame
    MousePoint mouse {};
    int mouseButtons = 0;
    int wheel = 0;
    std::array<std::optional<HeadlessPadState>, kMaxPads> pads {};
};

class HeadlessInput final : public IInput
{
public:
    int OpenPads() override;
    void Poll() override;

    const KeyStateArray& KeyState() const override { return m_Keys; }
    MousePoint MousePosition() const override { return m_Mouse; }
    int TakeMouseWheel() override;
    int MouseButtons() const override { return m_MouseButtons; }

    int PadCount() const override { return m_OpenedPads; }
    void SetPadDeadZone(int pad, double zone) override;
    bool GetDirectInputState(int pad, DirectInputPadState& out) const override;
    bool GetXInputState(int pad, XInputPadState& out) const override;
    std::uint32_t GetPadBits(int pad) const override;
    std::string PadName(int pad) const override;
    bool GetPadIds(int pad, std::uint16_t& vendor, std::uint16_t& product) const override;

    // --- Test controls -------------------------------------------------------------------
    // Live state, read by the next Poll when no scripted frame is queued.
    void SetKey(int code, bool down);
    void ReleaseAllKeys() { m_Keys.fill(0); }
    void SetMouse(int x, int y) { m_Mouse = {x, y}; }
    void SetMouseButtons(int buttons) { m_MouseButtons = buttons; }
    void AddWheel(int notches) { m_Wheel += notches; }
    // Plugs a pad in; it is seen by the next OpenPads. At most kMaxPads; false beyond.
    bool ConnectPad(const HeadlessPadSetup& setup);
    void SetPadState(int pad, const HeadlessPadState& state);
    HeadlessPadState& PadState(int pad) { return m_Pads[Clamp(pad)].state; }

    // Scripted frames: each Poll takes the next one and replaces the live state with it.
    void QueueFrame(const InputFrame& frame);
    std::size_t QueuedFrames() const { return m_Script.size(); }

    // --- What was asked ------------------------------------------------------------------
    double DeadZone(int pad) const { return m_Pads[Clamp(pad)].deadZone; }
    int PollCount() const { return m_PollCount; }

private:
    struct Pad
    {
        HeadlessPadSetup setup;
        HeadlessPadState state;
        double deadZone = 0.0;
    };
    struct ScriptedFrame
    {
        KeyStateArray keys {};
        MousePoint mouse {};
        int mouseButtons = 0;
        int wheel = 0;
        std::array<std::optional<HeadlessPadState>, kMaxPads> pads {};
    };

    static int Clamp(int pad) { return pad < 0 ? 0 : (pad >= kMaxPads ? kMaxPads - 1 : pad); }
    bool IsOpen(int pad) const { return pad >= 0 && pad < m_OpenedPads; }

    KeyStateArray m_Keys {};
    MousePoint m_Mouse {};
    int m_MouseButtons = 0;
    int m_Wheel = 0;
    std::array<Pad, kMaxPads> m_Pads {};
    int m_ConnectedPads = 0;
    int m_OpenedPads = 0;
    std::deque<ScriptedFrame> m_Script;
    int m_PollCount = 0;
};

} // namespace platform::headless
