// The tutorial board: the jump demonstration (run, jump, the moon piece reached at t = 188 with
// the eight-star burst, the landing at t = 40 of the fall, the piece drawn only before the grab,
// the sign alone for 20 frames), the chase (the second figure passes the first at t = 187 of its
// phase, the sign alone for 30 frames), a plain board drawing only its two sign cells, the
// figures' cells, tint and squash through the bodies' spring, a pause that freezes the squash
// but not the timers. Then the tutorial stage played by its recorded input: both boards loop
// with the figures and the moon piece drawn exactly when their phases say, and the stage clears.
#include "TownTestFixture.hpp"

#include "actors/bodies/SquashAndStretch.hpp"
#include "actors/town/TutorialBoard.hpp"
#include "platform/headless/HeadlessGraphics.hpp"

#include <cmath>
#include <set>

namespace {

using towntest::TownTest;

constexpr float kX = 240.0f;
constexpr float kY = 200.0f;

class TutorialBoardTest : public TownTest
{
protected:
    void SetUp() override
    {
        TownTest::SetUp();
        ASSERT_TRUE(OpenQuietStage(1, 7));
    }

    static TutorialBoard& Board(int param, float x = kX, float y = kY)
    {
        TutorialBoard& b = Make<TutorialBoard>(217, x, y, param);
        b.red = b.green = b.blue = 64;
        return b;
    }

    // One stage draw of the board: its timer goes on, then it draws.
    static std::vector<DrawCommand> Step(TutorialBoard& b)
    {
        ++b.subCounter;
        return Queued([&] { b.Draw(); });
    }

