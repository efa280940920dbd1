// Fixture of the world tests: a headless backend, the game layer wired and every global at its
// program-start value, a game folder whose data/ folder is mounted (stage files written there
// are found as the game finds them), the five pools built, and helpers that compile the test
// stage sources of tests/world/stages with the data tools' stage compiler.
#pragma once

#include "WorldSession.hpp"

#include "app/Application.hpp"
#include "app/GameHooks.hpp"
#include "brimel/file/FileSystem.hpp"
#include "brimel/sprite/DrawQueue.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "common/PngWriter.hpp"
#include "common/StageCompiler.hpp"
#include "common/StageFileWriter.hpp"
#include "gamerun/LoadingWait.hpp"
#include "platform/AsyncLoad.hpp"
#include "support/HeadlessSession.hpp"
#include "world/CharacterManager.hpp"
#include "game/GameLayer.hpp"
#include "scenes/cStageScene.hpp"
#include "world/cStageWorld.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <sstream>
#include <string>

namespace worldtest {

// The test stage sources (tests/world/stages), compiled by the tests themselves.
inline std::string StageSourcePath(const std::string& name) { return std::string(WORLD_TEST_STAGES) + "/" + name; }

inline toolkit::StageDocument CompileTestStage(const std::string& name)
{
    std::ifstream in(StageSourcePath(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    toolkit::StageDocument stage;
    std::string error;
    EXPECT_TRUE(toolkit::CompileStageSource(text.str(), name, stage, error)) << error;
    return stage;
}

// A one-map stage document: map 0 of columns x rows cells, every cell `fill`.
inline toolkit::StageDocument OneMap(int columns, int rows, int fill = 0)
{
    toolkit::StageDocument stage;
    toolkit::StageMapSource map;
    map.columns = columns;
    map.rows = rows;
    map.chips.assign(static_cast<std::size_t>(columns * rows), fill);
    stage.maps.push_back(map);
    return stage;
}

inline toolkit::StageObjectSource Object(int kind, int column, int row)
{
    toolkit::StageObjectSource o;
    o.kind = kind;
    o.column = column;
    o.row = row;
    return o;
}

class WorldFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Headless.SetUp();
        m_World.SetUp();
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

private:
    testsupport::HeadlessSession m_Headless;
    WorldSession m_World {m_Headless};
};

} // namespace worldtest
