/*
 * The save-slot menu, shown both in the title and in the stage's pause overlay (InTitle picks
 * which). Update dispatches on mode to one handler per frame, and each handler reads or edits
 * rowValues, which holds one cursor value per mode. Handlers move between modes: the top row leads
 * to slot choice or erase, copy runs from source to destination with an overwrite question, and
 * erase has its own question. The handlers also select, copy and erase slots in the save data.
 * Draw does more than render: each call advances the panels' slides, fades, cursor easing and icon
 * hops, so the motion steps once per draw.
 */
#include "scenes/cDataSelectMenu.hpp"

#include "app/AppGlobals.hpp"
#include "app/GlobalSaveData.hpp"
#include "app/SaveData.hpp"
#include "app/cInputFunc.hpp"
#include "app/cSEManager.hpp"
#include "brimel/font/FontTable.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "scenes/MenuGlide.hpp"
#include "scenes/cStageScene.hpp"
#include "scenes/cTitleScene.hpp"
#include "scenes/cWipeManager.hpp"
#include "talk/ADVManager.hpp"
#include "talk/BasicADVLayer.hpp"
#include "world/MakeArgb.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

// Sheets.
constexpr int kTopPanelSheet = 264;
constexpr int kRowLabelSheet = 266;
constexpr int kSlotSheet = 267;
constexpr int kQuestionSheet = 268;

// Cells of the slot sheet.
constexpr int kHighlightCell = 1;
constexpr int kIconBodyCell = 2;
constexpr int kIconPartCell = 3;
constexpr int kFirstRowLabelCell = 4; // of the row-label sheet, one per top row
constexpr int kFirstHeadingCell = 6;  // slot choice, by top row
constexpr int kEraseHeadingCell = 8;
constexpr int kCopyDestinationHeadingCell = 10;
constexpr int kWarningCell = 11;
constexpr int kFirstSlotFrameCell = 12;
constexpr int kEraseHighlightCell = 15;
// Drawn from the top-panel sheet, not the slot sheet listed above it.
constexpr int kTopPanelCell = 3;
// Cells of the question sheet.
constexpr int kQuestionBoxCell = 0;
constexpr int kChoiceMarkerCell = 1;
constexpr int kOverwriteTextCell = 3;
constexpr int kEraseTextCell = 4;
constexpr int kYesCell = 7;
constexpr int kNoCell = 8;
constexpr int kYesLitCell = 9;
constexpr int kNoLitCell = 10;

// Priorities: panels and headings at the back, then labels, frames and text, then the icons and
// the question box in front.
constexpr std::uint16_t kPanelPriority = 0x81F3;
constexpr std::uint16_t kTextPriority = 0x81EE;
constexpr std::uint16_t kIconPriority = 0x81E9;

constexpr std::uint32_t kTextColour = 0xFF000000u;
// An alpha of 0x78 (120) makes the copy-destination marker translucent over the opaque source
// highlight.
constexpr std::uint32_t kDestinationMarkerColour = 0x78404040u;
constexpr int kTextFont = 0;

constexpr std::int32_t kSlotCount = SaveData::kSlotCount;
constexpr std::int32_t kLastSlot = kSlotCount - 1;
constexpr std::int32_t kTitleLowestTopRow = 1; // the title offers rows 1 and 2, the stage 0 to 2
constexpr std::int32_t kEraseTopRow = 2;
// Indexes of the question's two choices. DrawQuestion places its marker at x 412 + 310 × answer:
// 412 for Yes, 722 for No.
constexpr std::int32_t kAnswerYes = 0;
constexpr std::int32_t kAnswerNo = 1;

// Layout.
constexpr float kTopRowPitch = 80.0f;
constexpr float kTopRowOffset = 37.0f;
constexpr float kSlotPitch = 166.0f;
constexpr float kSlotRowOffset = 115.0f;
constexpr float kSlotFramePitch = 165.0f;
constexpr float kPanelY = 155.0f;
constexpr float kTopPanelSlowFromX = 260.0f;
constexpr float kTopRowSlowWithin = 80.0f;
constexpr float kSlotPanelSlowWithin = 50.0f;
// Each frame inside a slow-down zone multiplies the velocity by 0.9, so 40 becomes 36, then 32.4.
constexpr float kEaseDecay = 0.9f;
constexpr float kTopRowStep = 15.0f; // the top-row velocity a move gives; twice that on a wrap

