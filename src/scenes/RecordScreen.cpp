/*
 * Runs the title's record screen, which has two pages. Page 0 is a 6×6 grid of achievements with a
 * gliding cursor and the selected one's title and text. Page 1 is a scrolling list of the items
 * the global save has recorded. UpdateRecordScreen moves the grid cursor or the scroll, switches
 * pages, or returns to the title menu; DrawRecordScreen draws the frame, tabs, scroll bar and
 * current page while fading them in. All state lives in g_RecordScreen across frames, and the draw
 * writes ItemCount and LargestScroll, which the next update and draw read.
 */
#include "scenes/RecordScreen.hpp"

#include "app/AppGlobals.hpp"
#include "app/GlobalSaveData.hpp"
#include "app/cInputFunc.hpp"
#include "app/cSEManager.hpp"
#include "brimel/font/FontTable.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "scenes/MenuGlide.hpp"
#include "scenes/cTitleScene.hpp"
#include "world/DrawPriority.hpp"
#include "world/MakeArgb.hpp"

#include <algorithm>
#include <string>

namespace {

// Every cell drawn here comes from this one sheet slot.
constexpr int kSheet = 326;
constexpr int kTitleFont = 1;
constexpr int kTextFont = 0;

// Cells.
constexpr int kFrameCell = 0;
constexpr int kSideFrameCell = 1;
constexpr int kItemTabCell = 3;
constexpr int kAchievementTabCell = 4;
constexpr int kPlainBarCell = 5;
constexpr int kScrollBarCell = 6;
constexpr int kThumbBottomCell = 7;
constexpr int kThumbBodyCell = 8;
constexpr int kThumbTopCell = 9;
constexpr int kItemRowCell = 10;
constexpr int kGridLightCell = 12;
constexpr int kGridDarkCell = 13;
constexpr int kDescriptionCell = 14;
constexpr int kLockedCell = 15;
constexpr int kHintCell = 16;
constexpr int kUnlockedCell = 17;
constexpr int kCursorCell = 18;

constexpr std::uint16_t kBackPriority = DrawPriority::kScreenBack;
constexpr std::uint16_t kThumbPriority = 42762;
constexpr std::uint16_t kCursorPriority = 42757;
constexpr std::uint16_t kLabelPriority = DrawPriority::kMenuTop;
constexpr std::uint16_t kTextPriority = DrawPriority::kMenu;

constexpr float kOriginX = 139.0f;
constexpr float kOriginY = 0.0f;

// 36 cells, indices 0..35 as column + 6 × row.
constexpr std::int32_t kGridSize = 6;
constexpr std::int32_t kLastGridIndex = kGridSize * kGridSize - 1;
constexpr float kGridPitch = 130.0f;
// For example, with 10 listed items LargestScroll is 3, so rows 3..9 show at the bottom.
constexpr std::int32_t kVisibleItems = 7;
constexpr float kItemPitch = 142.0f;
constexpr int kItemCount = 200;
// Item 45 is skipped both in the list and in ItemCount.
constexpr int kHiddenItem = 45; // never listed
// The thumb's length is 7/ItemCount of kThumbScale, and it moves over what is left of kThumbTrack.
constexpr float kThumbTrack = 1000.0f;
constexpr float kThumbScale = 1020.0f;
constexpr float kThumbUnit = 10.0f; // the thumb's body cell is 10 units high

// The cursor glides 25 units a frame while farther than 75, else 30 % of the distance.
constexpr float kCursorNear = 75.0f;
constexpr float kCursorFarStep = 25.0f;

// AchievementState values: 2 shows the unlocked cell, 1 the hint cell, and any other value the
// locked cell.
constexpr int kUnlocked = 2;
constexpr int kHinted = 1;

constexpr std::uint32_t kNeutral = 0xFF404040u;
constexpr std::uint32_t kLabelColour = 0xFF000000u;
constexpr std::uint32_t kTextColour = 0xFF050505u;

// The same 0x40 channels as kNeutral, with the given alpha for fading.
std::uint32_t Tint(std::int32_t alpha) { return MakeArgb(alpha, 0x40, 0x40, 0x40); }

void Text(int fontSlot, std::u16string_view text, float x, float y, std::uint16_t priority, std::uint32_t colour)
{
    if (const Brimel::CFontSprite2D* font = Brimel::GetFont(fontSlot))
        font->DrawString(text, x, static_cast<int>(y), priority, colour);
}

void PlayPlayer(eSePlayer player) { cSEManager::Player(player).Play(); }

// A press, or a repeat while held: every seventh frame once the hold has passed 13.
bool Steps(int counter) { return counter == 1 || (counter > 13 && counter % 7 == 0); }

// Only one step past an edge is handled: -1 becomes 5 and 6 becomes 0.
std::int32_t Wrap(std::int32_t value) { return value < 0 ? kGridSize - 1 : (value > kGridSize - 1 ? 0 : value); }

// The achievement a grid index (column + 6 x row) shows: the next one, and the last cell shows
// achievement 0, the one for all the others.
int AchievementAt(std::int32_t index) { return index == kLastGridIndex ? 0 : index + 1; }

// An index outside the table gives an empty view, so a missing text draws nothing instead of
// reading out of range.
std::u16string_view TableText(const std::vector<std::u16string>& table, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < table.size() ? std::u16string_view(table[static_cast<std::size_t>(index)])
                                                                        : std::u16string_view();
}

} // namespace

