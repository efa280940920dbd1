/*
 * Runs a town figure's talk. Update opens the balloon when character 1 comes within 120 (140 for
 * ids 12-19) and resets the reveal. It closes the balloon beyond 180 and counts the talk in the
 * current save slot while talkCounted is 0. Draw applies the placement shift, fades the balloon
 * and advances the reveal. It then draws the figure by id group (signs from 500, statues 170-179,
 * the rest through kFigures), picks the message, and draws the balloon with its text. shownText
 * gains one unit of messageText per draw, starting at index 0 after an opening.
 */
#include "actors/town/ShortMessageObjectBase.hpp"

#include "actors/bodies/cPlayer.hpp"
#include "actors/town/TownMessageTable.hpp"
#include "app/AppGlobals.hpp"
#include "app/GlobalSaveData.hpp"
#include "app/SaveData.hpp"
#include "app/cInputFunc.hpp"
#include "app/cSEManager.hpp"
#include "brimel/font/FontTable.hpp"
#include "brimel/math/Random.hpp"
#include "brimel/math/RandomDraws.hpp"
#include "brimel/math/SaturatingCast.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "scenes/cStageScene.hpp"
#include "world/CharacterManager.hpp"
#include "world/cStageCamera.hpp"

#include <algorithm>
#include <array>
#include <climits>

