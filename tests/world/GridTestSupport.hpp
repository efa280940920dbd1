// What the chip and object grid tests share: a seeded random source, the check that a grid's
// answer holds every list entry whose box meets a rectangle (ascending, no repeats), and a batch
// of random rectangles over the 1280 x 960 field the tests fill, a little past its edges.
#pragma once

#include "MapObjectFixture.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace worldtest {

inline PositionGrid::Box EdgesOf(const cMapHitObjectBase& c) { return {c.top, c.bottom, c.left, c.right}; }
inline PositionGrid::Box EdgesOf(const cEnemyObjectBase& o) { return {o.boxTop, o.boxBottom, o.boxLeft, o.boxRight}; }

class GridFixture : public MapObjectFixture
{
protected:
    void TearDown() override
    {
        g_CharacterManager.broadPhase = true;
        MapObjectFixture::TearDown();
    }

    std::mt19937 m_Random;

    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(m_Random); }
    int Below(int n) { return static_cast<int>(m_Random() % static_cast<std::uint32_t>(n)); }

    // Asks the grid under test and checks its answer against the full scan.
    virtual void ExpectQueryCoversScan(float top, float bottom, float left, float right) = 0;

    template <typename Grid, typename Entry>
    static void ExpectCovers(Grid& grid, const std::vector<std::unique_ptr<Entry>>& list, float top, float bottom,
                             float left, float right)
    {
        std::vector<std::int32_t> near;
        grid.Query(top, bottom, left, right, near);
        ASSERT_TRUE(std::is_sorted(near.begin(), near.end()));
        ASSERT_EQ(std::adjacent_find(near.begin(), near.end()), near.end());
        for (std::size_t i = 0; i < list.size(); ++i) {
            const PositionGrid::Box b = EdgesOf(*list[i]);
            if (b.left <= right && left <= b.right && b.top <= bottom && top <= b.bottom) {
                ASSERT_TRUE(std::binary_search(near.begin(), near.end(), static_cast<std::int32_t>(i)))
                    << "entry " << i << " at " << b.left << "," << b.top << " missing for " << left << "," << top;
            }
        }
    }

    virtual void RandomQueries(int count)
    {
        for (int q = 0; q < count; ++q) {
            const float x = Uniform(-200.0f, 1500.0f);
            const float y = Uniform(-200.0f, 1100.0f);
            const float w = Below(8) == 0 ? 0.0f : Uniform(0.0f, 120.0f);
            const float h = Below(8) == 0 ? 0.0f : Uniform(0.0f, 120.0f);
            ExpectQueryCoversScan(y, y + h, x, x + w);
        }
    }
};

} // namespace worldtest
