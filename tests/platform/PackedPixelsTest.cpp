// Packed pixels unpack to exactly what was packed, whole or a few rows at a time, whatever the runs
// look like, and the opacity map never calls a rectangle opaque that holds a pixel below alpha 255.
#include "platform/PackedPixels.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

platform::Bitmap Make(int width, int height, const std::function<std::uint32_t(int, int)>& pixel)
{
    platform::Bitmap b;
    b.width = width;
    b.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.pixels.push_back(pixel(x, y));
    return b;
}

// An opaque picture of 41 x 30 whose last column is clear, as the title's background is.
platform::Bitmap OpaqueWithClearColumn()
{
    return Make(41, 30, [](int x, int y) { return x == 40 ? 0x00102030u : 0xFF000000u | static_cast<std::uint32_t>(x * 5 + y); });
}

TEST(PackedPixelsTest, UnpacksExactlyWhatWasPacked)
{
    const struct
    {
        const char* what;
        platform::Bitmap bitmap;
    } cases[] = {
        {"one pixel", Make(1, 1, [](int, int) { return 0x80FF0000u; })},
        {"flat", Make(64, 48, [](int, int) { return 0xFF336699u; })},
        {"clear", Make(33, 17, [](int, int) { return 0u; })},
        {"noise", Make(37, 23, [](int x, int y) { return static_cast<std::uint32_t>((x * 7919 + y * 104729) * 2654435761u); })},
        {"runs of two and three", Make(50, 3, [](int x, int) { return static_cast<std::uint32_t>(x / 2 + (x % 5 == 0) * 0x1000); })},
        {"runs across rows", Make(5, 40, [](int x, int y) { return (y * 5 + x) / 13 % 2 ? 0xFFFFFFFFu : 0x00000000u; })},
        {"clear column", OpaqueWithClearColumn()},
    };
    for (const auto& c : cases) {
        const platform::PackedPixels packed = platform::PackedPixels::Pack(c.bitmap);
        ASSERT_EQ(packed.Width(), c.bitmap.width) << c.what;
        ASSERT_EQ(packed.Height(), c.bitmap.height) << c.what;
        std::vector<std::uint32_t> out;
        packed.Unpack(out);
        EXPECT_EQ(out, c.bitmap.pixels) << c.what;

        // Rows out of order, one at a time from the last, then bands of three from the second:
        // runs that begin in one row and end in another are cut where the rows are.
        const auto starts = packed.RowStarts();
        ASSERT_EQ(starts.size(), static_cast<std::size_t>(c.bitmap.height)) << c.what;
        const std::size_t width = static_cast<std::size_t>(c.bitmap.width);
        std::vector<std::uint32_t> rows(c.bitmap.pixels.size(), 0xDEADBEEFu);
        for (int y = c.bitmap.height - 1; y >= 0; --y)
            packed.UnpackRows(starts, y, 1, rows.data() + static_cast<std::size_t>(y) * width);
        EXPECT_EQ(rows, c.bitmap.pixels) << c.what << ", row by row";
        std::fill(rows.begin(), rows.end(), 0xDEADBEEFu);
        for (int y = 1; y < c.bitmap.height; y += 3)
            packed.UnpackRows(starts, y, std::min(3, c.bitmap.height - y), rows.data() + static_cast<std::size_t>(y) * width);
        EXPECT_TRUE(std::equal(rows.begin() + static_cast<std::ptrdiff_t>(width), rows.end(),
                               c.bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(width)))
            << c.what << ", in bands";
        EXPECT_EQ(rows[0], 0xDEADBEEFu) << c.what << ": a row not asked for is left alone";
    }
    // Flat colour and clear space, as most of the game's pictures are, pack to almost nothing.
    EXPECT_LT(platform::PackedPixels::Pack(cases[1].bitmap).Bytes(), 64 * 48 * 4 / 20);

    platform::Bitmap taken = cases[3].bitmap;
    const platform::PackedPixels packed = platform::PackedPixels::Take(taken);
    EXPECT_EQ(taken.width, 37);
    EXPECT_EQ(taken.pixels.capacity(), 0u) << "taking the pixels lets their memory go";
    std::vector<std::uint32_t> out;
    packed.Unpack(out);
    EXPECT_EQ(out, cases[3].bitmap.pixels);
}

TEST(PackedPixelsTest, OpaqueOnlyWhereEveryPixelIsOpaque)
{
    const platform::PackedPixels packed = platform::PackedPixels::Pack(OpaqueWithClearColumn());
    const struct
    {
        int x, y, w, h;
        bool opaque;
    } cases[] = {
        {0, 0, 40, 30, true},    // all but the clear column
        {0, 0, 41, 30, false},   // with it
        {39, 5, 2, 2, false},    // touching it
        {39, 0, 1, 30, true},    // right beside it, in the block that holds it
        {-1, -1, 41, 31, true},  // clipped to the picture
        {41, 0, 5, 5, false},    // beside the picture
        {10, 10, 0, 5, false},   // empty
    };
    for (const auto& c : cases)
        EXPECT_EQ(packed.Opaque(c.x, c.y, c.w, c.h), c.opaque) << c.x << "," << c.y << " " << c.w << "x" << c.h;

    // One pixel of alpha 254 anywhere makes its rectangles not opaque.
    platform::Bitmap almost = Make(20, 20, [](int x, int y) { return x == 13 && y == 7 ? 0xFE000000u : 0xFF000000u; });
    const platform::PackedPixels packedAlmost = platform::PackedPixels::Pack(almost);
    EXPECT_FALSE(packedAlmost.Opaque(13, 7, 1, 1));
    EXPECT_FALSE(packedAlmost.Opaque(0, 0, 20, 20));
    EXPECT_TRUE(packedAlmost.Opaque(0, 0, 8, 20));
    EXPECT_FALSE(platform::PackedPixels().Opaque(0, 0, 1, 1));
}

} // namespace
