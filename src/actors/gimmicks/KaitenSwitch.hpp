// The rotation switch (kind 139): a body that reaches it is snapped onto it and the whole stage
// turns about the view's centre by its signed step count (64 steps a quarter turn; negative
// turns the other way). It fires once, spins while the stage turns and is gone after.
#pragma once

#include "world/DrawPriority.hpp"
#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class cPlayer;

class KaitenSwitch : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = 247;
    static constexpr int kCell = 1;
    static constexpr int kDigitSheet = 260;
    static constexpr std::uint16_t kPriority = DrawPriority::kCoin;
    static constexpr std::uint16_t kDigitPriority = DrawPriority::kNumbers;

    // While in view and not yet fired: the decoy, the mirrored body and the heroine within 20 px
    // are snapped onto it (all of them in one frame), and the stage starts turning.
    void Update() override;
    // Its tile turned by its spin, tinted by its turn, the turn in degrees, and its sparks.
    void Draw() override;

    // What it reads of its stage row: the turn in steps (64 a quarter, negative clockwise) comes
    // as the angle, which the row's flag D puts in direction; firing makes it positive.
    float& TurnSteps() { return direction; }

    std::uint8_t fired = 0;

private:
    void Snap(cPlayer& body);
};
