/*
 * Turns SDL window events into keyboard, mouse and wheel state, and reads opened game pads into
 * DirectInput- and XInput-shaped records. HandleEvent updates the live state and latches presses
 * as events arrive. Poll then copies live-or-latched state into the snapshot that the getters
 * return, clears the latches and reads every pad. OpenPads must run before any pad is polled: it
 * closes an earlier set, starts SDL's joystick subsystems under the shared lock and fills pad
 * slots in order. Each Pad holds SDL handles, which ClosePads releases, also from the destructor.
 */
#include "platform/sdl/SdlInput.hpp"

#include "platform/Log.hpp"
#include "platform/sdl/SdlKeyTable.hpp"
#include "platform/sdl/SdlSubsystemLock.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace platform::sdl {
namespace {

// Buttons other than left, right and middle give 0, so HandleEvent's OR and AND-NOT leave both
// button masks unchanged for them.
int MouseBit(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT:
        return kMouseLeft;
    case SDL_BUTTON_RIGHT:
        return kMouseRight;
    case SDL_BUTTON_MIDDLE:
        return kMouseMiddle;
    default:
        return 0;
    }
}

// SDL axis (-32768..32767) -> -1000..1000, with values inside the dead zone read as 0.
int ScaleAxis(Sint16 raw, double deadZone)
{
    // Integer division truncates toward zero: raw 16384 gives 500, and -32768 gives -1000 before
    // the clamp.
    const int value = std::clamp(static_cast<int>(raw) * 1000 / 32767, -1000, 1000);
    // With deadZone 0.2 the cut-off is 200, so raw 3000 (91) reads 0 while 500 is kept; a zone of
    // 1.0 lets only full deflection through.
    if (std::abs(value) < static_cast<int>(deadZone * 1000.0))
        return 0;
    return value;
}

// Hundredths of a degree clockwise from up; centred when no direction or opposite ones.
std::uint32_t PovFromDirections(bool up, bool down, bool left, bool right)
{
    const int x = (right ? 1 : 0) - (left ? 1 : 0);
    const int y = (down ? 1 : 0) - (up ? 1 : 0);
    static constexpr std::uint32_t kTable[3][3] = {
        {31500, 0, 4500},     // up-left, up, up-right
        {27000, kPovCentred, 9000},
        {22500, 18000, 13500},
    };
    // x and y are each -1, 0 or 1, so adding 1 picks a row and column; up with right gives y = -1
    // and x = 1, which is row 0, column 2.
    return kTable[y + 1][x + 1];
}

std::uint32_t PovFromHat(Uint8 hat)
{
    return PovFromDirections((hat & SDL_HAT_UP) != 0, (hat & SDL_HAT_DOWN) != 0, (hat & SDL_HAT_LEFT) != 0,
                             (hat & SDL_HAT_RIGHT) != 0);
}

// Negative values clamp to 0, then scale to 0..255: raw 16384 gives 127, and 32767 gives 255.
std::uint8_t Trigger(Sint16 raw) { return static_cast<std::uint8_t>(std::clamp(static_cast<int>(raw), 0, 32767) * 255 / 32767); }

} // namespace

SdlInput::~SdlInput() { ClosePads(); }

