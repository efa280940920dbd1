/*
 * Moves, collects and draws a pooled coin. Action steers it by its flight kind (`param`) and
 * refreshes its hit box. Update counts the coin's own frames, which Action's timing reads. After
 * 20 updates it tests the pick-up. It also trails sparkles from a sparkling coin and collides it
 * with the world until it starts homing. Collect pays out and makes the coin inactive, and Draw
 * picks the sparkling or the plain picture.
 */
#include "actors/collectibles/Coin.hpp"

#include "actors/bodies/cBinarySlime.hpp"
#include "actors/bodies/cDecoi.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "actors/collectibles/CollectibleHelpers.hpp"
#include "app/SaveData.hpp"
#include "app/cSEManager.hpp"
#include "brimel/math/Random.hpp"
#include "brimel/math/RandomDraws.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/CharacterManager.hpp"
#include "world/DrawPriority.hpp"
#include "world/MakeArgb.hpp"
#include "world/cStageCamera.hpp"

#include <algorithm>
#include <cstdint>

namespace {

// Flight kinds (`param`).
constexpr std::int32_t kBouncing = 0;
constexpr std::int32_t kSparkling = 3;

// Passed to HomeOnPlayer on every homing frame. Speed only rises while it is at or below
// kTopHomingSpeed, so a homing coin can top out at 20.3 (or 20.2 when sparkling).
constexpr int kHomingTurnStep = 3000;
constexpr float kTopHomingSpeed = 20.0f;
constexpr SoundEffectId kCollectSound = 14;

constexpr int kCoinSheet = 248;
constexpr int kCoinCell = 1;
constexpr int kSparklingSheet = 63;
constexpr int kSparklingCell = 1;
constexpr std::uint16_t kCoinPriority = DrawPriority::kCoin;
constexpr std::uint32_t kSparklingColour = 0xF0464696u;

using Brimel::RandBelow;

} // namespace

void Coin::Action()
{
    // Cleared at the start of every action, before any flight kind runs.
    positionLocked = 0;
    if (param == kBouncing) {
        switch (phase) {
        // The first frame moves once, then starts a hop. Height grows downward, so -7 throws the
        // coin up. The counters are reset so that phase 1 times itself from 0.
        case 0:
            noWorldCollision = 0;
            MoveWithGravity();
            heightSpeed = -7.0f;
            phase = 1;
            ResetPhaseCounters(*this);
            break;
        case 1:
            // After nine frames the ground speed shrinks by a fifth each frame, and it snaps to
            // zero once it is tiny.
            if (frameCounter > 9) {
                speed *= 0.8f;
                if (speed <= 0.001f)
                    speed = 0.0f;
            }
            MoveWithGravity();
            heightSpeed += 0.4f;
            height += heightSpeed;
            // Worked example: landing at 5 gives a hop of -4. Landing at 0.3 gives -0.24, which is
            // above -0.3, so the coin stops bouncing.
            if (height > 0.0f) { // back on the ground: a smaller hop, none once it is slight
                heightSpeed *= -0.8f;
                if (heightSpeed > -0.3f)
                    heightSpeed = 0.0f;
                height = 0.0f;
            }
            // Phase 1 ends on frame count alone. The coin can still be in the air when it starts
            // homing, and its height is not reset.
            if (frameCounter > 9) {
                phase = 2;
                ResetPhaseCounters(*this);
            }
            break;
        case 2:
            // Homing passes through walls: Update skips CollideWorld while this is set.
            noWorldCollision = 1;
            HomeOnPlayer(kHomingTurnStep);
            if (speed <= kTopHomingSpeed)
                speed += 0.3f;
            break;
        default:
            break;
        }
    } else if (param == kSparkling) {
        // On the first counted frame it gets speed 5 and a random heading out of the whole turn.
        if (frameCounter == 1) {
            speed = 5.0f;
            angle = RandBelow(65537);
        }
        if (frameCounter <= 30) {
            MoveWithGravity();
            // Speed loses 0.16 a frame for 30 frames, so 5 falls to 0.2 and the drift stops there.
            // The coin then rests until frame 51.
            speed = std::max(0.0f, speed - 0.16f);
        }
        if (frameCounter > 50) {
            noWorldCollision = 1;
            HomeOnPlayer(kHomingTurnStep);
            if (speed <= kTopHomingSpeed)
                speed += 0.2f;
        }
    }
    // Refreshed after the move, so that Update's pick-up test sees this frame's position.
    UpdateHitBox();
}

