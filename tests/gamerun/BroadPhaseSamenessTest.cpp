// The chip and object grids change no frame: every demo route, and the busiest test stages under
// a route of their own, played once through the grids and once scanning every chip and object,
// each in a game of its own started afresh, leave the same state hash and queue the same draw
// commands in the same order every frame.
#include "gamerun/RoutePlayer.hpp"

#include "common/HeadlessSandbox.hpp"
#include "common/ReplayScript.hpp"
#include "common/StageCompiler.hpp"
#include "common/StageFileWriter.hpp"
#include "gamerun/RouteScript.hpp"
#include "support/CrowdStageSource.hpp"
#include "world/CharacterManager.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Files put in the data2 folder (searched before data.bin), by path.
using ExtraFiles = std::map<std::string, std::string>;

// One play of a stage's route in a freshly started game (the random generator is seeded at
// start-up, so each play starts from the same state).
gamerun::RouteOutcome PlayFresh(int world, int stage, int routeFrames, bool grid, const ExtraFiles& files)
{
    toolkit::HeadlessSandbox sandbox;
    gamerun::HeadlessGame game {sandbox.Backend()};
    for (const auto& [path, bytes] : files)
        EXPECT_TRUE(sandbox.Folder().Write(path, bytes)) << path;
    gamerun::RouteOutcome outcome;
    if (!game.Prepare(sandbox.Folder().Path()) || !game.Start()) {
        outcome.error = "the game did not start";
        return outcome;
    }
    g_CharacterManager.broadPhase = grid;
    gamerun::RoutePlayer player(game);
    outcome = player.Play(world, stage, {.routeFrames = routeFrames, .traceFrames = true});
    g_CharacterManager.broadPhase = true;
    return outcome;
}

void ExpectSameFrames(int world, int stage, int routeFrames, const ExtraFiles& files = {})
{
    SCOPED_TRACE(std::to_string(world) + "-" + std::to_string(stage));
    const gamerun::RouteOutcome grid = PlayFresh(world, stage, routeFrames, true, files);
    const gamerun::RouteOutcome scan = PlayFresh(world, stage, routeFrames, false, files);
    ASSERT_EQ(grid.error, "");
    ASSERT_TRUE(grid.loaded);
    EXPECT_GT(grid.frameHashes.size(), 100u);
    EXPECT_EQ(gamerun::RoutePlayer::FirstDifferingFrame(grid.frameHashes, scan.frameHashes), 0);
    EXPECT_EQ(gamerun::RoutePlayer::FirstDifferingDraw(grid.drawHashes, scan.drawHashes), 0);
    EXPECT_EQ(grid.cleared, scan.cleared);
    EXPECT_EQ(grid.deaths, scan.deaths);
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A test stage source and a route script of its own, found as stage W-S and its demo replay.
ExtraFiles StageAndRoute(int world, int stage, const std::string& source, const std::string& route)
{
    toolkit::StageDocument document;
    toolkit::ReplayDocument replay;
    std::string error;
    EXPECT_TRUE(toolkit::CompileStageSource(source, "stage", document, error)) << error;
    EXPECT_TRUE(toolkit::CompileReplayScript(route, "route", replay, error)) << error;
    const std::string name = std::to_string(world) + "_" + std::to_string(stage);
    return {{"data2/stage/" + name + ".dsm", toolkit::EncodeStageFile(document)},
            {"data2/txt/save_replay" + name + ".dat", toolkit::EncodeReplayFile(replay)}};
}

TEST(BroadPhaseSamenessTest, EveryDemoRoutePlaysTheSameFramesWithAndWithoutTheChipGrid)
{
    int routes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(DATA_SOURCE_FOLDER) + "/replays")) {
        int world = 0;
        int stage = 0;
        char end = 0;
        std::istringstream name(entry.path().stem().string() + ".");
        if (entry.path().extension() != ".txt" || !(name >> world) || name.get() != '_' || !(name >> stage >> end))
            continue;
        const gamerun::RouteScript script = gamerun::ReadRouteScript(entry.path().string());
        ASSERT_EQ(script.error, "") << entry.path();
        ExpectSameFrames(world, stage, script.frames);
        ++routes;
    }
    EXPECT_GT(routes, 20);
}

TEST(BroadPhaseSamenessTest, TheBusiestTestStagesPlayTheSameFramesWithAndWithoutTheChipGrid)
{
    // Running and jumping both ways, so the heroine, the walkers and their shots meet chips of
    // both kinds from every side.
    const std::string route = "10 -\n300 right\n40 right jump\n200 left\n30 left jump\n30 -\n"
                              "200 right\n20 jump\n200 left\n60 right jump\n100 -\n";
    ExpectSameFrames(9, 2, 1200, StageAndRoute(9, 2, ReadText(std::string(WORLD_TEST_STAGES) + "/9_2.stage"), route));
    ExpectSameFrames(9, 2, 1200, StageAndRoute(9, 2, ReadText(std::string(ACTOR_TEST_STAGES) + "/busy.stage"), route));
    const std::string crowd =
        testsupport::CrowdStageSource({.columns = 60, .rows = 50, .objects = 300, .platformRows = true});
    ExpectSameFrames(9, 2, 1200, StageAndRoute(9, 2, crowd, route));
    // Solid objects among the walkers, so objects stand and land on objects and are stopped by
    // them, not only by chips.
    std::string blocks = testsupport::CrowdStageSource({.columns = 40, .rows = 30, .objects = 200});
    for (int column = 5; column <= 16; column += 2)
        blocks += "object 35 " + std::to_string(column) + " " + std::to_string(column % 4 == 1 ? 12 : 9) + "\n";
    ExpectSameFrames(9, 2, 1200, StageAndRoute(9, 2, blocks, route));
    // Turrets shooting across the crowd and its blocks, saws cutting walkers and chips, lasers of
    // the four headings and a scroll lock block among them.
    std::string gimmicks = blocks;
    gimmicks += "object 180 15 16 param=10 angle=0x8000 option=150 p0=100\n"
                "object 180 15 4 param=1 option=90 p0=480\n"
                "object 142 6 15 speed=3 angle=0x4000 option=60\n"
                "object 142 13 15 speed=3 angle=0xC000 option=60\n"
                "object 123 4 8 angle=0\n"
                "object 123 16 10 angle=0x8000 param=100\n"
                "object 123 10 1 angle=0x4000\n"
                "object 123 9 16 angle=0xC000 param=400\n"
                "object 79 8 6\n";
    ExpectSameFrames(9, 2, 1200, StageAndRoute(9, 2, gimmicks, route));
}

TEST(BroadPhaseSamenessTest, TheMixedCrowdPlaysTheSameFramesWithAndWithoutTheGrids)
{
    // The seven kinds of the crowd benchmark, blocks stacked several deep: walkers, chasers and
    // dashers meeting stacks of turrets and push blocks, apprentices and turrets shooting at the
    // heroine, needles rolling through.
    const std::string route = "10 -\n300 right\n40 right jump\n200 left\n100 -\n";
    const std::string crowd = testsupport::CrowdStageSource({.columns = 40, .rows = 30, .objects = 140, .mixed = true});
    ExpectSameFrames(9, 2, 400, StageAndRoute(9, 2, crowd, route));
}

} // namespace
