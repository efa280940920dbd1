// What a map object asks about the bodies: distances, sides, alignment, the angle to the heroine
// and the sight search in a cone. Questions only, apart from the search's rays and balloon.
#include "world/cEnemyObjectBase.hpp"

#include "actors/bodies/StageBodies.hpp"
#include "app/cSEManager.hpp"
#include "brimel/math/Angle.hpp"
#include "world/CharacterManager.hpp"
#include "world/EnemyObjectBaseHelpers.hpp"
#include "world/cMapHitObjectBase.hpp"
#include "world/cStageCamera.hpp"

#include <array>
#include <cmath>
#include <cstdint>

namespace {

using enemy_base::WrapAdd;
using enemy_base::BoxNearView;

// Kind ids, sounds and counts the base behaviours use.
constexpr float kRayStep = 40.0f;                 // a search ray's step and a tile's blocking reach
constexpr SoundEffectId kNoticeSound = 98;

} // namespace

float cEnemyObjectBase::DistanceToCharacter(int which)
{
    // "Far": an object more than 120 px outside the view, a body it cannot see.
    constexpr float kFar = 999.0f;
    constexpr float kBand = 120.0f;
    const float sx = g_StageCamera.ScrollX;
    const float sy = g_StageCamera.ScrollY;
    if (!(x + halfSizeX > sx - kBand && x - halfSizeX < sx + 480.0f + kBand && y + halfSizeY > sy - kBand
          && y - halfSizeY < sy + 480.0f + kBand))
        return kFar;
    // Each body is measured where it stood at the end of the last frame, at its hit centre.
    const auto to = [this](const cPlayer& body) {
        const float dx = x - body.committedX;
        const float dy = y - (body.committedY + static_cast<float>(body.hitCentreOffsetY));
        return std::sqrt(dx * dx + dy * dy);
    };
    switch (which) {
    case 0:
        return to(cPlayerObj);
    case 1: {
        const cDecoi& decoy = cDecoiObj;
        // Not out, flying back, or never placed.
        if (!decoy.active || decoy.decoyMode == 4 || (decoy.committedX == 0.0f && decoy.committedY == 0.0f))
            return kFar;
        return to(decoy);
    }
    case 2:
        // The mirrored body is measured too, so round harm reaches it as it reaches the others.
        return to(cBinarySlimeObj);
    default:
        return kFar;
    }
}

float cEnemyObjectBase::HorizontalDistanceToPlayer()
{
    if (cPlayerObj.homing)
        return 9999.0f;
    return std::fabs(x - cPlayerObj.committedX);
}

float cEnemyObjectBase::VerticalDistanceToPlayer()
{
    if (cPlayerObj.homing)
        return 9999.0f;
    return std::fabs(y - (cPlayerObj.committedY + static_cast<float>(cPlayerObj.hitCentreOffsetY)));
}

bool cEnemyObjectBase::IsAlignedWithPlayer(int side)
{
    const cPlayer::Box& her = cPlayerObj.HitBox;
    const bool vertical = boxTop <= her.bottom && her.top <= boxBottom;
    const bool horizontal = boxLeft <= her.right && her.left <= boxRight;
    switch (side) {
    case 0:
        return !IsRightOfPlayer() && vertical;
    case 1:
        return !IsBelowPlayer() && horizontal;
    case 2:
        return IsRightOfPlayer() && vertical;
    case 3:
        return IsBelowPlayer() && horizontal;
    default:
        return false;
    }
}

bool cEnemyObjectBase::IsRightOfPlayer() { return nextX > cPlayerObj.x; }

bool cEnemyObjectBase::IsBelowPlayer() { return nextY > cPlayerObj.y; }

int cEnemyObjectBase::AngleToPlayer(int)
{
    return Brimel::Atan2Float(cPlayerObj.committedX - x,
                              cPlayerObj.committedY + static_cast<float>(cPlayerObj.hitCentreOffsetY) - y);
}

bool cEnemyObjectBase::SearchPlayerInCone()
{
    if (searchDisabled)
        return false;

    static constexpr std::array<std::int32_t, 5> kRayOffsets {-5000, -2500, 0, 2500, 5000};
    for (std::size_t k = 0; k < kRayOffsets.size(); ++k) {
        const std::int32_t steps = rays.steps[k];
        rays.steps[k] = steps + 1;
        if (steps == 0) {
            rays.x[k] = x;
            rays.y[k] = y;
            rays.angles[k] = WrapAdd(angle, kRayOffsets[k]);
        }
    }

    bool found = false;
    for (std::size_t k = 0; k < kRayOffsets.size(); ++k) {
        rays.x[k] += kRayStep * Brimel::Cos16(rays.angles[k]);
        rays.y[k] += kRayStep * Brimel::Sin16(rays.angles[k]);
        const float d = CharacterManager::Distance(rays.x[k], rays.y[k], cPlayerObj.committedX, cPlayerObj.committedY);
        // A visible solid tile blocks the sight: the ray starts again from the object.
        g_CharacterManager.ForEachShownChipNear(rays.x[k], rays.y[k], kRayStep, [&](const cMapHitObjectBase& c) {
            if (c.onScreen == 1 && c.kind == 2 && CharacterManager::Distance(c.x, c.y, rays.x[k], rays.y[k]) <= kRayStep)
                rays.steps[k] = 0;
        });
        if (rays.steps[k] > 29)
            rays.steps[k] = 0;
        if (d <= 60.0f)
            found = true;
    }

    bool result = found;
    // An object just shot looks for its attacker even when no ray sees her.
    if (!found && hitThisFrame == 1 && hp < maxHp && BoxNearView(*this, 120.0f))
        result = true;
    if (hitThisFrame == 1) {
        hitThisFrame = 0;
        if (alwaysDrawn < 1 && defence > 0.0f)
            defence -= 0.05f;
    }
    if (result) {
        cSEManager::Player(kSoundEffectTable[kNoticeSound].variants[0]).Play();
        ShowBalloon(1);
    }
    return result;
}