    static int Figures(const std::vector<DrawCommand>& drawn) { return static_cast<int>(OnSheet(drawn, 16).size()); }
    static bool Moon(const std::vector<DrawCommand>& drawn) { return !OnSheet(drawn, 248).empty(); }
};

TEST_F(TutorialBoardTest, JumpReachesTheMoonPieceAt188AndLandsAt40)
{
    TutorialBoard& b = Board(0);
    std::vector<DrawCommand> drawn = Step(b);
    EXPECT_EQ(b.extra0, 1.0f);
    EXPECT_EQ(std::make_pair(b.figure1.x, b.figure1.y), std::make_pair(kX - 20.0f, kY + 21.0f));
    ASSERT_TRUE(Moon(drawn));
    const DrawCommand moon = OnSheet(drawn, 248)[0];
    EXPECT_EQ(moon.cell, 0);
    EXPECT_EQ(std::make_pair(moon.x, moon.y), std::make_pair(kX, kY - 40.0f));
    EXPECT_EQ(moon.priority, 38767);
    EXPECT_EQ(moon.colour, 0xFF404040u);

    // Runs right from 30 to 90, back from 120 to 150, jumps at 180.
    while (b.subCounter < 90)
        Step(b);
    EXPECT_EQ(b.figure1.animationId, 2);
    EXPECT_FLOAT_EQ(b.figure1.x, kX - 20.0f + 61.0f);
    while (b.subCounter < 150)
        Step(b);
    EXPECT_EQ(b.figure1.animationId, 3);
    EXPECT_FLOAT_EQ(b.figure1.x, kX - 20.0f + 61.0f - 31.0f);

    const std::int32_t effectsFrom = g_CharacterManager.effectCursor;
    std::int32_t grabbedAt = -1;
    while (b.Phase() == 0 && b.subCounter < 300) {
        const std::int32_t t = b.subCounter + 1;
        drawn = Step(b);
        if (b.Phase() == 1)
            grabbedAt = t;
        else
            EXPECT_TRUE(Moon(drawn)) << t;
    }
    EXPECT_EQ(grabbedAt, 188);
    EXPECT_FALSE(Moon(drawn)); // not in the frame of the grab
    EXPECT_EQ(b.subCounter, 0);
    EXPECT_EQ(b.figure1.animationId, 17);
    EXPECT_LE(b.figure1.y, kY - 40.0f);

    // The burst of a collected moon piece: four slow stars on the axes, four fast between.
    std::set<std::pair<int, int>> stars;
    for (std::int32_t i = effectsFrom; i != g_CharacterManager.effectCursor; i = (i + 1) % g_CharacterManager.effectLimit) {
        const cEffect& e = *g_CharacterManager.effects[static_cast<std::size_t>(i)];
        EXPECT_EQ(e.type, 1);
        EXPECT_EQ(e.cell, 6);
        stars.insert({static_cast<int>(e.moveAngle), static_cast<int>(e.speed)});
    }
    EXPECT_EQ(stars, (std::set<std::pair<int, int>> {{0, 7},
                                                     {0x4000, 7},
                                                     {0x8000, 7},
                                                     {0xC000, 7},
                                                     {0x2000, 12},
                                                     {0x6000, 12},
                                                     {0xA000, 12},
                                                     {0xE000, 12}}));

    // Held in the air until 30, then falls and lands at 40, standing mirrored on the ground.
    const float held = b.figure1.y;
    while (b.subCounter < 29)
        Step(b);
    EXPECT_EQ(b.figure1.y, held);
    std::int32_t landedAt = -1;
    while (b.Phase() == 1 && b.subCounter < 200) {
        const std::int32_t t = b.subCounter + 1;
        drawn = Step(b);
        EXPECT_FALSE(Moon(drawn));
        if (b.Phase() == 2)
            landedAt = t;
    }
    EXPECT_EQ(landedAt, 40);
    EXPECT_EQ(b.figure1.y, kY + 21.0f);
    EXPECT_EQ(b.figure1.animationId, 1);

    // Stands for 120, then the sign alone for 20 frames; the frame that ends the rest places and
    // draws the figure again, with the piece back.
    int standing = 0;
    while (b.Phase() == 2) {
        drawn = Step(b);
        standing += Figures(drawn) == 1 ? 1 : 0;
    }
    EXPECT_EQ(standing, 119); // with the frame of the landing: 120
    int signOnly = 0;
    while (b.Phase() == 3) {
        drawn = Step(b);
        if (b.Phase() == 3) {
            EXPECT_EQ(drawn.size(), 2u);
            ++signOnly;
        }
    }
    EXPECT_EQ(signOnly, 19); // with the frame that ends the rest: 20 frames of phase 3
    EXPECT_EQ(Figures(drawn), 1);
    EXPECT_TRUE(Moon(drawn));
    EXPECT_EQ(std::make_pair(b.figure1.x, b.figure1.y), std::make_pair(kX - 20.0f, kY + 21.0f));
}

TEST_F(TutorialBoardTest, ChaseSecondFigurePassesTheFirstThenRests)
{
    TutorialBoard& b = Board(1);
    std::vector<DrawCommand> drawn = Step(b);
    EXPECT_EQ(Figures(drawn), 1);
    EXPECT_EQ(std::make_pair(b.figure1.x, b.figure1.y), std::make_pair(kX - 50.0f, kY + 21.0f));
    while (b.Phase() == 0)
        drawn = Step(b);
    EXPECT_EQ(b.subCounter, 0);
    EXPECT_EQ(Figures(drawn), 2); // phase 1 runs in the frame that starts it
    EXPECT_EQ(std::make_pair(b.figure2.x, b.figure2.y), std::make_pair(kX - 50.0f, kY + 21.0f));
    // The second stands on its own row of the sheet.
    const std::vector<DrawCommand> pair = OnSheet(drawn, 16);
    EXPECT_EQ(pair[0].srcY, 0.0f);
    EXPECT_EQ(pair[1].srcY, 30.0f);

    std::int32_t passedAt = -1;
    while (b.Phase() == 1 && b.subCounter < 400) {
        const std::int32_t t = b.subCounter + 1;
        drawn = Step(b);
        if (b.Phase() == 1)
            EXPECT_EQ(Figures(drawn), 2);
        else
            passedAt = t;
    }
    // The first walks 81 frames at 1.4; the second gains 0.1 a frame from 140 and passes it on
    // its 48th frame.
    EXPECT_NEAR(b.figure1.x, kX - 50.0f + 81.0f * 1.4f, 1e-3f);
    EXPECT_EQ(passedAt, 187);
    EXPECT_EQ(b.figure2.verticalSpeed, 0.0f);
    EXPECT_GT(b.figure2.x, b.figure1.x);
    EXPECT_EQ(Figures(drawn), 1);

    int passed = 0;
    while (b.Phase() == 2) {
        drawn = Step(b);
        passed += b.Phase() == 2 ? 1 : 0;
    }
    EXPECT_EQ(passed, 59);
    int signOnly = 0;
    while (b.Phase() == 3) {
        drawn = Step(b);
        if (b.Phase() == 3) {
            EXPECT_EQ(drawn.size(), 2u);
            ++signOnly;
        }
    }
    EXPECT_EQ(signOnly, 29);
    EXPECT_EQ(Figures(drawn), 1);
    EXPECT_EQ(b.figure1.x, kX - 50.0f);
    for (const TutorialBoard::Figure* f : {&b.figure1, &b.figure2})
        EXPECT_EQ(f->animationId, 0);
}

TEST_F(TutorialBoardTest, APlainBoardDrawsOnlyItsSignCells)
{
    for (const int param : {2, -1, 7}) {
        SCOPED_TRACE(param);
        TutorialBoard& b = Board(param, 100.5f, 150.0f);
        b.red = 200;
        b.green = 10;
        b.blue = 30;
        b.spin = 0x1000;
        g_StageCamera.ScrollX = 32.0f;
        std::vector<DrawCommand> drawn;
        for (int i = 0; i < 400; ++i)
            drawn = Step(b);
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_EQ(drawn[0].sheet, SpriteSheetAt(299));
        EXPECT_EQ(drawn[0].cell, 0);
        EXPECT_EQ(drawn[0].priority, 40367);
        EXPECT_EQ(drawn[0].colour, 0xFFC80A1Eu);
        EXPECT_EQ(drawn[1].cell, 1);
        EXPECT_EQ(drawn[1].priority, 38667);
        EXPECT_EQ(drawn[1].colour, 0x64C80A1Eu);
        for (const DrawCommand& d : drawn) {
            EXPECT_EQ(std::make_pair(d.x, d.y), std::make_pair(68.5f, 150.0f));
            EXPECT_EQ(d.angle, 0x1000);
            EXPECT_TRUE(d.centred);
        }
        EXPECT_EQ(b.extra0, 0.0f);
        g_StageCamera.ScrollX = 0.0f;
        b.removed = 1;
    }
}

TEST_F(TutorialBoardTest, FiguresAsTheBodiesDrawThem)
{
    TutorialBoard& b = Board(0, 240.0f, 200.0f);
    b.red = 10; // raised to 64 by the draw, and kept so
    b.green = 120;
    b.blue = 64;
    g_StageCamera.ScrollY = 10.0f;
    std::vector<DrawCommand> drawn = Step(b);
    const DrawCommand f = OnSheet(drawn, 16)[0];
    EXPECT_EQ(b.red, 64);
    EXPECT_EQ(f.colour, 0xFF407840u);
    EXPECT_EQ(f.priority, 39747);
    EXPECT_EQ(std::make_tuple(f.srcX, f.srcY, f.srcWidth, f.srcHeight), std::make_tuple(0.0f, 0.0f, 36.0f, 28.0f));
    // Standing at scale 1: the feet on the ground line, (0.5 - 1) x 28 - 1 below the centre.
    EXPECT_EQ(std::make_tuple(f.dstX, f.dstY, f.dstWidth, f.dstHeight),
              std::make_tuple(220.0f - 18.0f, 221.0f - 10.0f - 15.0f, 36.0f, 28.0f));
    EXPECT_EQ(f.flip, 0);
    g_StageCamera.ScrollY = 0.0f;

    // Running back: mirrored. In the air: the jump cell, then the moon-piece pose.
    while (b.subCounter < 125)
        drawn = Step(b);
    EXPECT_EQ(OnSheet(drawn, 16)[0].flip, 1);
    while (b.subCounter < 183)
        drawn = Step(b);
    EXPECT_EQ(OnSheet(drawn, 16)[0].srcY, 56.0f);
    while (b.Phase() == 0)
        drawn = Step(b);
    EXPECT_EQ(OnSheet(drawn, 16)[0].srcY, 184.0f);
    // The pose's counter starts at the grab; at 30 counts (t = 29, the frame before the fall)
    // it shrinks by 0.1, and the fall's cell takes over in the next frame.
    for (int i = 0; i < 28; ++i)
        Step(b);
    EXPECT_EQ(b.figure1.scaleY, 1.0f);
    Step(b);
    EXPECT_EQ(b.figure1.animationFrame, 30);
    EXPECT_FLOAT_EQ(b.figure1.scaleX, 0.9f);
    EXPECT_FLOAT_EQ(b.figure1.scaleY, 0.9f);
    drawn = Step(b);
    EXPECT_EQ(b.figure1.animationId, 7);
    EXPECT_EQ(OnSheet(drawn, 16)[0].srcY, 120.0f);
}

TEST_F(TutorialBoardTest, BreathAndTheMoonPoseThroughTheBodiesSpring)
{
    // The standing figure of the chase breathes at 42 counts: both springs set, and from then on
    // the scales move exactly as the bodies' spring moves them.
    TutorialBoard& chase = Board(1);
    while (chase.figure1.animationFrame < 41)
        Step(chase);
    Step(chase);
    EXPECT_EQ(chase.figure1.animationFrame, 0);
    EXPECT_GE(chase.figure1.yHold, 4);
    EXPECT_LE(chase.figure1.yHold, 12);
    EXPECT_EQ(chase.figure1.xHold, chase.figure1.yHold); // one draw for both
    EXPECT_FLOAT_EQ(chase.figure1.scaleY, 0.98f);
    EXPECT_FLOAT_EQ(chase.figure1.scaleX, 1.015f);
    TutorialBoard::Figure spring = chase.figure1;
    for (int i = 0; i < 40; ++i) {
        Step(chase);
        AdvanceSquash(spring.scaleY, spring.scaleYSpeed, spring.yHold, kSquashAxisY);
        AdvanceSquash(spring.scaleX, spring.scaleXSpeed, spring.xHold, kSquashAxisX);
        ASSERT_EQ(chase.figure1.scaleY, spring.scaleY) << i;
        ASSERT_EQ(chase.figure1.scaleX, spring.scaleX) << i;
    }
    EXPECT_NE(chase.figure1.scaleY, 0.98f); // it moved

    // The pose held in the air past 30 counts: it shrinks 0.1 a frame until both scales are at
    // most 0.6, then they become 0.6 and spring back; the id stays.
    TutorialBoard& jump = Board(0, 240.0f, 300.0f);
    Step(jump);
    jump.Phase() = 1;
    jump.subCounter = 1;
    TutorialBoard::Figure& f = jump.figure1;
    f.animationId = 17;
    f.animationFrame = 35;
    f.scaleX = f.scaleY = 0.65f;
    Step(jump);
    EXPECT_FLOAT_EQ(f.scaleY, 0.55f);
    EXPECT_FLOAT_EQ(f.scaleX, 0.55f);
    Step(jump);
    EXPECT_FLOAT_EQ(f.scaleY, 0.7f);
    EXPECT_FLOAT_EQ(f.scaleX, 0.7f);
    EXPECT_EQ(f.xHold, 1);
    EXPECT_EQ(f.animationId, 17);
}

TEST_F(TutorialBoardTest, APauseStopsTheSquashButNotTheTimers)
{
    TutorialBoard& b = Board(0);
    while (b.figure1.animationFrame < 5)
        Step(b);
    for (const std::int32_t state : {StageSceneState::Pause, StageSceneState::LookAround}) {
        g_StageScene.State = state;
        const std::int32_t frame = b.figure1.animationFrame;
        const std::int32_t t = b.subCounter;
        for (int i = 0; i < 30; ++i)
            EXPECT_EQ(Figures(Step(b)), 1); // still drawn
        EXPECT_EQ(b.figure1.animationFrame, frame);
        EXPECT_EQ(b.subCounter, t + 30);
    }
    // Nor does a hold or a hit-stop count the figures' frames.
    g_StageScene.State = StageSceneState::Play;
    b.holdTimer = 3;
    const std::int32_t frame = b.figure1.animationFrame;
    Step(b);
    EXPECT_EQ(b.figure1.animationFrame, frame);
    b.holdTimer = 0;
    g_StageScene.HitStopTimer = 2;
    Step(b);
    EXPECT_EQ(b.figure1.animationFrame, frame);
    g_StageScene.HitStopTimer = 0;
    Step(b);
    EXPECT_EQ(b.figure1.animationFrame, frame + 1);
}

// ---- The tutorial stage by its recorded input ----------------------------------------------------

class TutorialStageTest : public TownTest
{
protected:
    // Quads of the last frame drawn from sheet `slot` whose first corner lies inside the board's
    // picture.
    int QuadsOver(const TutorialBoard& b, int slot)
    {
        const CSpriteSheet* sheet = SpriteSheetAt(slot);
        // A picture drawn whole (the bodies' sheet) or cut from a definition's image file.
        std::set<int> images(sheet->drawHandles.begin(), sheet->drawHandles.end());
        images.insert(sheet->imageHandles.begin(), sheet->imageHandles.end());
        images.erase(-1);
        int n = 0;
        for (const platform::DrawQuadRequest& q : Graphics().LastFrameQuads()) {
            const float cx = (q.x[0] + q.x[2]) / 2.0f;
            const float cy = (q.y[0] + q.y[2]) / 2.0f;
            if (images.count(q.image) && std::abs(cx - b.x) < 128.0f && std::abs(cy - b.y) < 64.0f)
                ++n;
        }
        return n;
    }
};

TEST_F(TutorialStageTest, BothBoardsLoopWithTheirFiguresAndTheStageClears)
{
    ASSERT_TRUE(Begin(1, 7));
    TutorialBoard* boards[3] = {};
    for (const auto& o : g_CharacterManager.objects)
        if (auto* b = dynamic_cast<TutorialBoard*>(o.get()); b && b->param >= 0 && b->param <= 2)
            boards[b->param] = b;
    ASSERT_TRUE(boards[0] && boards[1] && boards[2]);
    for (const TutorialBoard* b : boards) {
        EXPECT_EQ(b->Phase(), 0);
        EXPECT_EQ(b->extra0, 0.0f);
    }

    // Every frame: the figures and the piece exactly as the phases say. Each demonstration goes
    // through its four phases and back to the start at least once in the first 420 frames.
    std::array<std::vector<std::int32_t>, 2> phases;
    std::array<std::int32_t, 2> lastPhase {0, 0};
    std::array<bool, 2> restarted {false, false};
    for (int frame = 0; frame < 420; ++frame) {
        if (frame == 200)
            PictureFrame("tutorial_stage_boards.png"); // the jump at its height, the chase on
        else
            Frame();
        for (int k = 0; k < 2; ++k) {
            const TutorialBoard& b = *boards[k];
            const std::int32_t phase = b.Phase();
            if (phase != lastPhase[k])
                phases[k].push_back(phase);
            const bool endedRest = lastPhase[k] == 3 && phase == 0;
            lastPhase[k] = phase;
            restarted[k] = restarted[k] || endedRest;
            int expected = phase <= 2 || endedRest ? 1 : 0;
            if (k == 1 && phase == 1)
                expected = 2;
            EXPECT_EQ(QuadsOver(b, 16), expected) << "board " << k << " frame " << frame;
            if (k == 0) {
                EXPECT_EQ(QuadsOver(b, 248), phase == 0 ? 1 : 0) << "frame " << frame;
            }
        }
        EXPECT_EQ(QuadsOver(*boards[2], 16), 0);
        EXPECT_EQ(QuadsOver(*boards[2], 299), 2);
    }
    for (int k = 0; k < 2; ++k) {
        EXPECT_TRUE(restarted[k]) << k;
        ASSERT_GE(phases[k].size(), 4u);
        EXPECT_EQ(std::vector<std::int32_t>(phases[k].begin(), phases[k].begin() + 4),
                  (std::vector<std::int32_t> {1, 2, 3, 0}));
    }

    // On along the floor, a jump for the piece out of reach, the last one: the clear.
    ASSERT_TRUE(RunUntil([] { return g_StageScene.State == StageSceneState::Goal; }, 400));
    EXPECT_EQ(g_StageScene.MoonsCollected, 3);
    EXPECT_LE(ReplayData::FrameIndex, ScriptFrames());
}

} // namespace
