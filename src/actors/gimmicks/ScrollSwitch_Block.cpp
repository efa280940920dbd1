/*
 * Makes a block that, while something stands on it, drives the camera along its heading for a set
 * number of frames and then re-arms. Update first answers a stop request from a scroll-lock block.
 * It then either drives the camera while running, or looks for a body or object standing on it
 * while idle. held and objectLatch stop one stay on the block from starting it twice.
 */
#include "actors/gimmicks/ScrollSwitch_Block.hpp"

#include "actors/bodies/cBinarySlime.hpp"
#include "actors/bodies/cDecoi.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "actors/gimmicks/BodyContact.hpp"
#include "actors/gimmicks/ScrollSwitch.hpp"
#include "app/cSEManager.hpp"
#include "brimel/math/SaturatingCast.hpp"
#include "world/CharacterManager.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr SoundEffectId kRunOutSound = 78;
constexpr std::uint32_t kBlockColour = 0xFF404040u;
constexpr std::int32_t kPulsePeriod = 180;
constexpr float kStandTolerance = 1.0f;
constexpr std::int32_t kLongestFlash = 60;

} // namespace

void ScrollSwitch_Block::Update()
{
    const float s = speed;
    // The drive length is direction saturated to an int; each start and each re-arm loads timer
    // with it.
    const std::int32_t time = Brimel::SaturatingFloatToInt(DriveFrames());
    // Only a drive with time left is thrown back; a request that finds timer at 0 is just cleared
    // below.
    if (phase == ScrollSwitch::kStopRequest && timer > 0) {
        ThrowBackScroll(angle, s);
        timer = 0;
        running = 0;
        cSEManager::Play(kRunOutSound);
    }
    if (phase == ScrollSwitch::kStopRequest)
        phase = 0;
    if (frameCounter <= 1)
        SetScrollHeadingFromParam(*this);

    const auto start = [&](std::int32_t flashLife) {
        running = 1;
        timer = time;
        cSEManager::Player(eSePlayer::ScrollUp).Play();
        g_CharacterManager.CreateEffect({.x = x, .y = y, .kind = EffectKind::kParticle, .cell = 5, .scale = 2.0f,
                                         .scaleStep = 0.02f, .life = flashLife, .subtype = 5});
    };

    if (running) {
        // phase is reset to kDriving on every running frame, so a stop request is seen only if it
        // was set after this frame's update.
        phase = ScrollSwitch::kDriving;
        if (timer > 0) {
            --timer;
            PushCamera(angle, s, 1.0f);
            if (timer == 0)
                cSEManager::Play(kRunOutSound);
        }
        const bool heroineOn = StandsOnBox(*this, cPlayerObj, kStandTolerance);
        const bool decoyOn = cDecoiObj.active && StandsOnBox(*this, cDecoiObj, kStandTolerance);
        // Only the heroine and the decoy are checked here. held stays set while either stands on
        // it, so a re-armed block does not restart under them.
        if (!heroineOn && !decoyOn)
            held = 0;
        // Run out: re-armed, to start again once whatever stands on it has left.
        if (timer <= 0) {
            phase = 0;
            cSEManager::Play(kRunOutSound);
            running = 0;
            // Reloaded with the full time but with running at 0, so nothing is driven until the
            // next start.
            timer = time;
        }
        return;
    }
    if (!BoxOverlapsView(*this))
        return;

    const bool bodyOn = StandsOnBox(*this, cPlayerObj, kStandTolerance)
        || (cDecoiObj.active && StandsOnBox(*this, cDecoiObj, kStandTolerance))
        || (cBinarySlimeObj.active && StandsOnBox(*this, cBinarySlimeObj, kStandTolerance));
    if (bodyOn) {
        if (held == 0) {
            held = 1;
            // Starts only on held's rising edge. The flash lasts min(time, 60): a 90-frame drive
            // gives a 60-frame flash, a 30-frame drive a 30-frame flash.
            start(std::min(time, kLongestFlash));
        }
    } else {
        held = 0;
    }
    // Objects standing on it (not the removed ones: they take part in nothing).
    for (const auto& object : g_CharacterManager.objects) {
        const cEnemyObjectBase& o = *object;
        if (o.removed || o.positionLocked != 0 || o.active != 1 || o.onGround != 1)
            continue;
        // An object counts when its box bottom is within 1 px of this top and the two boxes
        // overlap sideways.
        if (std::fabs(o.boxBottom - boxTop) > kStandTolerance || !(o.boxRight > boxLeft && boxRight > o.boxLeft))
            continue;
        held = 1;
        if (objectLatch == 0) {
            objectLatch = 1;
            start(std::min(time, kLongestFlash));
        }
    }
    // objectLatch clears only on a frame when nothing at all held the block.
    if (held == 0)
        objectLatch = 0;
}

void ScrollSwitch_Block::Draw()
{
    DrawScrollSwitch(*this, kCell, kBlockColour, timer, running != 0);
    if (subCounter % kPulsePeriod == 0)
        g_CharacterManager.CreateEffect({.x = x, .y = y, .kind = EffectKind::kFlash, .speed = speed, .angle = angle});
}
