/*
 * Makes a switch that the heroine, the decoy or the mirrored body presses while it is well inside
 * the view. Press adds PressFrames to the stage timer chosen by the row's member pointer and sets
 * param to 1 on every block of the linked kind. While pressed, Update counts frameCounter, spins
 * the switch and sparks, and it releases the switch once that timer is 0 or less. Draw shows the
 * face and, while pressed, steps the overlay alpha itself, so the overlay advances once per draw.
 */
#include "actors/gimmicks/TimedBlockSwitch.hpp"

#include "actors/bodies/cBinarySlime.hpp"
#include "actors/bodies/cDecoi.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "actors/gimmicks/BodyContact.hpp"
#include "actors/gimmicks/LinkedObjects.hpp"
#include "app/cSEManager.hpp"
#include "brimel/math/Random.hpp"
#include "brimel/math/RandomDraws.hpp"
#include "brimel/math/SaturatingCast.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "scenes/cStageScene.hpp"
#include "world/MakeArgb.hpp"
#include "world/cStageCamera.hpp"

#include <algorithm>

namespace {

// A switch is pressed only while its box is this far inside the view.
constexpr float kViewInset = 10.0f;
constexpr float kFaceY = 192.0f;
constexpr float kGaugeY = 172.0f;
// The spin of a pressed switch: a turn step every third count.
constexpr std::int32_t kTurnPeriod = 3;
constexpr std::uint32_t kTurnStep = 4000;
// The overlay: a slow swing between 80 and 254 while time is left, a fast blink in the last
// second (60 frames).
constexpr std::int32_t kLastSecond = 60;
constexpr std::int32_t kBlinkStart = 55;
constexpr std::int32_t kSwingStep = 5;
constexpr std::int32_t kSwingTop = 254;
constexpr std::int32_t kSwingBottom = 80;
constexpr std::int32_t kBlinkStep = 10;
// The gauge: one pixel per six frames left, at most 64, 19 px above the switch.
constexpr std::int32_t kFramesPerGaugePixel = 6;
constexpr std::int32_t kGaugeMaxWidth = 64;
constexpr float kGaugeRise = 19.0f;
constexpr std::uint32_t kGaugeColour = 0xBEFFFFFFu;

std::int32_t RandomAngle() { return Brimel::RandBelow(65537u); }

void MarkAt(const EffectRequest& look, float x, float y, std::int32_t angle)
{
    EffectRequest r = look;
    r.x = x;
    r.y = y;
    r.angle = angle;
    g_CharacterManager.CreateEffect(r);
}

} // namespace

void TimedBlockSwitch::Press()
{
    // A switch already pressed adds nothing, so several bodies touching it in one frame count
    // once.
    if (pressed)
        return;
    std::int32_t& timer = g_StageScene.*m_Row.timer;
    // A saturating add: a timer of 100 with a press time of 300 becomes 400.
    timer = Brimel::SaturatingFloatToInt(static_cast<float>(timer) + PressFrames());
    pressed = 1;
    overlayRising = 1;
    // Reset so the first count is 1, which plays the count sound and the press mark.
    frameCounter = 0;
    ForEachLinked({m_Row.linkedKind}, [](cEnemyObjectBase& block) {
        block.param = 1;
        FlashLinkedObject(block);
    });
}

