/*
 * Runs a spring that, each frame, tests by its heading whether each body and each springable
 * object sits at its face, and launches whichever does. Each launch spawns rings, plays the sound
 * and starts the bounce through Fired. Draw later shows the bounce frames and ends the bounce once
 * its counts run out.
 */
#include "actors/gimmicks/Bane.hpp"

#include "actors/bodies/cPlayer.hpp"
#include "actors/gimmicks/BodyContact.hpp"
#include "actors/gimmicks/SpringLaunch.hpp"
#include "app/cSEManager.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/CharacterManager.hpp"
#include "world/cStageCamera.hpp"

#include <cmath>

namespace {

constexpr std::int32_t kUp = 0xC000;
constexpr std::int32_t kDown = 0x4000;
constexpr std::int32_t kRight = 0;
constexpr std::int32_t kLeft = 0x8000;

// The sound played on every launch, including launches of objects.
constexpr SoundEffectId kSpringSound = 21;
// An object takes a share of the spring's speed.
constexpr float kObjectUpShare = 0.6f;
constexpr float kObjectDownShare = 0.8f;
constexpr float kObjectSideShare = 0.6f;
// How near an object's face must be to the spring's: within 2 px, and sideways it must overlap
// the spring by more than 3 px.
constexpr float kObjectReach = 2.0f;
constexpr float kObjectSideOverlap = 3.0f;
constexpr float kDownReach = 5.0f;
// The rings appear this far out along the heading.
constexpr float kRingOffset = 20.0f;
// Three bounce frames of four counts each.
constexpr std::int32_t kBounceCounts = 4;
constexpr std::int32_t kLastBounceCount = 11;

// The looks on the objects' picture, by param: the standing spring and, after it, its bounce
// frames.
constexpr float kLookY = 64.0f;
constexpr float kCell = 32.0f;

} // namespace

// Resetting the counter restarts the bounce frames even if a bounce is already showing.
void Bane::Fired()
{
    subCounter = 0;
    variant = kBouncing;
    cSEManager::Play(kSpringSound);
}

void Bane::SpringPair(float px, float py, std::int32_t a) const
{
    CharacterManager& m = g_CharacterManager;
    m.CreateEffect({.x = px, .y = py, .kind = EffectKind::kNarrowRing, .angle = a, .alpha = 250, .scale = 0.1f,
                    .scaleStep = 0.15f});
    m.CreateEffect({.x = px, .y = py, .kind = EffectKind::kNarrowRing, .angle = a, .alpha = 250, .scale = 0.05f,
                    .scaleStep = 0.05f});
}

void Bane::Up()
{
    ForEachLaunchableBody(true, [this](cPlayer& body) {
        // A body is launched only when its hit box bottom equals the spring's top exactly.
        if (!OverlapsHorizontally(*this, body) || body.HitBox.bottom != boxTop)
            return;
        LaunchBodyUp(body, speed);
        SpringPair(x, y - kRingOffset, 0x4000);
        Fired();
    });
    ForEachSpringableObject(true, [this](cEnemyObjectBase& o) {
        // An object must be within 2 px of the top, overlap the spring, and not be rising.
        if (!(o.boxRight > boxLeft && boxRight > o.boxLeft) || std::fabs(o.boxBottom - boxTop) > kObjectReach
            || o.fallSpeed < 0.0f)
            return;
        SpringPair(x, y - kRingOffset, 0x4000);
        Fired();
        o.fallSpeed = -(speed * kObjectUpShare);
        // Lifting the object 3 px takes it off the face, so the next frame does not catch it
        // again.
        o.SetPosition(o.nextX, o.nextY - 3.0f);
    });
}

