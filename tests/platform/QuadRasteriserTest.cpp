// The software rasteriser: coverage of a quad (its diagonal blended exactly once, edges shared
// by neighbours drawn once), texture orientation, and every blend mode against its formula.
#include "platform/QuadRasteriser.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::DrawQuadRequest;

struct Canvas
{
    explicit Canvas(int w, int h, std::uint32_t fill)
        : width(w)
        , height(h)
        , pixels(static_cast<std::size_t>(w) * h, fill)
    {
    }
    platform::RasterTarget Target() { return {pixels.data(), width, height, true}; }
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
};

platform::Bitmap Solid(std::uint32_t argb, int w = 2, int h = 2)
{
    platform::Bitmap b;
    b.width = w;
    b.height = h;
    b.pixels.assign(static_cast<std::size_t>(w) * h, argb);
    return b;
}

DrawQuadRequest Rect(float x0, float y0, float x1, float y1, int srcW, int srcH)
{
    DrawQuadRequest q;
    const float xs[4] = {x0, x1, x1, x0};
    const float ys[4] = {y0, y0, y1, y1};
    std::copy(xs, xs + 4, q.x);
    std::copy(ys, ys + 4, q.y);
    q.srcWidth = srcW;
    q.srcHeight = srcH;
    return q;
}

TEST(QuadRasteriserTest, TranslucentQuadIsBlendedOncePerPixelAndNeighboursShareEdges)
{
    Canvas c(8, 8, 0xFF000000u);
    const platform::Bitmap white = Solid(0xFFFFFFFFu);
    DrawQuadRequest q = Rect(0, 0, 4, 8, 2, 2);
    q.blendParam = 128;
    platform::RasteriseQuad(c.Target(), white, 0, 0, 2, 2, q);
    DrawQuadRequest right = Rect(4, 0, 8, 8, 2, 2);
    right.blendParam = 128;
    platform::RasteriseQuad(c.Target(), white, 0, 0, 2, 2, right);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(c.At(x, y), 0xFF808080u) << x << "," << y;
}

TEST(QuadRasteriserTest, CornersMapTheSourceAndMirroringSwapsThem)
{
    platform::Bitmap b = Solid(0, 2, 2);
    b.pixels = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu}; // red green / blue white
    Canvas c(4, 4, 0xFF000000u);
    DrawQuadRequest q = Rect(0, 0, 4, 4, 2, 2);
    platform::RasteriseQuad(c.Target(), b, 0, 0, 2, 2, q);
    EXPECT_EQ(c.At(0, 0), 0xFFFF0000u);
    EXPECT_EQ(c.At(3, 0), 0xFF00FF00u);
    EXPECT_EQ(c.At(0, 3), 0xFF0000FFu);
    EXPECT_EQ(c.At(3, 3), 0xFFFFFFFFu);
    // Left and right corners swapped: mirrored left to right.
    DrawQuadRequest m = Rect(4, 0, 0, 4, 2, 2);
    platform::RasteriseQuad(c.Target(), b, 0, 0, 2, 2, m);
    EXPECT_EQ(c.At(0, 0), 0xFF00FF00u);
    EXPECT_EQ(c.At(3, 3), 0xFF0000FFu);
}

TEST(QuadRasteriserTest, EveryBlendModeGivesItsFormula)
{
    // Texel (200, 100, 50) at alpha 255, drawn with parameter p over (60, 120, 180).
    const std::uint32_t dst = 0xFF3C78B4u;
    const std::uint32_t texel = 0xFFC86432u;
    const struct
    {
        int mode;
        int param;
        int bright;
        std::uint32_t expected;
    } cases[] = {
        {platform::BlendNone, 10, 255, 0xFFC86432u},
        {platform::BlendAlpha, 255, 255, 0xFFC86432u},
        {platform::BlendAlpha, 128, 255, 0xFF826E73u},   // (60+200)/2.. rounded
        {platform::BlendAdd, 255, 255, 0xFFFFDCE6u},
        {platform::BlendAdd, 128, 255, 0xFFA0AACDu},
        {platform::BlendSubtract, 255, 255, 0xFF001482u},
        {platform::BlendMultiply, 255, 255, 0xFF2F2F23u},
        {platform::BlendInverse, 255, 255, 0xFF379BCDu},
        {platform::BlendAlphaX4, 255, 64, 0xFFC96432u},  // 64 is neutral in the x4 modes
        {platform::BlendAlphaX4, 255, 128, 0xFFFFC964u}, // twice as bright, clamped at white
        {platform::BlendAddX4, 255, 64, 0xFFFFDCE6u},
        {platform::BlendAlphaA, 255, 255, 0xFFC86432u},  // drawn as alpha
        {platform::BlendAlpha, 255, 128, 0xFF643219u},   // brightness halves the colour
    };
    for (const auto& c : cases) {
        DrawQuadRequest q;
        q.blendMode = c.mode;
        q.blendParam = c.param;
        q.red = q.green = q.blue = static_cast<std::uint8_t>(c.bright);
        EXPECT_EQ(platform::BlendPixel(dst, texel, q, true), c.expected)
            << "mode " << c.mode << " param " << c.param << " bright " << c.bright;
    }
    // Transparent texels leave the destination alone in every mode; parameter 0 too.
    for (const int mode : {0, 1, 2, 3, 10, 11, 12, 13}) {
        DrawQuadRequest q;
        q.blendMode = mode;
        EXPECT_EQ(platform::BlendPixel(dst, 0x00FFFFFFu, q, true), dst) << mode;
        q.blendParam = 0;
        if (mode != 0) {
            EXPECT_EQ(platform::BlendPixel(dst, texel, q, true), dst) << mode;
        }
    }
}

TEST(QuadRasteriserTest, FarOffOrNanCornersDrawNothing)
{
    Canvas c(4, 4, 0xFF000000u);
    const platform::Bitmap white = Solid(0xFFFFFFFFu);
    DrawQuadRequest q = Rect(0, 0, 4, 4, 2, 2);
    q.x[2] = std::nanf("");
    platform::RasteriseQuad(c.Target(), white, 0, 0, 2, 2, q);
    q = Rect(-1e9f, 0, 4, 4, 2, 2);
    platform::RasteriseQuad(c.Target(), white, 0, 0, 2, 2, q);
    for (const std::uint32_t p : c.pixels)
        EXPECT_EQ(p, 0xFF000000u);
}

} // namespace
