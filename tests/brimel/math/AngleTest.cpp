// The sine and arctangent tables and the angle functions over them.
#include "brimel/math/Angle.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace Brimel;

// Angles are 16-bit units, with 0x10000 a full turn and 0x4000 a quarter turn, and only the low 16
// bits of the argument are used.
TEST(AngleTest, SineTableLookups)
{
    EXPECT_EQ(Cos16(0), 1.0f);
    EXPECT_EQ(Sin16(0x4000), 1.0f);
    EXPECT_EQ(Sin16(0), 0.0f);
    // 0x18000 keeps its low 16 bits, 0x8000, which is a half turn.
    EXPECT_EQ(Sin16(0x18000), Sin16(0x8000));
    EXPECT_EQ(Sin16(-0x4000), -1.0f) << "negative angles wrap through the low 16 bits";
    // INT_MAX has the low bits 0xFFFF, and its cosine is the sine a quarter turn on, where 0xFFFF
    // + 0x4000 wraps to 0x3FFF. INT_MIN has the low bits 0, so its cosine is 1.
    EXPECT_EQ(Cos16(std::numeric_limits<int>::max()), Sin16(0x3FFF));
    EXPECT_EQ(Cos16(std::numeric_limits<int>::min()), 1.0f);
    // The table value for an eighth turn equals sin(pi/4) rounded to float.
    EXPECT_EQ(Sin16(0x2000), static_cast<float>(std::sin(3.14159265358979323846 / 4)));
}

// Entry k holds atan(k / 8192) in 16-bit angle units, truncated. For k = 8, atan(0.000977) × 32768
// / pi ≈ 10.19, which gives 10.
TEST(AngleTest, ArctangentTableHasItsThreeLowEntries)
{
    const auto& t = GetAtanTable();
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t[8], 10);
    EXPECT_EQ(t[1269], 1602);
    EXPECT_EQ(t[6638], 7102);
    EXPECT_EQ(t[8192], 8191);
    int lower = 0;
    // Every entry must equal the truncated exact angle or be one below it, and lower counts the
    // entries that are one below.
    for (int k = 0; k < kAtanTableSize; ++k) {
        const int exact = static_cast<int>(std::atan(k / 8192.0) * 32768.0 / 3.14159265358979323846);
        EXPECT_LE(exact - t[static_cast<std::size_t>(k)], 1) << k;
        EXPECT_GE(exact - t[static_cast<std::size_t>(k)], 0) << k;
        lower += exact != t[static_cast<std::size_t>(k)];
    }
    EXPECT_EQ(lower, 3);
}

// Atan2Int(x, y) returns the direction of (x, y) as a value from 0 to 0x10000, and (0, 0) gives a
// quarter turn.
TEST(AngleTest, Atan2IntCases)
{
    struct Case
    {
        int x, y, expected;
    };
    // Traced: (1000, -1) has the ratio 1/1000 and the table index 8192 / 1000 = 8, whose entry is
    // 10, and in the fourth quadrant that is 0x10000 - 10.
    const Case cases[] = {
        {0, 0, 0x4000},
        {1, 0, 0},
        {-1, 0, 0x8000},
        {0, -5, 0xC000},
        {0, 5, 0x4000},
        {1, 1, 8191},
        {-1, 1, 0x8000 - 8191},
        {-1, -1, 0x8000 + 8191},
        {1, -1, 0x10000 - 8191},
        {1000, -1, 0x10000 - 10},
        {1, 1000, 0x4000 - 10},
        {-1, 1000, 0x4000 + 10},
        {-1, -1000, 0xC000 - 10},
        {1, -1000, 0xC000 + 10},
        {1000000, 1, 0},
        // Far beyond the old 32-bit product limit: computed in 64 bits, no overflow.
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 8191},
        {std::numeric_limits<int>::min(), std::numeric_limits<int>::min(), 0x8000 + 8191},
        {std::numeric_limits<int>::min(), 1, 0x8000},
        {1, std::numeric_limits<int>::min(), 0xC000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Atan2Int(c.x, c.y), c.expected) << c.x << ", " << c.y;
    // Every direction lands in the documented range.
    for (int x = -40; x <= 40; x += 3)
        for (int y = -40; y <= 40; y += 7) {
            const int a = Atan2Int(x, y);
            EXPECT_GE(a, 0);
            EXPECT_LE(a, 0x10000);
        }
}

TEST(AngleTest, Atan2FloatCases)
{
    struct Case
    {
        float x, y;
        int expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {0.7f, 0.5f, 0},        // magnitudes below 1 truncate to index 0
        {0.5f, 0.7f, 0x4000},
        {0.0f, 0.0f, 0x4000},
        {-3.0f, 0.0f, 0x8000},
        {0.0f, -2.0f, 0xC000},
        {1.0f, 1.0f, 8191},
        {1000.0f, -1.0f, 0x10000 - 10},
        {-1.5f, -1.5f, 0x8000 + 6132}, // index 8192 / 1.5 = 5461: only the numerator is truncated
        {nan, 1.0f, 0},
        {1.0f, nan, 0},
        {inf, 1.0f, 0},
        {1e30f, 1e30f, 8191},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Atan2Float(c.x, c.y), c.expected) << c.x << ", " << c.y;
    // For whole-number inputs the float version agrees with the integer one.
    for (int x = -50; x <= 50; x += 5)
        for (int y = -50; y <= 50; y += 5)
            EXPECT_EQ(Atan2Float(static_cast<float>(x), static_cast<float>(y)), Atan2Int(x, y)) << x << ", " << y;
    // Even an infinite x gives a value inside the range.
    const int huge = Atan2Float(-inf, 3.0f);
    EXPECT_GE(huge, 0);
    EXPECT_LE(huge, 0x10000);
}

} // namespace
