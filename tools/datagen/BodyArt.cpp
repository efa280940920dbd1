#include "datagen/BodyArt.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace datagen {
namespace {

// ---- Palette -------------------------------------------------------------------------------
constexpr std::uint32_t kInk = 0xFF2A2035u;
constexpr std::uint32_t kSkin = 0xFFFFDCC4u;
constexpr std::uint32_t kHair = 0xFFEE6A9Au;
constexpr std::uint32_t kHairShade = 0xFFC04878u;
constexpr std::uint32_t kDress = 0xFF34408Cu;
constexpr std::uint32_t kDressShade = 0xFF222A60u;
constexpr std::uint32_t kCollar = 0xFFF4F4FFu;
constexpr std::uint32_t kSlime = 0xFF4CC46Au;
constexpr std::uint32_t kSlimeShade = 0xFF237A3Cu;
constexpr std::uint32_t kSlimeLight = 0xFFC8F5D2u;
constexpr std::uint32_t kDoll = 0xFFB7A4F0u;
constexpr std::uint32_t kDollShade = 0xFF6A4FB8u;
constexpr std::uint32_t kDollFace = 0xFFFFF2D6u;
constexpr std::uint32_t kStar = 0xFFFFD23Cu;
constexpr std::uint32_t kMoon = 0xFFFFE87Au;
constexpr std::uint32_t kDust = 0xFFE8E4DCu;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// A painter clipped to one cell of the picture, in the cell's own coordinates, so that no figure
// ever spills into the tightly packed cells around it.
class CellPainter
{
public:
    CellPainter(ArtCanvas& c, int x, int y, int w, int h) : m_C(c), m_X(x), m_Y(y), m_W(w), m_H(h) {}

    void Set(int x, int y, std::uint32_t argb) const
    {
        if (x >= 0 && y >= 0 && x < m_W && y < m_H)
            m_C.Set(m_X + x, m_Y + y, argb);
    }
    void Fill(int x, int y, int w, int h, std::uint32_t argb) const
    {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                Set(i, j, argb);
    }
    void Ellipse(float cx, float cy, float rx, float ry, std::uint32_t argb) const
    {
        for (int y = static_cast<int>(std::floor(cy - ry)) - 1; y <= static_cast<int>(cy + ry) + 1; ++y)
            for (int x = static_cast<int>(std::floor(cx - rx)) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f - cx) / rx;
                const float dy = (static_cast<float>(y) + 0.5f - cy) / ry;
                if (dx * dx + dy * dy <= 1.0f)
                    Set(x, y, argb);
            }
    }
    // An ellipse with a one-pixel ink edge.
    void Blob(float cx, float cy, float rx, float ry, std::uint32_t fill, std::uint32_t edge = kInk) const
    {
        Ellipse(cx, cy, rx + 1.0f, ry + 1.0f, edge);
        Ellipse(cx, cy, rx, ry, fill);
    }
    // A thick line from (x0, y0) to (x1, y1).
    void Line(float x0, float y0, float x1, float y1, float thickness, std::uint32_t argb) const
    {
        const float length = std::max(std::fabs(x1 - x0), std::fabs(y1 - y0));
        const int steps = std::max(1, static_cast<int>(length * 2.0f));
        for (int i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            Ellipse(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, thickness / 2.0f, thickness / 2.0f, argb);
        }
    }
    // Rows top..bottom, the half width growing from topHalf to bottomHalf.
    void Trapezoid(float cx, int top, int bottom, float topHalf, float bottomHalf, std::uint32_t argb) const
    {
        for (int y = top; y <= bottom; ++y) {
            const float t = bottom == top ? 1.0f : static_cast<float>(y - top) / static_cast<float>(bottom - top);
            const float half = topHalf + (bottomHalf - topHalf) * t;
            Fill(static_cast<int>(std::lround(cx - half)), y, static_cast<int>(std::lround(2.0f * half)), 1, argb);
        }
    }
    void Star(float cx, float cy, float r, std::uint32_t argb) const
    {
        for (int k = 0; k < 5; ++k) {
            const float a = -1.5708f + static_cast<float>(k) * 1.25664f;
            Line(cx, cy, cx + r * std::cos(a), cy + r * std::sin(a), 1.5f, argb);
        }
        Set(static_cast<int>(cx), static_cast<int>(cy), argb);
    }
    // An X of two short diagonals (a dazed eye).
    void Cross(int x, int y, std::uint32_t argb) const
    {
        for (int i = -1; i <= 1; ++i) {
            Set(x + i, y + i, argb);
            Set(x + i, y - i, argb);
        }
    }

private:
    ArtCanvas& m_C;
    int m_X, m_Y, m_W, m_H;
};

