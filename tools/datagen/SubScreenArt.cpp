/*
 * Paints the pictures of the title's sub-screen sheets: the save-slot screen, its overwrite and
 * erase question box, and the records screen. A table pairs each slot number with a list of cell
 * sizes, one per cell index, and with a painter that takes one cell's box and index.
 * WriteSubScreenSheet finds the slot's row and hands the sizes, the painter and def to
 * WriteShelfSheet. Each painter switches on the cell index and draws nothing for indices it does
 * not name, and those indices get the small kUnused size. Sizes and in-cell offsets follow the
 * screen positions given in each section's comment, so a change to one must be matched in the
 * other.
 */
#include "datagen/SubScreenArt.hpp"

#include "datagen/ArtShapes.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace datagen {

namespace {

// The save and records screens draw dark text on light cards; the frame around them keeps the
// title's night colours.
constexpr std::uint32_t kParchment = 0xFFF6EEDAu;
constexpr std::uint32_t kParchmentShade = 0xFFE9DCBEu;
constexpr std::uint32_t kCardEdge = 0xFFC8B48Cu;
constexpr std::uint32_t kNavy = 0xFF1C2352u;
constexpr std::uint32_t kNavyDeep = 0xFF0C1030u;
constexpr std::uint32_t kNavyLight = 0xFF2C3670u;
constexpr std::uint32_t kGold = 0xFFF0C850u;
constexpr std::uint32_t kDarkGold = 0xFFB88A28u;
constexpr std::uint32_t kCream = 0xFFF4F0E0u;
constexpr std::uint32_t kDimCream = 0xFFB8B4D8u;
constexpr std::uint32_t kInk = 0xFF302846u;
// kInk's colour with a lower top byte; it is used for text that is shown but not active, such as
// the unlit top rows and the key hints.
constexpr std::uint32_t kDimInk = 0x90302846u;
constexpr std::uint32_t kShadow = 0xFF0A0820u;
// The erase variant of the slot highlight (cell 15) uses this in place of kGold.
constexpr std::uint32_t kWarn = 0xFFC04030u;

// A cell the screens never draw: kept small.
constexpr std::array<int, 2> kUnused {4, 4};

// A line in Japanese followed by its English, the English smaller and set on the same baseline.
void Bilingual(TextSetter& text, ArtCanvas& c, int x, int y, const char* japanese, const char* english, int size,
               std::uint32_t ink, std::uint32_t englishInk, std::uint32_t shadow = 0)
{
    text.Draw(c, x, y, japanese, size, ink, shadow);
    // The English size is 11/20 of the Japanese, but never below 10. At size 20 this gives 11, and
    // the English starts at y + 20 - 11 - 2 = y + 7, so the two lines share a baseline. The gap
    // before it is size / 2, which is 10.
    const int small = std::max(10, size * 11 / 20);
    text.Draw(c, x + text.Width(japanese, size) + size / 2, y + size - small - size / 10, english, small, englishInk,
              shadow);
}

int BilingualWidth(TextSetter& text, const char* japanese, const char* english, int size)
{
    // Repeats Bilingual's spacing and size rule so callers can centre a label before drawing it.
    // If the two disagree, centred labels drift off centre.
    return text.Width(japanese, size) + size / 2 + text.Width(english, std::max(10, size * 11 / 20));
}

// A parchment card with a soft edge.
void Card(ArtCanvas& c, const CellBox& b, int r, std::uint32_t fill = kParchment)
{
    // The fill goes first so that the two-pixel edge stays on top of it.
    RoundedBox(c, b, r, fill);
    RoundedFrame(c, b, r, 2, kCardEdge);
}

// A four-pointed sparkle.
void Sparkle(ArtCanvas& c, float cx, float cy, float size, std::uint32_t colour)
{
    // A soft halo reaching 1.2 times the arm length sits behind the cross.
    Glow(c, cx, cy, size * 1.2f, colour, 0.45f);
    for (int k = -static_cast<int>(size); k <= static_cast<int>(size); ++k) {
        // The arms fade linearly from the centre. With size 8, k = 0 blends at 1.0 and k = ±8 at 1
        // - 8/9, about 0.11. The centre pixel is blended by both arms.
        const float fade = 1.0f - std::fabs(static_cast<float>(k)) / (size + 1.0f);
        Blend(c, static_cast<int>(cx) + k, static_cast<int>(cy), colour, fade);
        Blend(c, static_cast<int>(cx), static_cast<int>(cy) + k, colour, fade);
    }
    // A small white core is drawn last so it stays bright over the arms.
    SoftDisc(c, cx, cy, 1.6f, 0xFFFFFFFFu);
}

// ---- Save-slot screen --------------------------------------------------------------------------
// Drawn at rest with the top panel at (310, 155) and the slot panel at x 690: the top rows at
// y 192, 272 and 352 with their labels at x 359; the slot rows 166 apart from y 270, 1060 x 156
// from x 698; each slot's plate at (782, 380 + 165 i); the heading at (822, 207).
constexpr int kBackdropWidth = 1480;
// The backdrop is placed at the top panel's screen position (310, 155). The offsets below are
// screen positions minus that corner: the rows at x 698 give kRowLeft 698 - 310 = 388, and the
// first row at y 270 gives kRowTop 270 - 155 = 115.
constexpr int kBackdropHeight = 660;
constexpr int kLabelWidth = 290;
constexpr int kLabelHeight = 44;
constexpr int kRowLeft = 388; // the slot rows, from the backdrop's left
constexpr int kRowTop = 115;
// The slot rows step by this pitch: 115, 281 and 447 in the backdrop, which is 270, 436 and 602 on
// screen.
constexpr int kRowPitch = 166;
constexpr int kRowWidth = 1060;
constexpr int kRowHeight = 156;
constexpr int kHeadingWidth = 720;
constexpr int kHeadingHeight = 56;

struct RowLabel
{
    const char* japanese;
    const char* english;
};
// Indexed by row: row 0 is SELECT, 1 START, 2 ERASE. PaintRowLabelSheet maps cells 4 to 6 onto
// rows 0 to 2.
constexpr std::array<RowLabel, 3> kTopRows {{
    {"データをえらぶ", "SELECT"},
    {"ゲームをはじめる", "START"},
    {"データをけす", "ERASE"},
}};

void PaintBackdrop(ArtCanvas& c, TextSetter& text, const CellBox& b)
{
    RoundedBox(c, b, 26, kNavy);
    // A navy rim six pixels wide stays visible around the parchment, and a gold line sits four
    // pixels further in.
    RoundedBox(c, {b.x + 6, b.y + 6, b.w - 12, b.h - 12}, 22, kParchment);
    RoundedFrame(c, {b.x + 10, b.y + 10, b.w - 20, b.h - 20}, 19, 2, kDarkGold);
    // The top-row column, shaded, and its rows (the title offers the last two).
    RoundedBox(c, {b.x + 22, b.y + 22, 340, b.h - 44}, 16, kParchmentShade);
    text.Draw(c, b.x + 44, b.y + 40, "セーブデータ", 22, kInk);
    text.Draw(c, b.x + 44 + text.Width("セーブデータ", 22) + 10, b.y + 49, "SAVE DATA", 12, kDimInk);
    // Starting at row 1 leaves SELECT off the backdrop. The plates land at b.y + 117 and b.y +
    // 197, which is screen y 272 and 352, with x at 310 + 49 = 359. The lit labels of cells 4 to 6
    // cover these same places.
    for (int row = 1; row < 3; ++row) {
        const RowLabel& label = kTopRows[static_cast<std::size_t>(row)];
        const CellBox plate {b.x + 49, b.y + 37 + 80 * row, kLabelWidth, kLabelHeight};
        RoundedFrame(c, plate, 12, 1, kCardEdge);
        // Centres the label inside the 290-wide plate using the width that Bilingual will produce.
        const int w = BilingualWidth(text, label.japanese, label.english, 20);
        Bilingual(text, c, plate.x + (plate.w - w) / 2, plate.y + 11, label.japanese, label.english, 20, kDimInk,
                  kDimInk);
    }
    text.Draw(c, b.x + 44, b.y + b.h - 78, "決定：えらぶ", 16, kDimInk);
    text.Draw(c, b.x + 44, b.y + b.h - 54, "キャンセル：もどる", 16, kDimInk);
    // The slot list: a heading band and one card per slot.
    c.Fill(b.x + 372, b.y + 40, 2, b.h - 80, kCardEdge);
    RoundedBox(c, {b.x + kRowLeft, b.y + 44, kRowWidth, 76}, 14, kParchmentShade);
    // The last card ends at 115 + 2 * 166 + 156 = 603, inside the 660-high backdrop.
    for (int slot = 0; slot < 3; ++slot)
        Card(c, {b.x + kRowLeft, b.y + kRowTop + kRowPitch * slot, kRowWidth, kRowHeight}, 16, 0xFFFBF6EAu);
}

void PaintRowLabel(ArtCanvas& c, TextSetter& text, const CellBox& b, int row)
{
    const RowLabel& label = kTopRows[static_cast<std::size_t>(row)];
    // This is the lit version of a top row: a solid navy plate with a gold edge, where the
    // backdrop has only a dim outline.
    RoundedBox(c, b, 12, kNavy);
    RoundedFrame(c, b, 12, 2, kGold);
    const int w = BilingualWidth(text, label.japanese, label.english, 20);
    Bilingual(text, c, b.x + (b.w - w) / 2, b.y + 11, label.japanese, label.english, 20, kCream, kGold, kShadow);
}

void PaintSlotHighlight(ArtCanvas& c, const CellBox& b, std::uint32_t colour)
{
    // Everything is inset by two pixels: a faint wash of the colour, a three-pixel frame, and a
    // thinner half-strength frame four pixels further in.
    RoundedBox(c, {b.x + 2, b.y + 2, b.w - 4, b.h - 4}, 16, WithAlpha(colour, 0x38));
    RoundedFrame(c, {b.x + 2, b.y + 2, b.w - 4, b.h - 4}, 16, 3, colour);
    RoundedFrame(c, {b.x + 6, b.y + 6, b.w - 12, b.h - 12}, 12, 1, WithAlpha(colour, 0x90));
}

// The pointing icon: a spirit orb standing at the bottom of its cell, so that drawn at the
// screens' icon positions it sits level with the row it points at.
void PaintIconOrb(ArtCanvas& c, const CellBox& b)
{
    const float cx = static_cast<float>(b.x) + static_cast<float>(b.w) / 2.0f;
    // The orb's centre is 15 pixels above the cell's bottom, the same as the glow radius, so the
    // glow reaches the bottom edge. In the 30 x 56 cell the centre is (15, 41).
    const float cy = static_cast<float>(b.y + b.h - 15);
    Glow(c, cx, cy, 15.0f, 0xFF9FD8F0u, 0.55f);
    SoftDisc(c, cx, cy, 10.0f, 0xFFBFE8FFu);
    SoftDisc(c, cx - 3.0f, cy - 3.0f, 4.0f, 0xFFFFFFFFu);
    SoftDisc(c, cx + 3.0f, cy + 1.0f, 1.5f, kNavy);
}

void PaintIconSparkle(ArtCanvas& c, const CellBox& b)
{
    // In the 22 x 50 cell the centre is (11, 39). With arms of 8 the lowest pixel is row 47, still
    // inside the cell.
    Sparkle(c, static_cast<float>(b.x) + static_cast<float>(b.w) / 2.0f, static_cast<float>(b.y + b.h - 11), 8.0f,
            kGold);
}

void PaintHeading(ArtCanvas& c, TextSetter& text, const CellBox& b, const char* japanese, const char* english)
{
    RoundedBox(c, b, 14, kNavy);
    RoundedFrame(c, b, 14, 2, kGold);
    Sparkle(c, static_cast<float>(b.x + 24), static_cast<float>(b.y + b.h / 2), 7.0f, kGold);
    // The sparkle sits 24 pixels in and the text starts at 46, so the text clears the sparkle's
    // 7-pixel arms and halo.
    Bilingual(text, c, b.x + 46, b.y + 14, japanese, english, 24, kCream, kDimCream, kShadow);
}

// A red wash over the slot list that fades out toward its edges, so that it tints the list
// without cutting across the cards.
void PaintWarningWash(ArtCanvas& c, const CellBox& b)
{
    constexpr float kFade = 70.0f;
    for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w; ++x) {
            // edge is the pixel's distance to the nearest side of the cell.
            const float edge = std::min({static_cast<float>(x), static_cast<float>(y), static_cast<float>(b.w - 1 - x),
                                         static_cast<float>(b.h - 1 - y)});
            const float t = std::min(1.0f, edge / kFade);
            // t rises from 0 to 1 over the 70 pixels nearest each side, and t²(3 - 2t) smooths
            // that ramp. The peak strength is 0.20. A pixel 35 from the edge has t = 0.5, so it is
            // blended at 0.1. This is the same colour as kWarn.
            Blend(c, b.x + x, b.y + y, 0xFFC04030u, 0.20f * t * t * (3.0f - 2.0f * t));
        }
}

