/*
 * Runs a lantern that shots light and put out. Update clears the per-frame hit mark, runs the
 * bullet and world tests, and lights a dark lantern on a kind-4 tag. Action, while lit, passes the
 * tag on, throws flames, can be doused, and tints it. Draw shows one picture when dark and two
 * when lit.
 */
#include "actors/gimmicks/Tourou.hpp"

#include "app/cSEManager.hpp"
#include "brimel/math/Random.hpp"
#include "brimel/math/RandomDraws.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/CharacterManager.hpp"
#include "world/cStageCamera.hpp"

namespace {

// Shot kinds: 4 lights it (and is what it passes on once burning), 5 and 6 put it out.
constexpr std::int32_t kFireShot = 4;
constexpr std::int32_t kIceShot = 5;
constexpr std::int32_t kWaterShot = 6;
constexpr std::int32_t kPassOnFrames = 40;
constexpr SoundEffectId kLightSound = 46;
constexpr std::int32_t kNeutral = 64;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// Called once per axis, so a flame's x and y jitter independently.
float FlameOffset() { return static_cast<float>(Brimel::RandBelow(41u) - 20); }

} // namespace

void Tourou::Update()
{
    hitThisFrame = 0;
    HitByPlayerBullets();
    HitByEnemyBullets();
    CollideWorld();
    // Only a dark lantern is lit, so a repeated kind-4 tag neither restarts its count nor replays
    // the sound.
    if (touchedTag == kFireShot && phase == kDark) {
        frameCounter = 0;
        phase = kLit;
        cSEManager::Play(kLightSound);
    }
}

void Tourou::Action()
{
    bool doused = false;
    if (phase == kLit) {
        // From 40 frames after lighting, it sets its own tag to 4 on each of its frames, passing
        // the lighting on.
        if (frameCounter >= kPassOnFrames)
            SetTouchTag(kFireShot);
        if (frameCounter % 3 == 0) {
            const float dx = FlameOffset();
            const float dy = FlameOffset();
            g_CharacterManager.CreateEffect({.x = x + dx, .y = y + dy, .kind = EffectKind::kCrackle, .speed = 2.0f,
                                             .angle = 0xC000, .alpha = 0});
        }
        if (touchedTag == kIceShot || touchedTag == kWaterShot) {
            phase = kDark;
            frameCounter = 0;
            red = green = blue = kNeutral;
            // doused stops this frame from also stepping the lit colour below.
            doused = true;
        }
    }
    if (!doused) {
        if (phase == kDark) {
            red = green = blue = kNeutral;
        } else {
            // While lit, red gains 2 and green 1 on even counts, so both grow with the burn time
            // while blue stays neutral.
            if (frameCounter % 2 == 0) {
                red += 2;
                green += 1;
            }
            blue = kNeutral;
        }
    }
    // The box runs from 16 px above nextY to 80 px below it, 96 px tall, taken from the next
    // position.
    SetHitBox(nextY - 16.0f, nextY + 80.0f, nextX - halfSizeX, nextX + halfSizeX);
}

void Tourou::Draw()
{
    const float sx = x - g_StageCamera.ScrollX;
    const float sy = y - g_StageCamera.ScrollY;
    const auto rect = [](float srcY, float srcH, float dstX, float dstY, float dstW, float dstH) {
        DrawRect({.slot = kSheet, .srcX = 320.0f, .srcY = srcY, .srcWidth = 32.0f, .srcHeight = srcH, .dstX = dstX,
                  .dstY = dstY, .dstWidth = dstW, .dstHeight = dstH, .priority = kPriority, .colour = kOpaqueWhite});
    };
    if (phase == kDark) {
        // The 32×96 source is drawn doubled, at 64×192.
        rect(128.0f, 96.0f, sx - 16.0f, sy - 16.0f, 64.0f, 192.0f);
        subCounter = 0;
        return;
    }
    rect(96.0f, 32.0f, sx - 16.0f, sy - 16.0f, 128.0f, 128.0f);
    rect(160.0f, 64.0f, sx - 16.0f, sy, 64.0f, 128.0f);
}