namespace {

// ---- Opening and closing -------------------------------------------------------------------
constexpr float kOpenNear = 140.0f; // ids 12-19
constexpr float kOpenFar = 120.0f;
// Between an opening distance and this closing one the balloon keeps its state, so at 150 an open
// balloon stays open and a closed one stays closed.
constexpr float kClose = 180.0f;
// Ids 80-99 wander only while character 1 is farther away than this.
constexpr float kWalkUntil = 70.0f;
constexpr SoundEffectId kOpenSound = 50;

// ---- The fade ---------------------------------------------------------------------------
constexpr std::int32_t kFadeInStep = 20;
// Closing from 255 steps through 225, 195, 165, 135, 105, 75 and 45; the draw that reaches 60 or
// less also zeroes frameCounter.
constexpr std::int32_t kFadeOutStep = 30;
constexpr std::int32_t kFadeFrames = 50;
constexpr std::int32_t kFadeRestart = 60;
// While either overlay state is active, any alpha of 60 or more is set to exactly 60.
constexpr std::int32_t kOverlayAlphaCap = 60;

// ---- The figures ------------------------------------------------------------------------
enum class FigureMotion : int
{
    Idle,
    Walking,
    None,
};

// Ids firstId through lastId share a sheet slot and a source cell of width by height, which is
// drawn at twice that size.
struct FigureRow
{
    std::int32_t firstId;
    std::int32_t lastId;
    int slot;
    std::int32_t width;
    std::int32_t height;
    FigureMotion motion;
    std::int32_t facingRowPitch; // walking sheets: rows for the facings down, left, right, up
};

// The rows are searched in order and the first match wins, so the last row covers only ids that no
// earlier row claims, such as 70-79 and 140-499.
constexpr std::array<FigureRow, 14> kFigures {{
    {0, 9, 36, 38, 48, FigureMotion::Idle, 0},
    {10, 19, 32, 32, 48, FigureMotion::Idle, 0},
    {20, 29, 39, 32, 42, FigureMotion::Idle, 0},
    {30, 39, 38, 40, 64, FigureMotion::Idle, 0},
    {40, 49, 41, 32, 48, FigureMotion::Idle, 0},
    {50, 59, 45, 32, 48, FigureMotion::Idle, 0},
    {60, 69, 30, 32, 48, FigureMotion::Idle, 0},
    {80, 89, 34, 32, 60, FigureMotion::Walking, 48},
    {90, 99, 35, 40, 60, FigureMotion::Walking, 60},
    {100, 109, 42, 32, 48, FigureMotion::Idle, 0},
    {110, 119, 43, 32, 48, FigureMotion::Idle, 0},
    {120, 129, 44, 32, 48, FigureMotion::Idle, 0},
    {130, 139, 33, 40, 60, FigureMotion::Idle, 0},
    {0, 499, 0, 36, 50, FigureMotion::None, 0}, // any other id below 500
}};

const FigureRow& FigureOf(std::int32_t id)
{
    for (const FigureRow& row : kFigures)
        if (id >= row.firstId && id <= row.lastId)
            return row;
    // Ids outside every row, negative or 500 and up, also get the catch-all row; DrawFigure
    // handles 500 and up before it asks.
    return kFigures.back();
}

// A figure's source left of its sheet: the hidden hermit shows nothing of himself.
constexpr std::int32_t kHiddenSourceX = -600;

// Statues: cell and offset by id (the others of 170-179 on cell 0 without offset).
struct StatueRow
{
    std::int32_t id;
    int cell;
    float dx;
    float dy;
};
// Only the ids listed here move off cell 0; for example, id 174 draws cell 3 shifted 32 right and
// 64 up.
constexpr std::array<StatueRow, 3> kStatues {{
    {172, 2, -40.0f, -10.0f},
    {173, 2, -40.0f, -10.0f},
    {174, 3, 32.0f, -64.0f},
}};
// A statue's balloon is raised another 50 on top of the statue's own dy.
constexpr float kStatueBalloonLift = -50.0f;

// Signs: a rectangle of the objects' sheet, drawn at twice its size.
constexpr float kSignSourceX = 357.0f;
constexpr float kSignSourceY = 84.0f;
constexpr float kSignWidth = 30.0f;
constexpr float kSignHeight = 33.0f;

constexpr std::uint32_t kNeutral = 0xFF404040u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// ---- The balloon ------------------------------------------------------------------------
constexpr float kBalloonLeftOfFigure = 40.0f;
constexpr float kBalloonAboveFigure = 45.0f;
constexpr float kRise = -190.0f;
constexpr float kRiseHigh = -310.0f; // a figure marked to speak from higher up
constexpr float kMiddleOffset = ShortMessageObjectBase::kPanelMiddleOffset;
constexpr float kMiddleStretch = ShortMessageObjectBase::kPanelMiddleStretch;
constexpr float kRightOffset = ShortMessageObjectBase::kPanelRightOffset;
constexpr float kTailOffsetX = 55.0f;
constexpr float kTailOffsetY = 140.0f;
constexpr float kTextOffsetX = 13.0f;
constexpr float kTextOffsetY = -105.0f;
constexpr std::uint32_t kTextInk = 0x020202u;
constexpr std::uint32_t kPanelTint = 0x404040u;

// Both bounds are inclusive, so InRange(id, 80, 89) holds for 80 and for 89.
bool InRange(std::int32_t id, std::int32_t first, std::int32_t last) { return id >= first && id <= last; }

std::size_t SlotIndex()
{
    // A current slot outside 0 to kSlotCount-1 falls back to slot 0.
    const int slot = g_SaveData.CurrentSlot;
    return static_cast<std::size_t>(slot >= 0 && slot < SaveData::kSlotCount ? slot : 0);
}

std::uint32_t PanelColour(std::int32_t alpha, std::uint32_t rgb)
{
    // The alpha is masked to its low byte and placed above the 24-bit colour, so alpha 128 with
    // 0x404040 gives 0x80404040.
    return (static_cast<std::uint32_t>(alpha & 0xFF) << 24) | rgb;
}

// The half width of a cell of the balloon sheet as drawn at scaleX (0 while the sheet is empty).
float HalfCellWidth(int cell, float scaleX)
{
    int w = 0;
    int h = 0;
    // A cell whose size the sheet cannot report counts as zero width and adds nothing to the
    // extent.
    if (!GetSpriteCellSize(ShortMessageObjectBase::kBalloonSheet, w, h, cell))
        return 0.0f;
    return static_cast<float>(w) * scaleX / 2.0f;
}

} // namespace