// ---- The heroine -------------------------------------------------------------------------------
enum class Pose
{
    Stand,
    Jump,
    Fall,
    Moon,
    Slip,
};

// Head with hair, facing right, centred at (cx, cy).
void GirlHead(const CellPainter& p, float cx, float cy, bool dazed)
{
    p.Ellipse(cx - 6.0f, cy + 1.0f, 3.2f, 4.6f, kInk); // the ponytail behind
    p.Ellipse(cx - 6.0f, cy + 1.0f, 2.2f, 3.6f, kHair);
    p.Blob(cx, cy, 6.0f, 6.0f, kSkin);
    p.Ellipse(cx - 1.0f, cy - 3.6f, 6.6f, 3.0f, kHair); // the fringe
    p.Ellipse(cx - 4.5f, cy - 0.5f, 2.4f, 4.2f, kHair);
    p.Fill(static_cast<int>(cx) - 5, static_cast<int>(cy) - 6, 6, 1, kHairShade);
    if (dazed) {
        p.Cross(static_cast<int>(cx) + 2, static_cast<int>(cy) + 1, kInk);
    } else {
        p.Fill(static_cast<int>(cx) + 2, static_cast<int>(cy), 2, 3, kInk);
        p.Set(static_cast<int>(cx) + 2, static_cast<int>(cy), kWhite);
        p.Set(static_cast<int>(cx) + 4, static_cast<int>(cy) + 3, kHair); // a blush
    }
}

// The girl standing on row `feet` about column cx, in a pose.
void PaintGirl(const CellPainter& p, float cx, int feet, Pose pose)
{
    const int c = static_cast<int>(cx);
    // Legs.
    if (pose == Pose::Jump) {
        p.Fill(c - 4, feet - 5, 3, 3, kInk);
        p.Fill(c + 1, feet - 5, 3, 3, kInk);
    } else if (pose == Pose::Slip) {
        p.Line(cx - 3.0f, static_cast<float>(feet - 4), cx - 5.0f, static_cast<float>(feet), 2.0f, kInk);
        p.Line(cx + 2.0f, static_cast<float>(feet - 4), cx + 6.0f, static_cast<float>(feet - 1), 2.0f, kInk);
    } else {
        p.Fill(c - 4, feet - 4, 2, 4, kInk);
        p.Fill(c + 2, feet - 4, 2, 4, kInk);
    }
    // Arms (behind the dress at the shoulders).
    const float shoulder = static_cast<float>(feet - 12);
    switch (pose) {
    case Pose::Stand:
        p.Line(cx - 5.0f, shoulder, cx - 7.0f, shoulder + 6.0f, 2.5f, kSkin);
        p.Line(cx + 5.0f, shoulder, cx + 7.0f, shoulder + 6.0f, 2.5f, kSkin);
        break;
    case Pose::Jump:
        p.Line(cx - 4.0f, shoulder, cx - 11.0f, shoulder - 8.0f, 2.5f, kSkin);
        p.Line(cx + 4.0f, shoulder, cx + 11.0f, shoulder - 8.0f, 2.5f, kSkin);
        break;
    case Pose::Moon:
        p.Line(cx - 4.0f, shoulder, cx - 11.0f, shoulder - 8.0f, 2.5f, kSkin);
        p.Line(cx + 4.0f, shoulder, cx + 10.0f, shoulder - 5.0f, 2.5f, kSkin);
        break;
    case Pose::Fall:
        p.Line(cx - 5.0f, shoulder + 1.0f, cx - 12.0f, shoulder - 3.0f, 2.5f, kSkin);
        p.Line(cx + 5.0f, shoulder + 1.0f, cx + 12.0f, shoulder - 3.0f, 2.5f, kSkin);
        break;
    case Pose::Slip:
        p.Line(cx + 3.0f, shoulder, cx + 10.0f, shoulder + 2.0f, 2.5f, kSkin);
        p.Line(cx - 4.0f, shoulder, cx - 9.0f, shoulder - 4.0f, 2.5f, kSkin);
        break;
    }
    // Dress: flared while it flies.
    const float hem = pose == Pose::Stand ? 7.0f : (pose == Pose::Slip ? 7.5f : 8.5f);
    const int dressBottom = pose == Pose::Jump ? feet - 5 : feet - 3;
    const float lean = pose == Pose::Slip ? -2.0f : 0.0f;
    p.Trapezoid(cx + lean, feet - 13, dressBottom, 4.5f, hem + 1.0f, kInk);
    p.Trapezoid(cx + lean, feet - 12, dressBottom - 1, 3.5f, hem, kDress);
    p.Fill(c - 3 + static_cast<int>(lean), dressBottom - 2, 7, 1, kDressShade);
    p.Fill(c - 2 + static_cast<int>(lean), feet - 12, 5, 1, kCollar);
    // Head.
    const float headX = cx + (pose == Pose::Slip ? -3.0f : 0.0f);
    const float headY = static_cast<float>(feet - 18) - (pose == Pose::Fall ? 1.0f : 0.0f);
    GirlHead(p, headX, headY, false);
    if (pose == Pose::Fall) // hair lifted by the fall
        p.Ellipse(headX - 1.0f, headY - 6.5f, 4.0f, 1.5f, kHair);
    if (pose == Pose::Moon) { // the moon piece held up beside her
        p.Blob(cx + 11.0f, headY - 4.0f, 3.5f, 3.5f, kMoon, 0xFFB08A20u);
        p.Ellipse(cx + 12.5f, headY - 5.0f, 2.2f, 2.2f, 0x00000000u); // a crescent
    }
}

