// The one generator and the ranged draws over it.
#include "brimel/EngineState.hpp"
#include "brimel/math/Random.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace Brimel;

// Resetting the engine state before and after each test makes every test start from the
// default-seeded generator and leaves no seed behind.
class RandomTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetEngineState(); }
    void TearDown() override { ResetEngineState(); }
};

TEST_F(RandomTest, IsTheStandardMersenneTwister)
{
    // The published check value: the 10000th output of the default-seeded generator.
    for (int i = 0; i < 9999; ++i)
        RandNext();
    EXPECT_EQ(RandNext(), 4123659995u);
    // After SeedRandom, the generator's outputs match a std::mt19937 built with the same seed.
    std::mt19937 reference(1234);
    SeedRandom(1234);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(RandNext(), reference());
}

TEST_F(RandomTest, SkipsAsManyDrawsAsItIsToldOf)
{
    // Skips short and long, across the renewals of the state's 624 words, leave the generator
    // where that many draws of the standard one leave it.
    std::mt19937 reference(42);
    SeedRandom(42);
    // The counts are cumulative: each skip starts where the previous check's extra draw left both
    // generators, and 623 to 625 straddle a renewal.
    for (const std::uint64_t count : {0u, 1u, 389u, 623u, 624u, 625u, 1500u, 3u}) {
        RandSkip(count);
        for (std::uint64_t i = 0; i < count; ++i)
            reference();
        ASSERT_EQ(RandNext(), reference()) << count;
    }
}

TEST_F(RandomTest, RandIntFormulaAndDegenerateRanges)
{
    SeedRandom(99);
    std::mt19937 reference(99);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(RandInt(-3, 10), -3 + static_cast<int>((reference() >> 1) % 14));
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(RandInt(5, 5), 5);
        // Equal bounds return that bound, and a low bound above the high one returns the high one.
        EXPECT_EQ(RandInt(3, 1), 1);
    }
}

TEST_F(RandomTest, RandIntOverTheFullIntRange)
{
    constexpr int lo = std::numeric_limits<int>::min();
    constexpr int hi = std::numeric_limits<int>::max();
    SeedRandom(7);
    std::mt19937 reference(7);
    for (int i = 0; i < 1000; ++i) {
        const int v = RandInt(lo, hi);
        // The span of 2^32 values must be worked out without int overflow, and the expected value
        // is computed in 64 bits.
        ASSERT_EQ(static_cast<std::int64_t>(v), static_cast<std::int64_t>(lo) + (reference() >> 1));
    }
    for (int i = 0; i < 100; ++i) {
        const int v = RandInt(hi - 1, hi);
        EXPECT_TRUE(v == hi - 1 || v == hi);
    }
}

TEST_F(RandomTest, RandFloatStaysInItsClosedRange)
{
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(RandFloat(2.0f, 2.0f), 2.0f);
        EXPECT_EQ(RandFloat(3.0f, 1.0f), 1.0f);
    }
    SeedRandom(5);
    std::mt19937 reference(5);
    for (int i = 0; i < 1000; ++i) {
        const float v = RandFloat(-1.5f, 4.0f);
        // q runs from 0 to 1 in steps of 1e-8 with both ends included, which keeps the result
        // inside the closed range.
        const float q = static_cast<float>(reference() % 100000001u) / 100000000.0f;
        ASSERT_EQ(v, -1.5f + q * 5.5f);
        ASSERT_GE(v, -1.5f);
        ASSERT_LE(v, 4.0f);
    }
}

} // namespace