void Coin::Update()
{
    ++frameCounter;
    // The else-if chain collects at most once per update. The heroine is tested first, then the
    // decoy, then the mirrored body.
    if (frameCounter >= kFirstCollectableUpdate) {
        // The decoy picks coins up only while it is out, the mirrored body only while it takes
        // part: an absent body's box stays where it was last and must not sweep up coins.
        const OverlapBox box = BoxOf(*this);
        if (OverlapsInclusive(box, BoxOf(cPlayerObj)))
            Collect();
        else if (cDecoiObj.active && OverlapsInclusive(box, BoxOf(cDecoiObj)))
            Collect();
        else if (cBinarySlimeObj.active && OverlapsInclusive(box, BoxOf(cBinarySlimeObj)))
            Collect();
    }
    // Every sixth frame a sparkling coin emits one particle up to 10 px to either side. The
    // particle's speed is 2 plus the masked draw.
    if (param == kSparkling && frameCounter % 6 == 0) {
        const int offset = RandBelow(21) - 10;
        const float rise = static_cast<float>(Brimel::RandMasked(3u) + 2);
        g_CharacterManager.CreateEffect({.x = x + static_cast<float>(offset), .y = y, .kind = EffectKind::kParticle,
                                         .speed = rise, .angle = 0xC000, .cell = 9});
    }
    // Collect set `param` to 0 earlier in this update, so a coin just taken skips the sparkle step
    // above. It can still collide with the world here.
    if (!noWorldCollision)
        CollideWorld();
}

void Coin::Collect()
{
    SaveData& save = g_SaveData;
    // The sum is formed in 64 bits so that adding one cannot overflow int, then clamped into
    // 0..kMoneyCap.
    save.LiveMoney = static_cast<int>(std::clamp<std::int64_t>(std::int64_t {save.LiveMoney} + 1, 0, SaveData::kMoneyCap));
    const int current = save.CurrentSlot;
    // A slot index outside 0..kSlotCount-1 counts toward slot 0.
    const std::size_t slot = static_cast<std::size_t>(current >= 0 && current < SaveData::kSlotCount ? current : 0);
    save.TotalCoins[slot] += 1u; // a count that wraps rather than stops
    // Six particles scattered up to 15 px around the coin, each with a random heading.
    for (int i = 0; i < 6; ++i) {
        const int dx = RandBelow(31) - 15;
        const int dy = RandBelow(31) - 15;
        const int a = RandBelow(65537);
        g_CharacterManager.CreateEffect({.x = x + static_cast<float>(dx), .y = y + static_cast<float>(dy),
                                         .kind = EffectKind::kParticle, .speed = 1.0f, .angle = a, .scale = 0.4f,
                                         .life = 40});
    }
    cSEManager::Play(kCollectSound);
    // Flight state is cleared so a coin handed out again by the pool starts fresh. Only `active`
    // takes it out of play.
    speed = 0.0f;
    direction = 0.0f;
    param = 0;
    frameCounter = 0;
    active = 0;
}

void Coin::Draw()
{
    const float sx = g_StageCamera.ScrollX;
    const float sy = g_StageCamera.ScrollY;
    // Both pictures are placed by their top-left corner, offset so the coin sits on its position.
    if (param == kSparkling)
        DrawCell({.slot = kSparklingSheet, .cell = kSparklingCell, .x = x - 10.0f - sx, .y = y + height - 10.0f - sy,
                  .priority = kCoinPriority, .scaleX = 0.5f, .scaleY = 0.5f, .colour = kSparklingColour,
                  .centred = false});
    else
        DrawCell({.slot = kCoinSheet, .cell = kCoinCell, .x = x - 4.0f - sx, .y = y + height - 4.0f - sy,
                  .priority = kCoinPriority, .colour = MakeArgb(255, red, green, blue), .centred = false});
}
