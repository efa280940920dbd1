/*
 * Draws the board and runs its demonstration inside that draw: the sign and its glass go first,
 * then the param picks a loop whose phase (0 to 3) and timer t move the figures. Each loop moves a
 * figure by fixed steps while t lies in a window, changes phase when a position or wait is
 * reached, and sets t back to 0 at each change; t is only read and reset here. DrawFigure finds
 * the figure's cell by animation id, turns its timing into squash speeds and holds for
 * AdvanceSquash, and draws the scaled cell.
 */
#include "actors/town/TutorialBoard.hpp"

#include "actors/bodies/SquashAndStretch.hpp"
#include "actors/collectibles/CollectibleHelpers.hpp"
#include "brimel/math/Random.hpp"
#include "brimel/math/RandomDraws.hpp"
#include "brimel/math/SaturatingCast.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "scenes/cStageScene.hpp"
#include "world/MakeArgb.hpp"
#include "world/cStageCamera.hpp"

#include <algorithm>
#include <array>

namespace {

// Where the figures start, from the board's centre, and where the moon piece hangs.
constexpr float kGround = 21.0f;
// The moon hangs 61 above the ground line (21 - (-40)).
constexpr float kJumpStartX = -20.0f;
constexpr float kChaseStartX = -50.0f;
constexpr float kMoonHeight = -40.0f;

// The jump demonstration: run right, run back, jump, grab, fall, stand, rest.
constexpr std::int32_t kRunRightFrom = 30;
constexpr std::int32_t kRunRightTo = 90;
constexpr std::int32_t kRunBackFrom = 120;
constexpr std::int32_t kRunBackTo = 150;
constexpr std::int32_t kJumpAt = 180;
constexpr std::int32_t kJumpUntil = 260;
// The speed grows by 1 before each move, so the rises run 11, 10, 9, ...; after 9 frames (t = 188)
// the figure is 63 up, at 21 - 63 = -42, past the moon's -40.
constexpr float kJumpSpeed = -12.0f;
// Counted from the grab: falling 1, 2, 3, ... from -42, the figure passes the ground 63 below
// after 11 frames (66 in all), at t = 40, and is clamped to it.
constexpr std::int32_t kFallFrom = 30;
constexpr std::int32_t kFallTo = 90;
constexpr std::int32_t kStandFrames = 120;
constexpr std::int32_t kJumpRestFrames = 20;

// The chase: figure 1 walks off, figure 2 follows faster and faster until it has passed.
constexpr std::int32_t kChaseWait = 60;
// Figure 1 walks 81 frames at 1.4, 113.4 in all; figure 2's speed grows 0.1 before each move, so
// after n dash frames it has gone 0.05·n·(n+1), first past 113.4 at n = 48 (117.6, t = 187).
constexpr std::int32_t kWalkFrom = 20;
constexpr std::int32_t kWalkTo = 100;
constexpr float kWalkStep = 1.4f;
constexpr std::int32_t kDashFrom = 140;
constexpr std::int32_t kDashTo = 240;
constexpr float kDashAcceleration = 0.1f;
constexpr std::int32_t kPassedFrames = 60;
constexpr std::int32_t kChaseRestFrames = 30;

// Animation ids as the bodies use them.
constexpr std::int32_t kStand = 0;
constexpr std::int32_t kStandMirrored = 1;
constexpr std::int32_t kRun = 2;
constexpr std::int32_t kRunMirrored = 3;
constexpr std::int32_t kFallMirrored = 7;
constexpr std::int32_t kJumpMirrored = 9;
constexpr std::int32_t kMoonPoseMirrored = 17;

constexpr std::uint32_t kNeutral = 0xFF404040u;
constexpr std::int32_t kGlassAlpha = 100;
constexpr std::int32_t kNeutralTint = 64;

// The cells the demonstrations use, on the bodies' sheet.
enum class CellTiming : int
{
    Still,
    Breathing, // at 42 counts: a breath of random length
    RunSquash, // at 15 counts: a step's squash of random length
    MoonPose,  // from 30 counts on: shrinks and springs back
};

// A row matches animation ids firstId to lastId; x, y, width and height cut the cell from
// kBodySheet, and offsetY places its top relative to the figure.
struct CellRow
{
    std::int32_t firstId;
    std::int32_t lastId;
    float x;
    float y; // figure 1's row; figure 2 stands on its own row
    float width;
    float height;
    float offsetY;
    CellTiming timing;
};

constexpr std::array<CellRow, 5> kCells {{
    {0, 1, 0.0f, 0.0f, 36.0f, 28.0f, -1.0f, CellTiming::Breathing},
    {2, 3, 0.0f, 0.0f, 36.0f, 28.0f, -1.0f, CellTiming::RunSquash},
    {7, 7, 0.0f, 120.0f, 36.0f, 32.0f, 0.0f, CellTiming::Still},
    {9, 9, 0.0f, 56.0f, 36.0f, 32.0f, 0.0f, CellTiming::Still},
    {17, 17, 0.0f, 184.0f, 36.0f, 32.0f, 0.0f, CellTiming::MoonPose},
}};
// Figure 2 takes its breathing cell from this row; figure 1 passes -1 and keeps the table's row.
constexpr float kFigure2StandY = 30.0f;

constexpr std::int32_t kBreathCounts = 42;
constexpr std::int32_t kStepCounts = 15;
constexpr std::int32_t kMoonPoseCounts = 30;
constexpr float kMoonPoseSmallest = 0.6f;

std::int32_t RandomHold(std::uint32_t spread, std::int32_t least)
{
    return Brimel::RandBelow(spread) + least;
}

} // namespace