void PaintSlotPlate(ArtCanvas& c, TextSetter& text, const CellBox& b, int slot)
{
    RoundedBox(c, b, 10, kNavy);
    RoundedFrame(c, b, 10, 2, kGold);
    // Slot indices count from 0 while the labels count from 1: cell 12 reads "DATA 1".
    text.Centred(c, b.x, b.y + 8, b.w, "DATA " + std::to_string(slot + 1), 18, kCream, kShadow);
}

void PaintTopSheet(ArtCanvas& c, TextSetter& text, const CellBox& b, int cell)
{
    // Only cell 3 has a real size in slot 264's row; the other cells are kUnused.
    if (cell == 3)
        PaintBackdrop(c, text, b);
}

void PaintRowLabelSheet(ArtCanvas& c, TextSetter& text, const CellBox& b, int cell)
{
    if (cell >= 4 && cell <= 6)
        PaintRowLabel(c, text, b, cell - 4);
}

void PaintSlotSheet(ArtCanvas& c, TextSetter& text, const CellBox& b, int cell)
{
    // Each painted index here has a real size in slot 267's row. Cells 1 and 15 share the row size
    // and differ only in colour; indices 0, 4, 5 and 9 are left blank.
    switch (cell) {
    case 1:
        PaintSlotHighlight(c, b, kGold);
        break;
    case 2:
        PaintIconOrb(c, b);
        break;
    case 3:
        PaintIconSparkle(c, b);
        break;
    case 6:
        PaintHeading(c, text, b, "どのデータにしますか？", "Choose a file");
        break;
    case 7:
        PaintHeading(c, text, b, "どのデータであそびますか？", "Which file will you play?");
        break;
    case 8:
        PaintHeading(c, text, b, "どのデータをけしますか？", "Which file will you erase?");
        break;
    case 10:
        PaintHeading(c, text, b, "どこへコピーしますか？", "Copy to which file?");
        break;
    case 11:
        PaintWarningWash(c, b);
        break;
    case 12:
    case 13:
    case 14:
        PaintSlotPlate(c, text, b, cell - 12);
        break;
    case 15:
        PaintSlotHighlight(c, b, kWarn);
        break;
    default:
        break;
    }
}