void TimedBlockSwitch::Update()
{
    SetHitBox(y - halfSizeY, y + halfSizeY, x - halfSizeX, x + halfSizeX);
    // A zero p4 takes the angle, read before this frame's spin step.
    if (PressFrames() == 0.0f)
        PressFrames() = static_cast<float>(angle);

    if (!pressed && BoxOverlapsViewInset(*this, kViewInset)) {
        const cPlayer& h = cPlayerObj;
        // With topMayTouch, the heroine's bottom level with the switch's top presses it. Otherwise
        // she must reach past its top.
        const bool topTouches = m_Row.topMayTouch ? h.HitBox.bottom >= boxTop : h.HitBox.bottom > boxTop;
        if (OverlapsHorizontally(*this, h) && topTouches && boxBottom > h.HitBox.top)
            Press();
        const cDecoi& d = cDecoiObj;
        const float decoyTop = d.y - static_cast<float>(d.halfHeight);
        // The decoy presses only in mode 0, and only with its top inside the switch's vertical
        // span.
        if (d.active && d.decoyMode == 0 && OverlapsHorizontally(*this, d) && decoyTop >= boxTop && decoyTop < boxBottom)
            Press();
        const cBinarySlime& m = cBinarySlimeObj;
        if (m.active && m.movementMode == 0 && BoxOverlapsBody(*this, m))
            Press();
    }

    // An unpressed switch holds frameCounter at 0 and returns before the spin step.
    if (!pressed) {
        frameCounter = 0;
        return;
    }
    ++frameCounter;
    if (frameCounter == 1) {
        cSEManager::Player(eSePlayer::SwitchCountOn).Play();
        MarkAt(m_Row.pressMark, x, y, 0);
    }
    if (m_Row.sparklesWhileCounting && subCounter % 3 == 0)
        MarkAt({.kind = EffectKind::kParticle, .speed = 1.0f, .scale = 0.5f, .life = 40}, x, y, RandomAngle());
    if (g_StageScene.*m_Row.timer <= 0) {
        cSEManager::Player(eSePlayer::SwitchTimeEnd).Play();
        frameCounter = 0;
        pressed = 0;
    }
    if (frameCounter % kTurnPeriod == 0) {
        // Wraps past 0xFFFF: an angle of 64000 plus 4000 gives 68000, which becomes 2464.
        std::uint32_t turned = static_cast<std::uint32_t>(angle) + kTurnStep;
        if (static_cast<std::int32_t>(turned) > 0xFFFF)
            turned -= 0x10000u;
        angle = static_cast<std::int32_t>(turned);
    }
}

void TimedBlockSwitch::StepOverlay(std::int32_t timeLeft)
{
    // Above 60 frames the alpha swings by 5: rising from 0 it goes 5, 10 … 250, then 255 passes
    // 254, so it drops back to 250 and starts falling, and it rises again once at or below 80.
    // Exactly 60 resets it to 55. Below 60 it rises by 10 and wraps to 55 at 255, a 20-draw blink.
    if (timeLeft == kLastSecond) {
        overlayAlpha = kBlinkStart;
    } else if (timeLeft > kLastSecond) {
        if (overlayRising) {
            overlayAlpha += kSwingStep;
            if (overlayAlpha > kSwingTop) {
                overlayAlpha -= kSwingStep;
                overlayRising = 0;
            }
        } else {
            overlayAlpha -= kSwingStep;
            if (overlayAlpha <= kSwingBottom)
                overlayRising = 1;
        }
    } else {
        overlayAlpha += kBlinkStep;
        if (overlayAlpha >= 255)
            overlayAlpha = kBlinkStart;
    }
}

void TimedBlockSwitch::Draw()
{
    const float sx = x - g_StageCamera.ScrollX;
    const float sy = y - g_StageCamera.ScrollY;
    DrawRect({.slot = kSheet, .srcX = m_Row.srcX, .srcY = kFaceY, .srcWidth = 32.0f, .srcHeight = 32.0f,
              .dstX = sx - 16.0f, .dstY = sy - 16.0f, .dstWidth = 32.0f, .dstHeight = 32.0f, .priority = kPriority});
    if (!pressed)
        return;
    const std::int32_t timeLeft = g_StageScene.*m_Row.timer;
    StepOverlay(timeLeft);
    DrawRect({.slot = kSheet, .srcX = m_Row.overlayX, .srcY = kFaceY, .srcWidth = 32.0f, .srcHeight = 32.0f,
              .dstX = sx - 16.0f, .dstY = sy - 16.0f, .dstWidth = 32.0f, .dstHeight = 32.0f, .priority = kPriority,
              .colour = MakeArgb(overlayAlpha, 255, 255, 255)});
    if (subCounter % m_Row.drawSparkPeriod == 0)
        MarkAt(m_Row.drawSpark, x, y, RandomAngle());
    // One pixel per 6 frames, capped at 64. A timeLeft of 300 gives 50 px, 600 gives 64, and under
    // 6 gives no gauge. Odd widths are centred with integer halving.
    const std::int32_t width = std::min(timeLeft / kFramesPerGaugePixel, kGaugeMaxWidth);
    if (width > 0)
        DrawRect({.slot = kSheet, .srcX = m_Row.gaugeX, .srcY = kGaugeY, .srcWidth = 2.0f, .srcHeight = 2.0f,
                  .dstX = sx - static_cast<float>(width / 2), .dstY = sy - kGaugeRise,
                  .dstWidth = static_cast<float>(width), .dstHeight = 2.0f, .priority = kPriority,
                  .colour = kGaugeColour});
}
