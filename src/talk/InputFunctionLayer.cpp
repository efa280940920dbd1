/*
 * Combines the pad buttons, keys and aliases bound to each talk button into a per-frame state byte
 * with press, hold, release and repeat bits. Update must run once per frame before GetState or
 * Test is read. Buttons 0 to 3 are directions and also read player 0's logical mask. An
 * out-of-range button maps to one spare slot at the end of every table, so lookups stay in bounds.
 */
#include "talk/InputFunctionLayer.hpp"

#include "brimel/input/InputDevices.hpp"

namespace {

// The spare slot is index kButtonCount, which is why every table holds kButtonCount + 1 entries;
// the binding calls refuse it, so it has no bindings.
constexpr std::size_t kSpare = InputFunctionLayer::kButtonCount;

std::uint8_t Bit(eADVButtonState bit) { return static_cast<std::uint8_t>(1u << static_cast<int>(bit)); }

bool KeyDown(int keyCode)
{
    // Bindings without a key (0) or outside the keyboard's codes never read as down.
    return keyCode >= 1 && keyCode <= 255 && Brimel::Input::g_KeyState[static_cast<std::size_t>(keyCode)] != 0;
}

bool PadDown(int padButton)
{
    return padButton >= 0 && padButton < Brimel::Input::kVirtualPadButtonCount
        && Brimel::Input::IsPadButtonDown(0, padButton);
}

// Talk buttons 0..3 -> player 0's logical direction bits: up 0, down 1, right 3, left 2.
constexpr std::uint32_t kDirectionBits[4] = {1u << 0, 1u << 1, 1u << 3, 1u << 2};

} // namespace

InputFunctionLayer::InputFunctionLayer()
    : m_Buttons(kButtonCount + 1), m_PadBindings(kButtonCount + 1), m_KeyBindings(kButtonCount + 1),
      m_AliasBindings(kButtonCount + 1)
{
}

InputFunctionLayer::~InputFunctionLayer() = default;

std::size_t InputFunctionLayer::Index(int button)
{
    return button >= 0 && button < kButtonCount ? static_cast<std::size_t>(button) : kSpare;
}

void InputFunctionLayer::AddPadButton(int button, int padButton)
{
    if (Index(button) != kSpare)
        m_PadBindings[Index(button)].push_back(padButton);
}

void InputFunctionLayer::AddKey(int button, int keyCode)
{
    if (Index(button) != kSpare)
        m_KeyBindings[Index(button)].push_back(keyCode);
}

void InputFunctionLayer::AddAlias(int button, int otherButton)
{
    if (Index(button) != kSpare)
        m_AliasBindings[Index(button)].push_back(otherButton);
}

void InputFunctionLayer::ClearPadButtons()
{
    for (auto& list : m_PadBindings)
        list.clear();
}

void InputFunctionLayer::ClearKeys()
{
    for (auto& list : m_KeyBindings)
        list.clear();
}

void InputFunctionLayer::ClearAliases()
{
    for (auto& list : m_AliasBindings)
        list.clear();
}

bool InputFunctionLayer::DirectionDown(int button) const
{
    const std::size_t i = Index(button);
    for (const int pad : m_PadBindings[i])
        if (PadDown(pad))
            return true;
    // Only direction buttons 0 to 3 also read player 0's logical mask, mapped through
    // kDirectionBits.
    if (i < 4 && (Brimel::Input::g_PlayerMasks[0].current & kDirectionBits[i]) != 0)
        return true;
    for (const int key : m_KeyBindings[i])
        if (KeyDown(key))
            return true;
    return false;
}

bool InputFunctionLayer::RawDown(int button) const
{
    const std::size_t i = Index(button);
    for (const int pad : m_PadBindings[i])
        if (PadDown(pad))
            return true;
    for (const int key : m_KeyBindings[i])
        if (KeyDown(key))
            return true;
    // Aliases name direction buttons; their raw value is read, without their state history.
    for (const int other : m_AliasBindings[i])
        if (other >= 0 && other < 4 && DirectionDown(other))
            return true;
    return false;
}

void InputFunctionLayer::StepRecord(ButtonRecord& record, bool down)
{
    const bool last = record.downNow != 0;
    record.downLast = record.downNow;
    record.downNow = down ? 1 : 0;
    std::uint8_t state = 0;
    // Example: down this frame and up last frame gives Pressed and Down; up in both frames gives
    // Idle and Up.
    if (!down && !last)
        state = Bit(eADVButtonState::Idle);
    else if (down && !last)
        state = Bit(eADVButtonState::Pressed);
    else if (down && last)
        state = Bit(eADVButtonState::Held);
    else
        state = Bit(eADVButtonState::Released);
    state |= down ? Bit(eADVButtonState::Down) : Bit(eADVButtonState::Up);
    record.state = state;

    if (!down) {
        record.holdCounter = 0;
        return;
    }
    ++record.holdCounter;
    // The first held frame always carries Repeat, so the press itself counts as one repeat.
    if (record.holdCounter == 1) {
        record.state |= Bit(eADVButtonState::Repeat);
        return;
    }
    // An interval of 0 would divide by zero; such a button repeats only on the press.
    if (record.repeatInterval != 0 && record.holdCounter > record.repeatDelay
        && (record.holdCounter - record.repeatDelay) % record.repeatInterval == 0) {
        record.state |= Bit(eADVButtonState::Repeat);
        // Setting the counter back to the delay makes later repeats come every interval frames:
        // with delay 20 and interval 5, repeats come on held frames 1, 25, 30, 35 and so on.
        record.holdCounter = record.repeatDelay;
    }
}

void InputFunctionLayer::Update()
{
    // Aliases read direction input through DirectionDown rather than through the stepped direction
    // records, so stepping non-direction buttons first does not change their result.
    for (int button = 4; button < kButtonCount; ++button)
        StepRecord(m_Buttons[static_cast<std::size_t>(button)], RawDown(button));
    for (int button = 0; button < 4; ++button)
        StepRecord(m_Buttons[static_cast<std::size_t>(button)], DirectionDown(button));
}

std::uint8_t InputFunctionLayer::GetState(int button) const { return m_Buttons[Index(button)].state; }

bool InputFunctionLayer::Test(int button, int bit) const
{
    return bit >= 0 && bit < 8 && (m_Buttons[Index(button)].state & (1u << bit)) != 0;
}

// A button out of range writes its repeat settings to the spare record.
void InputFunctionLayer::SetRepeat(int button, std::uint8_t delay, std::uint8_t interval)
{
    ButtonRecord& record = m_Buttons[Index(button)];
    record.repeatDelay = delay;
    record.repeatInterval = interval;
}
