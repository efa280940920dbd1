#include "datagen/CollectibleArt.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>

namespace datagen {

namespace {

// ---- Colour and coverage ---------------------------------------------------------------------------

struct Colour
{
    float r, g, b, a; // 0..1, straight alpha
};

Colour FromArgb(std::uint32_t argb)
{
    return {static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f};
}

std::uint32_t ToArgb(const Colour& c)
{
    const auto byte = [](float f) { return static_cast<std::uint32_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return (byte(c.a) << 24) | (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
}

Colour Mix(const Colour& a, const Colour& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Colour Scaled(Colour c, float k)
{
    c.r *= k;
    c.g *= k;
    c.b *= k;
    return c;
}

// Lays `src` over the pixel at (x, y) with the given coverage (the "over" rule).
void Over(ArtCanvas& canvas, int x, int y, const Colour& src, float coverage)
{
    if (x < 0 || y < 0 || x >= canvas.Width() || y >= canvas.Height() || coverage <= 0.0f)
        return;
    const Colour dst = FromArgb(canvas.Bitmap().pixels[static_cast<std::size_t>(y) * canvas.Width() + x]);
    const float a = std::clamp(src.a * coverage, 0.0f, 1.0f);
    const float outA = a + dst.a * (1.0f - a);
    if (outA <= 0.0f) {
        canvas.Set(x, y, 0);
        return;
    }
    const auto channel = [&](float s, float d) { return (s * a + d * dst.a * (1.0f - a)) / outA; };
    canvas.Set(x, y, ToArgb({channel(src.r, dst.r), channel(src.g, dst.g), channel(src.b, dst.b), outA}));
}

// Paints every pixel of the box whose 4 x 4 samples fall inside `inside` (coordinates relative
// to the box's top-left, in pixels), coloured by `shade` at the pixel's centre.
void Shape(ArtCanvas& canvas, int x0, int y0, int w, int h, const std::function<bool(float, float)>& inside,
           const std::function<Colour(float, float)>& shade)
{
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (inside(static_cast<float>(i) + (static_cast<float>(sx) + 0.5f) / 4.0f,
                               static_cast<float>(j) + (static_cast<float>(sy) + 0.5f) / 4.0f))
                        ++hits;
            if (hits > 0)
                Over(canvas, x0 + i, y0 + j, shade(static_cast<float>(i) + 0.5f, static_cast<float>(j) + 0.5f),
                     static_cast<float>(hits) / 16.0f);
        }
}

void ClearBox(ArtCanvas& canvas, int x, int y, int w, int h) { canvas.Fill(x, y, w, h, 0u); }

float Distance(float ax, float ay, float bx, float by) { return std::hypot(ax - bx, ay - by); }

// A four-pointed glint centred at (cx, cy) relative to the box.
void Glint(ArtCanvas& canvas, int x0, int y0, float cx, float cy, float size, const Colour& colour)
{
    Shape(
        canvas, x0, y0, static_cast<int>(cx + size) + 2, static_cast<int>(cy + size) + 2,
        [=](float px, float py) {
            const float dx = std::fabs(px - cx);
            const float dy = std::fabs(py - cy);
            // Two thin diamonds crossed: long along the axes, thin across them.
            return dx / size + dy / (size * 0.22f) <= 1.0f || dy / size + dx / (size * 0.22f) <= 1.0f
                || dx + dy <= size * 0.3f;
        },
        [=](float, float) { return colour; });
}

// A small deterministic noise, so speckles and grain come out the same on every run.
std::uint32_t Hash(int x, int y, int seed)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u
        + static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float Noise(int x, int y, int seed) { return static_cast<float>(Hash(x, y, seed) & 0xFFFF) / 65535.0f; }

// ---- Collectibles ----------------------------------------------------------------------------------

const Colour kGold {1.0f, 0.84f, 0.27f, 1.0f};
const Colour kDeepGold {0.62f, 0.40f, 0.05f, 1.0f};
const Colour kWhite {1.0f, 1.0f, 1.0f, 1.0f};

// The moon piece, drawn centred and turning slowly: a glowing crescent with a soft halo.
void PaintMoon(ArtCanvas& canvas, int x0, int y0)
{
    const float c = 16.0f;
    Shape(
        canvas, x0, y0, 32, 32, [=](float px, float py) { return Distance(px, py, c, c) <= 15.5f; },
        [=](float px, float py) {
            const float t = Distance(px, py, c, c) / 15.5f;
            return Colour {1.0f, 0.95f, 0.6f, 0.35f * (1.0f - t) * (1.0f - t)};
        });
    const auto crescent = [=](float px, float py) {
        return Distance(px, py, c, c) <= 11.5f && Distance(px, py, c + 5.0f, c - 4.0f) > 9.0f;
    };
    Shape(canvas, x0, y0, 32, 32, crescent, [=](float px, float py) {
        // Darker toward the rims, brightest along the crescent's middle and upper left.
        const float outer = 11.5f - Distance(px, py, c, c);
        const float inner = Distance(px, py, c + 5.0f, c - 4.0f) - 9.0f;
        const float edge = std::min(outer, inner);
        const float light = std::clamp((c + 6.0f - px + c + 6.0f - py) / 34.0f, 0.0f, 1.0f);
        Colour body = Mix(kGold, Colour {1.0f, 0.98f, 0.78f, 1.0f}, light * 0.8f);
        if (edge < 1.3f)
            body = Mix(kDeepGold, body, edge / 1.3f);
        return body;
    });
    Glint(canvas, x0, y0, 24.0f, 22.0f, 4.0f, kWhite);
    Glint(canvas, x0, y0, 8.5f, 9.5f, 2.5f, Colour {1.0f, 1.0f, 0.85f, 0.9f});
}

// The coin, drawn by its top-left corner 4 px up and left of its position: 8 x 8 pixels.
void PaintCoin(ArtCanvas& canvas, int x0, int y0)
{
    const float c = 4.0f;
    Shape(
        canvas, x0, y0, 8, 8, [=](float px, float py) { return Distance(px, py, c, c) <= 3.9f; },
        [=](float px, float py) {
            const float d = Distance(px, py, c, c);
            if (d > 2.9f)
                return px + py > 8.5f ? kDeepGold : Mix(kDeepGold, kGold, 0.55f);
            const float light = std::clamp((8.0f - px - py) / 6.0f, 0.0f, 1.0f);
            return Mix(kGold, Colour {1.0f, 0.97f, 0.75f, 1.0f}, light * 0.7f);
        });
    canvas.Set(x0 + 4, y0 + 3, ToArgb(Mix(kDeepGold, kGold, 0.45f))); // the stamped bar
    canvas.Set(x0 + 4, y0 + 4, ToArgb(Mix(kDeepGold, kGold, 0.45f)));
    canvas.Set(x0 + 2, y0 + 2, ToArgb(kWhite));
}

// The sparkling coin, drawn at half size by its top-left corner 10 px up and left of its
// position, so the coin is centred at (20, 20) of the cell. Silver, for the bluish tint it is
// drawn with.
void PaintSparklingCoin(ArtCanvas& canvas, int x0, int y0)
{
    const float c = 20.0f;
    const Colour silver {0.86f, 0.87f, 0.9f, 1.0f};
    const Colour shadow {0.45f, 0.47f, 0.55f, 1.0f};
    Shape(
        canvas, x0, y0, 32, 32, [=](float px, float py) { return Distance(px, py, c, c) <= 10.5f; },
        [=](float px, float py) {
            const float d = Distance(px, py, c, c);
            if (d > 8.8f)
                return px + py > 2.0f * c + 2.0f ? shadow : Mix(shadow, silver, 0.6f);
            if (d > 6.0f && d < 7.2f)
                return Mix(shadow, silver, 0.5f); // the stamped ring
            const float light = std::clamp((2.0f * c - px - py + 10.0f) / 24.0f, 0.0f, 1.0f);
            return Mix(silver, kWhite, light * 0.8f);
        });
    Glint(canvas, x0, y0, 8.0f, 8.0f, 6.5f, kWhite);
    Glint(canvas, x0, y0, 28.0f, 7.0f, 3.0f, kWhite);
}

// ---- The objects' picture --------------------------------------------------------------------------

constexpr std::array<std::uint32_t, 4> kChannelColours {0xFF40D8FFu, 0xFFFF5AD0u, 0xFF60F070u, 0xFFFFA030u};

// A teleport point's pad: a dark rim, a glowing floor in its channel's colour and one pip per
// channel number.
void PaintTeleportPad(ArtCanvas& canvas, int x0, int y0, int channel)
{
    ClearBox(canvas, x0, y0, 32, 32);
    const Colour glow = FromArgb(kChannelColours[static_cast<std::size_t>(channel)]);
    const Colour rim {0.16f, 0.16f, 0.24f, 1.0f};
    Shape(
        canvas, x0, y0, 32, 32, [](float px, float py) { return Distance(px, py, 16.0f, 16.0f) <= 15.0f; },
        [=](float px, float py) {
            const float d = Distance(px, py, 16.0f, 16.0f);
            if (d > 12.5f)
                return Mix(rim, glow, 0.25f);
            return Mix(Scaled(glow, 0.45f), Mix(glow, kWhite, 0.6f), 1.0f - d / 12.5f);
        });
    for (int i = 0; i <= channel; ++i) {
        const float px = 16.0f + (static_cast<float>(i) - static_cast<float>(channel) / 2.0f) * 5.0f;
        Shape(
            canvas, x0, y0, 32, 32, [=](float qx, float qy) { return Distance(qx, qy, px, 26.0f) <= 1.6f; },
            [](float, float) { return Colour {1.0f, 1.0f, 1.0f, 1.0f}; });
    }
}

// A teleport point's ring, drawn turning over the pad: a ring with four arrowheads chasing
// each other round, so the turn shows.
void PaintTeleportRing(ArtCanvas& canvas, int x0, int y0, int channel)
{
    ClearBox(canvas, x0, y0, 32, 32);
    const Colour bright = Mix(FromArgb(kChannelColours[static_cast<std::size_t>(channel)]), kWhite, 0.35f);
    Shape(
        canvas, x0, y0, 32, 32,
        [](float px, float py) {
            const float d = Distance(px, py, 16.0f, 16.0f);
            if (d < 12.0f || d > 14.5f)
                return false;
            // Four gaps, one after each arrowhead.
            const float a = std::atan2(py - 16.0f, px - 16.0f);
            const float turn = std::fmod(a / 1.5707964f + 4.0f, 1.0f);
            return turn < 0.78f;
        },
        [=](float, float) { return bright; });
    for (int k = 0; k < 4; ++k) {
        const float a = static_cast<float>(k) * 1.5707964f + 1.25f;
        const float tx = 16.0f + 13.2f * std::cos(a);
        const float ty = 16.0f + 13.2f * std::sin(a);
        Shape(
            canvas, x0, y0, 32, 32, [=](float px, float py) { return Distance(px, py, tx, ty) <= 2.6f; },
            [=](float, float) { return Mix(bright, kWhite, 0.5f); });
    }
}

// The swap panel: a violet tile with two arrows pointing opposite ways.
void PaintSwapPanel(ArtCanvas& canvas, int x0, int y0)
{
    ClearBox(canvas, x0, y0, 32, 32);
    const Colour base {0.24f, 0.16f, 0.38f, 1.0f};
    const Colour edge {0.66f, 0.52f, 0.9f, 1.0f};
    Shape(
        canvas, x0, y0, 32, 32,
        [](float px, float py) {
            // A square with rounded corners.
            const float dx = std::max(std::fabs(px - 16.0f) - 11.0f, 0.0f);
            const float dy = std::max(std::fabs(py - 16.0f) - 11.0f, 0.0f);
            return dx * dx + dy * dy <= 16.0f;
        },
        [=](float px, float py) {
            const float dx = std::max(std::fabs(px - 16.0f) - 11.0f, 0.0f);
            const float dy = std::max(std::fabs(py - 16.0f) - 11.0f, 0.0f);
            const bool rim = std::fabs(px - 16.0f) > 13.0f || std::fabs(py - 16.0f) > 13.0f || dx + dy > 2.0f;
            return rim ? edge : Mix(base, edge, std::clamp((32.0f - px - py) / 64.0f, 0.0f, 0.3f));
        });
    const Colour yellow {1.0f, 0.88f, 0.3f, 1.0f};
    const Colour cyan {0.45f, 0.9f, 1.0f, 1.0f};
    // Upper arrow to the right, lower arrow to the left.
    Shape(
        canvas, x0, y0, 32, 32,
        [](float px, float py) {
            const bool shaft = px >= 7.0f && px <= 19.0f && py >= 9.5f && py <= 12.5f;
            const bool head = px >= 19.0f && px <= 26.0f && std::fabs(py - 11.0f) <= (26.0f - px) * 0.75f;
            return shaft || head;
        },
        [=](float, float) { return yellow; });
    Shape(
        canvas, x0, y0, 32, 32,
        [](float px, float py) {
            const bool shaft = px >= 13.0f && px <= 25.0f && py >= 19.5f && py <= 22.5f;
            const bool head = px >= 6.0f && px <= 13.0f && std::fabs(py - 21.0f) <= (px - 6.0f) * 0.75f;
            return shaft || head;
        },
        [=](float, float) { return cyan; });
}

// One checkpoint frame (65 x 51): a stone foot on the ground line (row 46, the bottom of the
// checkpoint's cell), a pole, and a pennant that is grey and lowered in frame 0 and rises,
// turning red, through frames 1 to 5, with a star once it is at the top.
void PaintCheckpointFrame(ArtCanvas& canvas, int x0, int y0, int frame)
{
    ClearBox(canvas, x0, y0, 65, 51);
    const Colour stone {0.55f, 0.55f, 0.6f, 1.0f};
    const Colour stoneDark {0.33f, 0.33f, 0.38f, 1.0f};
    Shape(
        canvas, x0, y0, 65, 51,
        [](float px, float py) { return py >= 39.0f && py <= 46.0f && std::fabs(px - 32.5f) <= 8.0f - (46.0f - py) * 0.3f; },
        [=](float px, float py) { return py > 44.0f || px > 37.0f ? stoneDark : stone; });
    const Colour pole {0.85f, 0.82f, 0.75f, 1.0f};
    Shape(
        canvas, x0, y0, 65, 51, [](float px, float py) { return px >= 31.0f && px <= 34.0f && py >= 6.0f && py <= 40.0f; },
        [=](float px, float) { return px > 33.0f ? Scaled(pole, 0.7f) : pole; });
    Shape(
        canvas, x0, y0, 65, 51, [](float px, float py) { return Distance(px, py, 32.5f, 5.0f) <= 2.8f; },
        [](float, float) { return kGold; });

    const float t = static_cast<float>(frame) / 5.0f;
    const float top = 28.0f - 21.0f * t; // the pennant's upper edge
    const Colour grey {0.55f, 0.58f, 0.65f, 1.0f};
    const Colour red {0.93f, 0.2f, 0.25f, 1.0f};
    const Colour cloth = frame == 0 ? grey : Mix(Mix(grey, red, 0.4f), red, t);
    const float length = frame == 0 ? 12.0f : 20.0f; // it hangs limp until raised
    Shape(
        canvas, x0, y0, 65, 51,
        [=](float px, float py) {
            if (px < 34.0f || px > 34.0f + length)
                return false;
            const float along = (px - 34.0f) / length;
            const float wave = frame == 0 ? along * 3.0f : std::sin(along * 5.0f + static_cast<float>(frame)) * 1.5f;
            const float half = 6.0f * (1.0f - along);
            const float mid = top + 6.0f + wave;
            return std::fabs(py - mid) <= half;
        },
        [=](float px, float py) {
            const float shade = 0.85f + 0.15f * std::sin((px + py) * 0.6f);
            return Scaled(cloth, shade);
        });
    if (frame == 5)
        Glint(canvas, x0, y0, 41.0f, top + 6.0f, 4.0f, Colour {1.0f, 0.95f, 0.5f, 1.0f});
    if (frame >= 3)
        Glint(canvas, x0, y0, 48.0f + static_cast<float>(frame), top - 1.0f, 2.0f + 0.5f * static_cast<float>(frame - 3),
              kWhite);
}

// ---- Terrain -----------------------------------------------------------------------------------------

std::uint32_t Speckled(const Colour& base, int x, int y, int seed, float amount)
{
    return ToArgb(Scaled(base, 1.0f - amount * 0.5f + amount * Noise(x, y, seed)));
}

// Earth: warm soil with darker grains and a few light pebbles.
void PaintEarth(ArtCanvas& canvas, int x0, int y0, int fromRow, int seed)
{
    const Colour soil {0.55f, 0.36f, 0.2f, 1.0f};
    for (int j = fromRow; j < 32; ++j)
        for (int i = 0; i < 32; ++i) {
            std::uint32_t colour = Speckled(soil, i, j, seed, 0.25f);
            const float n = Noise(i / 2, j / 2, seed + 7);
            if (n > 0.93f)
                colour = ToArgb(Colour {0.7f, 0.52f, 0.33f, 1.0f});
            else if (n < 0.06f)
                colour = ToArgb(Colour {0.38f, 0.23f, 0.12f, 1.0f});
            canvas.Set(x0 + i, y0 + j, colour);
        }
}

// Cut stone: a bevelled block with a light top-left and a shadowed bottom-right.
void PaintStoneBlock(ArtCanvas& canvas, int x0, int y0, const Colour& base, int seed)
{
    for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 32; ++i) {
            Colour c = Scaled(base, 0.9f + 0.2f * Noise(i, j, seed));
            if (i < 2 || j < 2)
                c = Mix(c, kWhite, 0.3f);
            else if (i > 29 || j > 29)
                c = Scaled(c, 0.6f);
            canvas.Set(x0 + i, y0 + j, ToArgb(c));
        }
}

void PaintBrick(ArtCanvas& canvas, int x0, int y0)
{
    const Colour mortar {0.74f, 0.68f, 0.58f, 1.0f};
    const Colour brick {0.66f, 0.29f, 0.2f, 1.0f};
    for (int j = 0; j < 32; ++j) {
        const int course = j / 8;
        const int shift = (course % 2) * 8;
        for (int i = 0; i < 32; ++i) {
            const int inCourse = j % 8;
            const int along = (i + shift) % 16;
            Colour c;
            if (inCourse == 7 || along == 15) {
                c = mortar;
            } else {
                const int which = (i + shift) / 16 + course * 3;
                c = Scaled(brick, 0.85f + 0.25f * Noise(which, course, 33) + 0.08f * Noise(i, j, 34));
                if (inCourse == 0)
                    c = Mix(c, kWhite, 0.18f);
                else if (inCourse == 6 || along == 14)
                    c = Scaled(c, 0.75f);
            }
            canvas.Set(x0 + i, y0 + j, ToArgb(c));
        }
    }
}

// Grass over earth: a green band with a ragged lower edge and blades along the top.
void PaintGrassTop(ArtCanvas& canvas, int x0, int y0)
{
    PaintEarth(canvas, x0, y0, 0, 34);
    const Colour grass {0.3f, 0.69f, 0.25f, 1.0f};
    const Colour light {0.56f, 0.87f, 0.42f, 1.0f};
    for (int i = 0; i < 32; ++i) {
        const int depth = 6 + static_cast<int>(Hash(i / 3, 0, 35) % 4u); // ragged lower edge
        for (int j = 0; j < depth; ++j) {
            Colour c = Scaled(grass, 0.85f + 0.25f * Noise(i, j, 36));
            if (j == 0)
                c = light;
            else if (j == depth - 1)
                c = Scaled(grass, 0.6f);
            canvas.Set(x0 + i, y0 + j, ToArgb(c));
        }
        if (Hash(i, 1, 37) % 3u == 0) // blades
            canvas.Set(x0 + i, y0 + 1 + static_cast<int>(Hash(i, 2, 38) % 3u), ToArgb(Scaled(grass, 0.7f)));
    }
}

// A thin wooden platform: a plank along the cell's top (where a body stands) on two brackets.
void PaintPlank(ArtCanvas& canvas, int x0, int y0, int id)
{
    const Colour wood {0.72f, 0.5f, 0.27f, 1.0f};
    const Colour dark {0.42f, 0.27f, 0.13f, 1.0f};
    for (int j = 0; j < 9; ++j)
        for (int i = 0; i < 32; ++i) {
            Colour c = Scaled(wood, 0.92f + 0.12f * Noise(i / 4, j, id));
            if (j == 0)
                c = Mix(c, kWhite, 0.3f);
            else if (j == 8)
                c = dark;
            else if ((j == 3 || j == 6) && Noise(i / 3, j, id + 1) > 0.45f)
                c = Scaled(c, 0.8f); // grain
            if ((i == 3 || i == 28) && j == 4)
                c = Colour {0.3f, 0.3f, 0.32f, 1.0f}; // nails
            canvas.Set(x0 + i, y0 + j, ToArgb(c));
        }
    for (int j = 9; j < 15; ++j) {
        const int width = 15 - j;
        canvas.Fill(x0 + 4, y0 + j, width, 1, ToArgb(Scaled(wood, 0.75f)));
        canvas.Fill(x0 + 28 - width, y0 + j, width, 1, ToArgb(Scaled(wood, 0.75f)));
    }
}

} // namespace

bool PaintCollectibleCell(ArtCanvas& c, int x, int y, int w, int h, int slot, int cell)
{
    if (slot == 248 && cell == 0) {
        ClearBox(c, x, y, w, h);
        PaintMoon(c, x, y);
        return true;
    }
    if (slot == 248 && cell == 1) {
        ClearBox(c, x, y, w, h);
        PaintCoin(c, x, y);
        return true;
    }
    if (slot == 63 && cell == 1) {
        ClearBox(c, x, y, w, h);
        PaintSparklingCoin(c, x, y);
        return true;
    }
    return false;
}

void PaintCollectibleObjects(ArtCanvas& c)
{
    for (int frame = 0; frame < 6; ++frame)
        PaintCheckpointFrame(c, frame * 65, 560, frame);
    PaintSwapPanel(c, 160, 224);
    for (int channel = 0; channel < 4; ++channel) {
        PaintTeleportPad(c, (channel + 2) * 64, 96, channel);
        PaintTeleportRing(c, channel * 64 + 160, 96, channel);
    }
}

bool PaintTerrainChip(ArtCanvas& c, int id, int x, int y)
{
    switch (id) {
    case 32:
        // Not a chip the stages lay: the stage's shimmer sweeps this cell in white over the sky
        // behind the map, so it is a pale veil, even to its edges, that only lightens what it
        // lies over and joins its neighbours without a seam.
        c.Fill(x, y, 32, 32, 0x90E8F0FFu);
        return true;
    case 37: // the plain tile most rooms are built of: packed earth and stone
        PaintStoneBlock(c, x, y, Colour {0.55f, 0.43f, 0.32f, 1.0f}, 32);
        return true;
    case 33:
        PaintBrick(c, x, y);
        return true;
    case 34:
        PaintGrassTop(c, x, y);
        return true;
    case 35:
        PaintEarth(c, x, y, 0, 35);
        return true;
    case 36:
        PaintStoneBlock(c, x, y, Colour {0.56f, 0.57f, 0.62f, 1.0f}, 36);
        return true;
    default:
        break;
    }
    if (id >= 288 && id <= 319) {
        c.Fill(x, y, 32, 32, 0u);
        PaintPlank(c, x, y, id);
        return true;
    }
    return false;
}

} // namespace datagen
