// The talk system's own input: 13 talk buttons, each bound to pad buttons, keys and (buttons 4 to
// 12) other talk buttons, turned once per frame into a state byte with edge, hold and key-repeat
// bits. It reads the engine's per-frame input state only; bindings come from the talk manager.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

enum class eADVButton : int
{
    Up = 0,
    Down = 1,
    Right = 2,
    Left = 3,
    Decide = 4,
    Cancel = 5,
    Hide = 6,
    FastForward = 7,
    Skip = 8,
    // 9 has no name, no binding and no use.
    Auto = 10,
    Backlog = 11,
    Reload = 12,
};

// Bit numbers of a state byte.
enum class eADVButtonState : int
{
    Idle = 0,     // up this frame and the last
    Pressed = 1,  // down now, up last frame
    Held = 2,     // down now and last frame
    Released = 3, // up now, down last frame
    Down = 4,
    Up = 5,
    Repeat = 6, // key-repeat pulse
};

class InputFunctionLayer
{
public:
    static constexpr int kButtonCount = 13;

    struct ButtonRecord
    {
        std::uint8_t state = 0;
        std::uint8_t downNow = 0;
        std::uint8_t downLast = 0;
        std::uint8_t holdCounter = 0;
        std::uint8_t repeatDelay = 30;
        std::uint8_t repeatInterval = 10;
    };

    InputFunctionLayer();
    virtual ~InputFunctionLayer();

    virtual void AddPadButton(int button, int padButton);
    virtual void AddKey(int button, int keyCode);
    virtual void AddAlias(int button, int otherButton);
    virtual void ClearPadButtons();
    virtual void ClearKeys();
    virtual void ClearAliases();
    // Once per frame, first thing in the talk layer's frame.
    virtual void Update();
    virtual std::uint8_t GetState(int button) const;
    virtual bool Test(int button, int bit) const;
    virtual void SetRepeat(int button, std::uint8_t delay, std::uint8_t interval);

    std::uint8_t GetState(eADVButton button) const { return GetState(static_cast<int>(button)); }
    bool Test(eADVButton button, eADVButtonState bit) const
    {
        return Test(static_cast<int>(button), static_cast<int>(bit));
    }

    const ButtonRecord& Record(int button) const { return m_Buttons[Index(button)]; }
    const std::vector<int>& PadButtons(int button) const { return m_PadBindings[Index(button)]; }
    const std::vector<int>& Keys(int button) const { return m_KeyBindings[Index(button)]; }
    const std::vector<int>& Aliases(int button) const { return m_AliasBindings[Index(button)]; }

private:
    // Callers pass 0..12; anything else reads and writes nothing (falls on a spare record).
    static std::size_t Index(int button);
    bool RawDown(int button) const;
    bool DirectionDown(int button) const;
    void StepRecord(ButtonRecord& record, bool down);

    // One spare record and list past the 13 buttons absorbs out-of-range button numbers.
    std::vector<ButtonRecord> m_Buttons;
    std::vector<std::vector<int>> m_PadBindings;
    std::vector<std::vector<int>> m_KeyBindings;
    std::vector<std::vector<int>> m_AliasBindings;
};
