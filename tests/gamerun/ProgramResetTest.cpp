// The program reset the tests and benchmarks rely on, checked against the whole game: a demo
// route played headless, the reset, and every layer's state compared with a freshly built one; a
// hook table, a save link or a record left out of a layer's state would differ here. The route
// then plays again from the reset exactly as it played the first time.
#include "gamerun/RoutePlayer.hpp"
#include "gamerun/RouteScript.hpp"

#include "app/AppState.hpp"
#include "brimel/EngineState.hpp"
#include "game/GameLayer.hpp"
#include "game/GameState.hpp"
#include "platform/PlatformState.hpp"
#include "support/StageSceneFixture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class ProgramResetTest : public testsupport::StageSceneFixture
{
protected:
    gamerun::RouteOutcome PlayRoute(const gamerun::RouteScript& script)
    {
        EXPECT_TRUE(StartGame());
        gamerun::RoutePlayer player(Game());
        gamerun::RouteOutcome outcome = player.Play(1, 1, {.routeFrames = script.frames, .traceFrames = true});
        EXPECT_TRUE(StopGame());
        return outcome;
    }

    // Each layer as a program that has not run yet holds it. The records are large: on the heap.
    static void ExpectProgramStartState()
    {
        const auto engine = std::make_unique<EngineState>();
        const auto app = std::make_unique<AppState>();
        const auto game = std::make_unique<GameState>();
        const auto platformState = std::make_unique<platform::PlatformState>();
        EXPECT_TRUE(g_EngineState == *engine) << "the engine's state";
        EXPECT_TRUE(g_AppState == *app) << "the application's state";
        EXPECT_TRUE(g_GameState == *game) << "the game's state";
        EXPECT_TRUE(platform::g_PlatformState == *platformState)
            << "the platform's state (" << platform::g_PlatformState.handles.size() << " handles live)";
    }
};

TEST_F(ProgramResetTest, EveryLayerIsBackAtProgramStartAndTheRoutePlaysAgainAlike)
{
    const gamerun::RouteScript script =
        gamerun::ReadRouteScript(std::string(DATA_SOURCE_FOLDER) + "/replays/1_1.txt");
    ASSERT_EQ(script.error, "");

    const gamerun::RouteOutcome first = PlayRoute(script);
    ASSERT_TRUE(first.cleared) << first.error;
    ResetApplicationState();
    ExpectProgramStartState();

    // The game's entry wires the game again, as at program start.
    WireGameHooks();
    const gamerun::RouteOutcome second = PlayRoute(script);
    EXPECT_TRUE(second.cleared) << second.error;
    EXPECT_EQ(second.clearFrame, first.clearFrame);
    EXPECT_EQ(second.objectHash, first.objectHash);
    EXPECT_TRUE(second.frameHashes == first.frameHashes) << "a frame of the second run differs";
    ResetApplicationState();
    ExpectProgramStartState();
}

} // namespace
