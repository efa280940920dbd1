// Fixture of the map-object behaviour tests: the world fixture with a 480 x 480 view at a chosen
// scroll, objects and chips put straight into CharacterManager's lists, pool shots and bullets
// started by setting the fields the hit tests read, counts of the effects started, and sound
// players loaded from small files so a test hears which ones play.
#pragma once

#include "MapObjectKit.hpp"
#include "WorldFixture.hpp"
#include "WorldSession.hpp"

#include "support/HeadlessSession.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace worldtest {

class MapObjectFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Headless.SetUp();
        m_World.SetUp();
        SetView(0.0f, 0.0f);
    }

    void TearDown() override
    {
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

private:
    testsupport::HeadlessSession m_Headless;
    WorldSession m_World {m_Headless};
    MapObjectKit m_Objects {m_Headless};
};

} // namespace worldtest