// The opening slide: both panels start beyond the screen's sides.
constexpr float kTopPanelOpenX = -690.0f;
constexpr float kTopPanelOpenVelocity = 40.0f;
constexpr float kSlotPanelOpenX = 1930.0f;
constexpr float kSlotPanelOpenVelocity = -40.0f;

// The icons' hops: each icon pushes away along its direction and falls back, twice every 90
// frames, the second hop 6 frames after the first.
constexpr std::int32_t kHopPeriod = 90;
constexpr std::int32_t kSecondHopDelay = 6;
// The icon's frame count must reach 25 before any hop fires. The first hop then fires at frame 90
// and the second at 96, not at frame 6.
constexpr std::int32_t kFirstHopFrame = 25;
constexpr float kHopImpulse = 3.0f;
constexpr float kHopDecay = 0.4f;
constexpr std::int32_t kIconAlphaStep = 40;
constexpr float kIconADirX = 1.0f;
constexpr float kIconADirY = 8.742278e-8f;
constexpr float kIconBDirX = 0.32467562f;
constexpr float kIconBDirY = 0.9458255f;

// Clamping means a negative alpha, such as the question box's slotPanelAlpha − 30 early in the
// fade, gives a fully transparent tint.
std::uint32_t Tint(std::int32_t alpha) { return MakeArgb(std::clamp(alpha, 0, 255), 0x40, 0x40, 0x40); }

// The question box's bright tint; the alpha stays at 0 rather than wrapping round to opaque
// while the panel is still fading in.
std::uint32_t BrightTint(std::int32_t alpha) { return MakeArgb(std::clamp(alpha, 0, 255), 0x50, 0x50, 0x50); }

// Saturates at 255 but has no lower bound; Tint does the lower clamp.
std::int32_t AddAlpha(std::int32_t alpha, std::int32_t step) { return std::min(255, alpha + step); }

void PlayPlayer(eSePlayer player) { cSEManager::Player(player).Play(); }

// Acts only on the frame the hold counter is exactly 1, so holding an input does not repeat the
// action.
bool Pressed(int counter) { return counter == 1; }

bool InTitle() { return g_GameScene == eGameScene::Title; }

// A slot outside 0..kLastSlot counts as empty, as does one with under one second of play time;
// copy source, copy destination and erase all test this.
bool SlotEmpty(std::int32_t slot)
{
    if (slot < 0 || slot > kLastSlot)
        return true;
    return g_SaveData.SlotPlaySeconds[static_cast<std::size_t>(slot)] < 1;
}

bool InJapanese() { return g_GlobalSaveData.TextLanguage == eLanguage::Japanese; }

// Where a slot's floor number stands on its place line, by the slot's place kind.
float FloorTextX(std::int32_t placeKind)
{
    // Place kind 5 puts the number at 520 in Japanese and at 620 otherwise. Any unlisted kind puts
    // it at 0, the panel's left edge, because DrawSlotInfo adds slotPanelX.
    switch (placeKind) {
    case 1:
        return 620.0f;
    case 5:
        return InJapanese() ? 520.0f : 620.0f;
    case 0:
    case 2:
    case 3:
    case 4:
    case 6:
        return 520.0f;
    default:
        return 0.0f;
    }
}

// Widens each byte to one char16_t; it is used here only on snprintf output of digits and "F".
std::u16string Ascii(const char* text)
{
    std::u16string out;
    for (const char* p = text; *p; ++p)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*p)));
    return out;
}

// Output longer than the 32-byte buffer is cut short by snprintf.
std::u16string Number(const char* format, int value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return Ascii(buffer);
}

