// The bodies end to end in the whole game, headless, with input through the replay channels: on a
// compiled test stage the heroine falls in, runs, jumps with the buffer, lands on a platform, is
// stopped by a wall and by a ceiling, then runs into an enemy bullet that ends the attempt with
// the death's hit-stop and the miss, and the stage is entered again. The script runs twice and
// both runs end in the same state.
#include "support/StageSceneFixture.hpp"

#include "actors/bodies/cPlayer.hpp"
#include "actors/enemies/EnemyBullet.hpp"
#include "app/SaveData.hpp"
#include "app/cInputFunc.hpp"
#include "brimel/math/Random.hpp"
#include "platform/Platform.hpp"
#include "platform/headless/HeadlessAudio.hpp"
#include "world/CharacterManager.hpp"
#include "world/cStageCamera.hpp"

#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::ChannelJump;
using testsupport::ChannelLeft;
using testsupport::ChannelRight;

// Everything a run leaves behind that the bodies, the scene and the world decide.
struct EndState
{
    std::vector<double> values;
    std::u16string lastDamage;
    std::string random;

    bool operator==(const EndState&) const = default;
};

class BodiesEndToEndTest : public testsupport::StageSceneFixture
{
protected:
    platform::headless::HeadlessAudio& Audio()
    {
        return static_cast<platform::headless::HeadlessAudio&>(platform::Audio());
    }

    // A channel up (0) from the next frame to the end of the replay.
    static void ReleaseChannel(int channel)
    {
        for (int i = ReplayData::FrameIndex; i < ReplayData::kFrameCount; ++i)
            ReplayData::Channels[static_cast<std::size_t>(channel)][static_cast<std::size_t>(i)] = 0;
    }

    // Frames until `done` holds after one, at most `limit`; false when it never did.
    bool FramesUntil(const std::function<bool()>& done, int limit = 200)
    {
        for (int i = 0; i < limit; ++i) {
            Frame();
            if (done())
                return true;
        }
        return false;
    }

    static EndState Capture()
    {
        EndState s;
        const cPlayer& p = cPlayerObj;
        for (const float v : {p.x, p.y, p.vx, p.vy, p.committedX, p.committedY, p.scaleX, p.scaleY, p.returnX,
                              p.returnY, p.knockback.speed})
            s.values.push_back(v);
        for (const float v : p.trailX)
            s.values.push_back(v);
        for (const float v : p.trailY)
            s.values.push_back(v);
        for (const std::int32_t v : {p.hp, p.animationId, p.movementMode, p.facing, p.knockback.angle,
                                     p.knockback.frames, p.idleFrames, static_cast<std::int32_t>(p.onGround)})
            s.values.push_back(v);
        const cStageScene& scene = g_StageScene;
        for (const std::int32_t v : {scene.State, scene.HitStopTimer, scene.PlayFrames, scene.SequenceFrames,
                                     g_StageCamera.LockFrames})
            s.values.push_back(v);
        const CharacterManager& m = g_CharacterManager;
        s.values.push_back(m.effectCursor);
        for (const auto& e : m.effects)
            if (e->active)
                for (const double v : {static_cast<double>(e->type), static_cast<double>(e->x), static_cast<double>(e->y),
                                       static_cast<double>(e->speed), static_cast<double>(e->moveAngle)})
                    s.values.push_back(v);
        for (const auto& b : m.enemyBullets)
            if (b->active)
                for (const float v : std::initializer_list<float> {b->x, b->y, b->hp})
                    s.values.push_back(v);
        s.lastDamage = g_SaveData.LastDamageText;
        std::ostringstream random;
        random << Brimel::GetRandomGenerator();
        s.random = random.str();
        return s;
    }