// Sign and glass share the board's position less the scroll, and its spin; a param other than 0 or
// 1 draws no figures.
void TutorialBoard::Draw()
{
    const float sx = g_StageCamera.ScrollX;
    const float sy = g_StageCamera.ScrollY;
    DrawCell({.slot = kSignSheet, .cell = 0, .x = x - sx, .y = y - sy, .priority = kSignPriority, .angle = spin,
              .colour = MakeArgb(255, red, green, blue)});
    DrawCell({.slot = kSignSheet, .cell = 1, .x = x - sx, .y = y - sy, .priority = kGlassPriority, .angle = spin,
              .colour = MakeArgb(kGlassAlpha, red, green, blue)});
    if (param == 1)
        ChaseDemonstration();
    else if (param == 0)
        JumpDemonstration();
}

// Phase 0 shows figure 1 alone, phase 1 adds figure 2 and runs walk and dash until figure 2 is
// right of figure 1, phase 2 shows figure 1, phase 3 draws nothing and puts figure 1 back.
// FigurePlaced is never cleared here, so its block places figure 1 only on the first draw.
void TutorialBoard::ChaseDemonstration()
{
    std::int32_t& t = subCounter;
    std::int32_t& phase = Phase();
    if (FigurePlaced() == 0.0f) {
        FigurePlaced() = 1.0f;
        figure1.x = x + kChaseStartX;
        figure1.y = y + kGround;
    }
    // figure2.verticalSpeed serves as its horizontal speed; it is 0 again here because it is
    // cleared when figure 2 passes.
    if (phase == 0 && t >= kChaseWait) {
        phase = 1;
        t = 0;
        figure2.x = x + kChaseStartX;
        figure2.y = y + kGround;
    }
    if (phase == 1) {
        if (t >= kWalkFrom && t <= kWalkTo)
            figure1.x += kWalkStep;
        if (t >= kDashFrom && t <= kDashTo) {
            figure2.verticalSpeed += kDashAcceleration;
            figure2.x += figure2.verticalSpeed;
        }
        if (figure2.x > figure1.x) {
            t = 0;
            phase = 2;
            figure2.verticalSpeed = 0.0f;
        }
    }
    if (phase == 2 && t >= kPassedFrames) {
        t = 0;
        phase = 3;
    }
    if (phase == 3 && t >= kChaseRestFrames) {
        t = 0;
        phase = 0;
        figure1.x = x + kChaseStartX;
        figure1.y = y + kGround;
    }
    if (phase <= 2)
        TutorialBoardFigure1Draw();
    if (phase == 1)
        TutorialBoardFigure2Draw();
}

// Phase 0 runs, jumps and grabs, phase 1 hangs in the pose until kFallFrom and then falls, phase 2
// stands, phase 3 hides the figure. The moon is drawn only in phase 0, so it vanishes at the grab.
void TutorialBoard::JumpDemonstration()
{
    std::int32_t& t = subCounter;
    std::int32_t& phase = Phase();
    Figure& f = figure1;
    if (FigurePlaced() == 0.0f) {
        FigurePlaced() = 1.0f;
        f.x = x + kJumpStartX;
        f.y = y + kGround;
    }
    if (phase == 0) {
        if (t >= kRunRightFrom && t <= kRunRightTo) {
            f.animationId = kRun;
            f.x += 1.0f;
        }
        if (t >= kRunBackFrom && t <= kRunBackTo) {
            f.animationId = kRunMirrored;
            f.x -= 1.0f;
        }
        if (t == kJumpAt) {
            f.animationFrame = 0;
            f.verticalSpeed = kJumpSpeed;
            f.animationId = kJumpMirrored;
        }
        if (t >= kJumpAt && t <= kJumpUntil) {
            f.verticalSpeed += 1.0f;
            f.y += f.verticalSpeed;
            if (f.y <= y + kMoonHeight) {
                // The moon piece is reached: the pose, and the burst a collected piece makes.
                f.animationFrame = 0;
                f.animationId = kMoonPoseMirrored;
                phase = 1;
                t = 0;
                f.verticalSpeed = 0.0f;
                SpawnMoonBurst(f.x, f.y);
            }
        }
    }
    if (phase == 1 && t >= kFallFrom && t <= kFallTo) {
        f.animationId = kFallMirrored;
        f.verticalSpeed += 1.0f;
        f.y += f.verticalSpeed;
        if (f.y >= y + kGround) {
            f.y = y + kGround;
            t = 0;
            phase = 2;
            f.verticalSpeed = 0.0f;
            f.animationId = kStandMirrored;
        }
    }
    if (phase == 2 && t >= kStandFrames) {
        t = 0;
        phase = 3;
    }
    if (phase == 3 && t >= kJumpRestFrames) {
        t = 0;
        phase = 0;
        // Cleared so the placement block runs again on the next draw, to the same start.
        FigurePlaced() = 0.0f;
        f.x = x + kJumpStartX;
        f.y = y + kGround;
    }
    if (phase <= 2)
        TutorialBoardFigure1Draw();
    if (phase == 0)
        DrawCell({.slot = kMoonSheet, .cell = 0, .x = x - g_StageCamera.ScrollX,
                  .y = y + kMoonHeight - g_StageCamera.ScrollY, .priority = kMoonPriority, .angle = spin,
                  .colour = kNeutral});
}

