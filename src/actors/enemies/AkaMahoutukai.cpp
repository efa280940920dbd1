/*
 * Drives the rabbit apprentice between walking (phase 0) and casting (phase 1). While walking,
 * SeekKind12 sets seekState. In state 2 the apprentice stops and casts once it has walked its
 * frames. In state 0 it wanders and casts only when it is also near the view. A cast aims at frame
 * 19, fires at 40 and returns to walking at 55. Draw loops two cells picked by variant.
 */
#include "actors/enemies/AkaMahoutukai.hpp"

#include "app/cSEManager.hpp"
#include "scenes/cStageScene.hpp"
#include "world/CharacterManager.hpp"

#include <string>

namespace {

constexpr float kWalkSpeed = 1.0f;
constexpr float kDefaultWalkFrames = 180.0f;
constexpr float kCastReach = 120.0f; // casts only while this near the view
constexpr std::int32_t kAimFrame = 19;
constexpr std::int32_t kFireFrame = 40;
constexpr std::int32_t kCastEnd = 55;
constexpr int kFlameShot = 41;
constexpr float kShotSpeed = 6.0f;
constexpr int kShotLife = 800;
constexpr SoundEffectId kCastSound = 29;

} // namespace

// Rounds to the nearest multiple of 8192, an eighth of a turn. Worked example: 12000 gives
// 16096/8192 = 1, which is 8192. 61440 gives 65536, which is the 0x10000 named in the header.
std::int32_t AkaMahoutukai::RoundCastAngle(std::int32_t a) { return (a + 4096) / 8192 * 8192; }

void AkaMahoutukai::Action()
{
    // Starts a cast with cleared counters, so frameCounter times the cast frames from 0.
    const auto startCast = [this] {
        phase = 1;
        cell = 0;
        subCounter = 0;
        frameCounter = 0;
    };
    if (phase == 0) {
        speed = kWalkSpeed;
        SeekKind12();
        // A zero option is replaced by 180 and written back, so later walks keep that count.
        if (WalkFrames() == 0.0f)
            WalkFrames() = kDefaultWalkFrames;
        const float walkFrames = WalkFrames();
        const bool walkedEnough = static_cast<float>(frameCounter) >= walkFrames;
        // A seekState other than 0 or 2 neither casts nor wanders this frame.
        if (seekState == 2) {
            if (walkedEnough) {
                speed = 0.0f;
                startCast();
            }
        } else if (seekState == 0) {
            RandomWalk();
            speed = kWalkSpeed;
            const cStageScene& view = g_StageScene;
            // The view is widened by kCastReach on every side for this test.
            const bool nearView = x + halfSizeX > view.ViewLeft - kCastReach
                && view.ViewRight + kCastReach > x - halfSizeX && y + halfSizeY > view.ViewTop - kCastReach
                && view.ViewBottom + kCastReach > y - halfSizeY;
            if (walkedEnough && nearView)
                startCast();
        }
    } else if (phase == 1) {
        if (frameCounter == kAimFrame) {
            SetColor(200, 200, 200);
            // The heading is stored here, so the shot at frame 40 follows the aim taken at frame
            // 19 even if the heroine has moved since.
            castAngle = RoundCastAngle(AngleToPlayer(0));
            g_CharacterManager.CreateEffect({.x = x, .y = y + 10.0f, .kind = EffectKind::kFlameJet, .angle = castAngle,
                                             .alpha = 120, .alphaStep = -2.0f, .scale = 0.6f, .scaleStep = 0.1f,
                                             .life = 20});
        }
        if (frameCounter == kFireFrame) {
            // Only params 0 and 1 fire a bullet. Every param plays the cast sound.
            if (param == 0 || param == 1) {
                std::u16string source;
                AppendPlusCount(source);
                g_CharacterManager.SpawnEnemyBullet(x, y + 4.0f, kFlameShot, kShotSpeed, static_cast<float>(castAngle),
                                                    0.0f, 180.0f, 0.0f, kShotLife, damage, source);
            }
            cSEManager::Play(kCastSound);
        }
        // Counters are cleared so the next walk counts its frames from 0.
        if (frameCounter >= kCastEnd) {
            phase = 0;
            frameCounter = 0;
            subCounter = 0;
            cell = 0;
        }
    }
    // Facing follows `angle` in both phases.
    SetFacingFromAngle(angle);
}

void AkaMahoutukai::Draw()
{
    drawOffsetY = -2.0f;
    scale = 2.0f;
    // Variants 8 and 10 loop cells 0–1, and 9 and 11 loop cells 2–3, ten subCounter counts a cell.
    // Any other variant keeps its cell.
    if (variant == 8 || variant == 10) {
        cell = static_cast<std::uint16_t>(subCounter / 10);
        if (cell >= 2) {
            cell = 0;
            subCounter = 0;
        }
    } else if (variant == 9 || variant == 11) {
        cell = static_cast<std::uint16_t>(2 + subCounter / 10);
        if (cell >= 4) {
            cell = 2;
            subCounter = 0;
        }
    }
    DrawSpriteRow(kSheet);
}