    // The whole script on the test stage; returns the state a few frames after the re-entry.
    EndState PlayScript()
    {
        WriteStage(8, 1, testsupport::CompileStageSource(std::string(ACTOR_TEST_STAGES) + "/run.stage"));
        EXPECT_TRUE(StartGame());
        OpenStage(8, 1);
        EXPECT_TRUE(FramesUntilReady());
        cPlayer& p = cPlayerObj;
        cStageScene& scene = g_StageScene;
        const int entries = scene.EntryCount;

        // She starts in the air at (80, 272) and falls while the input is still locked.
        EXPECT_TRUE(FramesUntil([] { return g_StageScene.InputLockFrames == 0; }, 20));
        EXPECT_EQ(p.onGround, 0);
        EXPECT_EQ(p.x, 80.0f);

        // Run: full speed from the first frame.
        HoldChannel(ChannelRight, 2000);
        Frame();
        EXPECT_EQ(p.vx, 2.6f);
        EXPECT_EQ(p.x, 82.6f);

        // Jump pressed in the air a few frames before she reaches the floor: kept, and fired on
        // the frame after the landing, with no fresh press.
        EXPECT_TRUE(FramesUntil([&] { return p.y > 380.0f; }));
        const int jumps = Audio().PlayCount("SE/jump.wav");
        const int landings = Audio().PlayCount("SE/puni.wav");
        HoldChannel(ChannelJump, 1);
        Frame();
        EXPECT_EQ(p.onGround, 0);
        EXPECT_EQ(p.jumpBuffer, 7);
        EXPECT_TRUE(FramesUntil([&] { return p.onGround == 1; }, 10));
        EXPECT_EQ(p.y, 436.0f);
        EXPECT_EQ(Audio().PlayCount("SE/puni.wav"), landings + 1);
        EXPECT_EQ(g_InputFunc.HoldJump, 0);
        Frame();
        EXPECT_EQ(g_InputFunc.HoldJump, 0);
        EXPECT_EQ(p.jumping, 1);
        EXPECT_LT(p.vy, 0.0f);
        EXPECT_EQ(p.animationId, 8);
        EXPECT_EQ(Audio().PlayCount("SE/jump.wav"), jumps + 1);

        // Up through the platform (it is not hit from below) and down onto it.
        EXPECT_TRUE(FramesUntil([&] { return p.onGround == 1; }, 60));
        EXPECT_EQ(p.y, 372.0f);
        EXPECT_GE(p.x, 128.0f);
        EXPECT_EQ(p.animationId, 0);

        // On along the platform into the wall: held there with right still down.
        EXPECT_TRUE(FramesUntil([&] { return p.wallOnRight == 1; }, 120));
        EXPECT_EQ(p.x, 310.0f);
        for (int i = 0; i < 5; ++i) {
            Frame();
            EXPECT_EQ(p.x, 310.0f);
            EXPECT_EQ(p.y, 372.0f);
        }

        // A jump into the low ceiling: stopped 2 px below its bottom (320).
        HoldChannel(ChannelJump, 1);
        Frame();
        EXPECT_LT(p.vy, 0.0f);
        float lastVy = p.vy;
        EXPECT_TRUE(FramesUntil(
            [&] {
                const bool stopped = lastVy < 0.0f && p.vy == 0.0f;
                lastVy = p.vy;
                return stopped;
            },
            20));
        EXPECT_EQ(p.y, 322.0f);
        EXPECT_TRUE(FramesUntil([&] { return p.onGround == 1; }, 40));
        EXPECT_EQ(p.y, 372.0f);

        // Back left along the platform into a bullet placed in her path.
        ReleaseChannel(ChannelRight);
        HoldChannel(ChannelLeft, 2000);
        g_CharacterManager.SpawnEnemyBullet(p.x - 60.0f, p.y - 4.0f, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 1.0f,
                                            u"Turret");
        const int hurts = Audio().PlayCount("SE/playerdamage.wav");
        EXPECT_TRUE(FramesUntil([] { return g_StageScene.State == StageSceneState::Miss; }, 60));
        EXPECT_LT(p.x, 310.0f);
        EXPECT_EQ(scene.HitStopTimer, 30);
        EXPECT_EQ(p.animationId, 18);
        EXPECT_EQ(p.hp, 0);
        EXPECT_EQ(g_SaveData.LastDamageText, u"Turret");
        EXPECT_EQ(Audio().PlayCount("SE/playerdamage.wav"), hurts + 1);
        const float deathX = p.x;
        Frame();
        EXPECT_EQ(p.x, deathX); // the miss runs no play frame

        // The miss sequence enters the stage again: back at the start, in play.
        EXPECT_TRUE(FramesUntil([] { return g_StageScene.State == StageSceneState::Play; }, 60));
        EXPECT_EQ(scene.EntryCount, entries + 1);
        EXPECT_EQ(scene.HitStopTimer, 0);
        EXPECT_EQ(p.x, 80.0f);
        EXPECT_EQ(p.y, 272.0f);
        EXPECT_EQ(p.movementMode, 0);
        Frames(5);
        return Capture();
    }
};

TEST_F(BodiesEndToEndTest, RunJumpLandWallCeilingThenABulletEndsTheAttempt)
{
    const EndState first = PlayScript();
    StopGame();
    ResetGameProgram();
    const EndState second = PlayScript();
    EXPECT_EQ(first.values.size(), second.values.size());
    EXPECT_TRUE(first == second);
    EXPECT_EQ(second.lastDamage, u"Turret");
}

} // namespace
