// The bodies' drawing, checked on the draw queue: the cell, place, size, flip and colour queued
// for each animation id and frame of each body; the timings that drawing runs (the idle breath and
// the run's squash with their random lengths, the moon pose's shrink, the hurt's return, the slip
// cycle, the death's frames); the frozen counter in a pause and a hit-stop; a landing's squash
// springing back to exactly 1; the blink, the tint floor, the afterimages' thresholds (none while
// the stage turns) and the ring while homing.
#include "actors/BodyTestFixture.hpp"

#include "actors/bodies/SquashAndStretch.hpp"
#include "brimel/math/Random.hpp"

#include <cmath>
#include <optional>

namespace {

using bodytest::Keys;

constexpr float kBodyX = 100.4f; // drawn at whole pixels
constexpr float kBodyY = 200.8f;

class cPlayerDrawTest : public bodytest::BodyTest
{
protected:
    void SetUp() override
    {
        BodyTest::SetUp();
        OpenBodyStage("mirror.stage");
        LoadSheetPicture(cPlayer::kBodySheet, 960, 768);
        LoadSheetCells(cPlayer::kRingSheet, 6, 48, 48);
        SetView(0.0f, 0.0f);
    }

    // The body ready to draw pose `id` at counter n (the draw counts it up first), at rest.
    static void Pose(cPlayer& body, std::int32_t id, std::int32_t n)
    {
        body.active = 1;
        body.animationId = id;
        body.animationFrame = n;
        body.scaleX = body.scaleY = 1.0f;
        body.scaleXSpeed = body.scaleYSpeed = 0.0f;
        body.scaleXHold = body.scaleYHold = 0;
        body.facingLock = 0;
        body.homing = 0;
        body.vx = body.vy = 0.0f;
        body.movementMode = 0;
        body.springFlag = 0;
        body.committedX = kBodyX;
        body.committedY = kBodyY;
    }