void TutorialBoard::TutorialBoardFigure1Draw() { DrawFigure(figure1, -1.0f); }

void TutorialBoard::TutorialBoardFigure2Draw() { DrawFigure(figure2, kFigure2StandY); }

// The animation count stops while the stage is paused or looking around, while holdTimer runs or
// during hit stop, so the cell timings stop with the stage.
void TutorialBoard::DrawFigure(Figure& f, float standY)
{
    const cStageScene& scene = g_StageScene;
    if (scene.State != StageSceneState::Pause && scene.State != StageSceneState::LookAround && holdTimer <= 0
        && scene.HitStopTimer <= 0)
        ++f.animationFrame;

    const auto row = std::find_if(kCells.begin(), kCells.end(), [&f](const CellRow& r) {
        return f.animationId >= r.firstId && f.animationId <= r.lastId;
    });
    if (row == kCells.end())
        return; // the demonstrations use no other id
    const float cellY = (standY >= 0.0f && row->timing == CellTiming::Breathing) ? standY : row->y;
    std::int32_t& n = f.animationFrame;
    switch (row->timing) {
    case CellTiming::Still:
        break;
    // The count goes back to 0, so the breath comes again every 42 counts with a fresh random
    // hold.
    case CellTiming::Breathing:
        if (n == kBreathCounts) {
            n = 0;
            f.scaleYSpeed = -0.02f;
            f.scaleXSpeed = 0.015f;
            f.xHold = f.yHold = RandomHold(9, 5);
        }
        break;
    case CellTiming::RunSquash:
        if (n == kStepCounts) {
            n = 0;
            f.scaleYSpeed = -0.03f;
            f.yHold = RandomHold(8, 3);
        }
        break;
    // From count 30 a shrinking speed is forced each frame; once both scales are at or below 0.6
    // they are clamped there and turned to growth for that frame.
    case CellTiming::MoonPose:
        if (n >= kMoonPoseCounts) {
            f.scaleXSpeed = f.scaleYSpeed = -0.1f;
            f.xHold = f.yHold = 1;
            if (f.scaleX <= kMoonPoseSmallest && f.scaleY <= kMoonPoseSmallest) {
                f.scaleX = f.scaleY = kMoonPoseSmallest;
                f.scaleXSpeed = f.scaleYSpeed = 0.1f;
                f.xHold = 2;
            }
        }
        break;
    }

    AdvanceSquash(f.scaleY, f.scaleYSpeed, f.yHold, kSquashAxisY);
    AdvanceSquash(f.scaleX, f.scaleXSpeed, f.xHold, kSquashAxisX);
    const float w = row->width * f.scaleX;
    const float h = row->height * f.scaleY;
    // The bottom stays at f.y + offsetY + height / 2 at any scale, so a squash keeps the feet
    // down: height 28 and offsetY -1 give top f.y - 15 at scaleY 1 and f.y - 9.4 at 0.8, bottom
    // f.y + 13 both times.
    const float offsetY = row->offsetY + (0.5f - f.scaleY) * row->height;

    // These are the board's own channels, so the raise also reaches the sign drawn at the start of
    // later frames.
    red = std::max(red, kNeutralTint);
    green = std::max(green, kNeutralTint);
    blue = std::max(blue, kNeutralTint);

    // Position and scroll are cut to whole units before subtracting, so the figure moves in whole
    // pixels; w / 2 centres it on f.x.
    const float left = static_cast<float>(Brimel::SaturatingFloatToInt(f.x))
        - static_cast<float>(Brimel::SaturatingFloatToInt(g_StageCamera.ScrollX)) - w / 2.0f;
    const float top = static_cast<float>(Brimel::SaturatingFloatToInt(f.y))
        - static_cast<float>(Brimel::SaturatingFloatToInt(g_StageCamera.ScrollY)) + offsetY;
    DrawRect({.slot = kBodySheet, .srcX = row->x, .srcY = cellY, .srcWidth = row->width, .srcHeight = row->height,
              .dstX = left, .dstY = top, .dstWidth = w, .dstHeight = h, .priority = kFigurePriority,
              .colour = MakeArgb(255, red, green, blue), .flip = (f.animationId & 1) ? 1 : 0});
}
