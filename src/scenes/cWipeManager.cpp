/*
 * Queues each frame of the full-screen wipe chosen by Pattern. Draw switches on Pattern and reads
 * Counter as the frame t. It stretches rectangles of the wipe sheet or cells of the cloud sheet
 * over the screen, and patterns 4, 16 and 17 also create effects through g_CharacterManager.
 * WipeX, WipeY, Alpha, PanelX and ColumnStep carry a pattern's state from frame to frame; most
 * patterns that use them set them again at t == 0. WipeSet and FadeIn restart Counter, and every
 * Draw ends by advancing it.
 */
#include "scenes/cWipeManager.hpp"

#include "brimel/math/Random.hpp"
#include "brimel/math/RandomDraws.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/CharacterManager.hpp"
#include "world/MakeArgb.hpp"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// Rectangles of the wipe picture (sheet 12).
struct SourceRect
{
    float x, y, width, height;
};

constexpr SourceRect kBlack {0.0f, 0.0f, 50.0f, 50.0f};
constexpr SourceRect kSmallBlack {0.0f, 0.0f, 20.0f, 20.0f};
constexpr SourceRect kWhite {401.0f, 301.0f, 19.0f, 19.0f};
constexpr SourceRect kPanelA {0.0f, 0.0f, 400.0f, 300.0f};
constexpr SourceRect kStripA {0.0f, 0.0f, 100.0f, 300.0f};
constexpr SourceRect kPanelB {0.0f, 600.0f, 400.0f, 300.0f};
constexpr SourceRect kPanelC {400.0f, 600.0f, 400.0f, 300.0f};

// The wipe's geometry is in full-screen units of 1920 x 1080, drawn as logical units as they
// are: they cover the 640 x 480 screen with room to spare.
constexpr float kFullWidth = 1920.0f;
constexpr float kFullHeight = 1080.0f;

// Takes 64 bits so that 10 * t cannot overflow for a long-running counter; 255 - 10 * 30 = -45
// gives 0, and 7 * 40 = 280 gives 255.
std::int32_t ClampAlpha(std::int64_t value) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, 255)); }

// The colour is white with the given alpha, so the picture keeps its own colours and only fades;
// the rotation centre is the destination's top-left corner.
void Rect(const SourceRect& src, float x, float y, float width, float height, std::int32_t alpha,
          std::uint16_t priority = cWipeManager::kPriority, std::int32_t angle = 0)
{
    DrawRect({.slot = cWipeManager::kWipeSheet, .srcX = src.x, .srcY = src.y, .srcWidth = src.width,
              .srcHeight = src.height, .dstX = x, .dstY = y, .dstWidth = width, .dstHeight = height,
              .priority = priority, .angle = angle, .centreX = 0.0f, .centreY = 0.0f,
              .colour = MakeArgb(alpha, 255, 255, 255)});
}

void FullScreen(const SourceRect& src, std::int32_t alpha) { Rect(src, 0.0f, 0.0f, kFullWidth, kFullHeight, alpha); }

// A cell of the cloud sheet by its top-left corner.
void CloudCell(int cell, float x, float y, float scaleX, float scaleY, std::uint32_t colour)
{
    DrawCell({.slot = cWipeManager::kCloudSheet, .cell = cell, .x = x, .y = y, .priority = cWipeManager::kPriority,
              .centreX = 0.0f, .centreY = 0.0f, .scaleX = scaleX, .scaleY = scaleY, .colour = colour,
              .centred = false});
}

// The column patterns: column k starts at frame k as a narrow bar that grows `growth` px a
// frame for `growFrames` frames while it slides left from V = pitchV x k, then stands at
// W = pitchW x k with its final width.
struct ColumnPattern
{
    int lastColumn;
    float pitchV;
    float pitchW;
    float finalWidth;
    int growth;
    int growFrames;
    float height;
    const SourceRect* source;
};

// Column k is skipped until t reaches k. It then grows from x = pitchV*k - t + 10, sliding left
// one unit a frame, and stands at pitchW*k once t >= k + growFrames. LeftFeed, k = 2: at t = 5 it
// sits at x = 57 with width 15; from t = 22 it sits at x = 50 with width 25.
void Columns(std::int32_t t, const ColumnPattern& p)
{
    for (int k = -1; k <= p.lastColumn; ++k) {
        if (t < k)
            continue;
        if (t < k + p.growFrames) {
            const float v = p.pitchV * static_cast<float>(k);
            Rect(*p.source, v - static_cast<float>(t) + 10.0f, 0.0f, static_cast<float>(p.growth * (t - k)), p.height,
                 255);
        } else
            Rect(*p.source, p.pitchW * static_cast<float>(k), 0.0f, p.finalWidth, p.height, 255);
    }
}

