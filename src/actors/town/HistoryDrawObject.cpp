#include "actors/town/HistoryDrawObject.hpp"

#include "app/cSEManager.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "scenes/cStageCamera.hpp"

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

    ++talkAnimCounter;
    if (talkAnimCounter % kFramesPerCell == 0)
        ++talkAnimCell;
    if (talkAnimCell > kFigureCells - 1)
        talkAnimCell = 0;

    const float sx = g_StageCamera.ScrollX;
    const float sy = g_StageCamera.ScrollY;
    DrawCellBySlot(kFigureSheet, talkAnimCell, x - sx, y - sy - kFigureLift, kFigurePriority, 0, 0, 0.5f, 0.5f, 1.0f,
                   1.0f, kNeutral, true);

    // Twice as tall as a balloon, and kept in the view as a balloon is.
    const float s = scale;
    const float left = ClampPanelLeft(x - kPanelLeftOfFigure - sx, s, false);
    const float panelY = y - sy + kPanelBelowFigure;
    const std::uint32_t colour = (static_cast<std::uint32_t>(talkPanelAlpha & 0xFF) << 24) | 0x404040u;
    DrawCellBySlot(kBalloonSheet, 0, left, panelY, kBalloonPriority, 0, 0, 0.5f, 0.5f, s, 2.0f * s, colour, true);
    DrawCellBySlot(kBalloonSheet, 1, left + kMiddleOffset, panelY, kBalloonPriority, 0, 0, 0.5f, 0.5f, kMiddleStretch,
                   2.0f * s, colour, true);
    DrawCellBySlot(kBalloonSheet, 2, left + kRightOffset, panelY, kBalloonPriority, 0, 0, 0.5f, 0.5f, s, 2.0f * s,
                   colour, true);
}