// The views refer to string literals, which live for the whole program, so SlotInfoTexts can copy
// from them at any time.
struct GoalLine
{
    std::u16string_view japanese;
    std::u16string_view english;
};
constexpr GoalLine kGoalFirst {u"ダンジョンに入って道具屋のおじさんを助けよう！", u"Rescue the item shopkeeper!"};
constexpr GoalLine kGoalSecond {u"ダンジョンの精霊を見つけ出そう！", u"Find the spirit in the dungeon!"};
constexpr GoalLine kGoalLast {u"飽くなき冒険！ダンジョンの最奥を目指そう！", u"An untiring adventure! "};

} // namespace

// ==== Opening and the slide =======================================================================

void cDataSelectMenu::Open()
{
    // Places both panels beyond the screen's sides, with velocities pointing toward their rest
    // positions, and returns to the top row. No alpha, cursor or row value is reset here.
    mode = kTopRow;
    topPanelX = kTopPanelOpenX;
    topPanelVelocity = kTopPanelOpenVelocity;
    slotPanelX = kSlotPanelOpenX;
    slotPanelVelocity = kSlotPanelOpenVelocity;
}

// A velocity toward the target moves by it without passing the target; one pointing far past
// the target moves back; a velocity of 0 moves nothing.
float cDataSelectMenu::Slide(float p, float v, float t)
{
    // Forward case: p 100, v 40, t 130 gives n 140, which is under t + 3v = 250, so the result is
    // min(130, 140) = 130. With p 300 the result is 260, a step back. With a negative v and n at
    // or below t + 3v, p is returned unchanged.
    const float n = p + v;
    if (v > 0.0f)
        return n >= t + 3.0f * v ? p - v : std::min(t, n);
    return n <= t + 3.0f * v ? p : std::max(t, n);
}

// ==== Update ======================================================================================

void cDataSelectMenu::ChangeRowValue()
{
    // Edits the value of whichever mode is current, wrapping between 0 and kLastSlot; Down wins
    // when both are pressed on the same frame.
    std::int32_t& value = rowValues[static_cast<std::size_t>(mode)];
    if (Pressed(g_InputFunc.HoldDown)) {
        if (++value > kLastSlot)
            value = 0;
        PlayPlayer(eSePlayer::TitleFocus);
    } else if (Pressed(g_InputFunc.HoldUp)) {
        if (--value < 0)
            value = kLastSlot;
        PlayPlayer(eSePlayer::TitleFocus);
    }
}

void cDataSelectMenu::Update()
{
    // kToSlotChoice lasts one frame: it switches to kSlotChoice and runs that frame immediately.
    // Unknown modes do nothing.
    switch (mode) {
    case kTopRow:
        TopRowFrame();
        break;
    case kToSlotChoice:
        mode = kSlotChoice;
        SlotChoiceFrame();
        break;
    case kSlotChoice:
        SlotChoiceFrame();
        break;
    case kCopySource:
        CopySourceFrame();
        break;
    case kCopyDestination:
        CopyDestinationFrame();
        break;
    case kOverwriteQuestion:
        OverwriteQuestionFrame();
        break;
    case kEraseChoice:
        EraseChoiceFrame();
        break;
    case kEraseQuestion:
        EraseQuestionFrame();
        break;
    default:
        break;
    }
}

// The checks run in turn, and more than one may act in a frame.
void cDataSelectMenu::TopRowFrame()
{
    const cInputFunc& input = g_InputFunc;
    std::int32_t& row = rowValues[kTopRow];
    // In the title, Down from the last row wraps to row 1 with velocity −30, and Up from row 1
    // wraps to the last row with +30. In the stage row 0 is reachable as well.
    const std::int32_t lowest = InTitle() ? kTitleLowestTopRow : 0;
    bool moved = false;
    if (Pressed(input.HoldDown)) {
        ++row;
        topRowVelocity = kTopRowStep;
        if (row > kLastSlot) {
            row = lowest;
            topRowVelocity = -2.0f * kTopRowStep;
        }
        moved = true;
    } else if (Pressed(input.HoldUp)) {
        --row;
        topRowVelocity = -kTopRowStep;
        if (row < lowest) {
            row = kLastSlot;
            topRowVelocity = 2.0f * kTopRowStep;
        }
        moved = true;
    }
    if (moved)
        PlayPlayer(eSePlayer::MenuFocus);

    // The top row's value is a row (1 or 2 in the title), not a slot: the slot in play changes
    // only when a slot is chosen, so backing out keeps the game in the slot it was in.
    if (Pressed(input.HoldDecide)) {
        PlayPlayer(eSePlayer::TitleDecide);
        g_InputFunc.DetectKeyboardUse();
        // Row 2 opens the erase choice; any other row opens slot choice.
        mode = row == kEraseTopRow ? kEraseChoice : kSlotChoice;
    }
    if (Pressed(input.HoldCancel)) {
        PlayPlayer(eSePlayer::MenuCancel);
        // The title returns to its menu; the stage sets its pause overlay mode to 3.
        if (InTitle())
            g_TitleScene.State = TitleState::Menu;
        else
            g_StageScene.PauseOverlayMode = 3;
    }
}

