// Fixture of the world tests: a headless backend, the game layer wired and every global at its
// program-start value, a game folder whose data/ folder is mounted (stage files written there
// are found as the game finds them), the five pools built, and helpers that compile the test
// stage sources of tests/world/stages with the data tools' stage compiler.
#pragma once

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
#include "support/HeadlessFixture.hpp"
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

class WorldFixture : public testsupport::HeadlessFixture
{
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        g_GameHooks = GameHooks {};
        WireGameHooks();
        ResetApplicationState();
        ASSERT_TRUE(Folder().Write("game/data/.keep", ""));
        System().SetCurrentFolder(Folder() / "game");
        Brimel::File::SetArchiveMountSlot(15, "data", "data.bin");
        Brimel::File::InitFileSystem();
        SetSpriteSheetCount(450);
        platform::WindowSettings window;
        window.width = 640;
        window.height = 480;
        ASSERT_TRUE(System().Start(window));
        g_CharacterManager.BuildPools();
    }

    void TearDown() override
    {
        m_SheetLoads.FinishWithin(2000);
        g_StageScene.ImageLoadList.FinishWithin(2000);
        platform::WaitForLoadingThread();
        ReleaseSpriteSheetTable();
        ResetApplicationState();
        g_GameHooks = GameHooks {};
        HeadlessFixture::TearDown();
    }

    void WriteStage(int world, int stage, const toolkit::StageDocument& doc)
    {
        WriteStageBytes(world, stage, toolkit::EncodeStageFile(doc));
    }

    void WriteStageBytes(int world, int stage, const std::string& bytes)
    {
        ASSERT_TRUE(Folder().Write(StagePath(world, stage), bytes));
    }

    static std::string StagePath(int world, int stage)
    {
        return "game/data/stage/" + std::to_string(world) + "_" + std::to_string(stage) + ".dsm";
    }

    // Clears the world and loads stage (world, stage) as stage entry does.
    bool EnterStage(int world, int stage)
    {
        g_StageScene.World = world;
        g_StageScene.Stage = stage;
        g_StageWorld.Clear();
        return g_StageWorld.Load();
    }

    // Loads a picture into a sprite-sheet slot (every pixel opaque), so draws of that slot are
    // queued.
    void LoadSheetPicture(int slot, int width, int height)
    {
        platform::Bitmap b;
        b.width = width;
        b.height = height;
        b.pixels.assign(static_cast<std::size_t>(width * height), 0xFF808080u);
        const std::string relative = "img/test/slot" + std::to_string(slot) + ".png";
        ASSERT_TRUE(toolkit::WritePngFile(Folder() / ("game/data/" + relative), b));
        platform::SetUseASyncLoadFlag(false);
        LoadSpriteSheet(relative, SpriteSheetTable[static_cast<std::size_t>(slot)], false);
    }

    // Loads a slot from a definition of `cells` cells of width x height in one row, as the
    // definition slots are, and waits until its cells can be drawn.
    void LoadSheetCells(int slot, int cells, int width, int height)
    {
        platform::Bitmap b;
        b.width = width * cells;
        b.height = height;
        b.pixels.assign(static_cast<std::size_t>(b.width * height), 0xFF808080u);
        const std::string relative = "img/test/cells" + std::to_string(slot) + ".png";
        ASSERT_TRUE(toolkit::WritePngFile(Folder() / ("game/data/" + relative), b));
        SpriteSheetDef& def = m_Defs.emplace_back();
        def.imageFiles = {relative};
        for (int i = 0; i < cells; ++i) {
            SpriteCell c;
            c.sourceX = static_cast<std::uint16_t>(i * width);
            c.width = c.fullWidth = static_cast<std::uint16_t>(width);
            c.height = c.fullHeight = static_cast<std::uint16_t>(height);
            def.cells.push_back(c);
        }
        ASSERT_TRUE(AsyncLoadSpriteSheetFromDef(m_SheetLoads, def, SpriteSheetTable[static_cast<std::size_t>(slot)],
                                                false, 1));
        ASSERT_TRUE(gamerun::WaitForLoading([this] { return m_SheetLoads.IsAllLoaded(); }));
    }

private:
    std::deque<SpriteSheetDef> m_Defs; // sheets point at their definitions
    Brimel::Resource::AsyncLoadResourceList m_SheetLoads;
};

} // namespace worldtest
