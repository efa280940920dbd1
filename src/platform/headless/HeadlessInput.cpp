/*
 * Scripted input devices: tests either set live state directly or queue frames, and each Poll
 * replaces keys, mouse and buttons with the next queued frame, adds its wheel and updates only the
 * pad slots it fills. Pads take slots in the order they connect and are seen only after OpenPads;
 * each pad read first checks that the pad is among those opened.
 */
#include "platform/headless/HeadlessInput.hpp"

#include <cstdlib>

namespace platform::headless {

int HeadlessInput::OpenPads()
{
    // Pads connected after this call stay unseen until OpenPads is called again.
    m_OpenedPads = m_ConnectedPads;
    return m_OpenedPads;
}

void HeadlessInput::Poll()
{
    ++m_PollCount;
    // With nothing queued, the live state the test set stays as it is.
    if (m_Script.empty())
        return;
    const ScriptedFrame& frame = m_Script.front();
    m_Keys = frame.keys;
    m_Mouse = frame.mouse;
    m_MouseButtons = frame.mouseButtons;
    // Notches add up until TakeMouseWheel reads them, so the wheel of several frames is not lost.
    m_Wheel += frame.wheel;
    for (int i = 0; i < kMaxPads; ++i)
        if (frame.pads[static_cast<std::size_t>(i)])
            m_Pads[static_cast<std::size_t>(i)].state = *frame.pads[static_cast<std::size_t>(i)];
    m_Script.pop_front();
}

int HeadlessInput::TakeMouseWheel()
{
    const int wheel = m_Wheel;
    m_Wheel = 0;
    return wheel;
}

void HeadlessInput::SetPadDeadZone(int pad, double zone)
{
    if (pad >= 0 && pad < kMaxPads)
        m_Pads[static_cast<std::size_t>(pad)].deadZone = zone;
}

bool HeadlessInput::GetDirectInputState(int pad, DirectInputPadState& out) const
{
    if (!IsOpen(pad) || !m_Pads[static_cast<std::size_t>(pad)].setup.hasDirectInput)
        return false;
    const Pad& p = m_Pads[static_cast<std::size_t>(pad)];
    out = p.state.directInput;
    // The same dead zone as a real pad, so that scripted sticks read as a device would give them.
    const int zone = static_cast<int>(p.deadZone * 1000.0);
    for (int* axis : {&out.X, &out.Y, &out.Rx, &out.Ry})
        if (std::abs(*axis) < zone)
            *axis = 0;
    return true;
}

bool HeadlessInput::GetXInputState(int pad, XInputPadState& out) const
{
    if (!IsOpen(pad) || !m_Pads[static_cast<std::size_t>(pad)].setup.xinput)
        return false;
    out = m_Pads[static_cast<std::size_t>(pad)].state.xinput;
    return true;
}

std::uint32_t HeadlessInput::GetPadBits(int pad) const
{
    return IsOpen(pad) ? m_Pads[static_cast<std::size_t>(pad)].state.bits : 0;
}

std::string HeadlessInput::PadName(int pad) const
{
    return IsOpen(pad) ? m_Pads[static_cast<std::size_t>(pad)].setup.name : std::string {};
}

bool HeadlessInput::GetPadIds(int pad, std::uint16_t& vendor, std::uint16_t& product) const
{
    if (!IsOpen(pad))
        return false;
    const HeadlessPadSetup& setup = m_Pads[static_cast<std::size_t>(pad)].setup;
    // A pad set up as XInput reports no ids, even when its setup holds some.
    if (!setup.hasIds || setup.xinput)
        return false;
    vendor = setup.vendor;
    product = setup.product;
    return true;
}

void HeadlessInput::SetKey(int code, bool down)
{
    // Codes outside 0 to 255 are ignored.
    if (code >= 0 && code < 256)
        m_Keys[static_cast<std::size_t>(code)] = down ? 1 : 0;
}

bool HeadlessInput::ConnectPad(const HeadlessPadSetup& setup)
{
    if (m_ConnectedPads >= kMaxPads)
        return false;
    // Each pad takes the next free slot, with a fresh state and no dead zone.
    m_Pads[static_cast<std::size_t>(m_ConnectedPads)] = Pad {setup, {}, 0.0};
    ++m_ConnectedPads;
    return true;
}

void HeadlessInput::SetPadState(int pad, const HeadlessPadState& state)
{
    if (pad >= 0 && pad < kMaxPads)
        m_Pads[static_cast<std::size_t>(pad)].state = state;
}

void HeadlessInput::QueueFrame(const InputFrame& frame)
{
    ScriptedFrame scripted;
    for (int code : frame.keys)
        if (code >= 0 && code < 256)
            scripted.keys[static_cast<std::size_t>(code)] = 1;
    scripted.mouse = frame.mouse;
    scripted.mouseButtons = frame.mouseButtons;
    scripted.wheel = frame.wheel;
    // Empty pad slots stay empty, so Poll leaves those pads as they were.
    scripted.pads = frame.pads;
    m_Script.push_back(scripted);
}

} // namespace platform::headless
