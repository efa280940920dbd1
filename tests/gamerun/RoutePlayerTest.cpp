// The route checker's player on the generated data set: a demo route played as the attract demo
// feeds it clears its stage; a route that no longer reaches the goal, and a stage that does not
// load, are reported as such rather than passing; traces name the first frame that differs.
#include "gamerun/RoutePlayer.hpp"
#include "gamerun/RouteScript.hpp"

#include "app/ReplayData.hpp"
#include "scenes/ReplayFiles.hpp"
#include "scenes/cStageScene.hpp"
#include "support/StageSceneFixture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class RoutePlayerTest : public testsupport::StageSceneFixture
{
protected:
    static gamerun::RouteScript Route(int world, int stage)
    {
        return gamerun::ReadRouteScript(std::string(DATA_SOURCE_FOLDER) + "/replays/" + std::to_string(world) + "_"
                                        + std::to_string(stage) + ".txt");
    }
};

TEST_F(RoutePlayerTest, TheDemoRouteClearsItsStageAndIsTracedFrameByFrame)
{
    const gamerun::RouteScript script = Route(1, 1);
    ASSERT_EQ(script.error, "");
    ASSERT_TRUE(StartGame());
    gamerun::RoutePlayer player(Game());
    const gamerun::RouteOutcome o =
        player.Play(1, 1, {.routeFrames = script.frames, .traceFrames = true, .pictureFrame = script.frames / 2});
    EXPECT_EQ(o.error, "");
    EXPECT_TRUE(o.loaded);
    ASSERT_TRUE(o.cleared);
    EXPECT_GT(o.clearFrame, 10);
    EXPECT_LE(o.clearFrame, script.frames);
    EXPECT_EQ(o.framesPlayed, o.clearFrame);
    EXPECT_EQ(o.moons, o.moonCount);
    EXPECT_GT(o.moons, 0);
    EXPECT_EQ(o.deaths, 0);
    EXPECT_EQ(g_StageScene.State, StageSceneState::Goal);
    // One hash a route frame, and the picture from the frame asked for.
    EXPECT_EQ(o.frameHashes.size(), static_cast<std::size_t>(o.clearFrame));
    EXPECT_EQ(o.picture.width, 640);
    EXPECT_EQ(o.picture.height, 480);
    EXPECT_EQ(o.objectHash, gamerun::RoutePlayer::ObjectTableHash());

    // As the attract demo (a demo stage): the clear ends the demo on the same frame.
    const gamerun::RouteOutcome demo = player.Play(1, 1, {.routeFrames = script.frames, .attractDemo = true});
    EXPECT_EQ(demo.demoEnd, "clear");
    EXPECT_TRUE(demo.cleared);
    EXPECT_EQ(demo.clearFrame, o.clearFrame);
    EXPECT_EQ(g_StageScene.State, StageSceneState::QuitToTitle);
}

TEST_F(RoutePlayerTest, ARouteThatNoLongerReachesTheGoalIsReportedUncleared)
{
    // The data2 folder is read before data.bin: 1-1's demo replay becomes one that holds nothing.
    auto idle = std::make_unique<ReplayChannels>();
    for (auto& channel : *idle)
        channel.fill(0);
    ASSERT_TRUE(Folder().Write("data2/txt/save_replay1_1.dat", EncodeReplay(*idle)));
    ASSERT_TRUE(StartGame());
    gamerun::RoutePlayer player(Game());
    const gamerun::RouteOutcome o = player.Play(1, 1, {.routeFrames = 200, .graceFrames = 100});
    EXPECT_TRUE(o.loaded);
    EXPECT_FALSE(o.cleared);
    EXPECT_EQ(o.clearFrame, -1);
    EXPECT_EQ(o.framesPlayed, 300); // the route and its grace frames, then the player gives up
    EXPECT_LT(o.moons, o.moonCount);

    // Played as the attract demo, the idle heroine ends the demo after 180 frames without input.
    const gamerun::RouteOutcome demo = player.Play(1, 1, {.routeFrames = 200, .graceFrames = 100, .attractDemo = true});
    EXPECT_EQ(demo.demoEnd, "idle");
    EXPECT_FALSE(demo.cleared);
    EXPECT_EQ(demo.framesPlayed, 190); // the first 10 frames take no input and count no idling
    EXPECT_FALSE(cStageScene::AttractDemo);
}

TEST_F(RoutePlayerTest, AStageWithoutAFileOrAReplayIsAnErrorNotAClear)
{
    ASSERT_TRUE(StartGame());
    gamerun::RoutePlayer player(Game());
    // No replay for 9-9 in the data set.
    const gamerun::RouteOutcome noReplay = player.Play(9, 9, {});
    EXPECT_FALSE(noReplay.cleared);
    EXPECT_NE(noReplay.error.find("txt/save_replay9_9.dat"), std::string::npos) << noReplay.error;

    // A replay but no stage file: the stage scene leaves it uncleared.
    ASSERT_TRUE(Folder().Write("data2/txt/save_replay9_8.dat", EncodeReplay(ReplayData::Channels)));
    const gamerun::RouteOutcome noStage = player.Play(9, 8, {});
    EXPECT_FALSE(noStage.loaded);
    EXPECT_FALSE(noStage.cleared);
    EXPECT_NE(noStage.error, "");

    std::string error;
    EXPECT_FALSE(player.LoadOnly(9, 8, error));
    EXPECT_NE(error, "");
    EXPECT_TRUE(player.LoadOnly(0, 0, error)) << error; // the stage select's preview room
}

TEST(RoutePlayerTraceTest, TheFirstDifferingFrameIsNamed)
{
    struct Case
    {
        std::vector<std::uint64_t> a, b;
        int frame;
    };
    const std::vector<Case> cases {
        {{1, 2, 3}, {1, 2, 3}, 0},
        {{}, {}, 0},
        {{1, 2, 3}, {1, 9, 3}, 2},
        {{7, 2, 3}, {1, 2, 3}, 1},
        {{1, 2}, {1, 2, 3}, 3}, // one run ended a frame early
        {{1, 2, 3}, {1, 2}, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gamerun::RoutePlayer::FirstDifferingFrame(c.a, c.b), c.frame);
}

TEST(RoutePlayerTraceTest, ADrawTraceLetsALoadingFrameMatchAnyOther)
{
    constexpr std::uint64_t loading = gamerun::RoutePlayer::kLoadingDraw;
    struct Case
    {
        std::vector<std::uint64_t> a, b;
        int frame;
    };
    const std::vector<Case> cases {
        {{1, 2, 3}, {1, 2, 3}, 0},
        {{loading, 2, 3}, {1, 2, 3}, 0},
        {{1, 2, 3}, {1, loading, 3}, 0},
        {{loading, 2, 3}, {1, 9, 3}, 2},
        {{1, loading}, {1, 2, 3}, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gamerun::RoutePlayer::FirstDifferingDraw(c.a, c.b), c.frame);
}

} // namespace