// ---- The question box ---------------------------------------------------------------------------
// Drawn with the slot panel at x 690: the box at (1022, 325), the question at (1132, 405), the
// answers at (1162, 569) and (1462, 567), the marker round the chosen one at (1102 / 1412, 557).
constexpr int kBoxWidth = 660;
constexpr int kBoxHeight = 320;
constexpr int kQuestionWidth = 440;
constexpr int kQuestionHeight = 110;
constexpr int kAnswerWidth = 140;
constexpr int kAnswerHeight = 44;
// The marker is drawn at y 557 and the answers at 569, so the 44-high answer sits (68 - 44) / 2 =
// 12 below the 68-high marker's top.
constexpr int kMarkerWidth = 260;
constexpr int kMarkerHeight = 68;

void PaintQuestionText(ArtCanvas& c, TextSetter& text, const CellBox& b, const char* japanese, const char* english,
                       const char* note)
{
    // Three centred lines in the 110-high cell: the question at 30 from y 4, the English at 20
    // from y 46, and a reddish warning note at 15 from y 78.
    text.Centred(c, b.x, b.y + 4, b.w, japanese, 30, kCream, kShadow);
    text.Centred(c, b.x, b.y + 46, b.w, english, 20, kDimCream, kShadow);
    text.Centred(c, b.x, b.y + 78, b.w, note, 15, 0xFFE8A890u, kShadow);
}