void UpdateRecordScreen()
{
    RecordScreenRecord& r = g_RecordScreen;
    const cInputFunc& input = g_InputFunc;
    ++r.FrameCounter;

    if (r.Page == 0) {
        // Each axis sounds its own step.
        if (Steps(input.HoldDown) || Steps(input.HoldUp)) {
            // If down and up both step in one frame, down wins; each axis plays one sound at most.
            r.Row += Steps(input.HoldDown) ? 1 : -1;
            PlayPlayer(eSePlayer::MenuFocus);
        }
        if (Steps(input.HoldRight) || Steps(input.HoldLeft)) {
            r.Column += Steps(input.HoldRight) ? 1 : -1;
            PlayPlayer(eSePlayer::MenuFocus);
        }
        r.Row = Wrap(r.Row);
        r.Column = Wrap(r.Column);
    } else if (r.Page == 1) {
        if (Steps(input.HoldDown))
            ++r.Scroll;
        else if (Steps(input.HoldUp))
            --r.Scroll;
        // The max keeps the upper bound at or above 0, as std::clamp needs. LargestScroll comes
        // from the last draw, before any item appeared it is whatever that field held.
        r.Scroll = std::clamp(r.Scroll, 0, std::max(0, r.LargestScroll));
        // Plays only on a real change, so holding at either end of the list stays silent.
        if (r.Scroll != r.LastScroll)
            PlayPlayer(eSePlayer::MenuFocus);
        r.LastScroll = r.Scroll;
    }

    // Switching pages resets both fades so the new page fades in; grid position and scroll are
    // kept.
    if (input.HoldLook == 1) {
        r.Page = 1 - r.Page;
        r.Page0Alpha = 0;
        r.Page1Alpha = 0;
        PlayPlayer(eSePlayer::TitleFocus);
    }
    // Checked after the page switch, so both can happen in one frame; the title then takes over
    // from its menu state.
    if (input.HoldDecide == 1 || input.HoldCancel == 1) {
        g_TitleScene.State = TitleState::Menu;
        g_TitleScene.FrameCounter = 0;
        PlayPlayer(eSePlayer::MenuCancel);
    }
}

