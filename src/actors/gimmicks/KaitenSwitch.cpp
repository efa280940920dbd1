/*
 * Turns the stage when a body reaches the rotation switch. Update snaps each body within reach
 * onto it, hands the scene the direction and rounded step count, and sets the rotate state. The
 * switch marks itself removed once the scene's remaining steps drop below 1. Draw tints it by its
 * turn, spins it during the turn, prints the turn in degrees and now and then queues a turn-mark
 * effect.
 */
#include "actors/gimmicks/KaitenSwitch.hpp"

#include "actors/bodies/cBinarySlime.hpp"
#include "actors/bodies/cDecoi.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "actors/gimmicks/BodyContact.hpp"
#include "app/cSEManager.hpp"
#include "brimel/math/SaturatingCast.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "scenes/cStageScene.hpp"
#include "world/CharacterManager.hpp"
#include "world/MakeArgb.hpp"
#include "world/cStageCamera.hpp"

#include <array>
#include <cstdlib>

namespace {

constexpr float kReach = 20.0f;
constexpr std::int32_t kSpinStep = 256;
constexpr std::int32_t kAlpha = 240;
// 128 steps is a half turn, at 64 steps a quarter.
constexpr std::int32_t kHalfTurnSteps = 128;
constexpr std::uint32_t kDigitColour = 0xF03A3A50u;
constexpr std::int32_t kMarkPeriod = 250;

// The tint of the switch by the turn it shows: warm for a positive turn, yellow for a half turn,
// cool otherwise.
struct SwitchTint
{
    std::int32_t red;
    std::int32_t green;
    std::int32_t blue;
};
constexpr SwitchTint kPositiveTint {104, 60, 60};
constexpr SwitchTint kHalfTurnTint {94, 94, 60};
constexpr SwitchTint kOtherTint {60, 60, 104};

// The shown digits: hundreds, tens and units at these x offsets.
constexpr std::array<float, 3> kDigitOffsets {-12.0f, -1.0f, 10.0f};

// Angle arithmetic wraps at 32 bits without signed overflow.
std::int32_t Wrap(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

} // namespace

void KaitenSwitch::Snap(cPlayer& body)
{
    fired = 1;
    cSEManager::Player(eSePlayer::ScrollKaiten).Play();
    // Clearing vy before the teleport leaves the body at rest on the switch's centre.
    body.vy = 0.0f;
    body.Teleport(x, y);
}

void KaitenSwitch::Update()
{
    // All three checks run in one frame, so every body in reach is snapped; fired only stops later
    // frames.
    if (BoxOverlapsView(*this) && fired == 0) {
        if (DistanceToCharacter(1) <= kReach)
            Snap(cDecoiObj);
        const cBinarySlime& mirrored = cBinarySlimeObj;
        // The mirrored body is measured from its committed position, and only while active.
        if (mirrored.active && CharacterManager::Distance(x, y, mirrored.committedX, mirrored.committedY) <= kReach)
            Snap(cBinarySlimeObj);
        if (DistanceToCharacter(0) <= kReach)
            Snap(cPlayerObj);
        if (fired == 1) {
            cStageScene& scene = g_StageScene;
            scene.State = StageSceneState::Rotate;
            // A turn of -64 is stored as 64 with RotateClockwise set to 1. Draw's tint and flip
            // therefore treat a fired switch as a positive turn.
            if (TurnSteps() < 0.0f) {
                scene.RotateClockwise = 1;
                TurnSteps() = -TurnSteps();
            } else {
                scene.RotateClockwise = 0;
            }
            // SetRotateDistances runs only after the steps and the direction are set.
            scene.RotateSteps = cStageScene::RoundRotateSteps(Brimel::SaturatingFloatToInt(TurnSteps()));
            cStageScene::SetRotateDistances();
        }
    }
    // This runs even out of view, so a fired switch is removed once the steps fall below 1,
    // wherever the camera is.
    if (fired == 1 && g_StageScene.RotateSteps < 1)
        removed = 1;
}

void KaitenSwitch::Draw()
{
    const cStageScene& scene = g_StageScene;
    const float sx = g_StageCamera.ScrollX;
    const float sy = g_StageCamera.ScrollY;
    const std::int32_t steps = Brimel::SaturatingFloatToInt(TurnSteps());
    // 64 steps show 90 degrees, -128 show -180 and 32 show 45.
    const std::int32_t shown = Brimel::SaturatingFloatToInt(TurnSteps() / 64.0f * 90.0f);

    // Only +180 takes the half-turn tint; -180 has a non-positive turn and takes the cool tint.
    const SwitchTint& tint = shown == 180 ? kHalfTurnTint : (TurnSteps() > 0.0f ? kPositiveTint : kOtherTint);
    red = tint.red;
    green = tint.green;
    blue = tint.blue;
    if (fired == 1) {
        // Spins 256 angle units a frame, against the scene's direction flag; Wrap keeps the sum in
        // 32 bits.
        spin = Wrap(static_cast<std::int64_t>(spin) + (scene.RotateClockwise == 1 ? -kSpinStep : kSpinStep));
        // On every second frame a spark is queued, aimed at three times the stage angle.
        if (subCounter % 2 == 0)
            g_CharacterManager.CreateEffect({.x = x + 5.0f, .y = y + 5.0f, .kind = EffectKind::kParticle, .speed = 5.0f,
                                             .angle = Wrap(static_cast<std::int64_t>(scene.StageAngle) * 3), .cell = 6,
                                             .scale = 0.7f, .scaleStep = -0.02f, .life = 20});
    }
    DrawCell({.slot = kSheet, .cell = kCell, .x = x - 16.0f - sx, .y = y - 16.0f - sy, .priority = kPriority,
              .angle = spin, .flip = TurnSteps() <= 0.0f ? 1 : 0, .colour = MakeArgb(kAlpha, red, green, blue),
              .centred = false});

    // Its size in 64 bits: a stage's turn can saturate the angle to INT32_MIN.
    const std::int64_t degrees = std::abs(std::int64_t {shown});
    // 45 degrees give the digits 0, 4, 5, with only the tens and units drawn; 180 draws all three.
    const std::array<std::int32_t, 3> digits {static_cast<std::int32_t>(degrees / 100 % 10),
                                              static_cast<std::int32_t>(degrees / 10 % 10),
                                              static_cast<std::int32_t>(degrees % 10)};
    const std::array<bool, 3> drawn {degrees >= 100, degrees >= 10, true};
    for (std::size_t i = 0; i < digits.size(); ++i)
        if (drawn[i])
            DrawCell({.slot = kDigitSheet, .cell = digits[i], .x = x + kDigitOffsets[i] - sx, .y = y - sy,
                      .priority = kDigitPriority, .colour = kDigitColour});

    // When subCounter is a multiple of 250, a mark is queued: cell 3 for exactly 128 steps, 1 for
    // a negative turn, 2 otherwise.
    if (subCounter % kMarkPeriod == 0) {
        const int cell = steps == kHalfTurnSteps ? 3 : (TurnSteps() < 0.0f ? 1 : 2);
        g_CharacterManager.CreateEffect({.x = x, .y = y, .kind = EffectKind::kTurner, .angle = angle, .cell = cell});
    }
}
