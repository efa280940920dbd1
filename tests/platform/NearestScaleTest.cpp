// A frame scaled onto a window's pixels as a renderer lays a back buffer out on a window: a whole
// multiple repeats each pixel in a block exactly; otherwise the frame is scaled alike across and
// down as far as it fits, centred between black bars; nothing beyond the window's rows is written,
// and a band of frame rows writes just the window rows that show it.
#include "platform/NearestScale.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr std::uint32_t kBar = 0xFF000000u;
constexpr std::uint32_t kUntouched = 0x12345678u;

// Each pixel names its own place: x in bits 0-11, y + 1 in bits 12-23 (so no pixel is a bar's).
std::uint32_t At(int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>((y + 1) << 12 | x); }

TEST(NearestScaleTest, PlacesTheFrameAsTheWindowLaysItOut)
{
    const struct
    {
        const char* what;
        int width, height;      // the frame
        int toWidth, toHeight;  // the window
        int left, top, placedWidth, placedHeight;
    } cases[] = {
        {"twice the size", 64, 48, 128, 96, 0, 0, 128, 96},
        {"the same size", 33, 17, 33, 17, 0, 0, 33, 17},
        {"three times, odd width", 11, 6, 33, 18, 0, 0, 33, 18},
        {"wider: bars left and right", 64, 48, 200, 96, 36, 0, 128, 96},
        {"taller: bars above and below", 64, 48, 128, 130, 0, 17, 128, 96},
        {"one and a half times", 40, 30, 70, 45, 5, 0, 60, 45},
        {"smaller", 64, 48, 32, 30, 0, 3, 32, 24},
    };
    for (const auto& c : cases) {
        std::vector<std::uint32_t> frame;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                frame.push_back(At(x, y));
        // A stride past the window's width, as a framebuffer's pitch may be.
        const int stride = c.toWidth + 3;
        std::vector<std::uint32_t> window(static_cast<std::size_t>(stride) * c.toHeight, kUntouched);
        platform::ScaleNearest(frame.data(), c.width, c.height, window.data(), c.toWidth, c.toHeight, stride);
        const int blockX = c.placedWidth % c.width == 0 ? c.placedWidth / c.width : 0;
        const int blockY = c.placedHeight % c.height == 0 ? c.placedHeight / c.height : 0;
        int lastY = -1;
        for (int y = 0; y < c.toHeight; ++y) {
            int lastX = -1;
            for (int x = 0; x < stride; ++x) {
                const std::uint32_t got = window[static_cast<std::size_t>(y) * stride + x];
                const int px = x - c.left;
                const int py = y - c.top;
                if (x >= c.toWidth) {
                    ASSERT_EQ(got, kUntouched) << c.what << ": written past the window at " << x << "," << y;
                    continue;
                }
                if (px < 0 || py < 0 || px >= c.placedWidth || py >= c.placedHeight) {
                    ASSERT_EQ(got, kBar) << c.what << ": no bar at " << x << "," << y;
                    continue;
                }
                const int fx = static_cast<int>(got & 0xFFF);
                const int fy = static_cast<int>((got >> 12) & 0xFFF) - 1;
                ASSERT_EQ(got & 0xFF000000u, 0xFF000000u) << c.what;
                // Frame pixels in order, none skipped when scaled up, corners on corners.
                ASSERT_TRUE(fx >= 0 && fx < c.width && fy >= 0 && fy < c.height) << c.what << " at " << x << "," << y;
                ASSERT_TRUE(fx == lastX || fx == lastX + 1 || (c.placedWidth < c.width && fx > lastX)) << c.what;
                if (px == 0) {
                    ASSERT_TRUE(fy == lastY || fy == lastY + 1 || (c.placedHeight < c.height && fy > lastY)) << c.what;
                }
                if (blockX) {
                    ASSERT_EQ(fx, px / blockX) << c.what << " at " << x << "," << y;
                }
                if (blockY) {
                    ASSERT_EQ(fy, py / blockY) << c.what << " at " << x << "," << y;
                }
                if (px == c.placedWidth - 1) {
                    ASSERT_EQ(fx, c.width - 1) << c.what;
                }
                if (py == c.placedHeight - 1) {
                    ASSERT_EQ(fy, c.height - 1) << c.what;
                }
                lastX = fx;
                if (px == 0)
                    lastY = fy;
            }
        }
    }
}

TEST(NearestScaleTest, ABandOfFrameRowsWritesOnlyTheWindowRowsThatShowThem)
{
    const struct
    {
        int width, height, toWidth, toHeight, firstRow, rowCount;
    } cases[] = {
        {64, 48, 128, 96, 5, 4},    // twice the size
        {40, 30, 70, 45, 0, 7},     // one and a half times, bars beside, from the top
        {64, 48, 128, 130, 44, 10}, // bars above and below, to the bottom and past it
        {33, 17, 33, 17, 16, 1},    // the same size, the last row
    };
    for (const auto& c : cases) {
        std::vector<std::uint32_t> frame;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                frame.push_back(At(x, y));
        std::vector<std::uint32_t> whole(static_cast<std::size_t>(c.toWidth) * c.toHeight);
        platform::ScaleNearest(frame.data(), c.width, c.height, whole.data(), c.toWidth, c.toHeight, c.toWidth);
        std::vector<std::uint32_t> band(whole.size(), kUntouched);
        const platform::WindowRows rows = platform::ScaleNearestRows(frame.data(), c.width, c.height, band.data(), c.toWidth,
                                                                     c.toHeight, c.toWidth, c.firstRow, c.rowCount);
        const int lastRow = std::min(c.firstRow + c.rowCount, c.height);
        for (int y = 0; y < c.toHeight; ++y) {
            const auto at = static_cast<std::size_t>(y) * c.toWidth;
            // The frame row a window row shows, read from its middle pixel (bars show none).
            const std::uint32_t middle = whole[at + static_cast<std::size_t>(c.toWidth) / 2];
            const int shown = middle == kBar ? -1 : static_cast<int>((middle >> 12) & 0xFFF) - 1;
            const bool inBand = shown >= c.firstRow && shown < lastRow;
            ASSERT_EQ(y >= rows.first && y < rows.end, inBand) << "window row " << y << " shows frame row " << shown;
            for (int x = 0; x < c.toWidth; ++x)
                ASSERT_EQ(band[at + static_cast<std::size_t>(x)], inBand ? whole[at + static_cast<std::size_t>(x)] : kUntouched)
                    << x << "," << y;
        }
    }
}

} // namespace