void cDataSelectMenu::SlotChoiceFrame()
{
    ChangeRowValue();
    const std::int32_t slot = rowValues[kSlotChoice];
    // The cursor is mirrored into the global save every frame, whether or not a slot is chosen.
    g_GlobalSaveData.SlotCursor = slot;
    const cInputFunc& input = g_InputFunc;
    if (Pressed(input.HoldDecide)) {
        PlayPlayer(eSePlayer::TitleDecide);
        // The system table records CurrentSlot as it stands after SelectSlot has run. The wipe,
        // the title frame counter and the ADV draw layer reset follow, and only the title then
        // changes state; in the stage the menu stays in slot choice.
        g_SaveData.SelectSlot(slot);
        g_GlobalSaveData.SystemTable[0][0] = g_SaveData.CurrentSlot;
        g_WipeManager.WipeSet(18);
        g_TitleScene.FrameCounter = 0;
        g_InputFunc.DetectKeyboardUse();
        if (auto* layer = dynamic_cast<BasicADVLayer*>(ADVManager::GetInstance()->Layer()))
            if (const std::shared_ptr<ADVDrawLayer> drawLayer = layer->GetDrawLayer())
                drawLayer->Reset();
        if (InTitle())
            g_TitleScene.State = TitleState::StartGame;
    } else if (Pressed(input.HoldCancel)) {
        PlayPlayer(eSePlayer::MenuCancel);
        mode = kTopRow;
    }
}

void cDataSelectMenu::CopySourceFrame()
{
    ChangeRowValue();
    const cInputFunc& input = g_InputFunc;
    if (Pressed(input.HoldDecide)) {
        PlayPlayer(eSePlayer::TitleDecide);
        // An empty source plays the decide sound but stays in source choice.
        if (!SlotEmpty(rowValues[kCopySource]))
            mode = kCopyDestination;
    } else if (Pressed(input.HoldCancel)) {
        PlayPlayer(eSePlayer::MenuCancel);
        mode = kTopRow;
    }
}

void cDataSelectMenu::CopyDestinationFrame()
{
    ChangeRowValue();
    const cInputFunc& input = g_InputFunc;
    const std::int32_t source = rowValues[kCopySource];
    const std::int32_t destination = rowValues[kCopyDestination];
    if (Pressed(input.HoldDecide)) {
        PlayPlayer(eSePlayer::TitleDecide);
        if (destination == source) {
            // Copying a slot onto itself: only the sound.
        } else if (!SlotEmpty(destination)) {
            // The overwrite question opens with No selected, so a hurried Decide keeps the
            // occupied destination.
            mode = kOverwriteQuestion;
            rowValues[kOverwriteQuestion] = kAnswerNo;
        } else {
            // An empty destination is copied to at once, with no question, and the menu goes back
            // to choosing a source.
            g_SaveData.CopySlot(source, destination);
            mode = kCopySource;
        }
    } else if (Pressed(input.HoldCancel)) {
        PlayPlayer(eSePlayer::MenuCancel);
        mode = kCopySource;
    }
}