    // The body's queued commands on one sheet after one draw.
    static std::vector<DrawCommand> DrawOnce(cPlayer& body, int sheet = cPlayer::kBodySheet)
    {
        ClearDrawQueue();
        body.Draw();
        return Commands(sheet);
    }
};

struct CellRow
{
    int body; // 0 heroine, 1 decoy, 2 mirrored body
    std::int32_t id;
    std::int32_t counterBefore;
    float srcX, srcY, w, h;
    float offsetY; // the table's vertical offset before the squash term
};

TEST_F(cPlayerDrawTest, QueuedCellPerAnimationIdAndFrameForEachBody)
{
    const std::array<CellRow, 41> rows {{
        {0, 0, 0, 0, 0, 36, 28, -1},      {0, 1, 0, 0, 0, 36, 28, -1},       {0, 2, 0, 0, 0, 36, 28, -1},
        {0, 3, 5, 0, 0, 36, 28, -1},      {0, 6, 0, 0, 120, 36, 32, 0},      {0, 7, 0, 0, 120, 36, 32, 0},
        {0, 8, 0, 0, 56, 36, 32, 0},      {0, 9, 0, 0, 56, 36, 32, 0},       {0, 12, 0, 640, 240, 80, 48, 10},
        {0, 12, 8, 720, 240, 80, 48, 10}, {0, 13, 16, 800, 240, 80, 48, 10}, {0, 12, 24, 880, 240, 80, 48, 10},
        {0, 12, 31, 640, 240, 80, 48, 10}, // wraps after 31
        {0, 10, 0, 0, 720, 32, 48, 10},   {0, 11, 0, 0, 672, 32, 48, 10},    {0, 16, 0, 0, 184, 36, 32, 0},
        {0, 17, 0, 0, 184, 36, 32, 0},    {0, 22, 0, 0, 184, 36, 32, 0},
        // The death: three tumbles through four frames, then the fade along the row, held at 147.
        {0, 18, 0, 0, 624, 32, 32, 10},   {0, 18, 3, 0, 656, 32, 32, 10},    {0, 18, 10, 0, 720, 32, 32, 10},
        {0, 18, 11, 0, 624, 32, 32, 10},  {0, 18, 29, 0, 656, 32, 32, 10},   {0, 18, 46, 0, 720, 32, 32, 10},
        {0, 18, 47, 0, 624, 32, 32, 10},  {0, 18, 67, 32, 624, 32, 32, 10},  {0, 18, 146, 128, 624, 32, 32, 10},
        {0, 18, 400, 128, 624, 32, 32, 10},
        // The mirrored body's column.
        {2, 0, 0, 36, 0, 36, 28, -1},     {2, 3, 0, 36, 0, 36, 28, -1},      {2, 7, 0, 36, 120, 36, 32, 0},
        {2, 8, 0, 36, 56, 36, 32, 0},     {2, 10, 0, 32, 720, 32, 48, 10},   {2, 11, 0, 32, 672, 32, 48, 10},
        {2, 13, 8, 720, 240, 80, 48, 10},
        // The decoy's row.
        {1, 0, 0, 0, 28, 36, 28, -1},     {1, 3, 0, 0, 28, 36, 28, -1},      {1, 6, 0, 0, 152, 36, 32, 0},
        {1, 9, 0, 0, 88, 36, 32, 0},      {1, 12, 16, 800, 240, 32, 32, 10}, {1, 11, 0, 0, 672, 32, 48, 10},
    }};
    const std::array<cPlayer*, 3> bodies {&cPlayerObj, &cDecoiObj, &cBinarySlimeObj};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const CellRow& r = rows[i];
        SCOPED_TRACE(i);
        cPlayer& body = *bodies[static_cast<std::size_t>(r.body)];
        Pose(body, r.id, r.counterBefore);
        const std::vector<DrawCommand> queued = DrawOnce(body);
        ASSERT_EQ(queued.size(), 1u);
        const DrawCommand& c = queued[0];
        EXPECT_EQ(c.kind, DrawCommand::KindRect);
        EXPECT_EQ(c.srcX, r.srcX);
        EXPECT_EQ(c.srcY, r.srcY);
        EXPECT_EQ(c.srcWidth, r.w);
        EXPECT_EQ(c.srcHeight, r.h);
        EXPECT_EQ(c.dstWidth, r.w);
        EXPECT_EQ(c.dstHeight, r.h);
        EXPECT_EQ(c.dstX, 100.0f - r.w / 2.0f);
        EXPECT_EQ(c.dstY, 200.0f + r.offsetY - 0.5f * r.h); // the feet stay put
        EXPECT_EQ(c.flip, r.id % 2);
        EXPECT_EQ(c.colour, 0xFF404040u);
        EXPECT_EQ(c.priority, cPlayer::kBodyPriority);
        EXPECT_EQ(c.angle, 0);
        EXPECT_EQ(body.cellWidth, static_cast<std::int32_t>(r.w));
    }

    // An id without a cell of its own keeps the last one drawn.
    Pose(cPlayerObj, 8, 0);
    DrawOnce(cPlayerObj);
    Pose(cPlayerObj, 4, 0);
    const std::vector<DrawCommand> kept = DrawOnce(cPlayerObj);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].srcY, 56.0f);
}