float ShortMessageObjectBase::OpeningDistance() const { return InRange(param, 12, 19) ? kOpenNear : kOpenFar; }

// Computes the panel's horizontal extent relative to the left-end cell's centre, then shifts left
// so that extent fits between 0 and 480.
float ShortMessageObjectBase::ClampPanelLeft(float left, float scaleX, bool withTail)
{
    // The extent of the pieces around the left end's centre.
    float low = -HalfCellWidth(0, scaleX);
    // The right end sits 476 past the left end's centre, so its outer edge lies at 476 plus its
    // own half width.
    float high = kRightOffset + HalfCellWidth(2, scaleX);
    // The middle cell always uses its fixed stretch of 460, whatever scaleX is; only the end cells
    // and the tail scale with scaleX.
    const float middle = HalfCellWidth(1, kMiddleStretch);
    low = std::min(low, kMiddleOffset - middle);
    high = std::max(high, kMiddleOffset + middle);
    if (withTail) {
        const float tail = HalfCellWidth(3, scaleX);
        low = std::min(low, kTailOffsetX - tail);
        high = std::max(high, kTailOffsetX + tail);
    }
    // The left edge first, then the right: a panel wider than the view (a balloon is) never
    // reaches over the HUD beside it, and is cut by the screen's left edge instead, where its
    // text still starts on the screen.
    if (left + low < 0.0f)
        left = -low;
    // For example, if high works out to 500, any left above -20 becomes -20; if low is -12, any
    // left below 12 first becomes 12.
    if (left + high > kViewWidth)
        left = kViewWidth - high;
    return left;
}

// The counter is advanced elsewhere, and this function only wraps it: a counter that reaches 60
// reads frame 0 and is reset to 0, and a negative counter also reads frame 0.
int ShortMessageObjectBase::IdleFrame(std::int32_t& counter)
{
    if (counter >= 60) {
        counter = 0;
        return 0;
    }
    if (counter < 15)
        return 0;
    if (counter < 30)
        return 1;
    if (counter < 45)
        return 2;
    return 1;
}

void ShortMessageObjectBase::OpeningPuff()
{
    g_CharacterManager.CreateEffect({.x = x, .y = y, .kind = EffectKind::kPuff, .cell = 3, .alpha = 150,
                                     .alphaStep = -5.0f, .scale = 0.3f, .scaleStep = 0.03f, .life = 30});
}

void ShortMessageObjectBase::Action()
{
    // While character 1 is beyond 70, ids 80-99 walk at speed 1 with world collision turned back
    // on; when it is closer they keep their last speed and collision setting.
    if (InRange(param, 80, 99) && DistanceToCharacter(1) > kWalkUntil) {
        speed = 1.0f;
        RandomWalk();
        noWorldCollision = 0;
    }
    // Ids 60-69 go inactive while progress flag 1 of the current slot is 0; nothing in this class
    // makes them active again.
    if (InRange(param, 60, 69) && g_SaveData.ProgressFlags[SlotIndex()][1] == 0)
        active = 0;
}

void ShortMessageObjectBase::Update()
{
    const float distance = DistanceToCharacter(1);
    if (talkPanelOpen == 0) {
        if (distance <= OpeningDistance()) {
            // Nothing here reads the option; the draw keeps the shared random sequence in step.
            option = static_cast<float>(Brimel::RandBelow(11u));
            // Resetting the index to -1 and emptying shownText makes the following draws retype
            // the message from its first unit.
            revealIndex = -1;
            shownText.clear();
            talkPanelOpen = 1;
            cSEManager::Play(kOpenSound);
            // The ItemPage player started here is stopped when the balloon closes.
            cSEManager::Player(eSePlayer::ItemPage).Play();
            OpeningPuff();
        }
        // While the balloon is closed, ids 80-89 reset their half size to 14 by 16 and ids 90-99
        // to 13 by 16 on every update.
        if (InRange(param, 80, 89)) {
            halfSizeX = 14.0f;
            halfSizeY = 16.0f;
        } else if (InRange(param, 90, 99)) {
            halfSizeX = 13.0f;
            halfSizeY = 16.0f;
        }
    } else if (distance > kClose) {
        cSEManager::Player(eSePlayer::ItemPage).Stop();
        // CountTalk sets talkCounted to 1, so repeated closings count the talk only once.
        if (talkCounted == 0)
            CountTalk();
        talkPanelOpen = 0;
    }
    // World collision is skipped for objects marked noWorldCollision or with no hp left; the hit
    // box is refreshed on every update either way.
    if (noWorldCollision == 0 && hp > 0.0f)
        CollideWorld();
    UpdateHitBox();
}