void SdlInput::HandleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Code 0 marks a scancode with no mapping; such keys never touch the key arrays.
        const std::uint8_t code = DirectInputCodeOf(event.key.keysym.scancode);
        if (code == 0)
            break;
        const bool down = event.type == SDL_KEYDOWN;
        m_LiveKeys[code] = down ? 1 : 0;
        // The latch keeps a press that is released before the next Poll visible in one snapshot;
        // key-up never clears it.
        if (down)
            m_PressedKeys[code] = 1;
        break;
    }
    case SDL_MOUSEMOTION:
        // The renderer's logical size is the back buffer, so SDL already reports back-buffer pixels.
        m_LiveMouse = {event.motion.x, event.motion.y};
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int bit = MouseBit(event.button.button);
        m_LiveMouse = {event.button.x, event.button.y};
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            m_LiveMouseButtons |= bit;
            m_PressedMouseButtons |= bit;
        } else {
            m_LiveMouseButtons &= ~bit;
        }
        break;
    }
    case SDL_MOUSEWHEEL: {
        int notches = event.wheel.y;
        // Negated so that flipped wheels add to m_Wheel with the same sign as normal ones.
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            notches = -notches;
        m_Wheel += notches;
        break;
    }
    case SDL_WINDOWEVENT:
        // Keys held while the focus leaves would otherwise stay down for good.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Only live state is cleared; presses latched before the focus left still reach the
            // next snapshot.
            m_LiveKeys.fill(0);
            m_LiveMouseButtons = 0;
        }
        break;
    default:
        break;
    }
}

int SdlInput::OpenPads()
{
    // Closing first also quits the subsystems if an earlier call started them, so each OpenPads
    // keeps SDL's start and stop calls paired.
    ClosePads();
    if (const std::lock_guard lock(SdlSubsystemLock());
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK) != 0) {
        Log::Printf("game pads unavailable: %s", SDL_GetError());
        // On failure m_PadSystemStarted stays false and no pad is open.
        return 0;
    }
    m_PadSystemStarted = true;
    const int devices = SDL_NumJoysticks();
    // m_PadCount is also the next free slot; devices beyond kMaxPads are never opened.
    for (int device = 0; device < devices && m_PadCount < kMaxPads; ++device) {
        Pad& pad = m_Pads[static_cast<std::size_t>(m_PadCount)];
        // Reset here because a skipped device leaves its partly filled slot for the next device.
        pad = Pad {};
        if (SDL_IsGameController(device)) {
            pad.controller = SDL_GameControllerOpen(device);
            if (pad.controller) {
                pad.joystick = SDL_GameControllerGetJoystick(pad.controller);
                const char* name = SDL_GameControllerName(pad.controller);
                pad.name = name ? name : "";
            }
        }
        // A device that is not a game controller, or whose controller failed to open, is tried as
        // a plain joystick; if that fails too, it takes no slot.
        if (!pad.controller) {
            pad.joystick = SDL_JoystickOpen(device);
            if (!pad.joystick)
                continue;
            const char* name = SDL_JoystickName(pad.joystick);
            pad.name = name ? name : "";
        }
        pad.attached = true;
        Log::Printf("pad %d: %s (%s)", m_PadCount, pad.name.c_str(), pad.controller ? "controller" : "joystick");
        ++m_PadCount;
    }
    return m_PadCount;
}

void SdlInput::ClosePads()
{
    // All slots are walked, not only m_PadCount, since unused ones hold null handles. A controller
    // owns its joystick, so only the controller is closed.
    for (Pad& pad : m_Pads) {
        if (pad.controller)
            SDL_GameControllerClose(pad.controller);
        else if (pad.joystick)
            SDL_JoystickClose(pad.joystick);
        pad = Pad {};
    }
    m_PadCount = 0;
    if (m_PadSystemStarted) {
        const std::lock_guard lock(SdlSubsystemLock());
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK);
        m_PadSystemStarted = false;
    }
}

void SdlInput::Poll()
{
    // A key pressed and released between two Polls has live 0 and latched 1: it reads 1 now, and 0
    // at the next Poll unless pressed again.
    for (std::size_t i = 0; i < m_Keys.size(); ++i)
        m_Keys[i] = (m_LiveKeys[i] | m_PressedKeys[i]) != 0 ? 1 : 0;
    m_PressedKeys.fill(0);
    m_MouseButtons = m_LiveMouseButtons | m_PressedMouseButtons;
    m_PressedMouseButtons = 0;
    m_Mouse = m_LiveMouse;
    // Each pad uses its own dead zone; m_DeadZones starts at 0, so axes are unfiltered until
    // SetPadDeadZone sets one.
    for (int i = 0; i < m_PadCount; ++i)
        ReadPad(m_Pads[static_cast<std::size_t>(i)], m_DeadZones[static_cast<std::size_t>(i)]);
}