// The girl curled into a tumbling ball for the death's frames: `turn` 0..3 quarter turns, the
// second squashed flat.
void PaintCurledGirl(const CellPainter& p, int turn)
{
    const float cx = 16.0f;
    const float cy = 9.0f;
    if (turn == 1) {
        p.Blob(cx, 8.0f, 10.0f, 5.0f, kDress);
        p.Ellipse(cx + 4.0f, 6.0f, 4.0f, 3.0f, kSkin);
        p.Ellipse(cx + 1.0f, 4.5f, 5.0f, 2.0f, kHair);
        p.Cross(static_cast<int>(cx) + 6, 7, kInk);
        return;
    }
    p.Blob(cx, cy, 8.0f, 8.0f, kDress);
    // Head and hair go round the ball with the tumble.
    const float angle = static_cast<float>(turn) * 1.5708f - 0.8f;
    const float hx = cx + 3.5f * std::cos(angle);
    const float hy = cy + 3.5f * std::sin(angle);
    p.Ellipse(hx + 2.5f * std::cos(angle), hy + 2.5f * std::sin(angle), 4.6f, 4.6f, kHair);
    p.Ellipse(hx, hy, 4.2f, 4.2f, kSkin);
    p.Cross(static_cast<int>(hx), static_cast<int>(hy), kInk);
    p.Fill(static_cast<int>(cx) - 6, static_cast<int>(cy) + 5, 3, 2, kInk);
}

// The death's fade: the ball breaking into sparkles, thinner with each step (1..4).
void PaintFadingGirl(const CellPainter& p, int step)
{
    const float cx = 16.0f;
    const float cy = 9.0f;
    const std::uint32_t alpha = static_cast<std::uint32_t>(230 - 50 * step);
    p.Ellipse(cx, cy, 8.0f - static_cast<float>(step), 8.0f - static_cast<float>(step),
              (alpha << 24) | (kDress & 0x00FFFFFFu));
    for (int k = 0; k < 6 + 2 * step; ++k) {
        const float a = static_cast<float>(k) * 2.39996f;
        const float r = 4.0f + 2.5f * static_cast<float>(step) + static_cast<float>(k % 3);
        const int sx = static_cast<int>(cx + r * std::cos(a));
        const int sy = static_cast<int>(cy + r * std::sin(a));
        p.Set(sx, sy, kStar);
        p.Set(sx + 1, sy, (alpha << 24) | 0x00FFFFFFu);
    }
}