void ShortMessageObjectBase::CountTalk()
{
    const std::int32_t k = TalkCounterOf(param);
    // TalkCounterOf gives 0 for ids in no group; those ids count nothing but are still marked as
    // counted.
    if (k > 0) {
        int& counter = g_SaveData.TalkCounters[SlotIndex()][static_cast<std::size_t>(k)];
        // A counter read from a save at the largest int stays there rather than wrapping.
        if (counter < INT_MAX)
            ++counter;
        // Once the counter passes messageCount it wraps back. For example, with messageCount 10
        // and the counter reaching 11, ids 32-39 and 52-59 go back to 2 and all others to 0.
        // messageCount comes from the last ChooseMessage.
        if (counter >= 2 && messageCount < counter)
            counter = (InRange(param, 32, 39) || InRange(param, 52, 59)) ? 2 : 0;
        if (InRange(param, 90, 99)) {
            halfSizeX = 13.0f;
            halfSizeY = 16.0f;
        }
    }
    talkCounted = 1;
}

void ShortMessageObjectBase::FadeTalkPanel()
{
    if (talkPanelOpen != 0) {
        // While the balloon is open, the alpha grows by 20 only once frameCounter is positive. At
        // a frameCounter of 0 it holds still; from 0 it reaches 240 after twelve steps and 255 on
        // the thirteenth.
        if (frameCounter < kFadeFrames) {
            if (frameCounter > 0)
                talkPanelAlpha += kFadeInStep;
        } else {
            talkPanelAlpha += kFadeInStep;
            // frameCounter is pinned at 50 on every draw while the balloon stays open.
            frameCounter = kFadeFrames;
        }
    } else {
        talkPanelAlpha -= kFadeOutStep;
        if (talkPanelAlpha <= kFadeRestart)
            frameCounter = 0;
    }
    // The alpha is clamped to 0-255 after each step: 240 plus 20 becomes 255, and 15 minus 30
    // becomes 0.
    if (talkPanelAlpha > 254)
        talkPanelAlpha = 255;
    else if (talkPanelAlpha < 1)
        talkPanelAlpha = 0;
    if (frameCounter < 0)
        frameCounter = 0;
    const std::int32_t state = g_StageScene.State;
    if ((state == StageSceneState::SettingsOverlay || state == StageSceneState::KeyConfigOverlay)
        && talkPanelAlpha > kOverlayAlphaCap - 1)
        talkPanelAlpha = kOverlayAlphaCap;
}

void ShortMessageObjectBase::Draw()
{
    // The shift goes into nextX and nextY as well as x and y, which keeps both positions in step;
    // clearing it afterwards means later draws add nothing.
    if (ShiftX() != 0.0f) {
        nextX += ShiftX();
        x += ShiftX();
    }
    if (ShiftY() != 0.0f) {
        nextY += ShiftY();
        y += ShiftY();
    }
    ShiftX() = 0.0f;
    ShiftY() = 0.0f;

    FadeTalkPanel();

    bool revealed = false;
    // The index advances on each draw while it is at most revealLimit (400), so it stops at 401.
    // The unit is appended only after the balloon is drawn, so the text on screen lags the reveal
    // by one draw.
    if (revealIndex <= revealLimit) {
        ++revealIndex;
        revealed = true;
    }

    // DrawFigure writes the statue offsets into these, and the balloon follows the same shift; all
    // other figures leave both at 0.
    float dx = 0.0f;
    float dy = 0.0f;
    DrawFigure(dx, dy);
    // The message is picked again on every draw, so a counter changed by CountTalk shows its new
    // line on the next draw.
    ChooseMessage();
    if (talkPanelAlpha >= 1)
        DrawBalloonAndText(dx, dy);

    // Only a step of the reveal shows a unit more, and never one past the message's end.
    if (revealed && revealIndex >= 0 && static_cast<std::size_t>(revealIndex) < messageText.size())
        shownText += messageText[static_cast<std::size_t>(revealIndex)];
}