void PaintAnswer(ArtCanvas& c, TextSetter& text, const CellBox& b, const char* japanese, const char* english, bool lit)
{
    const int w = BilingualWidth(text, japanese, english, 22);
    // Both halves of a lit answer turn gold; an unlit answer uses dim cream throughout.
    Bilingual(text, c, b.x + (b.w - w) / 2, b.y + 10, japanese, english, 22, lit ? kGold : kDimCream,
              lit ? kGold : kDimCream, kShadow);
}

void PaintQuestionSheet(ArtCanvas& c, TextSetter& text, const CellBox& b, int cell)
{
    // Slot 268's cells: 0 the box, 1 the chosen-answer marker, 3 the overwrite question, 4 the
    // erase question, 7 and 8 the unlit YES and NO, 9 and 10 the lit ones. Cells 2, 5 and 6 are
    // kUnused.
    switch (cell) {
    case 0:
        RoundedBox(c, b, 22, 0xFF141A40u);
        RoundedFrame(c, b, 22, 3, kGold);
        // The inner line has the same colour bytes as kGold but a lower top byte, so it reads as a
        // fainter second edge.
        RoundedFrame(c, {b.x + 8, b.y + 8, b.w - 16, b.h - 16}, 16, 1, 0x80F0C850u);
        Sparkle(c, static_cast<float>(b.x + 40), static_cast<float>(b.y + 40), 9.0f, kGold);
        Sparkle(c, static_cast<float>(b.x + b.w - 40), static_cast<float>(b.y + 40), 9.0f, kGold);
        break;
    case 1:
        // The marker is a translucent gold fill under a solid gold frame, so the answer behind it
        // stays readable.
        RoundedBox(c, b, 16, 0x38F0C850u);
        RoundedFrame(c, b, 16, 3, kGold);
        break;
    case 3:
        PaintQuestionText(c, text, b, "このデータに上書きしますか？", "Copy over this file?",
                          "上書きしたデータは元にもどせません");
        break;
    case 4:
        PaintQuestionText(c, text, b, "このデータを消しますか？", "Erase this file?", "消したデータは元にもどせません");
        break;
    case 7:
    case 9:
        PaintAnswer(c, text, b, "はい", "YES", cell == 9);
        break;
    case 8:
    case 10:
        PaintAnswer(c, text, b, "いいえ", "NO", cell == 10);
        break;
    default:
        break;
    }
}