// ---- The mirrored body --------------------------------------------------------------------------
void PaintSlime(const CellPainter& p, float cx, int feet, Pose pose, bool dazed)
{
    float rx = 11.0f;
    float ry = 8.0f;
    if (pose == Pose::Jump) {
        rx = 8.0f;
        ry = 11.0f;
    } else if (pose == Pose::Fall) {
        rx = 12.0f;
        ry = 7.0f;
    } else if (dazed) {
        rx = 12.5f;
        ry = 5.5f;
    }
    const float cy = static_cast<float>(feet) - ry - 1.0f;
    if (pose == Pose::Fall) { // drips flung upward
        p.Blob(cx - 9.0f, cy - 8.0f, 1.5f, 2.2f, kSlime, kSlimeShade);
        p.Blob(cx + 8.0f, cy - 9.0f, 1.5f, 2.2f, kSlime, kSlimeShade);
    }
    p.Blob(cx, cy, rx, ry, kSlime, kSlimeShade);
    p.Ellipse(cx - rx * 0.45f, cy - ry * 0.45f, 2.5f, 1.8f, kSlimeLight);
    p.Fill(static_cast<int>(cx) - 1, static_cast<int>(cy - ry) - 3, 1, 3, kSlimeShade); // a sprout
    p.Ellipse(cx + 1.5f, cy - ry - 3.0f, 2.0f, 1.0f, kSlime);
    const int ey = static_cast<int>(cy) - 2;
    if (dazed) {
        p.Cross(static_cast<int>(cx) + 2, ey + 1, kInk);
        p.Cross(static_cast<int>(cx) + 7, ey + 1, kInk);
    } else {
        p.Fill(static_cast<int>(cx) + 1, ey, 2, 4, kInk);
        p.Fill(static_cast<int>(cx) + 6, ey, 2, 4, kInk);
        p.Set(static_cast<int>(cx) + 1, ey, kWhite);
        p.Set(static_cast<int>(cx) + 6, ey, kWhite);
    }
    if (pose == Pose::Moon) {
        p.Blob(cx, cy - ry - 7.0f, 3.5f, 3.5f, kMoon, 0xFFB08A20u);
        p.Ellipse(cx + 1.5f, cy - ry - 8.0f, 2.2f, 2.2f, 0x00000000u);
    }
}

// ---- The decoy -----------------------------------------------------------------------------------
void PaintDoll(const CellPainter& p, float cx, int feet, Pose pose, int height)
{
    // A short doll (height below 20) crouches for the skid.
    const bool crouch = height < 20;
    const int bodyTop = crouch ? feet - 9 : feet - 12;
    const float headY = crouch ? static_cast<float>(feet - 13) : static_cast<float>(feet - 17);
    const float headR = crouch ? 4.8f : 5.6f;
    // Stubby arms.
    const float shoulder = static_cast<float>(bodyTop + 2);
    if (pose == Pose::Jump) {
        p.Line(cx - 5.0f, shoulder, cx - 8.0f, shoulder - 7.0f, 3.0f, kDollShade);
        p.Line(cx + 5.0f, shoulder, cx + 8.0f, shoulder - 7.0f, 3.0f, kDollShade);
    } else if (pose == Pose::Fall) {
        p.Line(cx - 5.0f, shoulder, cx - 11.0f, shoulder - 2.0f, 3.0f, kDollShade);
        p.Line(cx + 5.0f, shoulder, cx + 11.0f, shoulder - 2.0f, 3.0f, kDollShade);
    } else {
        p.Line(cx - 6.0f, shoulder, cx - 10.0f, shoulder + 4.0f, 3.0f, kDollShade);
        p.Line(cx + 6.0f, shoulder, cx + 10.0f, shoulder + (crouch ? 1.0f : 4.0f), 3.0f, kDollShade);
    }
    // Body: a rounded sack with stitched feet.
    p.Fill(static_cast<int>(cx) - 7, bodyTop, 14, feet - bodyTop, kDollShade);
    p.Fill(static_cast<int>(cx) - 6, bodyTop + 1, 12, feet - bodyTop - 2, kDoll);
    p.Fill(static_cast<int>(cx) - 6, feet - 2, 4, 2, kDollShade);
    p.Fill(static_cast<int>(cx) + 2, feet - 2, 4, 2, kDollShade);
    p.Star(cx, static_cast<float>(bodyTop) + (crouch ? 4.0f : 5.0f), crouch ? 2.6f : 3.2f, kStar);
    // Head: cream with button eyes and a stitch for a mouth.
    p.Blob(cx, headY, headR, headR, kDollFace, kDollShade);
    p.Ellipse(cx, headY - headR + 1.0f, headR, 2.0f, kDollShade); // a little cap
    p.Fill(static_cast<int>(cx) + 1, static_cast<int>(headY), 2, 2, kInk);
    p.Fill(static_cast<int>(cx) + 4, static_cast<int>(headY), 2, 2, kInk);
    p.Fill(static_cast<int>(cx) + 2, static_cast<int>(headY) + 3, 3, 1, kDollShade);
}

// ---- Layout ----------------------------------------------------------------------------------------
// Dust kicked up ahead of a skid, frame k of 4.
void PaintSkidDust(const CellPainter& p, int k, int feet)
{
    for (int i = 0; i < 3; ++i) {
        const float x = 60.0f + 6.0f * static_cast<float>(i) + 1.5f * static_cast<float>(k);
        const float r = 2.0f + static_cast<float>((i + k) % 3);
        p.Ellipse(x, static_cast<float>(feet - 2) - static_cast<float>(i) * 1.5f - static_cast<float>(k % 2), r, r,
                  kDust);
    }
    p.Fill(32, feet + 1, 20 - 3 * k, 1, 0xFFB8B0A0u); // the skid mark behind
}

} // namespace

