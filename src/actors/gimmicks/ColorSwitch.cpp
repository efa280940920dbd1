/*
 * Decides when a colour switch flips and spreads the flip. Update polls the heroine, the decoy and
 * the mirrored body. Toggle flips at most once per stay, using the latch, and gives the new state
 * to every linked switch and block of the same colour. The latch clears only on a frame when no
 * body stands on it.
 */
#include "actors/gimmicks/ColorSwitch.hpp"

#include "actors/bodies/cBinarySlime.hpp"
#include "actors/bodies/cDecoi.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "actors/gimmicks/BodyContact.hpp"
#include "actors/gimmicks/LinkedObjects.hpp"
#include "app/cSEManager.hpp"
#include "brimel/math/SaturatingCast.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/MakeArgb.hpp"
#include "world/cStageCamera.hpp"

namespace {

constexpr float kStandTolerance = 1.0f;
constexpr std::int32_t kDecoyRecall = 4;

} // namespace

std::int32_t ColourCell(const cEnemyObjectBase& o)
{
    // Colour 2 in state 1 gives cell 5; colour 0 in state 0 gives cell 0.
    return Brimel::SaturatingFloatToInt(ColourOf(o) * 2.0f + static_cast<float>(o.phase));
}

void ColorSwitch::Toggle()
{
    if (latched)
        return;
    latched = 1;
    phase = phase == 0 ? 1 : 0;
    cSEManager::Player(eSePlayer::Switch).Play();
    const float colour = ColourOf(*this);
    // The new state is copied into the lambda, so every same-coloured switch and block takes one
    // value.
    const std::int32_t state = phase;
    ForEachLinked({kStoredKind, kBlockKind}, [colour, state](cEnemyObjectBase& o) {
        if (ColourOf(o) != colour)
            return;
        FlashLinkedObject(o);
        o.phase = state;
    });
}

void ColorSwitch::Update()
{
    touched = 0;
    if (StandsOnBox(*this, cPlayerObj, kStandTolerance)) {
        touched = 1;
        Toggle();
    }
    const cDecoi& d = cDecoiObj;
    // The decoy counts except in decoyMode 4. The touched check stops a second toggle in the frame
    // the heroine already pressed it.
    if (d.active && d.decoyMode != kDecoyRecall && StandsOnBox(*this, d, kStandTolerance) && !touched) {
        touched = 1;
        Toggle();
    }
    if (cBinarySlimeObj.active && StandsOnBox(*this, cBinarySlimeObj, kStandTolerance)) {
        // This return skips the latch release below; touched is already set, so the latch would
        // stay set anyway.
        if (touched)
            return;
        touched = 1;
        Toggle();
    }
    if (!touched)
        latched = 0;
}

void ColorSwitch::Draw()
{
    DrawCell({.slot = kSheet, .cell = ColourCell(*this), .x = x - g_StageCamera.ScrollX,
              .y = y - g_StageCamera.ScrollY, .priority = kPriority, .angle = spin,
              .colour = MakeArgb(255, red, green, blue)});
}