TEST_F(cPlayerDrawTest, TimingsThatTheDrawingRuns)
{
    cPlayer& h = cPlayerObj;
    cDecoi& d = cDecoiObj;

    // The idle breath at count 42 (62 for the decoy): one random draw gives both lengths.
    for (const auto& [body, period] : {std::pair<cPlayer*, int> {&h, 42}, std::pair<cPlayer*, int> {&d, 62}}) {
        Pose(*body, 0, period - 1);
        Brimel::RandomGenerator copy = Brimel::GetRandomGenerator();
        const std::int32_t hold = static_cast<std::int32_t>((copy() >> 1) % 9) + 5;
        DrawOnce(*body);
        EXPECT_EQ(body->animationFrame, 0);
        EXPECT_EQ(body->scaleYHold, hold - 1);
        EXPECT_EQ(body->scaleXHold, hold - 1);
        EXPECT_FLOAT_EQ(body->scaleY, 0.98f);
        EXPECT_FLOAT_EQ(body->scaleX, 1.015f);
        EXPECT_TRUE(Brimel::GetRandomGenerator() == copy);
    }
    // The heroine's run squash at 15, of a random length; the decoy's at 40, 10 frames long.
    Pose(h, 2, 14);
    Brimel::RandomGenerator copy = Brimel::GetRandomGenerator();
    const std::int32_t runHold = static_cast<std::int32_t>((copy() >> 1) % 8) + 3;
    DrawOnce(h);
    EXPECT_EQ(h.animationFrame, 0);
    EXPECT_EQ(h.scaleYHold, runHold - 1);
    EXPECT_FLOAT_EQ(h.scaleYSpeed, -0.03f);
    EXPECT_EQ(h.scaleXHold, 0);
    Pose(d, 3, 39);
    DrawOnce(d);
    EXPECT_EQ(d.animationFrame, 0);
    EXPECT_EQ(d.scaleYHold, 9);
    EXPECT_FLOAT_EQ(d.scaleY, 0.98f);

    // The hurt pose returns to the stand after 19 counts; the mirrored body's stand is the
    // opposite of the heroine's.
    Pose(h, 11, 0);
    for (int i = 1; i < 19; ++i) {
        DrawOnce(h);
        EXPECT_EQ(h.animationId, 11);
    }
    DrawOnce(h);
    EXPECT_EQ(h.animationId, 1);
    h.animationId = 0;
    Pose(cBinarySlimeObj, 10, 18);
    DrawOnce(cBinarySlimeObj);
    EXPECT_EQ(cBinarySlimeObj.animationId, 1);

    // The moon pose: seven counts, then it shrinks by 0.1 a draw and, once at 0.6, springs back
    // up into the stand.
    Pose(h, 17, 0);
    int draws = 0;
    float lastScale = 1.0f;
    while (h.animationId == 17 && draws < 40) {
        lastScale = h.scaleX;
        DrawOnce(h);
        ++draws;
        if (draws < 7) {
            EXPECT_EQ(h.scaleX, 1.0f);
        }
    }
    EXPECT_EQ(h.animationId, 1);
    EXPECT_LE(lastScale, 0.6f + 1e-6f);
    EXPECT_GE(draws, 11);
    EXPECT_EQ(h.animationFrame, 0);
    EXPECT_NEAR(h.scaleX, 0.7f, 1e-5f); // 0.6, then the first of two held steps of +0.1
    EXPECT_NEAR(h.scaleY, 0.7f, 1e-5f);
}

TEST_F(cPlayerDrawTest, PauseAndHitStopFreezeTheCounterButStillQueue)
{
    cPlayer& h = cPlayerObj;
    Pose(h, 2, 5);
    g_StageScene.State = StageSceneState::Pause;
    EXPECT_EQ(DrawOnce(h).size(), 1u);
    EXPECT_EQ(h.animationFrame, 5);
    g_StageScene.State = StageSceneState::Play;
    g_StageScene.HitStopTimer = 3;
    EXPECT_EQ(DrawOnce(h).size(), 1u);
    EXPECT_EQ(h.animationFrame, 5);
    g_StageScene.HitStopTimer = 0;
    DrawOnce(h);
    EXPECT_EQ(h.animationFrame, 6);

    // Through whole frames: a paused stage draws the bodies every frame without counting.
    StepHolding(&cInputFunc::HoldPause, 1);
    ASSERT_EQ(g_StageScene.State, StageSceneState::Pause);
    const std::int32_t n = h.animationFrame;
    for (int i = 0; i < 5; ++i) {
        Step();
        EXPECT_EQ(Commands(cPlayer::kBodySheet).size(), 2u); // the heroine and the mirrored body
        EXPECT_EQ(h.animationFrame, n);
    }
}

TEST_F(cPlayerDrawTest, LandingSquashSpringsBackToExactlyOne)
{
    cPlayer& h = cPlayerObj;
    Place(h, static_cast<int>(h.x), 250);
    bool squashed = false;
    bool rebounded = false;
    int settledAt = -1;
    for (int i = 0; i < 200; ++i) {
        Frame();
        squashed = squashed || h.scaleY < 0.9f;
        rebounded = rebounded || (squashed && h.scaleY > 1.0f);
        if (squashed && h.scaleY == 1.0f && h.scaleYSpeed == 0.0f && h.scaleX == 1.0f && h.scaleXSpeed == 0.0f) {
            settledAt = i;
            break;
        }
    }
    EXPECT_TRUE(squashed);
    EXPECT_TRUE(rebounded);
    ASSERT_GE(settledAt, 0);
    // And it stays there (no breath until count 42 of the stand).
    for (int i = 0; i < 5; ++i) {
        Frame();
        EXPECT_EQ(h.scaleY, 1.0f);
    }
}