void PaintBodies(ArtCanvas& c)
{
    const auto at = [&c](int x, int y, int w, int h) { return CellPainter(c, x, y, w, h); };

    // Heroine (x 0) and mirrored body (x 36): stand and run on 28-px cells (feet on the last
    // row), jump, fall and the moon pose on 32-px cells (feet on row 28).
    PaintGirl(at(0, 0, 36, 28), 18.0f, 27, Pose::Stand);
    PaintGirl(at(0, 56, 36, 32), 18.0f, 28, Pose::Jump);
    PaintGirl(at(0, 120, 36, 32), 18.0f, 28, Pose::Fall);
    PaintGirl(at(0, 184, 36, 32), 18.0f, 28, Pose::Moon);
    PaintSlime(at(36, 0, 36, 28), 18.0f, 27, Pose::Stand, false);
    PaintSlime(at(36, 56, 36, 32), 18.0f, 28, Pose::Jump, false);
    PaintSlime(at(36, 120, 36, 32), 18.0f, 28, Pose::Fall, false);
    PaintSlime(at(36, 184, 36, 32), 18.0f, 28, Pose::Moon, false);

    // Decoy: its own rows under the heroine's.
    PaintDoll(at(0, 28, 36, 28), 18.0f, 27, Pose::Stand, 28);
    PaintDoll(at(0, 88, 36, 32), 18.0f, 28, Pose::Jump, 32);
    PaintDoll(at(0, 152, 36, 32), 18.0f, 28, Pose::Fall, 32);

    // Slippery stop, four frames of 80 x 48: the heroine skids with her feet on row 26 a little
    // right of the middle, dust ahead; the decoy's 32 x 32 cut of the same frames (feet on row
    // 18) holds the crouching doll in the left part, clear of her.
    for (int k = 0; k < 4; ++k) {
        const int x = 640 + 80 * k;
        const CellPainter frame = at(x, 240, 80, 48);
        PaintGirl(CellPainter(c, x + 32, 240, 48, 48), 12.0f, 26, Pose::Slip);
        PaintSkidDust(frame, k, 26);
        PaintDoll(at(x, 240, 30, 32), 14.0f + static_cast<float>(k % 2), 18, Pose::Stand, 18);
    }

    // The death column (x 0, from y 624): four tumble frames, the second squashed flat so that
    // the hurt cells cut from the same column (y 672 and 720, 32 x 48) each hold one whole
    // dazed figure; then the fade along the row.
    for (int turn = 0; turn < 4; ++turn)
        PaintCurledGirl(at(0, 624 + 32 * turn, 32, turn == 1 ? 16 : 32), turn);
    for (int step = 1; step <= 4; ++step)
        PaintFadingGirl(at(32 * step, 624, 32, 32), step);

    // The mirrored body's hurt, beside them (x 32, y 672 and 720): flattened and dazed.
    PaintSlime(at(32, 672, 32, 48), 16.0f, 26, Pose::Stand, true);
    PaintSlime(at(32, 720, 32, 48), 16.0f, 26, Pose::Stand, true);
}

void PaintHomingRing(ArtCanvas& c, int x, int y, int w, int h)
{
    const float cx = static_cast<float>(x) + static_cast<float>(w) / 2.0f;
    const float cy = static_cast<float>(y) + static_cast<float>(h) / 2.0f;
    const float r = static_cast<float>(std::min(w, h)) / 2.0f - 2.0f;
    // Four arcs with gaps, brighter at their leading ends, so the turn by the heading shows.
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px) {
            const float dx = static_cast<float>(px) + 0.5f - cx;
            const float dy = static_cast<float>(py) + 0.5f - cy;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d > r || d < r - 4.0f)
                continue;
            float a = std::atan2(dy, dx) / 6.28319f;
            if (a < 0.0f)
                a += 1.0f;
            const float inArc = std::fmod(a * 4.0f, 1.0f);
            if (inArc > 0.78f)
                continue;
            const auto level = static_cast<std::uint32_t>(120.0f + 135.0f * inArc / 0.78f);
            c.Set(px, py, 0xFF000000u | (level << 16) | (level << 8) | 0xFFu);
        }
}

} // namespace datagen
