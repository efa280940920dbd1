// The stage rotation and the area scroll: where a chip, a non-square object, a coin and each body
// end after every whole number of quarter turns either way about an off-centre view, the loop
// bounds and map size that follow, the vertical loop zone left in place, the wait while a scroll
// switch still carries the view between grid lines, the edge cases (no steps, rounding, a full turn,
// boxes swapped only by quarter turns, the loop bounds about the centre the stage turns on), and
// one area-scroll run per direction.
#include "StageSceneTestFixture.hpp"

#include "actors/bodies/cBinarySlime.hpp"
#include "actors/bodies/cDecoi.hpp"
#include "actors/gimmicks/ScrollSwitch.hpp"
#include "world/cStageCamera.hpp"

#include <cmath>
#include <utility>

namespace {

using scenetest::SceneStage;
using Point = std::pair<float, float>;

// The view used throughout: scroll (64, 32), so the centre is (304, 272), off the map's centre.
constexpr float kScrollX = 64.0f;
constexpr float kScrollY = 32.0f;

class cStageSceneRotationTest : public scenetest::StageSceneTest
{
protected:
    void SetUp() override
    {
        StageSceneTest::SetUp();
        OpenStage(4, 1, SceneStage("rotation.stage"));
        Step();
        g_StageCamera.ScrollX = kScrollX;
        g_StageCamera.ScrollY = kScrollY;
        g_StageCamera.VelocityX = 0.0f;
        g_StageCamera.VelocityY = 0.0f;
    }

    static cEnemyObjectBase& ObjectOfKind(int kind, float x = -1.0f)
    {
        for (const auto& o : g_CharacterManager.objects)
            if (o->kind == kind && (x < 0.0f || o->x == x))
                return *o;
        ADD_FAILURE() << "no object of kind " << kind;
        return *g_CharacterManager.objects.front();
    }

    static cMapHitObjectBase& ChipAt(float x, float y)
    {
        for (const auto& c : g_CharacterManager.chips)
            if (c->x == x && c->y == y)
                return *c;
        ADD_FAILURE() << "no chip at " << x << ", " << y;
        return *g_CharacterManager.chips.front();
    }

    static Coin& CoinAt(float x, float y)
    {
        g_CharacterManager.SpawnCoin(x, y, 1, 0.0f, 0.0f);
        for (const auto& c : g_CharacterManager.coins)
            if (c->active && c->x == x && c->y == y)
                return *c;
        ADD_FAILURE() << "no coin";
        return *g_CharacterManager.coins.front();
    }

    static void PlaceBody(cPlayer& body, int x, int y)
    {
        body.active = 1;
        body.SetPosition(x, y);
        body.UpdateHitBox();
    }

    // What the rotation switch does when it fires with this signed step count.
    static void Begin(std::int32_t steps)
    {
        cStageScene& scene = g_StageScene;
        scene.State = StageSceneState::Rotate;
        scene.RotateClockwise = steps < 0 ? 1 : 0;
        scene.RotateSteps = cStageScene::RoundRotateSteps(steps < 0 ? -steps : steps);
        cStageScene::SetRotateDistances();
    }

