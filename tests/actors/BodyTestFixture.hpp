// Fixture of the bodies' tests: the stage scene's test fixture (headless backend, the world, a
// save folder, scene frames driven with the input channels set by the test) with the bodies'
// own test stages from tests/actors/stages, helpers that place a body, press the input channels
// for a frame, set the view, and add test map objects with a box of their own (a solid, slippery
// or harmful rectangle) that stay where they are put.
#pragma once

#include "BodyKit.hpp"
#include "Keys.hpp"
#include "TestObject.hpp"

#include "scenes/StageSceneRoom.hpp"
#include "scenes/StageSceneTestFixture.hpp"
#include "support/HeadlessSession.hpp"
#include "world/WorldSession.hpp"

#include "actors/bodies/cBinarySlime.hpp"
#include "actors/bodies/cDecoi.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "app/SaveData.hpp"
#include "app/cInputFunc.hpp"
#include "world/CharacterManager.hpp"
#include "world/cStageCamera.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace bodytest {

// Every helper is a thin pass-through, so its behaviour lives in WorldSession, StageSceneRoom or
// BodyKit; this fixture owns those parts and wires them together.
class BodyTest : public ::testing::Test
{
protected:
    // The world and the room are built on the headless session (see the members), so the headless
    // part is set up first, then the world, then the room.
    void SetUp() override
    {
        m_Headless.SetUp();
        m_World.SetUp();
        m_Room.SetUp();
    }

    // Only the world and headless parts are torn down, in the reverse of their setup order; the
    // room and the body kit get no teardown call here.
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
    static std::string StagePath(int world, int stage) { return worldtest::WorldSession::StagePath(world, stage); }
    bool EnterStage(int world, int stage) { return m_World.EnterStage(world, stage); }
    void LoadSheetPicture(int slot, int width, int height) { m_World.LoadSheetPicture(slot, width, height); }
    void LoadSheetCells(int slot, int cells, int width, int height)
    {
        m_World.LoadSheetCells(slot, cells, width, height);
    }

    void OpenStage(int world, int stage, const toolkit::StageDocument& doc) { m_Room.OpenStage(world, stage, doc); }
    static void WaitForImages() { scenetest::StageSceneRoom::WaitForImages(); }
    static void ReleaseAll() { scenetest::StageSceneRoom::ReleaseAll(); }
    // pressed lists pointers to int members of cInputFunc, passed on to the room unchanged.
    static void Step(std::initializer_list<int cInputFunc::*> pressed = {})
    {
        scenetest::StageSceneRoom::Step(pressed);
    }
    // Forwards one counter member and its value to the room's StepHolding.
    static void StepHolding(int cInputFunc::*counter, int value)
    {
        scenetest::StageSceneRoom::StepHolding(counter, value);
    }
    static void Steps(int count) { scenetest::StageSceneRoom::Steps(count); }
    scenetest::LoggingObject& AddLoggingObject(const std::string& name, float x = 200.0f, float y = 200.0f)
    {
        return m_Room.AddLoggingObject(name, x, y);
    }
    void AddLoggingPoolRecords() { m_Room.AddLoggingPoolRecords(); }
    scenetest::PassLog& Log() { return m_Room.Log(); }
    static std::vector<DrawCommand> Commands(int slot) { return scenetest::StageSceneRoom::Commands(slot); }

    // Defaults to world 7, stage 1; the body stage's document is opened there, and then the 16
    // frames of the input lock run.
    void OpenBodyStage(const std::string& name, int world = 7, int stage = 1)
    {
        m_Bodies.OpenBodyStage(name, world, stage);
    }
    // Releases every channel, sets only those of k, and updates the scene once.
    static void Frame(const bodytest::Keys& k = {}) { bodytest::BodyKit::Frame(k); }
    static void Place(cPlayer& body, int x, int y) { bodytest::BodyKit::Place(body, x, y); }
    static void SetView(float scrollX, float scrollY) { bodytest::BodyKit::SetView(scrollX, scrollY); }
    static bodytest::TestObject& AddObject(float x, float y, float halfX, float halfY)
    {
        return bodytest::BodyKit::AddObject(x, y, halfX, halfY);
    }
    static bodytest::TestObject& AddHarm(float x, float y, float radius, float damage = 4.0f)
    {
        return bodytest::BodyKit::AddHarm(x, y, radius, damage);
    }
    static int ActiveEffects() { return bodytest::BodyKit::ActiveEffects(); }

private:
    // Declaration order is construction order: m_World and m_Room take the headless session (and
    // m_Room the world) by reference, so they must stay below it.
    testsupport::HeadlessSession m_Headless;
    worldtest::WorldSession m_World {m_Headless};
    scenetest::StageSceneRoom m_Room {m_Headless, m_World};
    // The body kit keeps a reference to m_Room, which is declared above it.
    bodytest::BodyKit m_Bodies {m_Room};
};

} // namespace bodytest
