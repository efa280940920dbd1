// The world tests' game folder over a test's headless backend: the game layer wired and every
// global at its program-start value, a game folder whose data/ folder is mounted (stage files
// written there are found as the game finds them), the platform started, the five pools built,
// and sheet slots loaded from plain test pictures. Set up after the backend; torn down (loads
// finished, sheets released, state reset) before it.
#pragma once

#include "app/Application.hpp"
#include "app/GameHooks.hpp"
#include "brimel/file/FileSystem.hpp"
#include "brimel/resource/AsyncLoadResourceList.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "common/PngWriter.hpp"
#include "common/StageFileWriter.hpp"
#include "game/GameLayer.hpp"
#include "gamerun/LoadingWait.hpp"
#include "platform/AsyncLoad.hpp"
#include "scenes/cStageScene.hpp"
#include "support/HeadlessSession.hpp"
#include "world/CharacterManager.hpp"
#include "world/cStageWorld.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace worldtest {

class WorldSession
{
public:
    explicit WorldSession(testsupport::HeadlessSession& headless) : m_Headless(headless) {}

    void SetUp()
    {
        ResetGameProgram();
        ASSERT_TRUE(m_Headless.Folder().Write("game/data/.keep", ""));
        m_Headless.System().SetCurrentFolder(m_Headless.Folder() / "game");
        Brimel::File::SetArchiveMountSlot(15, "data", "data.bin");
        Brimel::File::InitFileSystem();
        SetSpriteSheetCount(450);
        platform::WindowSettings window;
        window.width = 640;
        window.height = 480;
        ASSERT_TRUE(m_Headless.System().Start(window));
        BuildObjectPools();
    }

    void TearDown()
    {
        m_SheetLoads.FinishWithin(2000);
        g_StageScene.ImageLoadList.FinishWithin(2000);
        platform::WaitForLoadingThread();
        ReleaseSpriteSheetTable();
        ResetApplicationState();
        g_GameHooks = GameHooks {};
    }

    void WriteStage(int world, int stage, const toolkit::StageDocument& doc)
    {
        WriteStageBytes(world, stage, toolkit::EncodeStageFile(doc));
    }

    void WriteStageBytes(int world, int stage, const std::string& bytes)
    {
        ASSERT_TRUE(m_Headless.Folder().Write(StagePath(world, stage), bytes));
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
        ASSERT_TRUE(toolkit::WritePngFile(m_Headless.Folder() / ("game/data/" + relative), b));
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
        ASSERT_TRUE(toolkit::WritePngFile(m_Headless.Folder() / ("game/data/" + relative), b));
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
    testsupport::HeadlessSession& m_Headless;
    std::deque<SpriteSheetDef> m_Defs; // sheets point at their definitions
    Brimel::Resource::AsyncLoadResourceList m_SheetLoads;
};

} // namespace worldtest
