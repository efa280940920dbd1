// What the chip and object grid tests share: a seeded random source, the check that a grid's
// answer holds every list entry whose box meets a rectangle (ascending, no repeats), and a batch
// of random rectangles over the 1280 x 960 field the tests fill, a little past its edges.
#pragma once

#include "MapObjectFixture.hpp"
#include "MapObjectKit.hpp"
#include "WorldSession.hpp"

#include "support/HeadlessSession.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace worldtest {

// Both overloads give a box as top, bottom, left, right, so ExpectCovers can check the chip list
// and the object list with one template.
inline PositionGrid::Box EdgesOf(const cMapHitObjectBase& c) { return {c.top, c.bottom, c.left, c.right}; }
inline PositionGrid::Box EdgesOf(const cEnemyObjectBase& o) { return {o.boxTop, o.boxBottom, o.boxLeft, o.boxRight}; }

class GridFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Headless.SetUp();
        m_World.SetUp();
        // Every test starts with the view at the origin, spanning 0 to 480 on both axes.
        SetView(0.0f, 0.0f);
    }

    void TearDown() override
    {
        // A test may switch the broad phase off; it is turned back on here so the setting does not
        // carry into the next test.
        g_CharacterManager.broadPhase = true;
        m_World.TearDown();
        m_Headless.TearDown();
    }

    platform::headless::HeadlessBackend& Backend() { return m_Headless.Backend(); }
    platform::headless::HeadlessSystem& System() { return m_Headless.System(); }
    platform::headless::HeadlessGraphics& Graphics() { return m_Headless.Graphics(); }
    const testsupport::TempFolder& Folder() const { return m_Headless.Folder(); }

    void WriteStage(int world, int stage, const toolkit::StageDocument& doc) { m_World.WriteStage(world, stage, doc); }
    void WriteStageBytes(int world, int stage, const std::string& bytes)
    {
        m_World.WriteStageBytes(world, stage, bytes);
    }
    static std::string StagePath(int world, int stage) { return WorldSession::StagePath(world, stage); }
    bool EnterStage(int world, int stage) { return m_World.EnterStage(world, stage); }
    void LoadSheetPicture(int slot, int width, int height) { m_World.LoadSheetPicture(slot, width, height); }
    void LoadSheetCells(int slot, int cells, int width, int height)
    {
        m_World.LoadSheetCells(slot, cells, width, height);
    }

    static void SetView(float scrollX, float scrollY) { MapObjectKit::SetView(scrollX, scrollY); }
    template <typename T = cEnemyObjectBase>
    static T& Add(float x, float y)
    {
        return MapObjectKit::Add<T>(x, y);
    }
    static cMapHitObjectBase& Chip(int column, int row, int chipId = 37)
    {
        return MapObjectKit::Chip(column, row, chipId);
    }
    static cPlayerBullet& Shot(std::size_t index, float x, float y, std::int32_t id, std::int32_t kind = 1,
                               float damage = 1.0f)
    {
        return MapObjectKit::Shot(index, x, y, id, kind, damage);
    }
    static int EffectCount(int type) { return MapObjectKit::EffectCount(type); }
    static int ActiveEffects() { return MapObjectKit::ActiveEffects(); }
    static std::vector<const cEffect*> EffectsFrom(std::int32_t from) { return MapObjectKit::EffectsFrom(from); }
    void LoadSoundPlayers(std::initializer_list<eSePlayer> slots) { m_Objects.LoadSoundPlayers(slots); }
    std::vector<std::string> TakePlayed() { return m_Objects.TakePlayed(); }
    platform::headless::HeadlessAudio& Audio() { return m_Objects.Audio(); }


    // Default-constructed, so the engine starts from the standard fixed seed and every run draws
    // the same objects and rectangles.
    std::mt19937 m_Random;

    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(m_Random); }
    // Gives a value from 0 to n - 1; n must be above zero, since the remainder is taken by n.
    int Below(int n) { return static_cast<int>(m_Random() % static_cast<std::uint32_t>(n)); }

    // An object at a random place on a 1280 x 960 field, made by the factory (which files it as
    // it comes) half the time and pushed into the list by hand otherwise.
    cEnemyObjectBase& ScatterOne()
    {
        const float x = Uniform(0.0f, 1280.0f);
        const float y = Uniform(0.0f, 960.0f);
        cEnemyObjectBase* o = nullptr;
        // When the factory returns null the object is added by hand, so the caller always gets an
        // object.
        if (Below(2) == 0)
            o = g_CharacterManager.CreateObject({.kind = 1, .x = x, .y = y});
        return o ? *o : Add(x, y);
    }

    // Asks the grid under test and checks its answer against the full scan.
    virtual void ExpectQueryCoversScan(float top, float bottom, float left, float right) = 0;

    // The answer must be ascending with no repeats, and every entry whose box meets the rectangle
    // must be in it; entries beyond the rectangle may also appear, since only missing ones fail.
    // Edges count as meeting: a box spanning left 100 to right 132 meets a query spanning left 132
    // to right 140, because 100 <= 140 and 132 <= 132.
    template <typename Grid, typename Entry>
    static void ExpectCovers(Grid& grid, const std::vector<std::unique_ptr<Entry>>& list, float top, float bottom,
                             float left, float right)
    {
        std::vector<std::int32_t> near;
        grid.Query(top, bottom, left, right, near);
        ASSERT_TRUE(std::is_sorted(near.begin(), near.end()));
        ASSERT_EQ(std::adjacent_find(near.begin(), near.end()), near.end());
        // An entry's index in the list is the number the grid is expected to report for it.
        for (std::size_t i = 0; i < list.size(); ++i) {
            const PositionGrid::Box b = EdgesOf(*list[i]);
            if (b.left <= right && left <= b.right && b.top <= bottom && top <= b.bottom) {
                ASSERT_TRUE(std::binary_search(near.begin(), near.end(), static_cast<std::int32_t>(i)))
                    << "entry " << i << " at " << b.left << "," << b.top << " missing for " << left << "," << top;
            }
        }
    }

    // Corners range from -200 to 1500 across and -200 to 1100 down, beyond the 1280 x 960 field on
    // every side, so queries partly or wholly off the field are covered.
    virtual void RandomQueries(int count)
    {
        for (int q = 0; q < count; ++q) {
            const float x = Uniform(-200.0f, 1500.0f);
            const float y = Uniform(-200.0f, 1100.0f);
            // About one draw in eight gives zero width or height, testing line and point
            // rectangles.
            const float w = Below(8) == 0 ? 0.0f : Uniform(0.0f, 120.0f);
            const float h = Below(8) == 0 ? 0.0f : Uniform(0.0f, 120.0f);
            // Arguments go top, bottom, left, right, matching the order of a box.
            ExpectQueryCoversScan(y, y + h, x, x + w);
        }
    }

private:
    testsupport::HeadlessSession m_Headless;
    WorldSession m_World {m_Headless};
    // The object kit shares the headless session with the world session, so sounds it loads are
    // written to the same game folder.
    MapObjectKit m_Objects {m_Headless};
};

} // namespace worldtest
