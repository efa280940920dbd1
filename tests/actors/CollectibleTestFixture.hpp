// Fixture of the collectibles' tests: the bodies' fixture (stage scene frames with the input set
// by the test, bodies placed at will) on the collectibles' test stage, with helpers that make an
// object of a kind through the factory, a pool coin, read the effects started since a point of
// the ring, and load small sound players so a test hears which ones play.
#pragma once

#include "BodyKit.hpp"
#include "BodyTestFixture.hpp"
#include "CollectibleKit.hpp"

#include "scenes/StageSceneRoom.hpp"
#include "support/HeadlessSession.hpp"
#include "world/WorldSession.hpp"

#include "app/cSEManager.hpp"
#include "brimel/core/EngineSettings.hpp"
#include "brimel/sound/SoundPlayerFactory.hpp"
#include "common/WavWriter.hpp"
#include "platform/headless/HeadlessAudio.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace collectibletest {

// Has the same pass-throughs as the bodies' fixture plus the collectible kit's, and unlike that
// fixture it enters a stage in SetUp.
class CollectibleTest : public ::testing::Test
{
protected:
    // The fixtures built on this one (gimmicks, enemies, contact gimmicks) name their own room.
    explicit CollectibleTest(std::string stage = "collectibles.stage") : m_Stage(std::move(stage)) {}

    // The body stage opens last, once the room is set up, so each test starts past the input lock
    // on m_Stage at world 7, stage 1.
    void SetUp() override
    {
        m_Headless.SetUp();
        m_World.SetUp();
        m_Room.SetUp();
        OpenBodyStage(m_Stage);
    }

    // Only the world and headless parts are torn down, in the reverse of their setup order.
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

    // T is the class the test expects the factory to make for the kind; the kit reports a mismatch
    // with EXPECT_NE.
    template <typename T = cEnemyObjectBase>
    static T& Make(int kind, float x, float y, int param = 0, int angle = 0)
    {
        return collectibletest::CollectibleKit::Make<T>(kind, x, y, param, angle);
    }
    // Returns the slot just before the cursor; e.g. with coinLimit 8 and coinCursor 0 after the
    // spawn, (0 + 8 - 1) % 8 = 7.
    static Coin& SpawnCoin(float x, float y, int value, float speed = 0.0f, float direction = 0.0f)
    {
        return collectibletest::CollectibleKit::SpawnCoin(x, y, value, speed, direction);
    }
    // Deactivates the pool coins without deleting them, and zeroes the live money and the slot's
    // total.
    static void EmptyCoinPool() { collectibletest::CollectibleKit::EmptyCoinPool(); }
    // from is a ring index read before the action; the walk stops at effectCursor and wraps at
    // effectLimit, so from 6 with cursor 1 and limit 8 gives 6, 7, 0. from equal to the cursor
    // gives an empty list.
    static std::vector<const cEffect*> EffectsFrom(std::int32_t from)
    {
        return collectibletest::CollectibleKit::EffectsFrom(from);
    }
    // Turns sound on, writes a 50-sample mono 44100 Hz WAV for each slot under game/data in the
    // temp folder, and makes its player. It then forgets the requests so far, so TakePlayed sees
    // only later plays.
    void LoadSoundPlayers(std::initializer_list<eSePlayer> slots) { m_Collectibles.LoadSoundPlayers(slots); }
    // Counts only Play requests, and clears the request list on every call.
    std::vector<std::string> TakePlayed() { return m_Collectibles.TakePlayed(); }
    platform::headless::HeadlessAudio& Audio() { return m_Collectibles.Audio(); }

private:
    // Declared first, so the constructor sets it before the sessions are built; SetUp reads it to
    // open the stage.
    std::string m_Stage;
    testsupport::HeadlessSession m_Headless;
    worldtest::WorldSession m_World {m_Headless};
    scenetest::StageSceneRoom m_Room {m_Headless, m_World};
    bodytest::BodyKit m_Bodies {m_Room};
    // The collectible kit holds the headless session for its folder and audio.
    collectibletest::CollectibleKit m_Collectibles {m_Headless};
};

} // namespace collectibletest
