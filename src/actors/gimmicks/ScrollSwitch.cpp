/*
 * A switch that is in view and touched starts running. While running, it counts its timer down
 * each frame, pushes the camera along its heading by its speed, and removes itself once the timer
 * runs out. A stop request in its phase, set by a scroll-lock block, instead throws the camera
 * back, sends every scroll-lock block one step back and removes the switch. The heading comes from
 * param, looked up in the shared table during the first updates.
 */
#include "actors/gimmicks/ScrollSwitch.hpp"

#include "actors/bodies/cBinarySlime.hpp"
#include "actors/bodies/cDecoi.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "actors/gimmicks/BodyContact.hpp"
#include "app/cSEManager.hpp"
#include "brimel/math/Angle.hpp"
#include "brimel/math/SaturatingCast.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/CharacterManager.hpp"
#include "world/cStageCamera.hpp"

#include <array>
#include <cstdlib>

namespace {

// The camera push of each heading: the view moves against the arrow of a vertical switch and
// with it for a horizontal one.
struct ScrollHeadingRow
{
    std::int32_t param;
    std::int32_t angle;
    float pushX;
    float pushY;
};
constexpr std::array<ScrollHeadingRow, 4> kScrollHeadings {{
    {2, 0x4000, 0.0f, -1.0f},
    {4, 0x8000, 1.0f, 0.0f},
    {6, 0x0000, -1.0f, 0.0f},
    {8, 0xC000, 0.0f, 1.0f},
}};

constexpr std::int32_t kScrollLockBlock = 79;
constexpr SoundEffectId kRunOutSound = 78;
constexpr std::uint32_t kSwitchColour = 0xF0404040u;
constexpr std::uint32_t kDigitColour = 0xF0404040u;
constexpr float kDigitStep = 11.0f;
constexpr std::int32_t kPulsePeriod = 180;

} // namespace

void SetScrollHeadingFromParam(cEnemyObjectBase& o)
{
    // A param that is not in the table leaves angle and spin as they were.
    for (const ScrollHeadingRow& row : kScrollHeadings)
        if (row.param == o.param) {
            o.angle = row.angle;
            o.spin = row.angle;
        }
}

void PushCamera(std::int32_t angle, float s, float factor)
{
    for (const ScrollHeadingRow& row : kScrollHeadings)
        if (row.angle == angle) {
            // For example, heading 0x8000 with speed 3 and factor 1 adds 3 to VelocityX on each
            // running frame.
            g_StageCamera.VelocityX += row.pushX * s * factor;
            g_StageCamera.VelocityY += row.pushY * s * factor;
        }
}

void ThrowBackScroll(std::int32_t angle, float s)
{
    // The push is twice the running push and reversed: with speed 3 at heading 0x8000 it adds -6.
    PushCamera(angle, s, -2.0f);
    for (const auto& object : g_CharacterManager.objects) {
        cEnemyObjectBase& o = *object;
        if (o.removed || o.kind != kScrollLockBlock)
            continue;
        o.speed = 2.0f * s * Brimel::Cos16(angle);
        o.fallSpeed = 2.0f * s * Brimel::Sin16(angle);
        // In state 1, each block makes this one move on its next Action and then rests.
        o.param = 1;
    }
}

void DrawScrollSwitch(const cEnemyObjectBase& o, int cell, std::uint32_t colour, std::int32_t timer, bool running)
{
    const float sx = g_StageCamera.ScrollX;
    const float sy = g_StageCamera.ScrollY;
    DrawCell({.slot = ScrollSwitch::kSheet, .cell = cell, .x = o.x - 16.0f - sx, .y = o.y - 16.0f - sy,
              .priority = ScrollSwitch::kPriority, .angle = o.spin, .colour = colour, .centred = false});
    // The distance still to scroll, in tiles.
    const float frames = running ? static_cast<float>(timer) : o.direction;
    // Its size in 64 bits: a stage's speed and time can saturate the count to INT32_MIN, whose
    // size an int32 cannot hold.
    const std::int64_t tiles = std::abs(std::int64_t {Brimel::SaturatingFloatToInt(o.speed * frames / 32.0f)});
    std::array<std::int32_t, 3> digits {};
    int count = 0;
    // For example, 32 tiles gives two digits, 3 then 2. From 1000 tiles on, only the last three
    // digits show.
    if (tiles >= 100)
        digits[static_cast<std::size_t>(count++)] = static_cast<std::int32_t>(tiles / 100 % 10);
    if (tiles >= 10)
        digits[static_cast<std::size_t>(count++)] = static_cast<std::int32_t>(tiles / 10 % 10);
    digits[static_cast<std::size_t>(count++)] = static_cast<std::int32_t>(tiles % 10);
    for (int i = 0; i < count; ++i)
        DrawCell({.slot = ScrollSwitch::kDigitSheet, .cell = digits[static_cast<std::size_t>(i)],
                  .x = o.x + kDigitStep * static_cast<float>(i) - sx, .y = o.y - sy,
                  .priority = ScrollSwitch::kDigitPriority, .colour = kDigitColour});
}

void ScrollSwitch::Update()
{
    const float s = speed;
    // A stop request is acted on only while time is left; otherwise it is just cleared below.
    if (phase == kStopRequest && timer > 0) {
        ThrowBackScroll(angle, s);
        timer = 0;
        running = 0;
        removed = 1;
    }
    if (phase == kStopRequest)
        phase = 0;
    // The heading is set only while the frame count is at most 1.
    if (frameCounter <= 1)
        SetScrollHeadingFromParam(*this);

    if (running) {
        if (timer > 0) {
            --timer;
            PushCamera(angle, s, 1.0f);
        }
        // Run out (a time below 0 from the stage file counts as run out at once).
        if (timer <= 0) {
            removed = 1;
            cSEManager::Play(kRunOutSound);
        }
        return;
    }
    // A switch that is not running must be in view to start, and a removed one never starts again.
    if (removed || !BoxOverlapsView(*this))
        return;
    const bool touched = BoxOverlapsBody(*this, cPlayerObj) || (cDecoiObj.active && BoxOverlapsBody(*this, cDecoiObj))
        || (cBinarySlimeObj.active && BoxOverlapsBody(*this, cBinarySlimeObj));
    if (!touched)
        return;
    running = 1;
    // The value is saturated to int, since the stage time may be out of range.
    timer = Brimel::SaturatingFloatToInt(DriveFrames());
    cSEManager::Player(eSePlayer::ScrollUp).Play();
    g_CharacterManager.CreateEffect({.x = x, .y = y, .kind = EffectKind::kParticle, .cell = 5, .scale = 2.0f,
                                     .scaleStep = 0.02f, .life = 40, .subtype = 5});
    phase = kDriving;
}

void ScrollSwitch::Draw()
{
    DrawScrollSwitch(*this, kCell, kSwitchColour, timer, running != 0);
    // A pulse effect is raised every 180 counts of subCounter, carrying the switch's speed and
    // angle.
    if (subCounter % kPulsePeriod == 0)
        g_CharacterManager.CreateEffect({.x = x, .y = y, .kind = EffectKind::kFlash, .speed = speed, .angle = angle});
}
