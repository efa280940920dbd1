/*
 * Each update clears this switch's pressed-here mark, then presses the switch once for each body
 * or free-standing object found on its top. A press lights the switch, sets its mark and switches
 * every hold switch and block to 1. When a switch that had something on it is left, its param goes
 * back to 0. Everything is then switched back to 0 unless another hold switch carries the mark.
 */
#include "actors/gimmicks/OnCharacterChangeSwitch.hpp"

#include "actors/bodies/cBinarySlime.hpp"
#include "actors/bodies/cDecoi.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "actors/gimmicks/AppearBlock.hpp"
#include "actors/gimmicks/BodyContact.hpp"
#include "actors/gimmicks/LinkedObjects.hpp"
#include "app/cSEManager.hpp"
#include "world/CharacterManager.hpp"

#include <cmath>

namespace {

// Standing: the bottom within 1 px of the switch's top.
constexpr float kStandTolerance = 1.0f;

} // namespace

void OnCharacterChangeSwitch::SwitchAll(std::int32_t p)
{
    ForEachLinked({kStoredKind, kBlockKind}, [p](cEnemyObjectBase& o) {
        FlashLinkedObject(o);
        o.param = p;
    });
}

void OnCharacterChangeSwitch::Press()
{
    // SwitchAll also sets the other hold switches' param to 1, so stepping on a second switch in
    // that state plays no sound and flashes nothing.
    if (param != 0)
        return;
    lit = 1;
    param = 1;
    PressedHere(*this) = 1.0f;
    cSEManager::Player(eSePlayer::Switch).Play();
    SwitchAll(1);
}

void OnCharacterChangeSwitch::Update()
{
    UpdateHitBox();
    PressedHere(*this) = 0.0f;

    bool pressedNow = false;
    const auto press = [&] {
        pressedNow = true;
        Press();
    };
    if (StandsOnBox(*this, cPlayerObj, kStandTolerance))
        press();
    if (cDecoiObj.active && StandsOnBox(*this, cDecoiObj, kStandTolerance))
        press();
    if (cBinarySlimeObj.active && StandsOnBox(*this, cBinarySlimeObj, kStandTolerance))
        press();
    CharacterManager& m = g_CharacterManager;
    // Press is guarded by param, so several objects on the top still count as one press.
    for (std::size_t i = 0; i < m.objects.size(); ++i) {
        const cEnemyObjectBase& o = *m.objects[i];
        if (o.removed || o.positionLocked || !o.active || !o.onGround)
            continue;
        if (std::fabs(o.boxBottom - boxTop) <= kStandTolerance && o.boxRight > boxLeft && boxRight > o.boxLeft)
            press();
    }

    if (pressedNow) {
        standing = 1;
        return;
    }
    if (!standing)
        return;
    standing = 0;
    param = 0;
    // A hold switch pressed on in this frame keeps everything switched.
    bool heldElsewhere = false;
    ForEachLinked({kStoredKind}, [&heldElsewhere](cEnemyObjectBase& o) {
        // A switch later in the list still carries the mark left by its own previous update.
        if (PressedHere(o) == 1.0f)
            heldElsewhere = true;
    });
    if (heldElsewhere)
        return;
    cSEManager::Player(eSePlayer::SwitchTimeEnd).Play();
    lit = 0;
    SwitchAll(0);
}

void OnCharacterChangeSwitch::Draw()
{
    // In 64 bits: until its first update, `param` is the stage file's, which may be any int32.
    DrawSwitchedBlock(*this, static_cast<float>((std::int64_t {param} + 5) * 32), 288.0f, 0xFFFFFFFFu);
}