TEST_F(cPlayerDrawTest, BlinkAndTint)
{
    cPlayer& h = cPlayerObj;
    struct Row
    {
        std::int32_t lock;
        std::int32_t id;
        std::uint32_t alpha;
    };
    for (const Row r : {Row {4, 0, 50}, Row {3, 0, 255}, Row {0, 0, 255}, Row {30, 1, 50}, Row {4, 18, 255}}) {
        Pose(h, r.id, 0);
        h.facingLock = r.lock;
        const std::vector<DrawCommand> c = DrawOnce(h);
        ASSERT_EQ(c.size(), 1u);
        EXPECT_EQ(c[0].colour >> 24, r.alpha) << r.lock << " " << r.id;
    }
    // A channel below neutral is raised to it (and kept there); above it shows.
    Pose(h, 0, 0);
    h.tintR = 30;
    h.tintG = 100;
    const std::vector<DrawCommand> c = DrawOnce(h);
    EXPECT_EQ(c[0].colour, 0xFF406440u);
    EXPECT_EQ(h.tintR, 64);
}

TEST_F(cPlayerDrawTest, AfterimageThresholdsAndNoneWhileTurning)
{
    cPlayer& h = cPlayerObj;
    struct Row
    {
        float vx, vy;
        std::int32_t id;
        std::int32_t mode;
        std::uint8_t spring;
        std::int32_t state;
        bool shown;
    };
    const std::array<Row, 11> rows {{
        {8.0f, 0.0f, 2, 0, 0, StageSceneState::Play, true},   // even id: 8 is enough
        {-8.0f, 0.0f, 2, 0, 0, StageSceneState::Play, true},
        {7.9f, 0.0f, 2, 0, 0, StageSceneState::Play, false},
        {8.0f, 0.0f, 3, 0, 0, StageSceneState::Play, false},  // odd id: strictly above 8
        {8.1f, 0.0f, 3, 0, 0, StageSceneState::Play, true},
        {0.0f, -13.0f, 8, 0, 0, StageSceneState::Play, false},
        {0.0f, -13.1f, 8, 0, 0, StageSceneState::Play, true},
        {0.0f, 0.0f, 0, 6, 0, StageSceneState::Play, true},   // the forced slide
        {0.0f, 0.0f, 0, 0, 1, StageSceneState::Play, true},   // a spring's launch
        {12.0f, 0.0f, 2, 0, 0, StageSceneState::Rotate, false},
        {12.0f, 0.0f, 2, 0, 0, StageSceneState::Pause, true},
    }};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(i);
        Pose(h, r.id, 0);
        h.vx = r.vx;
        h.vy = r.vy;
        h.movementMode = r.mode;
        h.springFlag = r.spring;
        h.trailX = {90.0f, 80.5f, 70.0f, 60.0f};
        h.trailY = {200.0f, 190.0f, 180.0f, 170.9f};
        g_StageScene.State = r.state;
        const std::vector<DrawCommand> c = DrawOnce(h);
        g_StageScene.State = StageSceneState::Play;
        ASSERT_EQ(c.size(), r.shown ? 3u : 1u);
        if (!r.shown)
            continue;
        EXPECT_EQ(c[1].colour, 0x78141428u);
        EXPECT_EQ(c[1].priority, cPlayer::kAfterimagePriority);
        EXPECT_EQ(c[1].dstX, 80.0f - c[0].dstWidth / 2.0f);
        EXPECT_EQ(c[1].dstY - c[0].dstY, 190.0f - 200.0f);
        EXPECT_EQ(c[2].colour, 0x50141428u);
        EXPECT_EQ(c[2].dstX, 60.0f - c[0].dstWidth / 2.0f);
        EXPECT_EQ(c[2].dstY - c[0].dstY, 170.0f - 200.0f);
        EXPECT_EQ(c[2].srcY, c[0].srcY);
    }
    // The decoy never leaves afterimages.
    Pose(cDecoiObj, 2, 0);
    cDecoiObj.vx = 12.0f;
    EXPECT_EQ(DrawOnce(cDecoiObj).size(), 1u);
}