void cDataSelectMenu::OverwriteQuestionFrame()
{
    const cInputFunc& input = g_InputFunc;
    std::int32_t& answer = rowValues[kOverwriteQuestion];
    // With only two answers, Left and Right both toggle between them.
    if (Pressed(input.HoldRight) || Pressed(input.HoldLeft)) {
        answer = answer == kAnswerYes ? kAnswerNo : kAnswerYes;
        PlayPlayer(eSePlayer::TitleFocus);
    }
    if (Pressed(input.HoldDecide)) {
        PlayPlayer(eSePlayer::TitleDecide);
        // No returns to the destination choice without copying; Yes copies and returns to source
        // choice.
        if (answer == kAnswerNo) {
            mode = kCopyDestination;
        } else if (answer == kAnswerYes) {
            g_SaveData.CopySlot(rowValues[kCopySource], rowValues[kCopyDestination]);
            mode = kCopySource;
        }
    } else if (Pressed(input.HoldCancel)) {
        PlayPlayer(eSePlayer::MenuCancel);
        mode = kCopyDestination;
    }
}

void cDataSelectMenu::EraseChoiceFrame()
{
    ChangeRowValue();
    const cInputFunc& input = g_InputFunc;
    if (Pressed(input.HoldDecide)) {
        PlayPlayer(eSePlayer::TitleDecide);
        if (!SlotEmpty(rowValues[kEraseChoice])) {
            mode = kEraseQuestion;
            rowValues[kEraseQuestion] = kAnswerNo;
        }
    } else if (Pressed(input.HoldCancel)) {
        PlayPlayer(eSePlayer::MenuCancel);
        mode = kTopRow;
    }
}

void cDataSelectMenu::EraseQuestionFrame()
{
    const cInputFunc& input = g_InputFunc;
    std::int32_t& answer = rowValues[kEraseQuestion];
    if (Pressed(input.HoldRight) || Pressed(input.HoldLeft)) {
        answer = answer == kAnswerYes ? kAnswerNo : kAnswerYes;
        PlayPlayer(eSePlayer::TitleFocus);
    }
    if (Pressed(input.HoldDecide)) {
        PlayPlayer(eSePlayer::TitleDecide);
        // Only Yes erases; either answer, and Cancel, return to the erase choice.
        if (answer == kAnswerYes)
            g_SaveData.EraseSlot(rowValues[kEraseChoice]);
        mode = kEraseChoice;
    } else if (Pressed(input.HoldCancel)) {
        PlayPlayer(eSePlayer::MenuCancel);
        mode = kEraseChoice;
    }
}

// ==== Drawing =====================================================================================