// Pattern 12: a grid of tiles that turn and grow into place column by column, mirrored about
// the middle of the full-screen width.
void Tiles(std::int32_t t)
{
    // Tile centres run 16, 48, … 944 from the left and mirror to 976 … 1904 from the right; the
    // rows run to 1072, so the grid reaches past 1080.
    constexpr int kColumns = 30;
    constexpr int kRows = 34;
    for (int c = 0; c < kColumns; ++c) {
        const std::int64_t d = static_cast<std::int64_t>(t) - c;
        if (d <= 0)
            continue;
        const float left = static_cast<float>(32 * c + 16);
        for (int r = 0; r < kRows; ++r) {
            const float cy = static_cast<float>(32 * r + 16);
            for (const float cx : {left, kFullWidth - left}) {
                // Column c starts at frame c + 1. For d = 1..9 the square grows 3.2 units a frame
                // about its centre and turns by 1638 a frame (d = 5: side 16, angle 8190). From d
                // = 10 it is a fixed 32-unit square at angle 0.
                if (d <= 9) {
                    const float side = 3.2f * static_cast<float>(d);
                    Rect(kWhite, cx - side / 2.0f, cy - side / 2.0f, side, side, 255, cWipeManager::kTilePriority,
                         static_cast<std::int32_t>(1638 * d));
                } else
                    Rect(kWhite, cx - 16.0f, cy - 16.0f, 32.0f, 32.0f, 255, cWipeManager::kTilePriority);
            }
        }
    }
}

} // namespace

// PanelX and ColumnStep are left as they were; the patterns that use them set them again at t == 0
// or on every frame.
void cWipeManager::WipeSet(std::int32_t pattern)
{
    Counter = 0;
    WipeX = 0.0f;
    WipeY = 0.0f;
    Alpha = 255;
    Pattern = pattern;
}

void cWipeManager::FadeIn()
{
    // Read before WipeSet overwrites Pattern. The white patterns listed below go on as NoneWhite,
    // and every other pattern becomes None; either way the fade starts at alpha 255 because
    // Counter is 0.
    const std::int32_t previous = Pattern;
    WipeSet(WipePaternNum::None);
    switch (previous) {
    case 7: case 8: case 10: case 12: case 14: case 15: case 17:
        Pattern = WipePaternNum::NoneWhite;
        break;
    default:
        break;
    }
}