TEST_F(cPlayerDrawTest, RingWhileHoming)
{
    cPlayer& h = cPlayerObj;
    SetView(32.0f, 64.0f);
    Pose(h, 6, 0);
    EXPECT_TRUE(DrawOnce(h, cPlayer::kRingSheet).empty());
    h.homing = 1;
    h.facing = 0x2000;
    const std::vector<DrawCommand> ring = DrawOnce(h, cPlayer::kRingSheet);
    ASSERT_EQ(ring.size(), 1u);
    EXPECT_EQ(ring[0].kind, DrawCommand::KindCell);
    EXPECT_EQ(ring[0].cell, 0);
    EXPECT_EQ(ring[0].x, kBodyX - 32.0f);
    EXPECT_EQ(ring[0].y, kBodyY - 64.0f);
    EXPECT_TRUE(ring[0].centred);
    EXPECT_EQ(ring[0].angle, 0x2000);
    EXPECT_EQ(ring[0].scaleX, 1.2f);
    EXPECT_EQ(ring[0].scaleY, 1.2f);
    EXPECT_EQ(ring[0].colour, 0xA0636363u);
    EXPECT_EQ(ring[0].priority, cPlayer::kRingPriority);
    // The decoy flying back homes too, without a ring.
    Pose(cDecoiObj, 6, 0);
    cDecoiObj.homing = 1;
    EXPECT_TRUE(DrawOnce(cDecoiObj, cPlayer::kRingSheet).empty());
}

// The spring on its own: held frames, the y axis's speed dropped with its last held frame while
// x keeps its own, the rebound, the clamp of y, and the rest at exactly 1.
TEST(SquashAndStretchTest, HoldReboundClampAndRest)
{
    float scale = 1.0f;
    float speed = -0.03f;
    std::int32_t hold = 2;
    AdvanceSquash(scale, speed, hold, kSquashAxisY);
    EXPECT_FLOAT_EQ(scale, 0.97f);
    EXPECT_FLOAT_EQ(speed, -0.03f);
    AdvanceSquash(scale, speed, hold, kSquashAxisY);
    EXPECT_FLOAT_EQ(scale, 0.94f);
    EXPECT_EQ(speed, 0.0f); // dropped with the last held frame
    float sx = 1.0f;
    float vx = 0.1f;
    std::int32_t hx = 1;
    AdvanceSquash(sx, vx, hx, kSquashAxisX);
    EXPECT_FLOAT_EQ(sx, 1.1f);
    EXPECT_FLOAT_EQ(vx, 0.1f); // kept

    // Below 1 the speed grows by 0.02 until the scale reaches 1 ...
    AdvanceSquash(scale, speed, hold, kSquashAxisY);
    EXPECT_FLOAT_EQ(speed, 0.02f);
    EXPECT_FLOAT_EQ(scale, 0.96f);
    // ... and a fast crossing is halved and runs on above 1 in the same frame.
    scale = 0.95f;
    speed = 0.08f;
    AdvanceSquash(scale, speed, hold, kSquashAxisY);
    EXPECT_FLOAT_EQ(speed, 0.05f - 0.01f);
    EXPECT_FLOAT_EQ(scale, 1.05f + 0.04f);
    // The x axis keeps 0.7 of it and stops there for the frame.
    sx = 0.95f;
    vx = 0.09f;
    AdvanceSquash(sx, vx, hx, kSquashAxisX);
    EXPECT_FLOAT_EQ(vx, 0.07f);
    EXPECT_FLOAT_EQ(sx, 1.05f);
    // A slow crossing ends the motion at exactly 1, from either side.
    scale = 0.99f;
    speed = 0.005f;
    AdvanceSquash(scale, speed, hold, kSquashAxisY);
    EXPECT_EQ(scale, 1.0f);
    EXPECT_EQ(speed, 0.0f);
    scale = 1.01f;
    speed = -0.01f;
    AdvanceSquash(scale, speed, hold, kSquashAxisY);
    EXPECT_EQ(scale, 1.0f);
    EXPECT_EQ(speed, 0.0f);
    // Far above 1.3 the pull doubles; y never leaves [0.2, 1.7].
    scale = 1.5f;
    speed = 0.0f;
    AdvanceSquash(scale, speed, hold, kSquashAxisY);
    EXPECT_FLOAT_EQ(speed, -0.02f);
    scale = 1.0f;
    speed = 2.0f;
    hold = 1;
    AdvanceSquash(scale, speed, hold, kSquashAxisY);
    EXPECT_EQ(scale, 1.7f);
    scale = 0.5f;
    speed = -2.0f;
    hold = 1;
    AdvanceSquash(scale, speed, hold, kSquashAxisY);
    EXPECT_EQ(scale, 0.2f);
}

} // namespace