// ---- Records screen -----------------------------------------------------------------------------
// Drawn from the origin (139, 0): the grid squares 130 apart from (199, 51), the cursor 9 units
// outside them, the description box at (199, 855), the item rows 142 apart from (206, 64) with
// their texts from x 307, the bar column at x 1025 with the thumb at x 1032 from y 30, the tabs at
// (1274, 651) and (1573, 651), the side card at (1063, 726) with the page button at (1512, 805).
constexpr int kRecordsWidth = 1642;
// This sheet's painted coordinates subtract the 139 origin from screen x. kSideX and kSideY are
// screen values, so the side card's sheet x is 1063 - 139 = 924, and 924 + 700 = 1624 stays within
// the 1642 width.
constexpr int kRecordsHeight = 1080;
constexpr int kSideX = 1063; // on the screen
constexpr int kSideY = 726;
constexpr int kSideWidth = 700;
constexpr int kSideHeight = 330;
constexpr int kTabWidth = 200;
constexpr int kTabHeight = 70;
constexpr int kGridSquare = 120;
constexpr int kItemRowWidth = 800;
constexpr int kItemRowHeight = 130;
constexpr int kDescriptionWidth = 820;
constexpr int kDescriptionHeight = 190;
constexpr int kThumbWidth = 26;

void PaintRecordsFrame(ArtCanvas& c, TextSetter& text, const CellBox& b)
{
    VerticalGradient(c, b, kNavyDeep, 0xFF221236u);
    Stars(c, b, 420, 0x4EC0Du, b.h);
    // The page's field behind the grid or the list.
    RoundedBox(c, {b.x + 36, b.y + 26, 838, 1028}, 20, 0x60101840u);
    RoundedFrame(c, {b.x + 36, b.y + 26, 838, 1028}, 20, 2, 0x80F0C850u);
    // The moon and the name of the screen, top right.
    const float mx = static_cast<float>(b.x + 1290);
    const float my = static_cast<float>(b.y + 230);
    Glow(c, mx, my, 190.0f, 0xFFFFE9A8u, 0.30f);
    SoftDisc(c, mx, my, 70.0f, 0xFFF8EBB8u);
    SoftDisc(c, mx - 22.0f, my - 14.0f, 16.0f, 0x40B89858u);
    SoftDisc(c, mx + 24.0f, my + 12.0f, 11.0f, 0x40B89858u);
    const std::string name = "RECORDS";
    const int nameX = b.x + 1290 - text.Width(name, 56) / 2;
    RimmedText(text, c, nameX, b.y + 352, name, 56, kGold, 0xFF3A1C10u, 2);
    text.Centred(c, b.x + 990, b.y + 428, 600, "これまでの冒険のきろく", 22, kCream, kShadow);
    // Where the tabs stand: the page not shown stays an outline.
    for (const int tabX : {1274, 1573})
        RoundedFrame(c, {b.x + tabX - 139, b.y + 651, kTabWidth, kTabHeight}, 14, 2, 0x80B8B4D8u);
    // The side card is drawn before this frame at the same priority: it shows through a window
    // cut a little inside its edge.
    const CellBox window {b.x + kSideX - 139 + 4, b.y + kSideY + 4, kSideWidth - 8, kSideHeight - 8};
    for (int y = 0; y < window.h; ++y)
        for (int x = 0; x < window.w; ++x) {
            // dx and dy measure how far a pixel lies inside a 14-pixel corner zone; both are 0
            // along the straight parts. A pixel is cleared when it lies within 14 of the corner
            // centre, so the window has rounded corners. At (5, 5), 9² + 9² = 162 ≤ 196, so it is
            // cleared; at (4, 4), 200 > 196, so it is kept.
            const int dx = std::max({14 - x, x - (window.w - 15), 0});
            const int dy = std::max({14 - y, y - (window.h - 15), 0});
            if (dx * dx + dy * dy <= 14 * 14)
                c.Set(window.x + x, window.y + y, 0);
        }
}