void cDataSelectMenu::Draw()
{
    // The top panel slides and fades in only in the title; the stage's overlay shows its row
    // labels where the panel stands.
    if (InTitle()) {
        topPanelY = kPanelY;
        topPanelX = Slide(topPanelX, topPanelVelocity, kTopPanelRestX);
        // Once the top panel passes x 260, its velocity decays by 0.9 per draw, so it eases into
        // kTopPanelRestX.
        if (topPanelX >= kTopPanelSlowFromX)
            topPanelVelocity *= kEaseDecay;
        topPanelAlpha = AddAlpha(topPanelAlpha, 50);
        DrawCell({.slot = kTopPanelSheet, .cell = kTopPanelCell, .x = topPanelX, .y = kPanelY,
                  .priority = kPanelPriority, .colour = Tint(topPanelAlpha), .centred = false});
    }

    // In the title the top alpha gains 50 here and 30 there, 80 per draw, reaching 255 on the
    // fourth draw (80, 160, 240, 255). In the stage it gains 30 per draw.
    topPanelAlpha = AddAlpha(topPanelAlpha, 30);
    const std::int32_t topRow = rowValues[kTopRow];
    // Row 1 sits at 1 × 80 + 155 + 37 = 272. In the stage topPanelY is never set by this function.
    const float topRowY = static_cast<float>(topRow) * kTopRowPitch + topPanelY + kTopRowOffset;
    topRowCursorY = Slide(topRowCursorY, topRowVelocity, topRowY);
    if (std::fabs(topRowY - topRowCursorY) <= kTopRowSlowWithin)
        topRowVelocity *= kEaseDecay;
    // The cursor icon eases with topRowCursorY while the row label is drawn at the target row at
    // once.
    DrawSlotIconA(322.0f, topRowCursorY - 25.0f);
    DrawCell({.slot = kRowLabelSheet, .cell = topRow + kFirstRowLabelCell, .x = topPanelX + 49.0f, .y = topRowY,
              .priority = kTextPriority, .colour = Tint(topPanelAlpha), .centred = false});

    slotPanelY = kPanelY;
    slotPanelAlpha = AddAlpha(slotPanelAlpha, 20);
    slotPanelX = Slide(slotPanelX, slotPanelVelocity, kSlotPanelRestX);
    if (std::fabs(kSlotPanelRestX - slotPanelX) < kSlotPanelSlowWithin)
        slotPanelVelocity = std::min(slotPanelVelocity + 1.0f, -1.0f);
    const std::uint32_t tint = Tint(slotPanelAlpha);
    // Frame i is drawn at panel y + 225 + 165 × i, one cell per slot.
    for (int i = 0; i < kSlotCount; ++i)
        DrawCell({.slot = kSlotSheet, .cell = kFirstSlotFrameCell + i, .x = slotPanelX + 92.0f,
                  .y = slotPanelY + 225.0f + kSlotFramePitch * static_cast<float>(i), .priority = kTextPriority,
                  .colour = tint, .centred = false});

    const bool question = mode == kOverwriteQuestion || mode == kEraseQuestion;
    if (question)
        DrawCell({.slot = kSlotSheet, .cell = kWarningCell, .x = slotPanelX + 62.0f, .y = slotPanelY + 42.0f,
                  .priority = kPanelPriority, .colour = tint, .centred = false});

    DrawSlotInfo();

    // Headings, the slot cursor and the highlights appear only from kToSlotChoice up to
    // kModeCount; the top row draws none of them.
    if (mode >= kToSlotChoice && mode < kModeCount) {
        // Heading cells run from 6 by top row, so row 1 uses cell 7. The copy-destination modes
        // use cell 10 and the erase modes cell 8.
        int heading = topRow + kFirstHeadingCell;
        if (mode == kCopyDestination || mode == kOverwriteQuestion)
            heading = kCopyDestinationHeadingCell;
        else if (mode == kEraseChoice || mode == kEraseQuestion)
            heading = kEraseHeadingCell;
        DrawCell({.slot = kSlotSheet, .cell = heading, .x = slotPanelX + 132.0f, .y = slotPanelY + 52.0f,
                  .priority = kPanelPriority, .colour = tint, .centred = false});

        // While a question shows, the cursor stays on the slot being asked about. Otherwise it
        // moves toward y = row × 166 + panel y + 115, which is 602 for slot 2.
        if (!question)
            slotCursorY = GlideToward(slotCursorY, static_cast<float>(rowValues[static_cast<std::size_t>(mode)]) * kSlotPitch
                                                       + slotPanelY + kSlotRowOffset);
        if (mode == kEraseChoice)
            DrawCell({.slot = kSlotSheet, .cell = kWarningCell, .x = slotPanelX + 62.0f, .y = slotPanelY + 42.0f,
                      .priority = kPanelPriority, .colour = tint, .centred = false});

        // During the copy modes the highlight stays on the source, and during erase on the erase
        // choice, while icon B follows the current mode's cursor.
        std::int32_t highlighted = rowValues[static_cast<std::size_t>(mode)];
        if (mode >= kCopySource && mode <= kOverwriteQuestion)
            highlighted = rowValues[kCopySource];
        else if (mode == kEraseChoice || mode == kEraseQuestion)
            highlighted = rowValues[kEraseChoice];
        const bool erasing = mode == kEraseChoice || mode == kEraseQuestion;
        DrawCell({.slot = kSlotSheet, .cell = erasing ? kEraseHighlightCell : kHighlightCell, .x = slotPanelX + 8.0f,
                  .y = static_cast<float>(highlighted) * kSlotPitch + slotPanelY + kSlotRowOffset,
                  .priority = kPanelPriority, .colour = tint, .centred = false});

        DrawSlotIconB(slotPanelX - 8.0f, slotCursorY + 40.0f);

        // A translucent second highlight marks the destination, offset 13 px right of the source
        // highlight.
        if (mode == kCopyDestination || mode == kOverwriteQuestion)
            DrawCell({.slot = kSlotSheet, .cell = kHighlightCell, .x = slotPanelX + 21.0f,
                      .y = static_cast<float>(rowValues[kCopyDestination]) * kSlotPitch + slotPanelY + kSlotRowOffset,
                      .priority = kPanelPriority, .colour = kDestinationMarkerColour, .centred = false});
    }

    if (question)
        DrawQuestion();
}

