/*
 * Runs a turret that, while its box lies well inside the view, fires one enemy bullet whenever its
 * frame counter is a multiple of its interval. The start delay is loaded into the counter only
 * once. Param chooses between a fixed heading, an aimed shot and a flame shot.
 */
#include "actors/enemies/ShotHoudai.hpp"

#include "brimel/math/SaturatingCast.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "scenes/cStageScene.hpp"
#include "world/CharacterManager.hpp"
#include "world/MakeArgb.hpp"
#include "world/cStageCamera.hpp"

namespace {

constexpr float kViewInset = 16.0f; // the box must reach this far into the view
constexpr float kDefaultSpeed = 6.0f;
constexpr float kDefaultInterval = 180.0f;
constexpr int kPlainShot = 36;
constexpr int kFlameShot = 41;
constexpr int kShotLife = 999;

} // namespace

void ShotHoudai::Action()
{
    UpdateHitBox();
    const cStageScene& view = g_StageScene;
    // The box must reach more than 16 px into the view on every side. Otherwise the turret neither
    // sets its defaults nor fires.
    if (!(boxRight > view.ViewLeft + kViewInset && boxLeft < view.ViewRight - kViewInset
          && boxBottom > view.ViewTop + kViewInset && boxTop < view.ViewBottom - kViewInset))
        return;

    if (speed == 0.0f)
        speed = kDefaultSpeed;
    // The start delay is taken once into the counter, so the first shot comes that much earlier.
    if (StartDelay() != 0.0f) {
        // The counter starts at the delay. Clearing the delay afterwards keeps it from being
        // loaded again.
        frameCounter = Brimel::SaturatingFloatToInt(StartDelay());
        StartDelay() = 0.0f;
    }
    if (Interval() == 0.0f)
        Interval() = kDefaultInterval;
    const std::int32_t interval = Brimel::SaturatingFloatToInt(Interval());
    // An interval of 0 or less never fires. This also covers a saturated negative value.
    if (interval <= 0 || frameCounter % interval != 0)
        return;

    int pattern = kPlainShot;
    int heading = angle;
    // Params 0 and 2 fire along the angle, 1 aims at the heroine, and 10 fires a flame shot. Any
    // other param never fires.
    switch (param) {
    case 0:
    case 2:
        break;
    case 1:
        heading = AngleToPlayer(0);
        break;
    case 10:
        pattern = kFlameShot;
        break;
    default:
        return;
    }
    g_CharacterManager.SpawnEnemyBullet(x, y - 2.0f, pattern, speed, static_cast<float>(heading), 0.0f, 0.0f, 0.0f,
                                        kShotLife, 1.0f, u"");
    ++shotsFired;
}

void ShotHoudai::Draw()
{
    // Param 1 turns the turret's picture to follow the heroine. Other params turn it to the fixed
    // heading.
    spin = param == 1 ? AngleToPlayer(0) : angle;
    cell = 0;
    DrawCell({.slot = kSheet, .cell = 0, .x = x - g_StageCamera.ScrollX, .y = y - g_StageCamera.ScrollY,
              .priority = kBodyPriority, .angle = spin, .colour = MakeArgb(255, red, green, blue)});
}