void PaintSideCard(ArtCanvas& c, TextSetter& text, const CellBox& b)
{
    Card(c, b, 18);
    // The thin dark-gold inner line six pixels in is repeated for the description box in cell 14.
    RoundedFrame(c, {b.x + 6, b.y + 6, b.w - 12, b.h - 12}, 14, 1, kDarkGold);
    // The page button's glyph is drawn at (449, 79) from here; its meaning follows it.
    text.Draw(c, b.x + 40, b.y + 84, "ページきりかえ", 26, kInk);
    // The English label starts at x 496, to the right of the page button's glyph at x 449, and is
    // split over two lines.
    text.Draw(c, b.x + 496, b.y + 84, "Switch", 22, kInk);
    text.Draw(c, b.x + 496, b.y + 110, "page", 22, kInk);
    c.Fill(b.x + 40, b.y + 160, b.w - 80, 1, kCardEdge);
    text.Draw(c, b.x + 40, b.y + 190, "決定・キャンセル：タイトルへもどる", 20, kDimInk);
    text.Draw(c, b.x + 40, b.y + 222, "Decide or cancel: back to the title", 17, kDimInk);
    text.Draw(c, b.x + 40, b.y + 262, "↑↓←→：えらぶ / Choose", 18, kDimInk);
}

void PaintTab(ArtCanvas& c, TextSetter& text, const CellBox& b, const char* japanese, const char* english)
{
    RoundedBox(c, b, 14, kNavyLight);
    RoundedFrame(c, b, 14, 2, kGold);
    text.Centred(c, b.x, b.y + 10, b.w, japanese, 24, kCream, kShadow);
    text.Centred(c, b.x, b.y + 40, b.w, english, 14, kGold, kShadow);
}

void PaintBar(ArtCanvas& c, const CellBox& b, bool track)
{
    // The bar panel leaves 24 pixels at each end. Cell 6 adds a faint gold track a further six
    // pixels in; cell 5 is the panel alone.
    RoundedBox(c, {b.x + 6, b.y + 24, b.w - 12, b.h - 48}, 10, 0xC0080C24u);
    RoundedFrame(c, {b.x + 6, b.y + 24, b.w - 12, b.h - 48}, 10, 1, 0x90F0C850u);
    if (track)
        RoundedBox(c, {b.x + 12, b.y + 30, b.w - 24, b.h - 60}, 7, 0x40F0C850u);
}

// Cell 9 gets piece 0, cell 8 piece 1 and cell 7 piece 2.
void PaintThumbPiece(ArtCanvas& c, const CellBox& b, int piece)
{
    // 0 the top cap, 1 the body (stretched lengthwise, so it shades across only), 2 the bottom
    // cap.
    for (int j = 0; j < b.h; ++j) {
        int inset = 0;
        // The top cap narrows its first rows by 4, 3, 2, 1 pixels, rounding the top. The bottom
        // cap mirrors this: in a 10-row cell, row 6 is inset 1 and row 9 is inset 4.
        if (piece == 0)
            inset = std::max(0, 4 - j);
        else if (piece == 2)
            inset = std::max(0, j - (b.h - 5));
        for (int i = inset; i < b.w - inset; ++i) {
            // across is 0 at the middle and near 1 at the sides. For w 26, column 0 gives 25/26
            // and column 12 gives 1/26, so the body shades from light in the middle to dark at the
            // sides. The outermost drawn pixel of each row is dark gold.
            const float across = std::fabs(2.0f * static_cast<float>(i) + 1.0f - static_cast<float>(b.w)) / static_cast<float>(b.w);
            c.Set(b.x + i, b.y + j, i == inset || i == b.w - 1 - inset ? kDarkGold : Mix(0xFFF8D878u, 0xFFC89030u, across));
        }
    }
}

void PaintItemRow(ArtCanvas& c, const CellBox& b)
{
    Card(c, b, 14);
    // The item's socket, left of its name.
    RoundedBox(c, {b.x + 14, b.y + 17, 72, 96}, 12, kNavy);
    RoundedFrame(c, {b.x + 14, b.y + 17, 72, 96}, 12, 2, kGold);
    Sparkle(c, static_cast<float>(b.x + 50), static_cast<float>(b.y + 65), 14.0f, kGold);
    c.Fill(b.x + 101, b.y + 62, b.w - 130, 1, 0x40B89868u);
}

void PaintGridSquare(ArtCanvas& c, const CellBox& b, bool light)
{
    // Cell 12 gets the light square and cell 13 the shaded one.
    RoundedBox(c, b, 14, light ? kParchment : kParchmentShade);
    RoundedFrame(c, b, 14, 2, light ? kCardEdge : 0xFFB8A070u);
}

