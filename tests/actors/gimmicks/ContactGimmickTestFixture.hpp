// Fixture of the contact gimmicks' tests: the collectibles' fixture (bodies placed at will, scene
// frames, objects made by the factory, sound players that a test hears) on the contact gimmicks'
// test stage, with a helper that readies a body for a contact test without running a frame.
#pragma once

#include "actors/BodyKit.hpp"
#include "actors/CollectibleKit.hpp"
#include "actors/CollectibleTestFixture.hpp"
#include "scenes/StageSceneRoom.hpp"
#include "support/HeadlessSession.hpp"
#include "world/WorldSession.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace contacttest {

class ContactGimmickTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Headless.SetUp();
        m_World.SetUp();
        m_Room.SetUp();
        OpenBodyStage("collectibles.stage");
        OpenBodyStage("contact.stage");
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
    static void Step(std::initializer_list<int cInputFunc::*> pressed = {})
    {
        scenetest::StageSceneRoom::Step(pressed);
    }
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

    void OpenBodyStage(const std::string& name, int world = 7, int stage = 1)
    {
        m_Bodies.OpenBodyStage(name, world, stage);
    }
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

    template <typename T = cEnemyObjectBase>
    static T& Make(int kind, float x, float y, int param = 0, int angle = 0)
    {
        return collectibletest::CollectibleKit::Make<T>(kind, x, y, param, angle);
    }
    static Coin& SpawnCoin(float x, float y, int value, float speed = 0.0f, float direction = 0.0f)
    {
        return collectibletest::CollectibleKit::SpawnCoin(x, y, value, speed, direction);
    }
    static void EmptyCoinPool() { collectibletest::CollectibleKit::EmptyCoinPool(); }
    static std::vector<const cEffect*> EffectsFrom(std::int32_t from)
    {
        return collectibletest::CollectibleKit::EffectsFrom(from);
    }
    void LoadSoundPlayers(std::initializer_list<eSePlayer> slots) { m_Collectibles.LoadSoundPlayers(slots); }
    std::vector<std::string> TakePlayed() { return m_Collectibles.TakePlayed(); }
    platform::headless::HeadlessAudio& Audio() { return m_Collectibles.Audio(); }

    // A body active at (x, y) with its hit box placed there (20 x 24 for every body), at rest,
    // on the ground, and in its normal mode.
    static cPlayer& Ready(cPlayer& body, float x, float y)
    {
        body.active = 1;
        body.x = body.committedX = x;
        body.y = body.committedY = y;
        body.HitBox = {y - 12.0f, x - 10.0f, x + 10.0f, y + 12.0f};
        body.vx = body.vy = 0.0f;
        body.onGround = 1;
        body.movementMode = 0;
        body.facingLock = 0;
        body.homing = 0;
        return body;
    }

    // The heroine, the decoy and the mirrored body by index (0, 1, 2).
    static cPlayer& Body(int which)
    {
        if (which == 1)
            return cDecoiObj;
        if (which == 2)
            return cBinarySlimeObj;
        return cPlayerObj;
    }

    // Every body parked far from the room's middle, the decoy and the mirrored body inactive.
    static void ParkBodies()
    {
        Ready(cPlayerObj, 48.0f, 436.0f);
        cDecoiObj.active = 0;
        cDecoiObj.decoyMode = 0;
        cBinarySlimeObj.active = 0;
    }

private:
    testsupport::HeadlessSession m_Headless;
    worldtest::WorldSession m_World {m_Headless};
    scenetest::StageSceneRoom m_Room {m_Headless, m_World};
    bodytest::BodyKit m_Bodies {m_Room};
    collectibletest::CollectibleKit m_Collectibles {m_Headless};
};

} // namespace contacttest
