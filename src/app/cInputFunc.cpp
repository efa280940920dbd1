#include "app/cInputFunc.hpp"

#include "app/GlobalSaveData.hpp"
#include "brimel/input/InputDevices.hpp"
#include "brimel/input/KeyCode.hpp"
#include "brimel/math/Angle.hpp"
#include "brimel/math/SaturatingCast.hpp"
#include "platform/Platform.hpp"

namespace {

namespace In = Brimel::Input;

constexpr std::uint32_t Bit(int logicalButton) { return 1u << logicalButton; }

constexpr int kDecideButton = 4;
constexpr int kCancelButton = 5;
constexpr int kJumpButton = 6;
constexpr int kDecoyButton = 7;
constexpr int kLookButton = 8;
constexpr int kPauseButton = 9;
constexpr int kButton11 = 11;
constexpr int kButton12 = 12;
// The mouse's left button counts for decide only after the window has been active this long, so
// the click that activates the window does not also press a menu item.
constexpr int kMouseDecideActiveFrames = 30;
constexpr int kActiveFramesCap = 60;
constexpr double kStickDeadZone = 0.1;

// +1 while held, 0 otherwise.
void CountPlain(int& counter, std::uint32_t held, int button) { counter = (held & Bit(button)) ? counter + 1 : 0; }

// Decide, cancel and decoy keep their count on the release frame and drop only on the second
// frame up, so a menu that waits for 1 sees one more frame.
void CountSticky(int& counter, bool held, bool idle)
{
    if (held)
        ++counter;
    else if (idle)
        counter = 0;
}

} // namespace

cInputFunc::~cInputFunc()
{
    MouseX = 0.0f;
    MouseY = 0.0f;
    MouseLeftHold = 0;
    MouseRightHold = 0;
    MouseMiddleHold = 0;
    ActiveFrames = 0;
    KeyboardInUse = 0;
    KeyScratch.fill(0);
    StickAngle = -1;
}

int& cInputFunc::Channel(int k)
{
    switch (k) {
    case 0:
        return HoldUp;
    case 1:
        return HoldDown;
    case 2:
        return HoldLeft;
    case 3:
        return HoldRight;
    case 4:
        return HoldDecide;
    case 5:
        return HoldCancel;
    case 6:
        return HoldDecoy;
    default:
        return HoldJump;
    }
}

void cInputFunc::Update()
{
    const In::PlayerButtonMasks& player = In::g_PlayerMasks[0];
    const std::uint32_t held = player.held;
    const std::uint32_t idle = player.idle;

    CountPlain(HoldUp, held, In::ButtonUp);
    CountPlain(HoldDown, held, In::ButtonDown);
    CountPlain(HoldLeft, held, In::ButtonLeft);
    CountPlain(HoldRight, held, In::ButtonRight);

    if (platform::System().IsActive()) {
        if (ActiveFrames <= kActiveFramesCap)
            ++ActiveFrames;
    } else {
        ActiveFrames = 0;
    }

    // The mouse counters read here are last frame's: they are updated at the end.
    const GlobalSaveData& global = g_GlobalSaveData;
    const bool swapped = global.SwapDecideCancel[0] != 0 || global.SwapDecideCancel[1] != 0;
    int& first = swapped ? HoldCancel : HoldDecide;  // button 4, mouse left, Enter
    int& second = swapped ? HoldDecide : HoldCancel; // button 5, mouse right
    const bool enter = In::g_KeyState[In::KeyReturn] != 0;
    CountSticky(first,
                (held & Bit(kDecideButton)) || (MouseLeftHold >= 1 && ActiveFrames >= kMouseDecideActiveFrames) || enter,
                (idle & Bit(kDecideButton)) && MouseLeftHold == 0);
    // Cancel waits while decide counts, so pressing both never does both.
    if (first == 0)
        CountSticky(second, (held & Bit(kCancelButton)) || MouseRightHold >= 1,
                    (idle & Bit(kCancelButton)) && MouseRightHold == 0);

    CountSticky(HoldDecoy, (held & Bit(kDecoyButton)) || MouseLeftHold >= 1,
                (idle & Bit(kDecoyButton)) && MouseLeftHold == 0);

    CountPlain(HoldJump, held, kJumpButton);
    CountPlain(HoldLook, held, kLookButton);
    CountPlain(HoldButton11, held, kButton11);
    CountPlain(HoldPause, held, kPauseButton);
    CountPlain(HoldButton12, held, kButton12);

    double sx = 0.0;
    double sy = 0.0;
    const int pad = In::PlayerPadIndex[0];
    if (pad >= 0 && pad < In::kMaxPads) {
        sx = In::g_PadStickX[static_cast<std::size_t>(pad)];
        sy = In::g_PadStickY[static_cast<std::size_t>(pad)];
    }
    StickAngle = -1;
    if (sx <= -kStickDeadZone || sx >= kStickDeadZone || sy <= -kStickDeadZone || sy >= kStickDeadZone)
        StickAngle = Brimel::Atan2Int(Brimel::SaturatingFloatToInt(1000.0 * sx), Brimel::SaturatingFloatToInt(-1000.0 * sy));

    // A window size of 0 would divide by zero; such a size maps the mouse one to one.
    const float width = global.WindowWidth > 0 ? static_cast<float>(global.WindowWidth) : 1920.0f;
    const float height = global.WindowHeight > 0 ? static_cast<float>(global.WindowHeight) : 1080.0f;
    MouseX = static_cast<float>(In::g_Mouse.x) * 1920.0f / width;
    MouseY = static_cast<float>(In::g_Mouse.y) * 1080.0f / height;

    if (global.MouseEnabled == 1) {
        MouseLeftHold = In::g_Mouse.down[In::MouseLeft] ? MouseLeftHold + 1 : 0;
        MouseRightHold = In::g_Mouse.down[In::MouseRight] ? MouseRightHold + 1 : 0;
        MouseMiddleHold = In::g_Mouse.down[In::MouseMiddle] ? MouseMiddleHold + 1 : 0;
    }
}

void cInputFunc::DetectKeyboardUse()
{
    const bool active = platform::System().IsActive();
    for (std::size_t code = 0; code < KeyScratch.size(); ++code) {
        // The kanji key reports itself as held on some keyboards; it never means keyboard play.
        if (code == In::KeyKanji)
            continue;
        if (In::g_KeyState[code] != 0 && active)
            KeyScratch[code] = 1;
    }
    for (unsigned char scratch : KeyScratch)
        if (scratch >= 1) {
            KeyboardInUse = 1;
            break;
        }
    KeyScratch.fill(0);
    const int pads = In::GetPadCount();
    for (int pad = 0; pad < pads && pad < In::kMaxPads; ++pad)
        if (In::g_PadRawBits[static_cast<std::size_t>(pad)] != 0)
            KeyboardInUse = 0;
}