void PaintLock(ArtCanvas& c, const CellBox& b)
{
    const float cx = static_cast<float>(b.x) + static_cast<float>(b.w) / 2.0f;
    const std::uint32_t iron = 0xFF8A8298u;
    // Shackle, then body and keyhole.
    for (int y = b.y + 2; y < b.y + 30; ++y)
        for (int x = b.x; x < b.x + b.w; ++x) {
            // The shackle is a ring of radius 15 about (cx, b.y + 24), fading over four pixels on
            // either side of that radius. Only rows above b.y + 26 are drawn, so it forms an arch.
            // Coverage is raised by 1.5 and capped at 1 to firm up the stroke.
            const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - static_cast<float>(b.y + 24));
            const float cover = 1.0f - std::fabs(d - 15.0f) / 4.0f;
            if (cover > 0.0f && y < b.y + 26)
                Blend(c, x, y, iron, std::min(1.0f, cover * 1.5f));
        }
    // Five-pixel legs join the arch to the body, which starts at b.y + 28. The keyhole is a disc
    // at b.y + 40 with a three-pixel slot below it.
    c.Fill(b.x + 7, b.y + 24, 5, 8, iron);
    c.Fill(b.x + b.w - 12, b.y + 24, 5, 8, iron);
    RoundedBox(c, {b.x + 2, b.y + 28, b.w - 4, b.h - 30}, 6, 0xFF6A6280u);
    RoundedFrame(c, {b.x + 2, b.y + 28, b.w - 4, b.h - 30}, 6, 2, 0xFF4A4460u);
    SoftDisc(c, cx, static_cast<float>(b.y + 40), 4.0f, kShadow);
    c.Fill(static_cast<int>(cx) - 1, b.y + 42, 3, 9, kShadow);
}

void PaintHint(ArtCanvas& c, TextSetter& text, const CellBox& b)
{
    // The hint is a single centred "?" with a darker shadow, filling the 20 x 54 cell.
    text.Centred(c, b.x, b.y + 8, b.w, "?", 36, 0xFF9080B0u, 0xFF403060u);
}

void PaintMedal(ArtCanvas& c, const CellBox& b)
{
    const float cx = static_cast<float>(b.x) + static_cast<float>(b.w) / 2.0f;
    // The medal sits six pixels below the centre of the 100 x 100 cell, at y 56, leaving room for
    // the ribbon above.
    const float cy = static_cast<float>(b.y) + static_cast<float>(b.h) / 2.0f + 6.0f;
    // Ribbon, then the medal with a star.
    for (int k = 0; k < 26; ++k) {
        // Each of the 26 ribbon rows is 14 wide and moves inward one pixel every two rows. Blue
        // grows from x 30 and red from w - 44, so the two strips lean toward the medal.
        c.Fill(b.x + 30 + k / 2, b.y + 2 + k, 14, 1, 0xFF3050B0u);
        c.Fill(b.x + b.w - 44 - k / 2, b.y + 2 + k, 14, 1, 0xFFC03040u);
    }
    Glow(c, cx, cy, 44.0f, 0xFFFFE9A8u, 0.45f);
    SoftDisc(c, cx, cy, 33.0f, kDarkGold);
    SoftDisc(c, cx, cy, 29.0f, 0xFFF4CC58u);
    for (int y = b.y; y < b.y + b.h; ++y)
        for (int x = b.x; x < b.x + b.w; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx;
            const float dy = static_cast<float>(y) + 0.5f - cy;
            const float r = std::hypot(dx, dy);
            // The angle is turned a quarter turn so that a = 0 points straight up. |cos(2.5a)|
            // then peaks five times around the circle, giving a five-pointed star whose radius
            // runs from 10 between points to 19 at each point. The top point is at a = 0.
            const float a = std::atan2(dy, dx) + 1.5707964f;
            const float star = 10.0f + 9.0f * std::pow(std::fabs(std::cos(a * 2.5f)), 3.0f);
            if (r < star)
                Blend(c, x, y, 0xFFFFF6D0u, std::clamp(star - r, 0.0f, 1.0f));
        }
}

void PaintGridCursor(ArtCanvas& c, const CellBox& b)
{
    // The cell is 138 = 120 + 2 * 9, matching the cursor drawn 9 units outside each 120 grid
    // square. A four-pixel gold frame is followed by a faint inner line.
    RoundedFrame(c, {b.x + 1, b.y + 1, b.w - 2, b.h - 2}, 18, 4, kGold);
    RoundedFrame(c, {b.x + 6, b.y + 6, b.w - 12, b.h - 12}, 14, 1, 0xC0FFF8D8u);
    // A sparkle sits three pixels in from each corner.
    for (const auto& [x, y] : std::array<std::pair<int, int>, 4> {{{3, 3}, {b.w - 4, 3}, {3, b.h - 4}, {b.w - 4, b.h - 4}}})
        Sparkle(c, static_cast<float>(b.x + x), static_cast<float>(b.y + y), 7.0f, 0xFFFFF4C0u);
}

