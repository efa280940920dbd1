/*
 * Turns the platform's keyboard, mouse and pad readings into per-frame engine state: raw key
 * state, per-pad bit words and stick values, and for each player a logical button mask with
 * pressed, held, released and idle taken from this frame and the last. UpdateInput runs once per
 * frame: it polls, updates the mouse, copies or clears keys, moves each player's current mask into
 * previous, then ORs in every pad assigned to that player through the pad's name-keyed mask table,
 * then the mapped keyboard keys, and finally resolves opposite directions. Pads are opened by
 * StartPads, either from InitInput or later through StartAwaitedPads after InitInputPadsLater;
 * until then padCount is 0 and no pad is read.
 */
#include "brimel/input/InputDevices.hpp"

#include "brimel/EngineState.hpp"
#include "brimel/input/KeyCode.hpp"
#include "brimel/math/Angle.hpp"
#include "platform/Platform.hpp"

#include <algorithm>
#include <unordered_map>

namespace Brimel::Input {
namespace {

// Default virtual-button orders: kit button numbers for virtual pad buttons 0..19.
struct PadOrderRow
{
    PadKind kind;
    std::array<int, kVirtualPadButtonCount> order;
};
// Each entry is a kit button number fed to PadButtonNumberToMask; 0 gives a zero mask, so that
// virtual button is never down. Other is last and serves as the fallback.
constexpr std::array kPadOrders {
    PadOrderRow {PadKind::XInput, {2, 1, 3, 4, 8, 7, 0, 5, 6, 11, 12, 9, 10, 0, 0, 0, 0, 0, 0, 0}},
    PadOrderRow {PadKind::DualShock4, {3, 2, 1, 4, 10, 9, 14, 5, 6, 7, 8, 11, 12, 13, 15, 16, 0, 0, 0, 0}},
    PadOrderRow {PadKind::Other, {1, 2, 3, 7, 6, 8, 13, 5, 4, 9, 10, 11, 12, 14, 15, 16, 0, 0, 0, 0}},
};
constexpr std::uint16_t kDualShock4Vendor = 0x054C;
constexpr std::uint16_t kDualShock4Product = 0x05C4;

// Passed to the platform for every pad index up to kMaxPads, opened or not.
constexpr double kPadDeadZone = 0.3333333333333333;
// A direction vector shorter than a third of full deflection sets no direction.
constexpr double kDirectionThresholdSquared = 1.0 / 9.0;

bool IsKeyDown(int code)
{
    // 0 means no key; anything outside 1..255 never indexes the state.
    return code >= 1 && code <= 255 && g_KeyState[static_cast<std::size_t>(code)] != 0;
}

// Direction bits of a vector with y upward (0x4000 is up), by 16-bit angle sector.
std::uint32_t DirectionBits(double x, double y)
{
    // E.g. (0.3, 0.1) gives 0.1, below 1/9, so it sets no direction.
    if (x * x + y * y < kDirectionThresholdSquared)
        return 0;
    // Pure directions take ±0x1000 around their centre, with the bounds included, and diagonals
    // take the open ranges between; e.g. 0x2000 gives up and right.
    const int a = Atan2Float(static_cast<float>(x), static_cast<float>(y));
    if (a <= 0x1000)
        return kPadBitRight;
    if (a < 0x3000)
        return kPadBitUp | kPadBitRight;
    if (a <= 0x5000)
        return kPadBitUp;
    if (a < 0x7000)
        return kPadBitUp | kPadBitLeft;
    if (a <= 0x9000)
        return kPadBitLeft;
    if (a < 0xB000)
        return kPadBitLeft | kPadBitDown;
    if (a <= 0xD000)
        return kPadBitDown;
    if (a <= 0xF000)
        return kPadBitDown | kPadBitRight;
    return kPadBitRight;
}

// POV values are hundredths of a degree; only these eight exact values set bits, and any other
// reading sets none.
std::uint32_t PovBits(std::uint32_t pov)
{
    switch (pov) {
    case 0:
        return kPadBitUp;
    case 4500:
        return kPadBitUp | kPadBitRight;
    case 9000:
        return kPadBitRight;
    case 13500:
        return kPadBitRight | kPadBitDown;
    case 18000:
        return kPadBitDown;
    case 22500:
        return kPadBitDown | kPadBitLeft;
    case 27000:
        return kPadBitLeft;
    case 31500:
        return kPadBitLeft | kPadBitUp;
    default:
        return 0;
    }
}

// One pad's bits for this frame; fills its stick values.
std::uint32_t ReadPad(platform::IInput& input, int pad)
{
    std::uint32_t bits = 0;
    platform::DirectInputPadState di;
    // DirectInput state is preferred; without it the platform's own bit word is used unchanged.
    const bool hasDirectInput = input.GetDirectInputState(pad, di);
    if (hasDirectInput) {
        if (di.X < 0)
            bits |= kPadBitLeft;
        if (di.X > 0)
            bits |= kPadBitRight;
        if (di.Y < 0)
            bits |= kPadBitUp;
        if (di.Y > 0)
            bits |= kPadBitDown;
        bits |= PovBits(di.POV[0]);
        // Buttons[k] sets bit 4+k, which matches PadButtonNumberToMask: kit button n is
        // Buttons[n−1].
        for (std::size_t k = 0; k < 24; ++k)
            if (di.Buttons[k] & 0x80)
                bits |= 1u << (4 + k);
    } else {
        bits = input.GetPadBits(pad);
    }

    platform::XInputPadState xi;
    // Triggers come from XInput whichever path filled the other bits.
    if (input.GetXInputState(pad, xi)) {
        if (xi.LeftTrigger >= kTriggerThreshold)
            bits |= kPadBitLeftTrigger;
        if (xi.RightTrigger >= kTriggerThreshold)
            bits |= kPadBitRightTrigger;
    }

    const std::size_t i = static_cast<std::size_t>(pad);
    if (hasDirectInput) {
        // Scaled so ±1000 maps to ±1.0, with y negated so that up is positive: di.Y −1000 gives
        // +1.0.
        g_PadStickX[i] = di.X / 1000.0;
        g_PadStickY[i] = -di.Y / 1000.0;
        double x = 0.0;
        double y = 0.0;
        // A POV under 36000 overrides the stick for direction bits: 4500 gives 45 degrees, x 1 and
        // y 1, so up and right; exactly 90 gives right only.
        const std::uint32_t degrees = di.POV[0] / 100;
        if (degrees < 360) {
            x = (degrees >= 1 && degrees <= 179) ? 1.0 : (degrees >= 181 ? -1.0 : 0.0);
            y = (degrees <= 89 || degrees >= 271) ? 1.0 : ((degrees >= 91 && degrees <= 269) ? -1.0 : 0.0);
        } else {
            x = g_PadStickX[i];
            y = g_PadStickY[i];
        }
        bits |= DirectionBits(x, y);
    }

    // Suppression clears the pad only after it is read, so the stick values and the returned bits
    // are both zero.
    if (g_InputSuppress) {
        g_PadStickX[i] = 0.0;
        g_PadStickY[i] = 0.0;
        bits = 0;
    }
    return bits;
}

void OrPadIntoPlayer(int player, int pad, std::uint32_t bits)
{
    const std::size_t p = static_cast<std::size_t>(player);
    std::uint32_t& mask = g_PlayerMasks[p].current;
    // Directions always come straight from the pad bits, whatever the player's button map says.
    const std::uint32_t directions = ((bits & kPadBitUp) ? 1u << ButtonUp : 0u) | ((bits & kPadBitDown) ? 1u << ButtonDown : 0u)
        | ((bits & kPadBitLeft) ? 1u << ButtonLeft : 0u) | ((bits & kPadBitRight) ? 1u << ButtonRight : 0u);
    mask |= directions;
    const PadButtonMasks* masks = nullptr;
    if (pad >= 0 && pad < static_cast<int>(g_EngineState.padNames.size()))
        masks = FindPadMap(g_EngineState.padNames[static_cast<std::size_t>(pad)]);
    // A pad whose name has no mask table adds only directions.
    if (masks) {
        // Logical buttons 0 to 3 are never taken from the mask table; each higher one goes through
        // the player's virtual index, and indices outside 0..19 are skipped.
        for (int b = 4; b < kLogicalButtonCount; ++b) {
            const int v = PadButtonMap[p][static_cast<std::size_t>(b)];
            if (v < 0 || v >= kVirtualPadButtonCount)
                continue;
            const std::uint32_t m = (*masks)[static_cast<std::size_t>(v)];
            if (m != 0 && (m & bits) != 0)
                mask |= 1u << b;
        }
    }
    mask |= directions;
}

void ResolveOppositeDirections(PlayerButtonMasks& m)
{
    constexpr std::uint32_t up = 1u << ButtonUp, down = 1u << ButtonDown;
    constexpr std::uint32_t left = 1u << ButtonLeft, right = 1u << ButtonRight;
    // The direction held longer wins, so pressing the other way does nothing until it is let go;
    // two new at once give right (or up).
    if ((m.current & left) && (m.current & right))
        m.current &= (m.previous & left) ? ~right : ~left;
    if ((m.current & up) && (m.current & down))
        m.current &= (m.previous & down) ? ~up : ~down;
}

void UpdateMouse(platform::IInput& input)
{
    const platform::MousePoint point = input.MousePosition();
    // Deltas are taken from the position stored last frame.
    g_Mouse.moveX = point.x - g_Mouse.x;
    g_Mouse.moveY = point.y - g_Mouse.y;
    g_Mouse.x = point.x;
    g_Mouse.y = point.y;
    g_Mouse.wheel = input.TakeMouseWheel();
    const int buttons = input.MouseButtons();
    constexpr std::array<int, 3> kBits {platform::kMouseLeft, platform::kMouseRight, platform::kMouseMiddle};
    for (std::size_t b = 0; b < 3; ++b) {
        const bool was = g_EngineState.previousMouseDown[b];
        const bool now = (buttons & kBits[b]) != 0;
        g_Mouse.down[b] = now;
        // E.g. down last frame and up now gives MouseReleased.
        g_Mouse.state[b] = was ? (now ? MouseHeld : MouseReleased) : (now ? MousePressed : MouseUp);
        g_EngineState.previousMouseDown[b] = now;
    }
}

} // namespace

int GetPadCount() { return g_EngineState.padCount; }
const std::vector<std::string>& GetPadNames() { return g_EngineState.padNames; }

const std::array<std::uint32_t, kVirtualPadButtonCount>* FindPadMap(const std::string& name)
{
    const auto it = g_EngineState.padMaps.find(name);
    return it == g_EngineState.padMaps.end() ? nullptr : &it->second;
}

const std::array<int, kVirtualPadButtonCount>& DefaultPadButtonOrder(PadKind kind)
{
    for (const PadOrderRow& row : kPadOrders)
        if (row.kind == kind)
            return row.order;
    // An unlisted kind gets the Other order.
    return kPadOrders.back().order;
}

std::uint32_t PadButtonNumberToMask(int number)
{
    // Numbers 1 to 28 map to bits 4 to 31 (1 gives 0x10); anything else means no button.
    if (number <= 0 || number > 28)
        return 0;
    return 1u << (number + 3);
}

namespace {

void StartPads()
{
    platform::IInput& input = platform::Input();
    g_EngineState.padsAwaitStart = false;
    // Clamped so a negative or oversized count from the platform never makes more than kMaxPads
    // pads.
    g_EngineState.padCount = std::clamp(input.OpenPads(), 0, kMaxPads);
    g_EngineState.padNames.clear();
    g_EngineState.padMaps.clear();
    for (int pad = 0; pad < g_EngineState.padCount; ++pad) {
        PadKind kind = PadKind::Other;
        platform::XInputPadState xi;
        std::uint16_t vendor = 0, product = 0;
        // XInput is checked first, so a pad that answers it is never taken for a DualShock4.
        if (input.GetXInputState(pad, xi))
            kind = PadKind::XInput;
        else if (input.GetPadIds(pad, vendor, product) && vendor == kDualShock4Vendor && product == kDualShock4Product)
            kind = PadKind::DualShock4;
        PadButtonMasks masks {};
        const std::array<int, kVirtualPadButtonCount>& order = DefaultPadButtonOrder(kind);
        for (std::size_t v = 0; v < masks.size(); ++v)
            masks[v] = PadButtonNumberToMask(order[v]);
        const std::string name = input.PadName(pad);
        g_EngineState.padNames.push_back(name);
        // Keyed by name, so two pads with the same name share one entry and the later one's masks
        // win.
        g_EngineState.padMaps[name] = masks;
    }
}

} // namespace

void InitInputPadsLater()
{
    platform::IInput& input = platform::Input();
    for (int pad = 0; pad < kMaxPads; ++pad)
        input.SetPadDeadZone(pad, kPadDeadZone);
    KeyboardKeyMap = DefaultKeyboardKeyMap();
    PadButtonMap = DefaultPadButtonMap();
    g_EngineState.padCount = 0;
    g_EngineState.padNames.clear();
    g_EngineState.padMaps.clear();
    g_PadStickX.fill(0.0);
    g_PadStickY.fill(0.0);
    // Leaves pads unopened until StartAwaitedPads runs.
    g_EngineState.padsAwaitStart = true;
}

void InitInput()
{
    InitInputPadsLater();
    StartPads();
}

bool StartAwaitedPads()
{
    if (!g_EngineState.padsAwaitStart)
        return false;
    StartPads();
    return true;
}

void SetDefaultBindings()
{
    KeyboardKeyMap = DefaultKeyboardKeyMap();
    KeyboardEnabled = kDefaultKeyboardEnabled;
    PadButtonMap = DefaultPadButtonMap();
    PlayerPadIndex = kDefaultPlayerPadIndex;
}

void UpdateInput()
{
    platform::IInput& input = platform::Input();
    input.Poll();

    UpdateMouse(input);

    // Keys read as all up while input is suppressed or the application is inactive.
    if (g_InputSuppress || !platform::System().IsActive())
        g_KeyState.fill(0);
    else
        g_KeyState = input.KeyState();

    // Masks move to previous before any source ORs in, so every frame's mask starts from zero.
    for (PlayerButtonMasks& m : g_PlayerMasks) {
        m.previous = m.current;
        m.current = 0;
    }
    g_PadStickX.fill(0.0);
    g_PadStickY.fill(0.0);

    for (int pad = 0; pad < g_EngineState.padCount; ++pad) {
        const std::uint32_t bits = ReadPad(input, pad);
        // One pad can feed several players; a player whose pad index matches no open pad gets no
        // pad input.
        for (int player = 0; player < kPlayerCount; ++player)
            if (PlayerPadIndex[static_cast<std::size_t>(player)] == pad)
                OrPadIntoPlayer(player, pad, bits);
        // Kept for IsPadButtonDown, which tests the raw bits against the pad's mask table.
        g_PadRawBits[static_cast<std::size_t>(pad)] = bits;
    }

    for (int player = 0; player < kPlayerCount; ++player) {
        const std::size_t p = static_cast<std::size_t>(player);
        PlayerButtonMasks& m = g_PlayerMasks[p];
        if (KeyboardEnabled[p])
            for (int b = 0; b < kLogicalButtonCount; ++b)
                if (IsKeyDown(KeyboardKeyMap[p][static_cast<std::size_t>(b)]))
                    m.current |= 1u << b;
        ResolveOppositeDirections(m);
        // Each button bit falls in exactly one of these four masks.
        m.idle = ~m.current & ~m.previous;
        m.pressed = m.current & ~m.previous;
        m.held = m.current & m.previous;
        m.released = ~m.current & m.previous;
    }

    g_NewKeyReadPosition = 0;
    int count = 0;
    // Codes that went from up to down this frame, in ascending code order; NextNewKey hands them
    // out one by one.
    for (std::size_t code = 0; code < g_KeyState.size(); ++code)
        if (g_KeyState[code] != 0 && g_PreviousKeyState[code] == 0)
            g_NewKeys[static_cast<std::size_t>(count++)] = static_cast<std::uint8_t>(code);
    g_PreviousKeyState = g_KeyState;
    g_NewKeyCount = count;
}

int GetKeyboardKey(int player, int button)
{
    if (player < 0 || player >= kPlayerCount || button < 0 || button >= kLogicalButtonCount)
        return 0;
    return KeyboardKeyMap[static_cast<std::size_t>(player)][static_cast<std::size_t>(button)];
}

bool IsPadButtonDown(int player, int button)
{
    if (player < 0 || player >= kPlayerCount || button < 0 || button >= kVirtualPadButtonCount)
        return false;
    const int pad = PlayerPadIndex[static_cast<std::size_t>(player)];
    if (pad < 0 || pad >= static_cast<int>(g_EngineState.padNames.size()))
        return false;
    const PadButtonMasks* masks = FindPadMap(g_EngineState.padNames[static_cast<std::size_t>(pad)]);
    if (!masks)
        return false;
    const std::uint32_t m = (*masks)[static_cast<std::size_t>(button)];
    // A zero mask is never reported as down, even though masking with it is already empty.
    return m != 0 && (m & g_PadRawBits[static_cast<std::size_t>(pad)]) != 0;
}

int NextNewKey()
{
    // Returns −1 once every new key of this frame has been read.
    if (g_NewKeyReadPosition < 0 || g_NewKeyReadPosition >= g_NewKeyCount)
        return -1;
    return g_NewKeys[static_cast<std::size_t>(g_NewKeyReadPosition++)];
}

bool IsKeyboardKeyCode(int code) { return platform::IsKeyboardKeyCode(code); }

} // namespace Brimel::Input
