// What the two timed switches share: a body's press adds the switch's time to one of the stage
// scene's block timers and switches every block of the linked kind; the switch stays pressed,
// counting and showing its gauge, until that timer runs out. A row of data tells the appear
// switch from the hide switch. It changes only its own record, the timer and the linked blocks.
#pragma once

#include "world/CharacterManager.hpp"
#include "world/DrawPriority.hpp"
#include "world/SheetSlot.hpp"
#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class cStageScene;

// The differences between the appear switch and the hide switch.
struct TimedSwitchRow
{
    std::int32_t cStageScene::*timer; // the stage timer the switch adds to
    std::int32_t linkedKind;          // the blocks it switches (param := 1)
    bool topMayTouch;                 // the heroine presses it standing on it, bottom on its top
    EffectRequest pressMark;          // at the switch on the first count (position from the switch)
    bool sparklesWhileCounting;       // a spark on every third count while pressed
    std::int32_t drawSparkPeriod;     // the drawn spark's period in counts
    EffectRequest drawSpark;          // its look (position from the switch, angle random)
    float srcX;                       // its face on the objects' picture (y 192)
    float overlayX;                   // the blinking overlay (y 192)
    float gaugeX;                     // the gauge's 2 x 2 source (y 172)
};

class TimedBlockSwitch : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = SheetSlot::kObjects;
    static constexpr std::uint16_t kPriority = DrawPriority::kObjects;

    explicit TimedBlockSwitch(const TimedSwitchRow& row) : m_Row(row) {}

    // The press by the heroine, the decoy or the mirrored body while well inside the view, the
    // count while pressed and the release when the timer has run out.
    void Update() override;
    // The face; while pressed the overlay, a spark and the gauge of the time left.
    void Draw() override;

    // What it reads of its stage row: the frames a press adds to the stage timer come as p4
    // (0 takes the angle in its place on the first update).
    float& PressFrames() { return extra0; }

    std::uint8_t pressed = 0;
    std::uint8_t overlayRising = 0;
    std::int32_t overlayAlpha = 0;

private:
    void Press();
    // The overlay's alpha for this frame from the time left.
    void StepOverlay(std::int32_t timeLeft);

    const TimedSwitchRow& m_Row;
};
