/*
 * Runs the chronicle keeper. Update opens the panel with a sound and a puff when character 1 comes
 * within 80, and closes it beyond 110; it counts no talk and does no collision. Draw uses the base
 * class's fade and clamping: it fades the panel, draws the icon balloon, steps the figure through
 * its five cells, and draws a three-piece panel below the figure.
 */
#include "actors/town/HistoryDrawObject.hpp"

#include "app/cSEManager.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/cStageCamera.hpp"

namespace {

constexpr float kOpen = 80.0f;
constexpr float kClose = 110.0f;
constexpr SoundEffectId kOpenSound = 50;
constexpr float kFigureLift = 60.0f;
constexpr float kPanelLeftOfFigure = 40.0f;
constexpr float kPanelBelowFigure = 145.0f;
constexpr float kMiddleOffset = ShortMessageObjectBase::kPanelMiddleOffset;
constexpr float kMiddleStretch = ShortMessageObjectBase::kPanelMiddleStretch;
constexpr float kRightOffset = ShortMessageObjectBase::kPanelRightOffset;
constexpr std::uint32_t kNeutral = 0xFF404040u;

} // namespace

void HistoryDrawObject::Update()
{
    const float distance = DistanceToCharacter(1);
    if (talkPanelOpen == 0) {
        // Between 80 and 110 the panel keeps whichever state it already has.
        if (distance <= kOpen) {
            talkPanelOpen = 1;
            cSEManager::Play(kOpenSound);
            OpeningPuff();
        }
    } else if (distance > kClose) {
        talkPanelOpen = 0;
    }
}

void HistoryDrawObject::Draw()
{
    FadeTalkPanel();
    DrawBalloon();

    // The cell advances once every 50 draws and wraps after cell 4, so the figure's cycle repeats
    // every 250 draws.
    ++talkAnimCounter;
    if (talkAnimCounter % kFramesPerCell == 0)
        ++talkAnimCell;
    if (talkAnimCell > kFigureCells - 1)
        talkAnimCell = 0;

    const float sx = g_StageCamera.ScrollX;
    const float sy = g_StageCamera.ScrollY;
    // The figure is lifted 60 above the object's position, while the panel hangs 145 below it.
    DrawCell({.slot = kFigureSheet, .cell = talkAnimCell, .x = x - sx, .y = y - sy - kFigureLift,
              .priority = kFigurePriority, .colour = kNeutral});

    // Twice as tall as a balloon, and kept in the view as a balloon is.
    const float s = scale;
    // No tail is drawn here, so only the three panel pieces have to fit in the 480-wide view.
    const float left = ClampPanelLeft(x - kPanelLeftOfFigure - sx, s, false);
    const float panelY = y - sy + kPanelBelowFigure;
    // The fading alpha goes into the top byte of the colour, so an alpha of 128 gives 0x80404040.
    const std::uint32_t colour = (static_cast<std::uint32_t>(talkPanelAlpha & 0xFF) << 24) | 0x404040u;
    DrawCell({.slot = kBalloonSheet, .cell = 0, .x = left, .y = panelY, .priority = kBalloonPriority, .scaleX = s,
              .scaleY = 2.0f * s, .colour = colour});
    DrawCell({.slot = kBalloonSheet, .cell = 1, .x = left + kMiddleOffset, .y = panelY, .priority = kBalloonPriority,
              .scaleX = kMiddleStretch, .scaleY = 2.0f * s, .colour = colour});
    DrawCell({.slot = kBalloonSheet, .cell = 2, .x = left + kRightOffset, .y = panelY, .priority = kBalloonPriority,
              .scaleX = s, .scaleY = 2.0f * s, .colour = colour});
}