void PaintRecordsSheet(ArtCanvas& c, TextSetter& text, const CellBox& b, int cell)
{
    // Slot 326's cells are laid out as follows. Cell 0 is the frame and 1 the side card. Cells 3
    // and 4 are the tabs, and 5 and 6 are the bars. Cells 7 to 9 are the thumb pieces and 10 is an
    // item row. Cells 12 and 13 are the grid squares, 14 the description box and 15 the lock.
    // Cells 16, 17 and 18 are the hint, the medal and the cursor. Cells 2 and 11 stay blank.
    switch (cell) {
    case 0:
        PaintRecordsFrame(c, text, b);
        break;
    case 1:
        PaintSideCard(c, text, b);
        break;
    case 3:
        PaintTab(c, text, b, "アイテム", "ITEMS");
        break;
    case 4:
        PaintTab(c, text, b, "じっせき", "ACHIEVEMENTS");
        break;
    case 5:
    case 6:
        PaintBar(c, b, cell == 6);
        break;
    case 7:
        PaintThumbPiece(c, b, 2);
        break;
    case 8:
        PaintThumbPiece(c, b, 1);
        break;
    case 9:
        PaintThumbPiece(c, b, 0);
        break;
    case 10:
        PaintItemRow(c, b);
        break;
    case 12:
    case 13:
        PaintGridSquare(c, b, cell == 12);
        break;
    case 14:
        Card(c, b, 18);
        RoundedFrame(c, {b.x + 6, b.y + 6, b.w - 12, b.h - 12}, 14, 1, kDarkGold);
        break;
    case 15:
        PaintLock(c, b);
        break;
    case 16:
        PaintHint(c, text, b);
        break;
    case 17:
        PaintMedal(c, b);
        break;
    case 18:
        PaintGridCursor(c, b);
        break;
    default:
        break;
    }
}

// One sheet's description. cells[i] is the width and height of cell index i, and paint is called
// with that index.
struct SubScreenSheet
{
    int slot;
    std::vector<std::array<int, 2>> cells;
    void (*paint)(ArtCanvas&, TextSetter&, const CellBox&, int);
};

const std::vector<SubScreenSheet>& SubScreenSheets()
{
    // The table is built once, on first use. Each row's painter must only draw indices whose entry
    // in the row is a real size.
    static const std::vector<SubScreenSheet> sheets {
        {264, {kUnused, kUnused, kUnused, {kBackdropWidth, kBackdropHeight}}, &PaintTopSheet},
        {266,
         {kUnused, kUnused, kUnused, kUnused, {kLabelWidth, kLabelHeight}, {kLabelWidth, kLabelHeight},
          {kLabelWidth, kLabelHeight}, kUnused},
         &PaintRowLabelSheet},
        {267,
         {kUnused, {kRowWidth, kRowHeight}, {30, 56}, {22, 50}, kUnused, kUnused, {kHeadingWidth, kHeadingHeight},
          {kHeadingWidth, kHeadingHeight}, {kHeadingWidth, kHeadingHeight}, kUnused, {kHeadingWidth, kHeadingHeight},
          {1010, 570}, {104, 36}, {104, 36}, {104, 36}, {kRowWidth, kRowHeight}},
         &PaintSlotSheet},
        {268,
         {{kBoxWidth, kBoxHeight}, {kMarkerWidth, kMarkerHeight}, kUnused, {kQuestionWidth, kQuestionHeight},
          {kQuestionWidth, kQuestionHeight}, kUnused, kUnused, {kAnswerWidth, kAnswerHeight},
          {kAnswerWidth, kAnswerHeight}, {kAnswerWidth, kAnswerHeight}, {kAnswerWidth, kAnswerHeight}},
         &PaintQuestionSheet},
        {326,
         {{kRecordsWidth, kRecordsHeight}, {kSideWidth, kSideHeight}, kUnused, {kTabWidth, kTabHeight},
          {kTabWidth, kTabHeight}, {40, kRecordsHeight}, {40, kRecordsHeight}, {24, 10}, {kThumbWidth, 10},
          {kThumbWidth, 10}, {kItemRowWidth, kItemRowHeight}, kUnused, {kGridSquare, kGridSquare},
          {kGridSquare, kGridSquare}, {kDescriptionWidth, kDescriptionHeight}, {54, 58}, {20, 54}, {100, 100},
          {138, 138}},
         &PaintRecordsSheet},
    };
    return sheets;
}

const SubScreenSheet* FindSheet(int slot)
{
    // A linear search that returns the first row with a matching slot, or null when none matches.
    for (const SubScreenSheet& s : SubScreenSheets())
        if (s.slot == slot)
            return &s;
    return nullptr;
}

} // namespace

bool IsSubScreenSheet(int slot) { return FindSheet(slot) != nullptr; }

bool WriteSubScreenSheet(const Generator& g, int slot, const std::string& picture, SpriteSheetDef& def)
{
    const SubScreenSheet* sheet = FindSheet(slot);
    // An unknown slot returns false before WriteShelfSheet runs, leaving def untouched.
    return sheet && WriteShelfSheet(g, picture, sheet->cells, sheet->paint, def);
}

} // namespace datagen