void Bane::Down()
{
    ForEachLaunchableBody(false, [this](cPlayer& body) {
        if (!OverlapsHorizontally(*this, body) || std::fabs(body.HitBox.top - boxBottom) > kDownReach)
            return;
        LaunchBodyDown(body, speed);
        SpringPair(x, y + kRingOffset, -0x4000);
        Fired();
    });
    ForEachSpringableObject(false, [this](cEnemyObjectBase& o) {
        // An object counts when its top, moved by its fall speed either way, stays within 2 px of
        // the spring's bottom.
        if (!(o.boxRight > boxLeft && boxRight > o.boxLeft) || o.boxTop + o.fallSpeed > boxBottom + kObjectReach
            || o.boxTop - o.fallSpeed < boxBottom - kObjectReach)
            return;
        // The down heading gives an object a single ring with the effect's other defaults, not the
        // pair.
        g_CharacterManager.CreateEffect(
            {.x = x, .y = y + kRingOffset, .kind = EffectKind::kNarrowRing, .angle = -0x4000});
        Fired();
        o.fallSpeed = speed * kObjectDownShare;
        o.nextY += 2.0f;
    });
}

void Bane::Right()
{
    ForEachLaunchableBody(false, [this](cPlayer& body) {
        if (!OverlapsVertically(*this, body) || body.HitBox.left != boxRight)
            return;
        LaunchBodySideways(body, speed);
        SpringPair(x + kRingOffset, y, 0x8000);
        Fired();
    });
    ForEachSpringableObject(false, [this](cEnemyObjectBase& o) {
        // Sideways, an object must overlap the spring by more than 3 px vertically and come within
        // reach as its speed moves it.
        if (!(o.boxTop < boxBottom - kObjectSideOverlap && o.boxBottom > boxTop + kObjectSideOverlap)
            || o.boxLeft + o.speed > boxRight + kObjectReach || o.boxLeft - o.speed < boxRight - kObjectReach)
            return;
        SpringPair(x + kRingOffset, y, 0x8000);
        Fired();
        o.speed = speed * kObjectSideShare;
        o.nextX += 2.0f;
    });
}

void Bane::Left()
{
    // Unlike the other headings, touching edges count as overlapping here.
    ForEachLaunchableBody(false, [this](cPlayer& body) {
        const cPlayer::Box& b = body.HitBox;
        // For example, a body whose top equals the spring's bottom still counts here.
        if (!(boxBottom >= b.top && b.bottom >= boxTop) || b.right != boxLeft)
            return;
        LaunchBodySideways(body, -speed);
        SpringPair(x - kRingOffset, y, 0);
        Fired();
    });
    ForEachSpringableObject(false, [this](cEnemyObjectBase& o) {
        if (!(o.boxTop < boxBottom - kObjectSideOverlap && o.boxBottom > boxTop + kObjectSideOverlap)
            || o.boxRight - o.speed > boxLeft + kObjectReach || o.boxRight + o.speed < boxLeft - kObjectReach)
            return;
        SpringPair(x - kRingOffset, y, 0);
        Fired();
        o.speed = -(speed * kObjectSideShare);
        o.nextX -= 2.0f;
    });
}

// Any other angle launches nothing.
void Bane::Update()
{
    switch (angle) {
    case kUp: Up(); break;
    case kDown: Down(); break;
    case kRight: Right(); break;
    case kLeft: Left(); break;
    default: break;
    }
}

void Bane::Draw()
{
    // The three bounce frames cover counts 0-3, 4-7 and 8-11. The bounce ends after count 11.
    if (variant == kBouncing && subCounter > kLastBounceCount) {
        subCounter = 0;
        variant = 0;
    }
    // A param outside 0 to 2 draws nothing, though launches still happen.
    if (param < 0 || param > 2)
        return;
    const std::int32_t frame = variant == kBouncing ? subCounter / kBounceCounts : 0;
    // The standing look is column 1 + 3 × param, and each bounce frame is one column further. For
    // example, param 1 at frame 2 reads column 6, at x 192.
    const float srcX = static_cast<float>(frame + 1 + 3 * param) * kCell;
    // The picture points up; the heading turns it (up plus a quarter is no turn).
    const std::int32_t turn = static_cast<std::int32_t>(static_cast<std::uint32_t>(angle) + 0x4000u);
    DrawRect({.slot = kSheet, .srcX = srcX, .srcY = kLookY, .srcWidth = kCell, .srcHeight = kCell,
              .dstX = x - g_StageCamera.ScrollX - 16.0f, .dstY = y - g_StageCamera.ScrollY - 16.0f, .dstWidth = kCell,
              .dstHeight = kCell, .priority = kPriority, .angle = turn});
}