void DrawRecordScreen()
{
    RecordScreenRecord& r = g_RecordScreen;
    // The origin is rewritten on every draw, so values set elsewhere do not last.
    r.OriginX = kOriginX;
    r.OriginY = kOriginY;
    const float ox = r.OriginX;
    const float oy = r.OriginY;

    DrawCell({.slot = kSheet, .cell = kSideFrameCell, .x = 1063.0f, .y = 726.0f, .priority = kBackPriority,
              .colour = Tint(r.FrameAlpha), .centred = false});
    // The side frame is drawn before this step and the main frame after, so the side frame trails
    // by one step. From 0 the alpha goes 40, 80, …, 200, then 240 snaps to 255, and it stays
    // there.
    r.FrameAlpha += 40;
    if (r.FrameAlpha >= 215)
        r.FrameAlpha = 255;
    // Page0Alpha rises even while page 1 shows; from 0 it reaches 255 after 13 draws.
    r.Page0Alpha = std::min(255, r.Page0Alpha + 20);
    DrawCell({.slot = kSheet, .cell = kFrameCell, .x = ox, .y = oy, .priority = kBackPriority,
              .colour = Tint(r.FrameAlpha), .centred = false});

    // The bar uses the count of the item page's previous draw.
    if (r.Page == 1 && r.ItemCount > kVisibleItems) {
        DrawCell({.slot = kSheet, .cell = kScrollBarCell, .x = ox + 886.0f, .y = oy, .priority = kBackPriority,
                  .colour = kNeutral, .centred = false});
        // In floating point: 7 / count in integers would give a thumb of no length.
        r.ThumbLength = static_cast<float>(kVisibleItems) / static_cast<float>(r.ItemCount) * kThumbScale;
        r.ThumbStep = (kThumbTrack - r.ThumbLength) / static_cast<float>(r.ItemCount - kVisibleItems);
        r.ThumbPosition = static_cast<float>(r.Scroll) * r.ThumbStep;
        // The body cell is scaled to `units` tens, so the bottom cap lands right after it, at 40 +
        // ThumbLength below the position.
        const float units = r.ThumbLength / kThumbUnit;
        DrawCell({.slot = kSheet, .cell = kThumbTopCell, .x = ox + 893.0f, .y = r.ThumbPosition + 30.0f,
                  .priority = kThumbPriority, .colour = kNeutral, .centred = false});
        DrawCell({.slot = kSheet, .cell = kThumbBodyCell, .x = ox + 893.0f, .y = r.ThumbPosition + 40.0f,
                  .priority = kThumbPriority, .scaleY = units, .colour = kNeutral, .centred = false});
        DrawCell({.slot = kSheet, .cell = kThumbBottomCell, .x = ox + 894.0f,
                  .y = r.ThumbPosition + 40.0f + units * kThumbUnit, .priority = kThumbPriority, .colour = kNeutral,
                  .centred = false});
    } else {
        DrawCell({.slot = kSheet, .cell = kPlainBarCell, .x = ox + 886.0f, .y = oy, .priority = kBackPriority,
                  .colour = kNeutral, .centred = false});
    }

    // Which glyph the label shows depends on whether the keyboard is in use.
    if (g_InputFunc.KeyboardInUse != 0)
        Text(kTitleFont, u"\u2465", 1512.0f, oy + 805.0f, kLabelPriority, kLabelColour);
    else
        Text(kTitleFont, u"\u24C7", 1511.0f, oy + 806.0f, kLabelPriority, kLabelColour);

    if (r.Page == 1)
        DrawCell({.slot = kSheet, .cell = kItemTabCell, .x = 1573.0f, .y = 651.0f, .priority = kBackPriority,
                  .colour = kNeutral, .centred = false});
    else if (r.Page == 0)
        DrawCell({.slot = kSheet, .cell = kAchievementTabCell, .x = 1274.0f, .y = 651.0f, .priority = kBackPriority,
                  .colour = kNeutral, .centred = false});

    if (r.Page == 1) {
        r.Page1Alpha = std::min(255, r.Page1Alpha + 20);
        const std::uint32_t ink = MakeArgb(r.Page1Alpha, 0x05, 0x05, 0x05);
        std::int32_t listed = 0;
        // All 200 items are walked to count the listed ones; only those whose list position falls
        // in Scroll..Scroll+6 are drawn.
        for (int item = 0; item < kItemCount; ++item) {
            if (item == kHiddenItem || g_GlobalSaveData.ItemRecord[static_cast<std::size_t>(item)] == 0)
                continue;
            // For example, with Scroll 2 the third listed item takes row 0.
            const std::int32_t row = listed - r.Scroll;
            if (row >= 0 && row < kVisibleItems) {
                const float rowY = kItemPitch * static_cast<float>(row);
                DrawCell({.slot = kSheet, .cell = kItemRowCell, .x = ox + 67.0f, .y = oy + 64.0f + rowY,
                          .priority = kBackPriority, .colour = Tint(r.Page1Alpha), .centred = false});
                // Table 0 in the title font, with table 1 43 units below in the text font.
                Text(kTitleFont, TableText(g_ItemTexts[0], item), ox + 168.0f, oy + 85.0f + rowY, kTextPriority, ink);
                Text(kTextFont, TableText(g_ItemTexts[1], item), ox + 168.0f, oy + 128.0f + rowY, kTextPriority, ink);
            }
            ++listed;
        }
        // Stored for the next update's clamp and the next draw's scroll bar.
        r.ItemCount = listed;
        r.LargestScroll = listed > kVisibleItems ? listed - kVisibleItems : 0;
    }

    // The grid belongs to the achievement page; over the item list it would lie under its rows.
    if (r.Page == 0) {
        DrawCell({.slot = kSheet, .cell = kDescriptionCell, .x = ox + 60.0f, .y = oy + 855.0f,
                  .priority = kBackPriority, .colour = Tint(r.Page0Alpha), .centred = false});
        // With the defaults, a move from column 0 to 5 (650 units) glides 25 per frame until
        // within 75, then 30 % of the rest.
        r.CursorX = GlideToward(r.CursorX, ox + 51.0f + kGridPitch * static_cast<float>(r.Column), kCursorNear,
                                kCursorFarStep);
        r.CursorY = GlideToward(r.CursorY, oy + 42.0f + kGridPitch * static_cast<float>(r.Row), kCursorNear,
                                kCursorFarStep);
        DrawCell({.slot = kSheet, .cell = kCursorCell, .x = r.CursorX, .y = r.CursorY, .priority = kCursorPriority,
                  .colour = kNeutral, .centred = false});

        // Row 5, column 5 gives index 35, which shows achievement 0.
        const int selected = AchievementAt(r.Column + kGridSize * r.Row);
        // Japanese titles and texts sit 10 and 13 units lower than other languages.
        const bool japanese = g_GlobalSaveData.TextLanguage == eLanguage::Japanese;
        Text(kTitleFont, TableText(g_AchievementTitles, selected), ox + 100.0f, oy + (japanese ? 878.0f : 868.0f),
             kTextPriority, kTextColour);
        Text(kTextFont, TableText(g_AchievementTexts, selected), ox + 100.0f, oy + (japanese ? 920.0f : 907.0f),
             kTextPriority, kTextColour);

        const std::uint32_t tint = Tint(r.Page0Alpha);
        // i starts at 1: a cell is light when "row even" matches "i odd". Since rows have six
        // cells, each row starts on the opposite shade, forming a checkerboard.
        for (int i = 1; i <= kGridSize * kGridSize; ++i) {
            const int row = (i - 1) / kGridSize;
            const int column = (i - 1) % kGridSize;
            const float x = ox + 60.0f + kGridPitch * static_cast<float>(column);
            const float y = oy + 51.0f + kGridPitch * static_cast<float>(row);
            const bool odd = i % 2 != 0;
            DrawCell({.slot = kSheet, .cell = (row % 2 == 0) == odd ? kGridLightCell : kGridDarkCell, .x = x, .y = y,
                      .priority = kBackPriority, .colour = tint, .centred = false});
            // Uses the same index-to-achievement mapping as the selection, so the last cell shows
            // achievement 0's state.
            const int state = g_GlobalSaveData.AchievementState[static_cast<std::size_t>(AchievementAt(i - 1))];
            if (state == kHinted)
                DrawCell({.slot = kSheet, .cell = kHintCell, .x = x + 50.0f, .y = y + 33.0f, .priority = kBackPriority,
                          .colour = tint, .centred = false});
            else if (state == kUnlocked)
                DrawCell({.slot = kSheet, .cell = kUnlockedCell, .x = x + 10.0f, .y = y + 10.0f,
                          .priority = kBackPriority, .colour = tint, .centred = false});
            else
                DrawCell({.slot = kSheet, .cell = kLockedCell, .x = x + 33.0f, .y = y + 31.0f,
                          .priority = kBackPriority, .colour = tint, .centred = false});
        }
    }
}
