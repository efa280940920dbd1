// Which quads count as sampling only opaque texels: exactly those whose every possible sample
// lies in opaque texels, the one-texel reach of bilinear filtering and of rounding at edges
// between pixel centres included.
#include "platform/sdl/OpaqueQuad.hpp"

#include <gtest/gtest.h>

namespace {

platform::DrawQuadRequest Quad(float x0, float y0, float x1, float y1, int srcWidth, int srcHeight, bool bilinear)
{
    platform::DrawQuadRequest q;
    const float xs[4] = {x0, x1, x1, x0};
    const float ys[4] = {y0, y0, y1, y1};
    std::copy(xs, xs + 4, q.x);
    std::copy(ys, ys + 4, q.y);
    q.srcWidth = srcWidth;
    q.srcHeight = srcHeight;
    q.bilinear = bilinear;
    return q;
}

TEST(OpaqueQuadTest, CountsTheTexelsTheGpuCanSample)
{
    // 41 x 30, opaque but for a clear last column (the title's background is such a picture).
    platform::Bitmap picture;
    picture.width = 41;
    picture.height = 30;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 41; ++x)
            picture.pixels.push_back(x == 40 ? 0u : 0xFF204060u);
    const platform::PackedPixels pixels = platform::PackedPixels::Pack(picture);

    platform::DrawQuadRequest turned = Quad(0, 0, 80, 60, 40, 30, false);
    turned.x[1] += 1.0f;
    platform::DrawQuadRequest mirrored = Quad(80, 0, 0, 60, 40, 30, false);
    const struct
    {
        const char* what;
        platform::DrawQuadRequest quad;
        bool opaque;
    } cases[] = {
        {"nearest, whole pixels, twice the size", Quad(0, 0, 80, 60, 40, 30, false), true},
        {"nearest, whole pixels, mirrored", mirrored, true},
        {"nearest, whole pixels, shrunk", Quad(10, 10, 30, 25, 40, 30, false), true},
        {"bilinear reaches the clear column", Quad(0, 0, 80, 60, 40, 30, true), false},
        {"bilinear, well inside", Quad(0, 0, 60, 40, 30, 20, true), true},
        {"corners between pixels", Quad(0.5f, 0, 80.5f, 60, 40, 30, false), false},
        {"turned", turned, false},
        {"stretched beyond eight times", Quad(0, 0, 400, 60, 40, 30, false), false},
        {"with the clear column", Quad(0, 0, 82, 60, 41, 30, false), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::sdl::QuadSamplesOnlyOpaqueTexels(c.quad, 0, 0, pixels), c.opaque) << c.what;

    // A derived image counts from its corner in the picture: one texel left of the clear column.
    EXPECT_TRUE(platform::sdl::QuadSamplesOnlyOpaqueTexels(Quad(0, 0, 2, 2, 1, 1, false), 39, 0, pixels));
    EXPECT_FALSE(platform::sdl::QuadSamplesOnlyOpaqueTexels(Quad(0, 0, 2, 2, 1, 1, true), 39, 0, pixels));
    EXPECT_FALSE(platform::sdl::QuadSamplesOnlyOpaqueTexels(Quad(0, 0, 80, 60, 40, 30, false), 0, 0, {}));
}

} // namespace
