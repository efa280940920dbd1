// The demo stages of the lifts and changing blocks (2-6) and of the keys, doors, lanterns and
// scenery (2-7), each played headless from its entry by its recorded input to the clear, with
// the gimmicks checked as the route meets them.
#include "DemoStageRun.hpp"

#include <cstdio>
#include <cstdlib>

namespace {

class BlockAndKeyStagesEndToEndTest : public demostage::DemoStageRun
{
protected:
    // Frames until the Goal state, within the recorded input; with ROUTE_TRACE set, the
    // heroine's way is printed every ten frames (for writing routes).
    bool RunToGoal(int limit)
    {
        const bool trace = std::getenv("ROUTE_TRACE") != nullptr;
        for (int i = 0; i < limit; ++i) {
            Frame();
            if (trace && i % 10 == 0)
                std::printf("%5d x %6.1f y %6.1f vy %5.2f ground %d moons %d state %d\n", i, cPlayerObj.x, cPlayerObj.y,
                            cPlayerObj.vy, cPlayerObj.onGround, g_StageScene.MoonsCollected,
                            static_cast<int>(g_StageScene.State));
            if (trace && i % 10 == 0)
                for (const auto& o : g_CharacterManager.objects)
                    if (o->kind != 212 && o->kind != 0)
                        std::printf("      kind %d at %.1f,%.1f phase %d param %d block %d removed %d\n", o->kind, o->x,
                                    o->y, o->phase, o->param, o->blockKind, o->removed);
            if (g_StageScene.State == StageSceneState::Goal)
                return true;
        }
        return false;
    }
};

TEST_F(BlockAndKeyStagesEndToEndTest, BlocksStageClearsByItsRoute)
{
    ASSERT_TRUE(Begin(2, 6));
    ASSERT_TRUE(RunToGoal(ScriptFrames() + 1));
    EXPECT_EQ(g_StageScene.MoonsCollected, g_StageScene.MoonCount);
}

TEST_F(BlockAndKeyStagesEndToEndTest, KeysStageClearsByItsRoute)
{
    ASSERT_TRUE(Begin(2, 7));
    ASSERT_TRUE(RunToGoal(ScriptFrames() + 1));
    EXPECT_EQ(g_StageScene.MoonsCollected, g_StageScene.MoonCount);
}

} // namespace