void SdlInput::ReadPad(Pad& pad, double deadZone)
{
    // Both records are cleared first, so a detached pad, or a joystick lacking some buttons, axes
    // or hats, reads 0 there.
    pad.directInput = DirectInputPadState {};
    pad.xinput = XInputPadState {};
    pad.attached = pad.joystick && SDL_JoystickGetAttached(pad.joystick);
    if (!pad.attached)
        return;

    DirectInputPadState& di = pad.directInput;
    if (SDL_GameController* c = pad.controller) {
        auto button = [c](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(c, b) != 0; };
        auto axis = [c](SDL_GameControllerAxis a) { return SDL_GameControllerGetAxis(c, a); };
        static constexpr SDL_GameControllerButton kOrder[10] = {
            SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,          SDL_CONTROLLER_BUTTON_X,
            SDL_CONTROLLER_BUTTON_Y,         SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
            SDL_CONTROLLER_BUTTON_BACK,      SDL_CONTROLLER_BUTTON_START,      SDL_CONTROLLER_BUTTON_LEFTSTICK,
            SDL_CONTROLLER_BUTTON_RIGHTSTICK,
        };
        for (std::size_t i = 0; i < 10; ++i)
            di.Buttons[i] = button(kOrder[i]) ? 0x80 : 0;
        di.X = ScaleAxis(axis(SDL_CONTROLLER_AXIS_LEFTX), deadZone);
        di.Y = ScaleAxis(axis(SDL_CONTROLLER_AXIS_LEFTY), deadZone);
        di.Rx = ScaleAxis(axis(SDL_CONTROLLER_AXIS_RIGHTX), deadZone);
        di.Ry = ScaleAxis(axis(SDL_CONTROLLER_AXIS_RIGHTY), deadZone);
        const bool up = button(SDL_CONTROLLER_BUTTON_DPAD_UP);
        const bool down = button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        const bool left = button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        const bool right = button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        di.POV[0] = PovFromDirections(up, down, left, right);

        XInputPadState& xi = pad.xinput;
        xi.Buttons[XInputDpadUp] = up;
        xi.Buttons[XInputDpadDown] = down;
        xi.Buttons[XInputDpadLeft] = left;
        xi.Buttons[XInputDpadRight] = right;
        xi.Buttons[XInputStart] = button(SDL_CONTROLLER_BUTTON_START);
        xi.Buttons[XInputBack] = button(SDL_CONTROLLER_BUTTON_BACK);
        xi.Buttons[XInputLeftThumb] = button(SDL_CONTROLLER_BUTTON_LEFTSTICK);
        xi.Buttons[XInputRightThumb] = button(SDL_CONTROLLER_BUTTON_RIGHTSTICK);
        xi.Buttons[XInputLeftShoulder] = button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
        xi.Buttons[XInputRightShoulder] = button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
        xi.Buttons[XInputA] = button(SDL_CONTROLLER_BUTTON_A);
        xi.Buttons[XInputB] = button(SDL_CONTROLLER_BUTTON_B);
        xi.Buttons[XInputX] = button(SDL_CONTROLLER_BUTTON_X);
        xi.Buttons[XInputY] = button(SDL_CONTROLLER_BUTTON_Y);
        xi.LeftTrigger = Trigger(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
        xi.RightTrigger = Trigger(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
        // XInput's thumbs have y upward; -32768 has no positive twin, so clamp after negating.
        auto up16 = [](Sint16 v) { return static_cast<std::int16_t>(std::clamp(-static_cast<int>(v), -32768, 32767)); };
        xi.ThumbLX = axis(SDL_CONTROLLER_AXIS_LEFTX);
        xi.ThumbLY = up16(axis(SDL_CONTROLLER_AXIS_LEFTY));
        xi.ThumbRX = axis(SDL_CONTROLLER_AXIS_RIGHTX);
        xi.ThumbRY = up16(axis(SDL_CONTROLLER_AXIS_RIGHTY));
        return;
    }

    // Plain joysticks fill only the DirectInput record: as many buttons as fit, axes 0 and 1 as X
    // and Y, and hat 0 as the POV.
    SDL_Joystick* j = pad.joystick;
    const int buttons = std::min(SDL_JoystickNumButtons(j), static_cast<int>(di.Buttons.size()));
    for (int i = 0; i < buttons; ++i)
        di.Buttons[static_cast<std::size_t>(i)] = SDL_JoystickGetButton(j, i) ? 0x80 : 0;
    const int axes = SDL_JoystickNumAxes(j);
    if (axes > 0)
        di.X = ScaleAxis(SDL_JoystickGetAxis(j, 0), deadZone);
    if (axes > 1)
        di.Y = ScaleAxis(SDL_JoystickGetAxis(j, 1), deadZone);
    if (SDL_JoystickNumHats(j) > 0)
        di.POV[0] = PovFromHat(SDL_JoystickGetHat(j, 0));
}

int SdlInput::TakeMouseWheel()
{
    // The total sums every notch since the last take, whether or not Poll ran in between.
    const int wheel = m_Wheel;
    m_Wheel = 0;
    return wheel;
}

void SdlInput::SetPadDeadZone(int pad, double zone)
{
    if (pad >= 0 && pad < kMaxPads)
        m_DeadZones[static_cast<std::size_t>(pad)] = std::clamp(zone, 0.0, 1.0);
}

bool SdlInput::GetDirectInputState(int pad, DirectInputPadState& out) const
{
    // Reads the record left by the last Poll, not the device; false for an empty slot or for a pad
    // found detached then.
    if (pad < 0 || pad >= m_PadCount || !m_Pads[static_cast<std::size_t>(pad)].attached)
        return false;
    out = m_Pads[static_cast<std::size_t>(pad)].directInput;
    return true;
}

bool SdlInput::GetXInputState(int pad, XInputPadState& out) const
{
    if (pad < 0 || pad >= m_PadCount)
        return false;
    const Pad& p = m_Pads[static_cast<std::size_t>(pad)];
    // Plain joysticks never fill the XInput record, so they report false here.
    if (!p.controller || !p.attached)
        return false;
    out = p.xinput;
    return true;
}

std::uint32_t SdlInput::GetPadBits(int pad) const
{
    DirectInputPadState di;
    if (!GetDirectInputState(pad, di))
        return 0;
    std::uint32_t bits = 0;
    // Axis signs are read after the dead zone, so a stick inside it sets no direction bit;
    // negative Y counts as up.
    if (di.X < 0)
        bits |= kPadLeft;
    if (di.X > 0)
        bits |= kPadRight;
    if (di.Y < 0)
        bits |= kPadUp;
    if (di.Y > 0)
        bits |= kPadDown;
    for (std::size_t k = 0; k < 28; ++k)
        if (di.Buttons[k] & 0x80)
            bits |= 1u << (4 + k);
    return bits;
}

std::string SdlInput::PadName(int pad) const
{
    if (pad < 0 || pad >= m_PadCount)
        return {};
    // The name is kept after the pad is unplugged, until the next OpenPads.
    return m_Pads[static_cast<std::size_t>(pad)].name;
}

bool SdlInput::GetPadIds(int pad, std::uint16_t& vendor, std::uint16_t& product) const
{
    if (pad < 0 || pad >= m_PadCount)
        return false;
    const Pad& p = m_Pads[static_cast<std::size_t>(pad)];
    // Ids are given only for plain joysticks; 0 for both vendor and product is treated as unknown.
    if (p.controller || !p.joystick)
        return false;
    const Uint16 v = SDL_JoystickGetVendor(p.joystick);
    const Uint16 d = SDL_JoystickGetProduct(p.joystick);
    if (v == 0 && d == 0)
        return false;
    vendor = v;
    product = d;
    return true;
}

} // namespace platform::sdl