void cDataSelectMenu::DrawQuestion()
{
    const float x = slotPanelX;
    const float y = slotPanelY;
    const std::int32_t answer = rowValues[static_cast<std::size_t>(mode)];
    // The Yes/No cells lag the panel's fade by 20 and the box by 30, so at a panel alpha of 40 the
    // box is at 10 and the choices at 20.
    const std::uint32_t bright = BrightTint(slotPanelAlpha - 20);
    DrawCell({.slot = kQuestionSheet, .cell = kQuestionBoxCell, .x = x + 332.0f, .y = y + 170.0f,
              .priority = kIconPriority, .colour = Tint(slotPanelAlpha - 30), .centred = false});
    DrawCell({.slot = kQuestionSheet, .cell = kYesCell, .x = x + 472.0f, .y = y + 414.0f, .priority = kIconPriority,
              .colour = bright, .centred = false});
    DrawCell({.slot = kQuestionSheet, .cell = kNoCell, .x = x + 772.0f, .y = y + 412.0f, .priority = kIconPriority,
              .colour = bright, .centred = false});
    DrawCell({.slot = kQuestionSheet, .cell = kChoiceMarkerCell, .x = x + 412.0f + 310.0f * static_cast<float>(answer),
              .y = y + 402.0f, .priority = kIconPriority, .colour = bright, .centred = false});
    if (answer == kAnswerYes)
        DrawCell({.slot = kQuestionSheet, .cell = kYesLitCell, .x = x + 472.0f, .y = y + 414.0f,
                  .priority = kIconPriority, .colour = bright, .centred = false});
    else if (answer == kAnswerNo)
        DrawCell({.slot = kQuestionSheet, .cell = kNoLitCell, .x = x + 772.0f, .y = y + 412.0f,
                  .priority = kIconPriority, .colour = bright, .centred = false});
    // Only the body text differs between the two questions; the box and answers are shared.
    DrawCell({.slot = kQuestionSheet, .cell = mode == kOverwriteQuestion ? kOverwriteTextCell : kEraseTextCell,
              .x = x + 442.0f, .y = y + 250.0f, .priority = kIconPriority, .colour = Tint(slotPanelAlpha),
              .centred = false});
}