void ShortMessageObjectBase::DrawFigure(float& dx, float& dy)
{
    const float sx = g_StageCamera.ScrollX;
    const float sy = g_StageCamera.ScrollY;
    // Each figure is drawn at twice its source size and centred on the whole-number position, so
    // its destination runs from ix - w to ix + w.
    const float ix = static_cast<float>(Brimel::SaturatingFloatToInt(x));
    const float iy = static_cast<float>(Brimel::SaturatingFloatToInt(y));

    // Ids 500 and up are signs: one fixed 30 by 33 rectangle, mirrored when the other look is set.
    if (param >= 500) {
        DrawRect({.slot = kSignSheet, .srcX = kSignSourceX, .srcY = kSignSourceY, .srcWidth = kSignWidth,
                  .srcHeight = kSignHeight, .dstX = ix - kSignWidth - sx, .dstY = iy - kSignHeight - sy,
                  .dstWidth = 2.0f * kSignWidth, .dstHeight = 2.0f * kSignHeight, .priority = kFigurePriority,
                  .colour = kWhite, .flip = OtherLook() ? 1 : 0});
        return;
    }
    if (InRange(param, 170, 179)) {
        int cell = 0;
        // The loop does not break, so the last matching row would win; ids with no row keep cell 0
        // and no offset.
        for (const StatueRow& row : kStatues)
            if (row.id == param) {
                cell = row.cell;
                dx = row.dx;
                dy = row.dy;
            }
        // In front of the heroine once it stands lower than her feet.
        const std::uint16_t priority = y > cPlayerObj.HitBox.bottom ? kStatueFrontPriority : kFigurePriority;
        DrawCell({.slot = kStatueSheet, .cell = cell, .x = x - sx + dx, .y = y - sy + dy, .priority = priority,
                  .colour = kNeutral});
        return;
    }

    const FigureRow& figure = FigureOf(param);
    switch (figure.motion) {
    case FigureMotion::Idle:
        // Idle figures take their column from IdleFrame, so frame 2 of a 40-wide figure reads from
        // x 80; they always use row 0.
        frameSourceX = IdleFrame(subCounter) * figure.width;
        frameSourceY = 0;
        break;
    case FigureMotion::Walking: {
        // The walking cycle is 30 draws long. subCounter 17 on a 32-wide figure gives column 1,
        // which is x 32. Heading 0 with a pitch of 48 gives row 96.
        if (subCounter > 29)
            subCounter = 0;
        frameSourceX = subCounter / 10 * figure.width;
        switch (angle) {
        case 0x4000: frameSourceY = 0; break;
        case 0x8000: frameSourceY = figure.facingRowPitch; break;
        case 0: frameSourceY = 2 * figure.facingRowPitch; break;
        case 0xC000: frameSourceY = 3 * figure.facingRowPitch; break;
        default: break; // any other heading keeps the row
        }
        break;
    }
    case FigureMotion::None:
        frameSourceX = 0;
        frameSourceY = 0;
        break;
    }
    // With the other look, ids 60-69 stop acting as a block and read their source from x -600.
    if (InRange(param, 60, 69) && OtherLook()) {
        SetBlockKind(0);
        frameSourceX = kHiddenSourceX;
    }
    const float w = static_cast<float>(figure.width);
    const float h = static_cast<float>(figure.height);
    // Only id 62 takes the hermit priority; every other figure uses the body priority.
    DrawRect({.slot = figure.slot, .srcX = static_cast<float>(frameSourceX), .srcY = static_cast<float>(frameSourceY),
              .srcWidth = w, .srcHeight = h, .dstX = ix - w - sx, .dstY = iy - h - sy, .dstWidth = 2.0f * w,
              .dstHeight = 2.0f * h, .priority = param == 62 ? kHermitPriority : kFigurePriority, .colour = kNeutral});
}