void cWipeManager::Draw()
{
    const std::int32_t t = Counter;
    const std::int64_t t64 = t;
    switch (Pattern) {
    case WipePaternNum::None:
    case WipePaternNum::NoneWhite:
        // Alpha is 255 at t = 0, 125 at t = 13 and 0 from t = 26. At that point the pattern
        // becomes Blank (19), which reaches the idle default from the next frame.
        Alpha = ClampAlpha(255 - 10 * t64);
        FullScreen(Pattern == WipePaternNum::None ? kBlack : kWhite, Alpha);
        if (Alpha == 0)
            Pattern = WipePaternNum::Blank;
        break;
    case WipePaternNum::Normal:
        // Alpha is 7t, so the screen is fully black from t = 37 (259, clamped to 255).
        FullScreen(kBlack, ClampAlpha(7 * t64));
        break;
    case WipePaternNum::LeftSide:
        // The panel starts at -1890 after this frame's step and reaches -390 by t = 50.
        if (t == 0) {
            Alpha = 255;
            WipeY = 0.0f;
            WipeX = -kFullWidth;
        }
        // Counter goes back to 0 and the ++Counter below makes the next frame t = 1, so the t == 0
        // start does not run again. From here WipeX climbs by 30 and drops back to 200 on reaching
        // 300, and the restart comes again every 51 frames.
        if (t >= 51) {
            Counter = 0;
            WipeX = 0.0f;
        }
        WipeX += 30.0f;
        if (WipeX >= 300.0f)
            WipeX = 200.0f;
        Rect(kPanelA, WipeX, WipeY, kFullWidth, kFullHeight, 255);
        // The strip is drawn full-size directly to the panel's left, so the panel's left edge
        // never shows a gap.
        Rect(kStripA, WipeX - kFullWidth, WipeY, kFullWidth, kFullHeight, 255);
        break;
    case WipePaternNum::Check: {
        // Squares along the four edges, one more each frame; the effects fade them in.
        const float step = 60.0f * static_cast<float>(t);
        // At t = 3, step 180 places squares at (180, 0), (0, 180), (1740, 1020) and (1860, 840),
        // one on each edge moving clockwise. Nothing stops the spawning at a last frame.
        for (const auto& [x, y] : {std::pair {step, 0.0f}, std::pair {0.0f, step},
                                   std::pair {kFullWidth - step, 1020.0f}, std::pair {1860.0f, 1020.0f - step}})
            g_CharacterManager.CreateEffect({.x = x, .y = y, .kind = EffectKind::kWipeSquare, .alpha = 0,
                                             .scale = 1.0f});
        break;
    }
    case WipePaternNum::LeftFeed:
        ColumnStep = 20;
        // Columns k = -1..50 stand 25 units apart, each 25 wide, and each takes 20 frames to grow;
        // they are 540 tall and use the small black rectangle.
        Columns(t, {50, 26.0f, 25.0f, 25.0f, 5, ColumnStep, 540.0f, &kSmallBlack});
        break;
    case WipePaternNum::LeftBlind:
        ColumnStep = 20;
        Columns(t, {50, 49.0f, 48.0f, 48.0f, 5, ColumnStep, 540.0f, &kSmallBlack});
        break;
    case WipePaternNum::LeftFeed_white:
        if (t == 0) {
            WipeX = 0.0f;
            WipeY = 0.0f;
        }
        Alpha = ClampAlpha(5 * t64);
        Rect(kPanelB, WipeX, WipeY, kFullWidth, kFullHeight, Alpha);
        // The white layer starts only at t = 25 (5 * 25 - 125 = 0). The panel is opaque at t = 51
        // and the white at t = 76.
        FullScreen(kWhite, ClampAlpha(5 * t64 - 125));
        break;
    case 8:
    case 9:
        // Patterns 8 and 9 only reset the fields and draw nothing.
        if (t == 0) {
            WipeX = 0.0f;
            WipeY = 0.0f;
            Alpha = 0;
        }
        break;
    case WipePaternNum::LeftBlind_White:
        // Columns k = -1..40: the last one stands at frame 50, when the screen is white.
        ColumnStep = 10;
        Columns(t, {40, 49.0f, 48.0f, 48.0f, 3, ColumnStep, kFullHeight, &kWhite});
        break;
    case 12:
        Tiles(t);
        break;
    case 13:
    case 14: {
        // Cloud layers rising over the screen: black (13) or white (14).
        if (t == 0) {
            // Alpha is 50 here and gains 5 (13) or 4 (14) each frame, this one included, so
            // pattern 13 is opaque from t = 40 and pattern 14 from t = 51. WipeY stops at -680
            // after 83 frames.
            Alpha = 50;
            WipeY = 720.0f;
            WipeX = 0.0f;
        }
        WipeY = std::max(-680.0f, WipeY - 17.0f);
        // Each layer is drawn twice, 1280 apart, so snapping WipeX from -1280 back to 0 draws the
        // same picture and the drift shows no jump.
        WipeX -= 14.0f;
        if (WipeX <= -1280.0f)
            WipeX = 0.0f;
        Alpha = std::min(255, Alpha + (Pattern == 13 ? 5 : 4));
        const std::int32_t level = Pattern == 13 ? 0 : 0x40;
        const std::uint32_t colour = MakeArgb(Alpha, level, level, level);
        // Every cloud top is held at -160 or lower on screen, so the layers stop rising there
        // while WipeY keeps falling to -680.
        for (const float y : {std::max(-160.0f, WipeY), std::max(-160.0f, WipeY + 300.0f)}) {
            CloudCell(1, WipeX, y, 4.0f, 4.0f, colour);
            CloudCell(1, WipeX + 1280.0f, y, 4.0f, 4.0f, colour);
        }
        for (const float y : {std::max(-160.0f, WipeY + 160.0f), std::max(-160.0f, WipeY + 460.0f)}) {
            CloudCell(0, WipeX, y, 1280.0f, 950.0f, colour);
            CloudCell(0, WipeX + 1280.0f, y, 1280.0f, 950.0f, colour);
        }
        break;
    }
    case 16:
        // Slow darkening under rising sparkles.
        if (t == 0) {
            WipeX = 0.0f;
            WipeY = 0.0f;
            Alpha = 0;
        }
        // One sparkle every third frame for t = 0, 3, … 120 gives 41 effects in all. Their scale
        // grows by 0.05 to 0.15 a frame.
        if (t % 3 == 0 && t <= 120) {
            const float u1 = Brimel::RandFloat(0.0f, 1.0f);
            const float u2 = Brimel::RandFloat(0.0f, 1.0f);
            const float u3 = Brimel::RandFloat(0.0f, 1.0f);
            g_CharacterManager.CreateEffect({.x = 1280.0f * u3,
                                             .y = 720.0f * u2,
                                             .kind = EffectKind::kTitleSparkle,
                                             .cell = 2,
                                             .alpha = 150,
                                             .alphaStep = -3.0f,
                                             .scale = 0.1f,
                                             .scaleStep = 0.1f * u1 + 0.05f});
        }
        // The darkening gains only 1 a frame and reaches 255 at t = 254.
        Alpha = std::min(255, Alpha + 1);
        CloudCell(0, WipeX, WipeY, 1280.0f, 800.0f, MakeArgb(Alpha, 0x40, 0x40, 0x40));
        break;
    case 17:
        // Darkening under a shower of falling sparkles.
        if (t == 0) {
            WipeX = 0.0f;
            WipeY = 0.0f;
            Alpha = 0;
        }
        // Two sparkles a frame for t = 0..27 gives 56 effects. The speeds fall between 3 and 7 and
        // the scales between 0.4 and 1.0. The draws are taken in a fixed order, so reordering them
        // changes which random value feeds which field.
        if (t <= 27)
            for (int i = 0; i < 2; ++i) {
                const float u1 = Brimel::RandFloat(0.0f, 1.0f);
                const int cell = Brimel::RandBelow(14u);
                const float u3 = Brimel::RandFloat(0.0f, 1.0f);
                const float u4 = Brimel::RandFloat(0.0f, 1.0f);
                const float u5 = Brimel::RandFloat(0.0f, 1.0f);
                g_CharacterManager.CreateEffect({.x = 1280.0f * u5,
                                                 .y = 760.0f * u4,
                                                 .kind = EffectKind::kWipeSparkle,
                                                 .speed = 4.0f * u3 + 3.0f,
                                                 .angle = 0xC000,
                                                 .cell = cell,
                                                 .alpha = 150,
                                                 .alphaStep = -2.0f,
                                                 .scale = 0.6f * u1 + 0.4f,
                                                 .life = 120});
            }
        Alpha = std::min(255, Alpha + 5);
        CloudCell(0, WipeX, WipeY, 1280.0f, 800.0f, MakeArgb(Alpha, 0x40, 0x40, 0x40));
        break;
    case 18:
        // A panel slides in from the left with the black close behind it.
        if (t == 0) {
            WipeY = 0.0f;
            PanelX = -kFullWidth;
        }
        // PanelX = -1920 + 70(t + 1): at t = 27 it is 40 and the black's left edge is -1880. At t
        // = 55 it reaches exactly 2000, and from then on the min holds it there.
        PanelX += 70.0f;
        if (PanelX >= 2210.0f)
            PanelX -= 140.0f;
        else
            PanelX = std::min(PanelX, 2000.0f);
        // Both rectangles share this alpha, which is opaque from t = 26.
        Alpha = ClampAlpha(10 * t64);
        Rect(kPanelC, PanelX, WipeY, kFullWidth, kFullHeight, Alpha);
        // Once PanelX passes 1920 (t = 54), the black's left edge is held at 0 and the black
        // covers the whole screen.
        Rect(kBlack, std::min(0.0f, PanelX - kFullWidth), 0.0f, kFullWidth, kFullHeight, Alpha);
        break;
    default:
        break; // 11, 15, 19 and unknown patterns: idle
    }
    // Saturates, so a pattern left running never wraps Counter to a negative frame.
    if (Counter < std::numeric_limits<std::int32_t>::max())
        ++Counter;
}
