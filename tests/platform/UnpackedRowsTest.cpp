// A packed picture unpacked only as far as draws reach into it: the rows asked for hold exactly the
// picture's pixels, and a sheet of which a few rows are drawn keeps only those rows' pages in
// memory.
#include "platform/UnpackedRows.hpp"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// 1024 x 1024, one page a row: clear space with a diagonal line and a coloured band, as a sprite
// sheet mostly is.
platform::Bitmap Sheet()
{
    platform::Bitmap b;
    b.width = b.height = 1024;
    b.pixels.assign(1024 * 1024, 0u);
    for (int y = 0; y < 1024; ++y) {
        b.pixels[static_cast<std::size_t>(y) * 1024 + static_cast<std::size_t>(y)] = 0xFF000000u | static_cast<std::uint32_t>(y);
        if (y >= 600 && y < 640)
            for (int x = 100; x < 900; ++x)
                b.pixels[static_cast<std::size_t>(y) * 1024 + static_cast<std::size_t>(x)] = 0x80402010u + static_cast<std::uint32_t>(x);
    }
    return b;
}

// Pages of the picture's memory that the process holds.
std::size_t ResidentPages(const std::uint32_t* pixels, std::size_t bytes)
{
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident((bytes + page - 1) / page);
    EXPECT_EQ(mincore(const_cast<std::uint32_t*>(pixels), bytes, resident.data()), 0);
    std::size_t count = 0;
    for (const unsigned char r : resident)
        count += r & 1;
    return count;
}

TEST(UnpackedRowsTest, HoldsOnlyTheRowsDrawnAndThoseExactly)
{
    const platform::Bitmap sheet = Sheet();
    const platform::PackedPixels packed = platform::PackedPixels::Pack(sheet);
    platform::UnpackedRows rows;
    const auto rowOf = [&](const std::uint32_t* pixels, int y) {
        return std::vector<std::uint32_t>(pixels + y * 1024, pixels + (y + 1) * 1024);
    };
    const auto sheetRow = [&](int y) {
        return std::vector<std::uint32_t>(sheet.pixels.begin() + y * 1024, sheet.pixels.begin() + (y + 1) * 1024);
    };

    // A cell's rows in the band, then rows overlapping them: the overlap is not unpacked twice.
    const std::uint32_t* pixels = rows.Rows(packed, 610, 16);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(rows.Rows(packed, 620, 12), pixels) << "the same memory for every band";
    EXPECT_EQ(rows.UnpackedCount(), 22);
    for (const int y : {610, 625, 631})
        EXPECT_EQ(rowOf(pixels, y), sheetRow(y)) << "row " << y;
    const std::size_t bytes = 1024u * 1024u * 4u;
    EXPECT_LE(ResidentPages(pixels, bytes), 24u) << "only the 22 rows drawn (a page each) are held";

    // The last row and the first, on their own.
    rows.Rows(packed, 1023, 1);
    rows.Rows(packed, 0, 1);
    EXPECT_EQ(rowOf(pixels, 1023), sheetRow(1023));
    EXPECT_EQ(rowOf(pixels, 0), sheetRow(0));
    EXPECT_EQ(rows.UnpackedCount(), 24);

    // Rows that leave the picture are refused.
    EXPECT_EQ(rows.Rows(packed, 1020, 5), nullptr);
    EXPECT_EQ(rows.Rows(packed, -1, 2), nullptr);
    EXPECT_EQ(rows.Rows(packed, 5, 0), nullptr);
    EXPECT_EQ(rows.UnpackedCount(), 24);

    // Everything, at last, is the whole picture.
    rows.Rows(packed, 0, 1024);
    EXPECT_TRUE(std::equal(sheet.pixels.begin(), sheet.pixels.end(), pixels));
}

} // namespace