// Builds one slot's texts with x relative to the panel and y absolute, each slot 166 px lower. An
// out-of-range slot gives an empty list. Play time 3725 seconds prints "01", ":", "02", ":", "05";
// hours above 99 print three digits.
std::vector<cDataSelectMenu::SlotText> cDataSelectMenu::SlotInfoTexts(int slot)
{
    std::vector<SlotText> out;
    if (slot < 0 || slot > kLastSlot)
        return out;
    const SaveData& save = g_SaveData;
    const auto s = static_cast<std::size_t>(slot);
    const int rowY = 166 * slot;
    const int seconds = save.SlotPlaySeconds[s];
    if (seconds > 0) {
        const int line = rowY + 284;
        out.push_back({Number("%02d", seconds / 3600), 206.0f, line});
        out.push_back({u":", 246.0f, line});
        out.push_back({Number("%02d", seconds % 3600 / 60), 254.0f, line});
        out.push_back({u":", 290.0f, line});
        out.push_back({Number("%02d", seconds % 60), 301.0f, line});
        // The first record number is unpadded and the other two are zero-padded to two digits.
        out.push_back({Number("%d", save.SlotRecord[s][0]), 350.0f, line});
        out.push_back({u"/", 410.0f, line});
        out.push_back({Number("%02d", save.SlotRecord[s][1]), 425.0f, line});
        out.push_back({u"/", 460.0f, line});
        out.push_back({Number("%02d", save.SlotRecord[s][2]), 470.0f, line});
    }

    const int placeLine = rowY + 329;
    // A nonzero floor takes the place line. Otherwise an unplayed slot shows "New Data" and a
    // played one the town name.
    if (save.Floor[s] != 0)
        out.push_back({Number("%dF", save.Floor[s]), FloorTextX(save.PlaceKind[s]), placeLine});
    else if (seconds < 1)
        out.push_back({u"New Data", 301.0f, placeLine});
    else
        out.push_back({InJapanese() ? u"dodの町" : u"Town of Vevad", 301.0f, placeLine});

    if (seconds >= 1) {
        // Progress flag 1 at zero picks the first goal; otherwise flag 2 at zero picks the second;
        // otherwise the last. The goal line is drawn only for played slots.
        const GoalLine& goal = save.ProgressFlags[s][1] == 0 ? kGoalFirst
            : save.ProgressFlags[s][2] == 0                  ? kGoalSecond
                                                             : kGoalLast;
        out.push_back({std::u16string(InJapanese() ? goal.japanese : goal.english), 310.0f, rowY + 374});
    }
    return out;
}

void cDataSelectMenu::DrawSlotInfo() const
{
    // Without the font no slot text is drawn. Texts are rebuilt every draw and moved only by
    // slotPanelX, so they slide sideways with the panel but ignore slotPanelY.
    const Brimel::CFontSprite2D* font = Brimel::GetFont(kTextFont);
    if (!font)
        return;
    for (int slot = 0; slot < kSlotCount; ++slot)
        for (const SlotText& t : SlotInfoTexts(slot))
            font->DrawStringProportional(t.text, slotPanelX + t.x, t.y, kTextPriority, kTextColour);
}

// ==== Icons =======================================================================================

void cDataSelectMenu::DrawSlotIconA(float x, float y) { DrawIcon(iconA, x, y, kIconADirX, kIconADirY, 14.0f, -1.0f); }

void cDataSelectMenu::DrawSlotIconB(float x, float y) { DrawIcon(iconB, x, y, kIconBDirX, kIconBDirY, 7.0f, 20.0f); }

// Each active hop moves its offset against the direction by its impulse, which drops 0.4 per draw
// and turns negative, so the offset comes back. With dirX 1 it peaks at 12.8 px after 8 draws and
// is reset once x rises above 0. The body follows the second hop and the part the first.
void cDataSelectMenu::DrawIcon(IconState& icon, float x, float y, float dirX, float dirY, float partX, float partY)
{
    ++icon.frames;
    icon.alpha = AddAlpha(icon.alpha, kIconAlphaStep);
    Hop& first = icon.hops[0];
    Hop& second = icon.hops[1];
    if (icon.frames >= kFirstHopFrame) {
        if (icon.frames % kHopPeriod == 0) {
            first.active = true;
            first.impulse = kHopImpulse;
        }
        if ((icon.frames - kSecondHopDelay) % kHopPeriod == 0) {
            second.active = true;
            second.impulse = kHopImpulse;
        }
    }
    for (Hop& hop : icon.hops) {
        if (!hop.active)
            continue;
        hop.x -= hop.impulse * dirX;
        hop.y -= hop.impulse * dirY;
        hop.impulse -= kHopDecay;
        if (hop.x > 0.0f)
            hop = Hop {};
    }
    const std::uint32_t tint = Tint(icon.alpha);
    DrawCell({.slot = kSlotSheet, .cell = kIconBodyCell, .x = x + second.x, .y = y + second.y,
              .priority = kIconPriority, .colour = tint, .centred = false});
    DrawCell({.slot = kSlotSheet, .cell = kIconPartCell, .x = x + partX + first.x, .y = y + partY + first.y,
              .priority = kIconPriority, .colour = tint, .centred = false});
}
