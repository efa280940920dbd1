// The rotation switch: all three bodies within 20 px are snapped onto it in one frame and the
// stage starts turning; a negative step count turns the other way; only in view and only once;
// gone when the turn is over; no steps still snaps, sounds and goes, and the stage is not held;
// a count that is not a whole number of quarter turns is rounded. Its drawing: the tint, flip and
// degrees by its turn, the spin and sparks while the stage turns, the mark every 250 draws.
#include "actors/BodyTestFixture.hpp"

#include "actors/gimmicks/KaitenSwitch.hpp"
#include "world/MakeArgb.hpp"

#include <tuple>

namespace {

class KaitenSwitchTest : public bodytest::BodyTest
{
protected:
    void SetUp() override
    {
        BodyTest::SetUp();
        OpenBodyStage("open.stage");
    }

    static KaitenSwitch& Make(float direction, float x = 240.0f, float y = 300.0f)
    {
        cEnemyObjectBase* o = g_CharacterManager.CreateObject({.kind = 139, .direction = direction, .x = x, .y = y});
        auto* s = dynamic_cast<KaitenSwitch*>(o);
        EXPECT_NE(s, nullptr);
        s->active = 1;
        return *s;
    }

    static void Run(cEnemyObjectBase& o)
    {
        g_CharacterManager.current = &o;
        o.Update();
    }
};

TEST_F(KaitenSwitchTest, ThreeBodiesSnapOntoItInOneFrame)
{
    KaitenSwitch& s = Make(-64.0f);
    cDecoiObj.active = 1;
    Place(cPlayerObj, 252, 311);
    Place(cDecoiObj, 230, 295);
    Place(cBinarySlimeObj, 255, 290);
    for (cPlayer* b : {static_cast<cPlayer*>(&cPlayerObj), static_cast<cPlayer*>(&cDecoiObj),
                       static_cast<cPlayer*>(&cBinarySlimeObj)})
        b->vy = 5.0f;
    g_StageCamera.ScrollX = 0.0f;
    Run(s);
    EXPECT_EQ(s.fired, 1);
    EXPECT_EQ(s.removed, 0);
    for (const cPlayer* b : {static_cast<cPlayer*>(&cPlayerObj), static_cast<cPlayer*>(&cDecoiObj),
                             static_cast<cPlayer*>(&cBinarySlimeObj)}) {
        EXPECT_EQ(b->x, 240.0f);
        EXPECT_EQ(b->y, 300.0f);
        EXPECT_EQ(b->committedX, 240.0f);
        EXPECT_EQ(b->vy, 0.0f);
    }
    const cStageScene& scene = g_StageScene;
    EXPECT_EQ(scene.State, StageSceneState::Rotate);
    EXPECT_EQ(scene.RotateClockwise, 1);
    EXPECT_EQ(scene.RotateSteps, 64);
    EXPECT_EQ(s.direction, 64.0f);
    // The distances from the view's centre (240, 240) to the loop bounds (16, 496, 16, 496).
    EXPECT_EQ(cStageScene::RotateDistances.left, 224.0f);
    EXPECT_EQ(cStageScene::RotateDistances.right, -256.0f);
    EXPECT_EQ(cStageScene::RotateDistances.top, 224.0f);
    EXPECT_EQ(cStageScene::RotateDistances.bottom, -256.0f);

    // Fired once: the bodies are left alone afterwards, and it is gone once the turn is over.
    Place(cPlayerObj, 245, 300);
    Run(s);
    EXPECT_EQ(cPlayerObj.x, 245.0f);
    EXPECT_EQ(s.removed, 0);
    g_StageScene.RotateSteps = 0;
    Run(s);
    EXPECT_EQ(s.removed, 1);
}

TEST_F(KaitenSwitchTest, ReachAndViewDecide)
{
    KaitenSwitch& s = Make(64.0f);
    cBinarySlimeObj.active = 0;
    // 21 px away: not yet.
    Place(cPlayerObj, 261, 300);
    Run(s);
    EXPECT_EQ(s.fired, 0);
    // Out of the view: nothing, however close.
    KaitenSwitch& far = Make(64.0f, 600.0f, 300.0f);
    Place(cPlayerObj, 600, 300);
    Run(far);
    EXPECT_EQ(far.fired, 0);
    // An inactive mirrored body on it does not fire it.
    Place(cPlayerObj, 100, 300);
    Place(cBinarySlimeObj, 240, 300);
    Run(s);
    EXPECT_EQ(s.fired, 0);
    // A positive count turns the other way.
    Place(cPlayerObj, 240, 300);
    Run(s);
    EXPECT_EQ(g_StageScene.RotateClockwise, 0);
    EXPECT_EQ(g_StageScene.RotateSteps, 64);
}

TEST_F(KaitenSwitchTest, NoStepsStillSnapsAndGoesAndRoundingToQuarterTurns)
{
    KaitenSwitch& zero = Make(0.0f);
    Place(cPlayerObj, 240, 305);
    Step();
    EXPECT_EQ(zero.fired, 1);
    EXPECT_EQ(zero.removed, 1);
    EXPECT_EQ(cPlayerObj.x, 240.0f);
    EXPECT_EQ(g_StageScene.State, StageSceneState::Rotate);
    Step();
    EXPECT_EQ(g_StageScene.State, StageSceneState::Play); // not held

    for (const auto& [direction, steps, clockwise] :
         {std::tuple {100.0f, 128, 0}, std::tuple {-10.0f, 64, 1}, std::tuple {30.0f, 64, 0}}) {
        KaitenSwitch& s = Make(direction, 100.0f, 100.0f);
        Place(cPlayerObj, 100, 100);
        Run(s);
        EXPECT_EQ(g_StageScene.RotateSteps, steps) << direction;
        EXPECT_EQ(g_StageScene.RotateClockwise, clockwise) << direction;
        s.removed = 1;
        g_StageScene.State = StageSceneState::Play;
    }
}

TEST_F(KaitenSwitchTest, DrawingByItsTurn)
{
    LoadSheetCells(KaitenSwitch::kSheet, 8, 32, 32);
    LoadSheetCells(KaitenSwitch::kDigitSheet, 14, 16, 24);
    SetView(32.0f, 0.0f);
    struct Row
    {
        float direction;
        std::int32_t red, green, blue;
        int flip;
        std::vector<std::tuple<int, float>> digits; // cell, x offset from the switch
    };
    const std::vector<Row> rows {
        {64.0f, 104, 60, 60, 0, {{9, -1.0f}, {0, 10.0f}}},
        {-64.0f, 60, 60, 104, 1, {{9, -1.0f}, {0, 10.0f}}},
        {128.0f, 94, 94, 60, 0, {{1, -12.0f}, {8, -1.0f}, {0, 10.0f}}}, // a half turn
        {-128.0f, 60, 60, 104, 1, {{1, -12.0f}, {8, -1.0f}, {0, 10.0f}}},
        {192.0f, 104, 60, 60, 0, {{2, -12.0f}, {7, -1.0f}, {0, 10.0f}}},
        {0.0f, 60, 60, 104, 1, {{0, 10.0f}}},
        {5.0f, 104, 60, 60, 0, {{7, 10.0f}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.direction);
        KaitenSwitch& s = Make(r.direction, 200.0f, 150.0f);
        s.subCounter = 3;
        ClearDrawQueue();
        s.Draw();
        const std::vector<DrawCommand> tile = Commands(KaitenSwitch::kSheet);
        ASSERT_EQ(tile.size(), 1u);
        EXPECT_EQ(tile[0].cell, 1);
        EXPECT_EQ(tile[0].x, 200.0f - 16.0f - 32.0f);
        EXPECT_EQ(tile[0].y, 150.0f - 16.0f);
        EXPECT_FALSE(tile[0].centred);
        EXPECT_EQ(tile[0].colour, MakeArgb(240, r.red, r.green, r.blue));
        EXPECT_EQ(tile[0].flip, r.flip);
        EXPECT_EQ(tile[0].priority, KaitenSwitch::kPriority);
        const std::vector<DrawCommand> digits = Commands(KaitenSwitch::kDigitSheet);
        ASSERT_EQ(digits.size(), r.digits.size());
        for (std::size_t i = 0; i < digits.size(); ++i) {
            EXPECT_EQ(digits[i].cell, std::get<0>(r.digits[i]));
            EXPECT_EQ(digits[i].x, 200.0f + std::get<1>(r.digits[i]) - 32.0f);
            EXPECT_EQ(digits[i].y, 150.0f);
            EXPECT_EQ(digits[i].colour, 0xF03A3A50u);
            EXPECT_EQ(digits[i].priority, KaitenSwitch::kDigitPriority);
        }
        s.removed = 1;
    }

    // Fired: it spins with the stage, 256 a draw (-256 turning the other way), and sparks on
    // even counts; every 250 counts a mark of its turn.
    KaitenSwitch& s = Make(-64.0f, 200.0f, 150.0f);
    s.fired = 1;
    g_StageScene.RotateClockwise = 1;
    const auto effects = [](int type) {
        int n = 0;
        for (const auto& e : g_CharacterManager.effects)
            n += (e->active && e->type == type) ? 1 : 0;
        return n;
    };
    const int sparks = effects(1);
    s.subCounter = 2;
    s.Draw();
    EXPECT_EQ(s.spin, -256);
    EXPECT_EQ(effects(1), sparks + 1);
    s.subCounter = 3;
    s.Draw();
    EXPECT_EQ(s.spin, -512);
    EXPECT_EQ(effects(1), sparks + 1);
    const int marks = effects(40);
    s.subCounter = 250;
    s.Draw();
    EXPECT_EQ(effects(40), marks + 1);
    const cEffect& mark = *g_CharacterManager.effects[static_cast<std::size_t>(g_CharacterManager.effectCursor - 1)];
    EXPECT_EQ(mark.type, 40);
    EXPECT_EQ(mark.param, 1.0f); // a clockwise switch's mark
}

} // namespace