void ShortMessageObjectBase::ChooseMessage()
{
    // The Japanese text is used only when the global text language is Japanese; every other
    // language gets English.
    const bool japanese = g_GlobalSaveData.TextLanguage == eLanguage::Japanese;
    // When the id has no base row, messageText keeps whatever it held before.
    if (const TownMessageRow* row = FindBaseMessage(param))
        messageText = TownMessageText(*row, japanese);
    const std::int32_t k = TalkCounterOf(param);
    // A counter row matching the slot's current counter value replaces the base line; a value with
    // no row leaves the base line as it is.
    if (k > 0) {
        const int value = g_SaveData.TalkCounters[SlotIndex()][static_cast<std::size_t>(k)];
        if (const TownCounterMessageRow* row = FindCounterMessage(param, value))
            messageText = TownMessageText(*row, japanese, g_InputFunc.KeyboardInUse);
    }
    messageCount = MessageCountOf(param);
}

void ShortMessageObjectBase::DrawBalloonAndText(float dx, float dy)
{
    const float sx = g_StageCamera.ScrollX;
    const float sy = g_StageCamera.ScrollY;
    if (InRange(param, 170, 179))
        dy += kStatueBalloonLift;
    const float s = scale;
    // With the other look set, the balloon rises 310 above the figure instead of 190.
    const float rise = OtherLook() ? kRiseHigh : kRise;

    // The left edge keeps the whole balloon in the view (the offsets ride along with it).
    const float left = ClampPanelLeft(x - kBalloonLeftOfFigure - sx + dx, s, true) - dx;
    // The top is kept at 120 or more, so a computed top of -40 becomes 120.
    float top = y - sy - kBalloonAboveFigure + rise;
    if (top <= kBalloonTop)
        top = kBalloonTop;

    const std::uint32_t colour = PanelColour(talkPanelAlpha, kPanelTint);
    // dx was taken off the clamped result, so adding it back makes bx exactly the clamped left; dx
    // and dy then carry every piece and the text together.
    const float bx = left + dx;
    const float by = top + dy;
    DrawCell({.slot = kBalloonSheet, .cell = 0, .x = bx, .y = by, .priority = kBalloonPriority, .scaleX = s,
              .scaleY = s, .colour = colour});
    DrawCell({.slot = kBalloonSheet, .cell = 1, .x = bx + kMiddleOffset, .y = by, .priority = kBalloonPriority,
              .scaleX = kMiddleStretch, .scaleY = s, .colour = colour});
    DrawCell({.slot = kBalloonSheet, .cell = 2, .x = bx + kRightOffset, .y = by, .priority = kBalloonPriority,
              .scaleX = s, .scaleY = s, .colour = colour});
    // The tail sits 55 right of and 140 below the left end, which is why ClampPanelLeft is asked
    // to include it here.
    DrawCell({.slot = kBalloonSheet, .cell = 3, .x = bx + kTailOffsetX, .y = by + kTailOffsetY,
              .priority = kBalloonPriority, .scaleX = s, .scaleY = s, .colour = colour});

    // Without a font for slot 0, the balloon still draws but shows no text; the text fades with
    // the same alpha as the panel.
    if (const Brimel::CFontSprite2D* font = Brimel::GetFont(kTalkFont))
        font->DrawStringProportional(shownText, static_cast<float>(Brimel::SaturatingFloatToInt(bx + kTextOffsetX)),
                                     Brimel::SaturatingFloatToInt(by + kTextOffsetY), kBalloonPriority,
                                     PanelColour(talkPanelAlpha, kTextInk));
}