    // Rotate frames until the scene is back in play; the number of frames.
    static int RunRotation(int limit = 2000)
    {
        for (int frames = 1; frames <= limit; ++frames) {
            Step();
            if (g_StageScene.State != StageSceneState::Rotate)
                return frames;
        }
        return -1;
    }
};

// Expected places after each quarter turn toward +y (0 to 3), about the centre (304, 272).
struct QuarterPlaces
{
    Point chip;     // from (400, 176)
    Point moon;     // from (176, 368), 16 x 10
    Point coin;     // from (250.7, 300.2): its offset is taken in whole pixels
    Point heroine;  // from (344, 332)
    Point decoy;    // from (234, 242)
    Point mirrored; // from (404, 272): 100 px right of the centre
    float loopTop, loopBottom, loopLeft, loopRight;
    int mapWidth, mapHeight;
};
constexpr std::array<QuarterPlaces, 4> kQuarters {{
    {{400, 176}, {176, 368}, {251, 300}, {344, 332}, {234, 242}, {404, 272}, 16, 656, 16, 976, 960, 640},
    {{400, 368}, {208, 144}, {276, 219}, {244, 312}, {334, 202}, {304, 372}, -16, 944, -80, 560, 640, 960},
    {{208, 368}, {432, 176}, {357, 244}, {264, 212}, {374, 302}, {204, 272}, -112, 528, -368, 592, 960, 640},
    {{208, 176}, {400, 400}, {332, 325}, {364, 232}, {274, 342}, {304, 172}, -400, 560, 48, 688, 640, 960},
}};

struct RotationCase
{
    std::int32_t steps;
    int quarter;
};
constexpr std::array<RotationCase, 8> kCases {{
    {64, 1}, {-64, 3}, {128, 2}, {-128, 2}, {192, 3}, {-192, 1}, {256, 0}, {-256, 0},
}};

TEST_F(cStageSceneRotationTest, EveryQuarterTurnEitherWayAboutAnOffCentreView)
{
    for (const RotationCase& c : kCases) {
        SCOPED_TRACE(c.steps);
        OpenStage(4, 1, SceneStage("rotation.stage"));
        Step();
        g_StageCamera.ScrollX = kScrollX;
        g_StageCamera.ScrollY = kScrollY;
        g_StageCamera.VelocityX = 0.0f;

        cMapHitObjectBase& chip = ChipAt(400.0f, 176.0f);
        cEnemyObjectBase& moon = ObjectOfKind(212, 176.0f);
        cEnemyObjectBase& loopZone = ObjectOfKind(99);
        loopZone.SetPosition(656.0f, 464.0f);
        Coin& coin = CoinAt(250.7f, 300.2f);
        PlaceBody(cPlayerObj, 344, 332);
        PlaceBody(cDecoiObj, 234, 242);
        PlaceBody(cBinarySlimeObj, 404, 272);

        Begin(c.steps);
        const int frames = RunRotation();
        EXPECT_EQ(frames, std::abs(c.steps));
        EXPECT_EQ(g_StageScene.State, StageSceneState::Play);
        EXPECT_EQ(g_StageScene.StageAngle, 0);

        const QuarterPlaces& q = kQuarters[static_cast<std::size_t>(c.quarter)];
        EXPECT_EQ(Point(chip.x, chip.y), q.chip);
        EXPECT_EQ(Point(chip.left, chip.top), Point(q.chip.first - 16.0f, q.chip.second - 16.0f));
        EXPECT_EQ(Point(moon.x, moon.y), q.moon);
        EXPECT_EQ(Point(moon.nextX, moon.nextY), q.moon);
        EXPECT_EQ(Point(coin.x, coin.y), q.coin);
        EXPECT_EQ(Point(cPlayerObj.x, cPlayerObj.y), q.heroine);
        EXPECT_EQ(Point(cDecoiObj.x, cDecoiObj.y), q.decoy);
        EXPECT_EQ(Point(cBinarySlimeObj.x, cBinarySlimeObj.y), q.mirrored);
        // Every position copy of a body follows it.
        EXPECT_EQ(Point(cPlayerObj.committedX, cPlayerObj.committedY), q.heroine);
        EXPECT_EQ(Point(cPlayerObj.returnX, cPlayerObj.returnY), q.heroine);
        EXPECT_EQ(Point(cPlayerObj.trailX[3], cPlayerObj.trailY[3]), q.heroine);
        EXPECT_EQ(cPlayerObj.HitBox.left, q.heroine.first - 10.0f);
        EXPECT_EQ(cPlayerObj.rotationTargetSet, 0);
        EXPECT_EQ(chip.rotationTargetSet, 0);

        // Only a quarter turn swaps the moon's box with the map.
        const bool swapped = c.quarter % 2 == 1;
        EXPECT_EQ(moon.halfSizeX, swapped ? 10.0f : 16.0f);
        EXPECT_EQ(moon.boxTop, q.moon.second - moon.halfSizeY);
        EXPECT_EQ(chip.rotation, c.steps * 256);

        const cStageWorld& w = g_StageWorld;
        EXPECT_EQ(w.loopTop, q.loopTop);
        EXPECT_EQ(w.loopBottom, q.loopBottom);
        EXPECT_EQ(w.loopLeft, q.loopLeft);
        EXPECT_EQ(w.loopRight, q.loopRight);
        EXPECT_EQ(w.mapWidth, q.mapWidth);
        EXPECT_EQ(w.mapHeight, q.mapHeight);
        EXPECT_EQ(w.columns * 32, q.mapWidth);
        EXPECT_EQ(w.GridCell(12, 5), 0); // the grid is cleared

        // The vertical loop zone stays on the view's bottom edge.
        EXPECT_EQ(Point(loopZone.x, loopZone.y), Point(656.0f, 464.0f));
    }
}

TEST_F(cStageSceneRotationTest, BodiesAreCarriedRoundTheCircleWhileTheStageTurns)
{
    PlaceBody(cPlayerObj, 304, 172);
    PlaceBody(cDecoiObj, 204, 272);
    PlaceBody(cBinarySlimeObj, 404, 272);
    Begin(64);
    for (int i = 0; i < 32; ++i)
        Step();
    // Half way through a quarter turn: 45 degrees on, the same 100 px from the centre, and drawn
    // there: each turning step moves the committed position too, so a body turns with the room
    // about it instead of standing still and jumping to its place at the end.
    const struct
    {
        const cPlayer& body;
        float x, y;
    } kBodies[] = {
        {cPlayerObj, 304.0f + 70.71f, 272.0f - 70.71f},
        {cDecoiObj, 304.0f - 70.71f, 272.0f - 70.71f},
        {cBinarySlimeObj, 304.0f + 70.71f, 272.0f + 70.71f},
    };
    for (const auto& b : kBodies) {
        SCOPED_TRACE(b.body.kind);
        EXPECT_NEAR(b.body.x, b.x, 1.5f);
        EXPECT_NEAR(b.body.y, b.y, 1.5f);
        EXPECT_EQ(b.body.committedX, b.body.x);
        EXPECT_EQ(b.body.committedY, b.body.y);
    }
    EXPECT_EQ(g_StageScene.StageAngle, 32 * 256);
    EXPECT_EQ(g_StageScene.RotateSteps, 32);
}

TEST_F(cStageSceneRotationTest, WaitsWhileAScrollSwitchCarriesTheViewOffTheGrid)
{
    g_StageCamera.ScrollX = 70.0f; // off the grid
    g_StageCamera.VelocityX = 2.0f;
    cEnemyObjectBase& scrollSwitch = ObjectOfKind(137);
    auto& s = static_cast<ScrollSwitch&>(scrollSwitch);
    s.running = 1;
    s.timer = 5;
    s.phase = 1;
    s.angle = 0x8000;
    PlaceBody(cBinarySlimeObj, 404, 272);
    Begin(64);

    // Four frames of drive at 2 px; on the fifth the switch runs out and is gone, the view snaps
    // from 80 to 96 and the turning starts on the next frame.
    for (const float expected : {72.0f, 74.0f, 76.0f, 78.0f}) {
        Step();
        EXPECT_EQ(g_StageCamera.ScrollX, expected);
        EXPECT_EQ(g_StageScene.RotateSteps, 64);
        EXPECT_EQ(g_StageScene.StageAngle, 0);
    }
    Step();
    EXPECT_EQ(scrollSwitch.removed, 1);
    EXPECT_EQ(g_StageCamera.ScrollX, 96.0f);
    EXPECT_EQ(g_StageScene.RotateSteps, 64);
    Step();
    EXPECT_EQ(g_StageScene.RotateSteps, 63);

    // The loop bounds turn about the centre the stage turned on (x 336), not the one the view
    // had when the switch fired.
    EXPECT_GT(RunRotation(), 0);
    EXPECT_EQ(Point(cBinarySlimeObj.x, cBinarySlimeObj.y), Point(336.0f, 272.0f + 68.0f));
    const cStageWorld& w = g_StageWorld;
    EXPECT_EQ(w.loopTop, 272.0f - (336.0f - 16.0f));
    EXPECT_EQ(w.loopLeft, 336.0f + (272.0f - 656.0f));
    EXPECT_EQ(w.loopRight - w.loopLeft, 640.0f);
    EXPECT_EQ(w.loopBottom - w.loopTop, 960.0f);
}

TEST_F(cStageSceneRotationTest, NoStepsTurnsNothingAndGoesBackToPlay)
{
    const float x = ChipAt(400.0f, 176.0f).x;
    g_StageScene.State = StageSceneState::Rotate;
    g_StageScene.RotateSteps = 0;
    Step();
    EXPECT_EQ(g_StageScene.State, StageSceneState::Play);
    EXPECT_EQ(ChipAt(400.0f, 176.0f).x, x);
}

TEST_F(cStageSceneRotationTest, StepCountsAreRoundedToWholeQuarterTurns)
{
    struct Row
    {
        std::int32_t in;
        std::int32_t out;
    };
    for (const Row r : {Row {64, 64}, Row {0, 0}, Row {1, 64}, Row {31, 64}, Row {95, 64}, Row {96, 128},
                        Row {100, 128}, Row {192, 192}, Row {250, 256}})
        EXPECT_EQ(cStageScene::RoundRotateSteps(r.in), r.out) << r.in;
}

TEST_F(cStageSceneRotationTest, QuarterTurnSwapsEveryBoxActiveOrNotHalfTurnNone)
{
    cEnemyObjectBase& moon = ObjectOfKind(212, 176.0f);
    cEnemyObjectBase& far = ObjectOfKind(212, 848.0f);
    far.active = 0;
    Begin(128);
    RunRotation();
    EXPECT_EQ(moon.halfSizeX, 16.0f);
    EXPECT_EQ(far.halfSizeX, 16.0f);
    Begin(-64);
    RunRotation();
    EXPECT_EQ(moon.halfSizeX, 10.0f);
    EXPECT_EQ(far.halfSizeX, 10.0f);
    EXPECT_EQ(far.boxRight - far.boxLeft, 20.0f);
}

TEST_F(cStageSceneRotationTest, RemovedObjectsAndTheTurnWithStageFlag)
{
    cEnemyObjectBase& moon = ObjectOfKind(212, 176.0f);
    moon.removed = 1;
    cEnemyObjectBase& far = ObjectOfKind(212, 848.0f);
    far.turnsWithStage = 1;
    far.angle = 100;
    far.spin = 0x4000;
    Begin(64);
    RunRotation();
    EXPECT_EQ(Point(moon.x, moon.y), Point(176.0f, 368.0f));
    EXPECT_EQ(moon.halfSizeX, 16.0f);
    EXPECT_EQ(far.angle, 100 + 0x4000);
    EXPECT_EQ(far.spin, 0x8000);
}

// The area scroll (state 6; nothing in the game enters it): one run per direction on the 960 x
// 640 map. Each slides the view and the heroine, then puts her back where she stood and the view
// on its end value, never below 0.
TEST_F(cStageSceneRotationTest, AreaScrollOneRunPerDirection)
{
    struct Row
    {
        std::int32_t direction;
        int frames;
        float driftX; // the heroine's drift per frame while it slides
        float driftY;
    };
    for (const Row r : {Row {4, 71, -1.6f, 0.0f}, Row {6, 1, 1.6f, 0.0f}, Row {8, 68, 0.0f, -1.4f},
                        Row {2, 1, 0.0f, 1.4f}}) {
        SCOPED_TRACE(r.direction);
        g_StageCamera.ScrollX = 320.0f;
        g_StageCamera.ScrollY = 160.0f;
        PlaceBody(cPlayerObj, 200, 300);
        cPlayerObj.rotationTargetX = 5.0f;
        g_StageCamera.AreaScrollDirection = r.direction;
        g_StageScene.State = StageSceneState::AreaScroll;
        Step();
        if (r.frames > 1) {
            EXPECT_EQ(g_StageScene.State, StageSceneState::AreaScroll);
            EXPECT_FLOAT_EQ(cPlayerObj.x, 200.0f + r.driftX);
            EXPECT_FLOAT_EQ(cPlayerObj.y, 300.0f + r.driftY);
            EXPECT_EQ(g_StageCamera.AreaScrollSpeed, 3.0f);
        }
        int frames = 1;
        while (g_StageScene.State == StageSceneState::AreaScroll && frames < 500) {
            Step();
            ++frames;
        }
        EXPECT_EQ(frames, r.frames);
        EXPECT_EQ(g_StageScene.State, StageSceneState::Play);
        EXPECT_EQ(g_StageScene.WipeFrames, 0);
        EXPECT_EQ(g_StageCamera.ScrollX, r.driftX != 0.0f ? 0.0f : 320.0f);
        EXPECT_EQ(g_StageCamera.ScrollY, r.driftY != 0.0f ? 0.0f : 160.0f);
        EXPECT_EQ(Point(cPlayerObj.x, cPlayerObj.y), Point(200.0f, 300.0f));
        EXPECT_EQ(Point(cPlayerObj.committedX, cPlayerObj.trailY[2]), Point(200.0f, 300.0f));
        EXPECT_EQ(cPlayerObj.rotationTargetX, 0.0f);
    }
}

} // namespace
