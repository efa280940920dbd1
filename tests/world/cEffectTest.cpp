// The visual effects: when every kind ends and whether its last call drew, the first frame's
// draw command of every kind, the damage number's digits, homing, the kinds that end at once
// or never, alpha clamping, the order of random draws and a recycled record's lifetime.
#include "EffectTestSupport.hpp"

#include "actors/bodies/cDecoi.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "brimel/math/Random.hpp"
#include "world/MakeArgb.hpp"
#include "world/cStageCamera.hpp"

#include <cmath>
#include <limits>
#include <vector>

namespace {

using worldtest::EffectFixture;
using worldtest::Kind;

// Extends the shared effect fixture. Each test starts with the effect sheets loaded and an empty
// draw queue. It also gets RunUntilEnd, which steps one record until it ends or a call limit runs
// out.
class cEffectTest : public EffectFixture
{
protected:
    // The base set-up runs first so that the sheets load into the prepared session. The queue is
    // cleared last, so a test's first draw-queue check sees only what its own steps queued.
    void SetUp() override
    {
        EffectFixture::SetUp();
        LoadEffectSheets();
        ClearDrawQueue();
    }

    // Summary of one RunUntilEnd call, compared field by field against the table rows below.
    struct Run
    {
        int endAge = 0;        // the age of the call that ended it; 0 = still running
        bool lastDrew = false; // whether that call (or the last one run) queued a draw
        // Counts calls that queued at least one command, not the commands themselves. A call that
        // queues three digits counts once.
        int draws = 0;
    };

    // Calls Step up to `limit` times and stops at the first call that leaves `active` false,
    // taking that call's `age` as endAge. A record that never ends keeps endAge 0 and uses up
    // every call, as in the 2500-call table run. Whether a call drew is judged only by the queue
    // growing during it, so the caller must not rely on absolute queue contents.
    Run RunUntilEnd(cEffect& e, int limit)
    {
        Run run;
        for (int i = 0; i < limit; ++i) {
            // Snapshot before the call, so a draw is seen even when the queue was not empty
            // beforehand.
            const std::size_t before = g_DrawQueue.size();
            Step(e);
            // Overwritten on every call, so after the loop it describes the ending call, or the
            // last call run when nothing ended.
            run.lastDrew = g_DrawQueue.size() > before;
            run.draws += run.lastDrew ? 1 : 0;
            // The end check comes after the draw comparison. A call that both draws and ends is
            // recorded with lastDrew true, which is the "> N" pattern in the table.
            if (!e.active) {
                run.endAge = e.age;
                break;
            }
            // Long runs such as the 2000-call wipe square would otherwise grow the queue without
            // bound. Clearing happens after this call was measured and before the next snapshot,
            // so the counts stay exact.
            if (g_DrawQueue.size() > 4000)
                ClearDrawQueue();
        }
        return run;
    }
};

// One kind, subtype, cell and life combination, with the age at which it should end on its own and
// whether that ending call should have queued a draw.
struct EndCase
{
    const char* what;
    int kind;
    int subtype;
    int cell;
    int life;
    int endAge; // 0: no end of its own within the run
    bool lastDrew;
    // Only the dust-with-a-life row sets a step; every other row starts with no alpha step.
    float alphaStep = 0.0f;
};

// End notation of the kinds: "N" ends in the call that reaches N without drawing, "> N" draws in
// the call that ends it, condition ends (alpha, scale, tick) end before drawing.
const EndCase kEndCases[] = {
    {"particle", 1, 0, 0, 0, 30, false},
    {"particle with a life", 1, 0, 0, 45, 46, true},
    {"particle on screen", 1, 9, 0, 0, 30, false},
    {"spark", 2, 0, 0, 0, 40, false},
    {"spark with a life", 2, 20, 0, 25, 25, false},
    {"tumbler", 3, 0, 0, 0, 40, false},
    {"particle B", 4, 0, 0, 0, 30, false},
    {"particle B with a life", 4, 0, 0, 20, 21, true},
    {"twinkle", 5, 0, 0, 0, 20, false},
    {"twinkle with a life", 5, 0, 0, 33, 33, false},
    {"puff", 6, 0, 0, 0, 40, false},
    {"puff on the heroine", 7, 0, 0, 0, 40, false},
    {"flame", 8, 0, 0, 0, 40, false},
    {"flame jet", 9, 0, 0, 0, 40, false},
    {"swirl: fades from 11 to 0 at 36", 10, 0, 0, 0, 36, false},
    {"flip-book 11", 11, 0, 0, 0, 8, false},
    {"flip-book 12", 12, 0, 0, 0, 9, false},
    {"flip-book 13", 13, 0, 0, 0, 12, false},
    {"flip-book 14", 14, 0, 0, 0, 9, false},
    {"flip-book 15", 15, 0, 0, 0, 12, false},
    {"flip-book 16", 16, 0, 0, 0, 12, false},
    {"flip-book 17", 17, 0, 0, 0, 15, false},
    {"flip-book 18", 18, 0, 0, 0, 27, false},
    {"flip-book 19", 19, 0, 0, 0, 12, false},
    {"flip-book 21", 21, 0, 0, 0, 30, false},
    {"smoke ring", 20, 0, 0, 0, 30, false},
    {"implode", 22, 0, 0, 0, 30, false},
    {"debris", 23, 0, 2, 0, 60, false},
    {"burst", 24, 0, 0, 0, 20, true},
    {"small burst", 24, 1, 0, 0, 15, true},
    {"burst of another subtype: no sheet, no end", 24, 2, 0, 0, 0, false},
    {"particle emitter", 25, 0, 0, 0, 60, false},
    {"spark emitter", 26, 0, 0, 0, 180, false},
    {"enemy strip: tick 29", 27, 0, 0, 0, 29, false},
    {"grey tumbler", 28, 0, 0, 0, 40, false},
    {"glow: alpha 100 down from 120", 29, 0, 0, 0, 219, false},
    {"falling shard: age = param", 30, 0, 25, 0, 25, false},
    {"flat shard", 31, 0, 25, 0, 25, false},
    {"floating shard", 32, 0, 25, 0, 25, false},
    {"dust", 33, 0, 0, 0, 120, false},
    {"dust with a life (and a rising step)", 33, 0, 0, 50, 51, true, 6.0f},
    {"crackle", 34, 0, 0, 0, 27, false},
    {"streak", 35, 0, 0, 20, 21, true},
    {"spin", 38, 0, 0, 0, 30, false},
    {"flash", 39, 0, 0, 0, 20, false},
    {"turner", 40, 0, 1, 0, 40, false},
    {"long turner", 40, 0, 3, 0, 60, false},
    {"dark cloud in view", 50, 0, 0, 0, 0, true},
    {"mote: up to 180, then down", 52, 0, 0, 0, 360, false},
    {"pulse", 56, 0, 0, 0, 25, false},
    {"ember", 58, 0, 0, 0, 40, false},
    {"vanish: scale 2 down by 0.1", 59, 0, 0, 0, 20, false},
    {"shock ring", 70, 0, 0, 0, 22, true},
    {"narrow ring", 71, 0, 0, 0, 15, true},
    {"wide ring", 72, 0, 0, 0, 30, false},
    {"decoy ring without a decoy", 73, 0, 0, 0, 20, false},
    {"sparkle", 101, 0, 0, 0, 40, false},
    {"blue flame", 102, 0, 0, 0, 16, false},
    {"spoke emitter", 104, 0, 0, 0, 60, false},
    {"bubble on the heroine", 105, 0, 0, 0, 40, false},
    {"explosion", 106, 0, 0, 0, 16, true},
    {"bubble", 107, 0, 0, 0, 40, false},
    {"slow explosion", 108, 0, 0, 0, 24, true},
    {"splash", 109, 0, 0, 0, 15, true},
    {"danger tint: drawn in its last call, but faded to 0 by then", 110, 0, 0, 0, 120, false},
    {"chip", 127, 0, 0, 0, 40, false},
    {"smoke", 128, 0, 0, 0, 16, true},
    {"dust puff", 129, 0, 0, 0, 11, true},
    {"rising mote", 130, 0, 0, 0, 80, false},
    {"heroine strip", 133, 0, 0, 0, 0, true},
    {"heroine strip past its cell limit", 133, 0, 20, 0, 1, false},
    {"large heroine strip", 134, 0, 0, 0, 0, true},
    {"large heroine strip past its cell limit", 134, 0, 23, 0, 1, false},
    {"heroine flash", 135, 0, 0, 0, 4, false},
    {"fading tint", 140, 0, 4, 0, 26, false},
    {"flash tint: up to 15, then down by 15", 140, 0, 3, 0, 31, false},
    {"tint of another cell: no end", 140, 0, 0, 0, 0, true},
    {"upside-down balloon", 160, 0, 0, 0, 40, false},
    {"sinking shadow: drawn in its last call, but faded to 0 by then", 166, 0, 0, 0, 90, false},
    {"wipe square", 199, 0, 0, 0, 2000, false},
    {"screen sparkle", 200, 0, 0, 0, 40, false},
    {"damage number", 201, 0, 0, 0, 90, false},
    {"falling sparkle", 203, 0, 0, 0, 40, false},
    {"fade kind: 70 down by 5 from 90", 300, 0, 0, 0, 103, false},
};

// Each row gets a fresh record at (300, 200) and runs through RunUntilEnd. Rows with endAge 0 must
// survive all 2500 calls, and every other row must end at exactly its age.
TEST_F(cEffectTest, EveryKindEndsAtItsAgeAndDrawsItsLastCallAsItsRowSays)
{
    for (const EndCase& c : kEndCases) {
        cEffect& e = Start({.x = 300.0f, .y = 200.0f, .kind = Kind(c.kind), .cell = c.cell, .alphaStep = c.alphaStep,
                            .life = c.life, .subtype = c.subtype});
        // 2500 calls lies above the largest expected end, the wipe square at 2000, so every ending
        // row has room to end.
        const Run run = RunUntilEnd(e, 2500);
        EXPECT_EQ(run.endAge, c.endAge) << c.what << " (kind " << c.kind << ")";
        EXPECT_EQ(run.lastDrew, c.lastDrew) << c.what << " (kind " << c.kind << ")";
        // Only rows that end check the type. A type of 0 after the end is what lets the manager's
        // ring hand the record out again.
        if (c.endAge != 0) {
            EXPECT_EQ(e.type, 0) << c.what << ": the slot is free for the ring";
        }
        // Clearing between rows keeps the queue small. RunUntilEnd itself only compares sizes, so
        // the result does not depend on this.
        ClearDrawQueue();
    }
}

// Kinds without a rule: the game creates 0, 46, 57, 64, 77, 85, 123 and 150 from some objects.
TEST_F(cEffectTest, KindsWithoutARuleStayActiveAndDrawNothing)
{
    // Mixes kinds the game creates with values around and outside the table's range, including
    // 1000 and -5. Each starts with speed 3, cell 4 and alpha 90, so any motion, cell change or
    // fade from a hidden rule would show.
    for (const int kind : {0, 36, 46, 57, 64, 77, 85, 123, 150, 202, 204, 299, 301, 1000, -5}) {
        cEffect& e = Start({.x = 300.0f, .y = 200.0f, .kind = Kind(kind), .speed = 3.0f, .cell = 4, .alpha = 90});
        // 500 calls is well past every end age in the table except the long-lived ones, which
        // gives a rule-less kind every chance to misbehave.
        const Run run = RunUntilEnd(e, 500);
        EXPECT_EQ(run.endAge, 0) << kind;
        EXPECT_EQ(run.draws, 0) << kind;
        // The age still advances by one per call even though nothing else changes: 500 calls give
        // age 500.
        EXPECT_EQ(e.age, 500) << kind;
        EXPECT_EQ(e.x, 300.0f) << kind << ": no motion";
        EXPECT_EQ(e.alpha, 90) << kind;
        EXPECT_EQ(e.cell, 4) << kind;
    }
    // The world pass still culls them once they are out of view.
    cEffect& e = Start({.x = 2000.0f, .y = 200.0f, .kind = EffectKind::kInert46});
    // Two steps are run before the manager pass so the record is an established effect when the
    // pass looks at it.
    Step(e);
    Step(e);
    // The manager's Update, not the effect's own step, is what clears `active` for this far-right
    // record.
    g_CharacterManager.Update();
    EXPECT_EQ(e.active, 0);
}

// Expected first-frame draw command for one kind: the sheet slot, the cell, the priority, the
// position, whether it is centred, and the colour under a mask.
struct FirstDraw
{
    const char* what;
    int kind;
    int subtype;
    int cellArg;
    int slot; // -1: nothing drawn
    int cell; // -1: a random cell
    int priority;
    float x;
    float y;
    bool centred;
    // Compared after masking with colourMask, so bits outside the mask may hold anything.
    std::uint32_t colour;
    std::uint32_t colourMask = 0xFFFFFFFFu; // which bits are fixed (the rest is random)
};

// The effect stands at (300, 200) with the camera at (100, 40): camera placement draws at
// (200, 160), screen placement at (300, 200). Speed 0, alpha 255, scale 1, no steps.
constexpr std::uint32_t kRgb = 0x00FFFFFFu;
// NaN compares unequal to everything, including itself. Rows using it are detected with
// std::isnan, and their position check is skipped rather than compared.
constexpr float kRandom = std::numeric_limits<float>::quiet_NaN(); // a random place
// Keeps only the alpha byte, so a row with a random RGB still pins its alpha. kRgb above does the
// opposite, keeping the low 24 bits and leaving alpha free. For example, the on-screen spark row
// needs `colour & 0xFF000000` to equal 0xFA000000, whatever its RGB.
constexpr std::uint32_t kAlpha = 0xFF000000u;
// Rows with slot -1 expect an empty queue after the first call; their remaining fields are zeros
// and are not read.
const FirstDraw kFirstDraws[] = {
    {"particle: yellow", 1, 0, 0, 61, 0, 38767, 200, 160, true, 0xFFD7D700u},
    {"particle on screen, cell 13", 1, 9, 3, 61, 13, 33257, 300, 200, true, 0xFF404040u},
    {"streak particle", 1, 0, 10, 61, 19, 38767, 200, 160, true, 0xFF404040u},
    {"spark: fades from the start without a life", 2, 0, 0, 64, 0, 38767, 200, 160, true, 0xFA404040u},
    {"spark on screen", 2, 2, 0, 64, 0, 33257, 300, 200, true, 0xFA000000u, kAlpha},
    {"blue spark", 2, 10, 0, 64, 0, 33257, 200, 160, true, 0xFA4040FAu},
    {"violet spark", 2, 20, 0, 65, 0, 38767, 200, 160, true, 0xFA321632u},
    {"tumbler", 3, 0, 1, 54, 1, 38767, 200, 160, true, 0xFF000000u, kAlpha},
    {"tumbler on screen", 3, 1, 1, 54, 1, 33227, 300, 200, true, 0xFF000000u, kAlpha},
    {"particle B", 4, 0, 3, 62, 13, 38767, 200, 160, true, 0xFF000000u, kAlpha},
    {"twinkle", 5, 0, 0, 60, -1, 38767, 200, 160, true, 0xFF404040u},
    {"puff", 6, 0, 2, 57, 2, 38767, 200, 160, true, 0xFF404040u},
    {"puff on screen", 6, 10, 2, 57, 2, 33257, 300, 200, true, 0xFF404040u},
    {"puff on the heroine", 7, 0, 2, 57, 2, 38767, 100, 40, true, 0xFF404040u},
    {"flame", 8, 0, 0, 90, 0, 39817, 200, 160, true, 0xFFFF320Au},
    {"flame jet", 9, 0, 0, 90, 1, 39817, 200, 160, true, 0xFFFF320Au},
    {"swirl", 10, 0, 0, 56, 0, 38767, 200, 160, true, 0xFF404040u},
    {"flip-book 11", 11, 0, 0, 88, 0, 38767, 200, 160, true, 0xFFFF6840u},
    {"flip-book 11, blue", 11, 11, 0, 88, 0, 38767, 200, 160, true, 0xFF4068FFu},
    {"flip-book 12, yellow", 12, 15, 0, 89, 0, 38767, 200, 160, true, 0xFFE8E840u},
    {"flip-book 13", 13, 0, 0, 86, 0, 38767, 200, 160, true, 0xFA404040u},
    {"flip-book 14", 14, 0, 0, 87, 0, 38767, 200, 160, true, 0xFA404040u},
    {"flip-book 15, green", 15, 13, 0, 82, 0, 38767, 200, 160, true, 0xFA40FF82u},
    {"flip-book 16", 16, 0, 0, 85, 0, 38767, 200, 160, true, 0xFA404040u},
    {"flip-book 17", 17, 0, 0, 80, 0, 38767, 200, 160, true, 0xFA40FF50u},
    {"flip-book 18", 18, 0, 0, 84, 0, 38767, 200, 160, true, 0xFA404040u},
    {"flip-book 19", 19, 0, 0, 83, 0, 38767, 200, 160, true, 0xFF404040u},
    {"flip-book 21", 21, 0, 0, 81, 0, 38767, 200, 160, true, 0xFA404040u},
    {"smoke ring", 20, 0, 0, 59, 0, 38767, 200, 160, true, 0xE6404040u},
    {"implode, 10 px up", 22, 0, 0, 57, 3, 38767, 200, 150, true, 0x9E404040u},
    {"debris: falls from the start", 23, 0, 2, 237, 2, 39767, 200, 160.15f, true, 0xFF404040u},
    {"burst", 24, 0, 0, 51, 0, 38767, 200, 160, true, 0xFA404040u},
    {"small burst", 24, 1, 0, 52, 0, 38767, 200, 160, true, 0xFA404040u},
    {"particle emitter", 25, 0, 0, -1, 0, 0, 0, 0, true, 0},
    {"spark emitter", 26, 0, 0, -1, 0, 0, 0, 0, true, 0},
    {"grey tumbler", 28, 0, 1, 55, 1, 38767, 200, 160, true, 0xFF000000u, kAlpha},
    {"glow", 29, 0, 0, 92, 0, 40266, 200, 160, true, 0x64404040u},
    {"shard", 30, 0, 25, 47, -1, 38767, 200, 160.25f, true, 0xAA404040u},
    {"dust", 33, 0, 0, 72, 0, 38767, 200, 160, true, 0xC2000000u, kAlpha},
    {"dust B", 33, 0, 1, 73, 5, 38767, 200, 160, true, 0xC2000000u, kAlpha},
    {"crackle", 34, 0, 0, 51, 0, 38767, 200, 160, true, 0xFF404040u},
    {"streak", 35, 0, 0, 61, 21, 38767, 200, 160, true, 0xED000000u, kAlpha},
    {"spin", 38, 0, 0, 57, 5, 38767, 200, 160, true, 0xC3404040u},
    {"flash", 39, 0, 0, 77, 0, 38767, 200, 160, true, 0xFF404040u},
    {"turner", 40, 0, 1, 77, 1, 38767, 200, 160, true, 0x46404040u},
    {"dark cloud, black", 50, 0, 0, 91, -1, 38767, 200, 160, true, 0x1E000000u},
    {"mote: starts at alpha 0", 52, 0, 0, -1, 0, 0, 0, 0, true, 0},
    {"pulse", 56, 0, 0, 50, 0, 38767, 200, 160, true, 0xE4404040u},
    {"ember", 58, 0, 3, 62, 3, 38767, 200, 160, true, 0xFFDC7E2Eu},
    {"vanish", 59, 0, 0, 27, 29, 40267, 200, 160, true, 0xC8404040u},
    {"shock ring", 70, 0, 0, 58, 4, 38767, 200, 160, true, 0xF0404040u},
    {"narrow ring", 71, 0, 0, 58, 4, 38767, 200, 160, true, 0xF0404040u},
    {"wide ring", 72, 0, 0, 58, 4, 38767, 200, 160, true, 0xF0404040u},
    {"decoy ring, no decoy out", 73, 0, 0, -1, 0, 0, 0, 0, true, 0},
    {"sparkle", 101, 0, 0, 63, 0, 38767, 200, 160, true, 0x004A4A18u, kRgb},
    {"blue flame", 102, 0, 0, 53, 1, 38767, 200, 160, true, 0xC86868A8u},
    {"spoke emitter", 104, 0, 0, -1, 0, 0, 0, 0, true, 0},
    {"bubble on the heroine", 105, 0, 0, 64, 1, 38767, 200, 160, true, 0x002D2D5Au, kRgb},
    {"explosion", 106, 0, 0, 68, 0, 38767, 200, 160, true, 0xFF404040u},
    {"bubble", 107, 0, 0, 64, 1, 38767, 200, 160, true, 0x002D2D5Au, kRgb},
    {"slow explosion", 108, 0, 0, 68, 0, 38767, 200, 160, true, 0x78404040u},
    {"splash", 109, 0, 0, 56, 1, 38767, 200, 160, true, 0x71404040u},
    {"danger tint: whole view", 110, 0, 0, 66, 0, 38767, 0, 0, false, 0x4A404040u},
    {"chip", 127, 0, 2, 69, 2, 38767, 200, 160, true, 0xFF808080u},
    {"smoke", 128, 0, 0, 70, 1, 38767, 200, 160, true, 0xC8404040u},
    {"dust puff", 129, 0, 0, 50, 1, 38767, 200, 160, true, 0xF040321Eu},
    {"rising mote: its own random speeds", 130, 0, 0, 64, 2, 38767, kRandom, kRandom, true, 0x0D000000u, kAlpha},
    {"flash tint: whole view", 140, 0, 3, 66, 3, 38767, 0, 0, false, 0xFF404040u},
    {"upside-down balloon", 160, 0, 0, 75, 0, 40268, 200, 140, false, 0xFF404040u},
    {"sinking shadow", 166, 0, 0, 77, 1, 42367, 200, 162, false, 0x1646322Du},
    {"screen sparkle", 200, 0, 2, 257, 2, 33267, 300, 200, true, 0xFFC8C8C8u},
    {"falling sparkle", 203, 0, 5, 74, 5, 33267, 300, 200, true, 0xFF404040u},
    {"fade kind", 300, 0, 0, 257, 0, 40267, 200, 160, true, 0x46502020u},
};

// Every row is started at (300, 200) under the same camera and stepped once. The single command it
// queues is then checked against the row.
TEST_F(cEffectTest, FirstFrameDrawsEachKindsSheetCellPriorityPlacementAndColour)
{
    // The camera stays put for the whole loop; rows differ only in kind, cell and subtype.
    g_StageCamera.ScrollX = 100.0f;
    g_StageCamera.ScrollY = 40.0f;
    for (const FirstDraw& c : kFirstDraws) {
        // Cleared per row so that index 0 is this row's command.
        ClearDrawQueue();
        cEffect& e = Start({.x = 300.0f, .y = 200.0f, .kind = Kind(c.kind), .cell = c.cellArg, .subtype = c.subtype});
        Step(e);
        if (c.slot < 0) {
            EXPECT_TRUE(g_DrawQueue.empty()) << c.what;
            continue;
        }
        // Asserting rather than expecting stops the row before `g_DrawQueue[0]` is read from an
        // empty or over-full queue.
        ASSERT_EQ(g_DrawQueue.size(), 1u) << c.what;
        const DrawCommand& d = g_DrawQueue[0];
        EXPECT_EQ(d.kind, DrawCommand::KindCell) << c.what;
        // Compares the sheet pointer against the address of the table entry, so the slot must be
        // the exact one, not an equal copy.
        EXPECT_EQ(d.sheet, &SpriteSheetTable[static_cast<std::size_t>(c.slot)]) << c.what;
        // Rows with cell -1 draw a random cell, so only they skip this check.
        if (c.cell >= 0) {
            EXPECT_EQ(d.cell, c.cell) << c.what;
        }
        EXPECT_EQ(d.priority, c.priority) << c.what;
        // Either both coordinates are checked or neither; a NaN x stands for the whole position.
        if (!std::isnan(c.x)) {
            EXPECT_FLOAT_EQ(d.x, c.x) << c.what;
            EXPECT_FLOAT_EQ(d.y, c.y) << c.what;
        }
        EXPECT_EQ(d.centred, c.centred) << c.what;
        // On failure the message prints the full drawn colour in hex, since the expected value is
        // only the masked part.
        EXPECT_EQ(d.colour & c.colourMask, c.colour) << c.what << std::hex << " drew 0x" << d.colour;
        // Where the colour is random it is the record's own.
        if (c.colourMask != 0xFFFFFFFFu && c.colourMask != kRgb) {
            EXPECT_EQ(d.colour, MakeArgb(e.alpha, e.red, e.green, e.blue)) << c.what;
        }
    }
}

// Strip and rectangle kinds queue a source rectangle cut from a sheet and a destination rectangle.
// Both are checked as four exact floats each, at the same camera as the cell test.
TEST_F(cEffectTest, RectangleKindsCutTheirStripsAtTheirFirstFrame)
{
    g_StageCamera.ScrollX = 100.0f;
    g_StageCamera.ScrollY = 40.0f;
    // `src` and `dst` are x, y, width, height in that order.
    struct RectCase
    {
        int kind;
        int slot;
        float src[4];
        float dst[4];
        int priority;
        std::uint32_t colour;
    };
    const RectCase cases[] = {
        {27, 18, {1410, 0, 40, 82}, {160, 78, 80, 164}, 39737, 0xFF404040u},
        {133, 16, {720, 80, 40, 80}, {180.5f, 120.25f, 40, 80}, 38767, 0xFF404040u},
        {134, 16, {720, 2400, 80, 80}, {160.5f, 120.25f, 80, 80}, 39777, 0xFF404040u},
        {135, 16, {480, 2840, 160, 120}, {200.5f, 160.25f, 160, 120}, 39772, 0xFFFFFFFFu},
        {199, 12, {0, 0, 60, 60}, {300.5f, 200.25f, 60, 60}, 32762, 0x14FFFFFFu},
    };
    for (const RectCase& c : cases) {
        ClearDrawQueue();
        // Kind 199 is started at alpha 0 and the others at 255. Kind 199's expected colour is
        // therefore what its own first step makes of a zero alpha.
        cEffect& e = Start({.x = 300.5f, .y = 200.25f, .kind = Kind(c.kind), .alpha = c.kind == 199 ? 0 : 255});
        Step(e);
        ASSERT_EQ(g_DrawQueue.size(), 1u) << c.kind;
        const DrawCommand& d = g_DrawQueue[0];
        EXPECT_EQ(d.kind, DrawCommand::KindRect) << c.kind;
        EXPECT_EQ(d.sheet, &SpriteSheetTable[static_cast<std::size_t>(c.slot)]) << c.kind;
        // Packing the four floats into std::array makes one exact comparison of the whole
        // rectangle, with no float tolerance.
        EXPECT_EQ((std::array {d.srcX, d.srcY, d.srcWidth, d.srcHeight}),
                  (std::array {c.src[0], c.src[1], c.src[2], c.src[3]}))
            << c.kind;
        EXPECT_EQ((std::array {d.dstX, d.dstY, d.dstWidth, d.dstHeight}),
                  (std::array {c.dst[0], c.dst[1], c.dst[2], c.dst[3]}))
            << c.kind << " (kind 27 truncates its corner to whole pixels)";
        EXPECT_EQ(d.priority, c.priority) << c.kind;
        EXPECT_EQ(d.colour, c.colour) << c.kind;
    }
    // The strips step with the pass's frame counter: kind 27 a frame every 6 ticks, kind 133
    // one every 7, kind 134 one every 8.
    cEffect& strip = Start({.x = 300.0f, .y = 200.0f, .kind = EffectKind::kHeroineStrip});
    // After 14 calls the newest command must cut at 800, two 40-px cells past the 720 that the
    // kind-133 row expects on its first frame.
    for (int i = 0; i < 14; ++i)
        Step(strip);
    EXPECT_EQ(g_DrawQueue.back().srcX, 800.0f);
}

// The record's speed carries the number, and its angle and subtype pick the sheet and suffix. Each
// case is drawn once, and every queued cell is checked for sheet, digit, pitch, baseline,
// priority, colour and scale.
TEST_F(cEffectTest, DamageNumberDrawsItsDigitsAtTheirPitchWithSuffixCells)
{
    // The rows read as the number times ten written in decimal digits: 12.3 gives 1, 2, 3; 250.0
    // gives 2, 5, 0, 0; 10000 gives six digits. In every suffixed row the suffix cell is 10 plus
    // the subtype, for example subtype 3 gives cell 13.
    struct DigitCase
    {
        float value;
        int angle;
        int subtype;
        int slot;
        std::vector<int> cells; // the digits, then the suffix
        float pitch;
        bool suffix;
    };
    const DigitCase cases[] = {
        {0.5f, 0, 0, 260, {5}, 18.0f, false},
        {12.3f, 0, 0, 260, {1, 2, 3}, 27.0f, false},
        {12.3f, 0, 2, 260, {1, 2, 3}, 27.0f, false}, // sheet 260 has no suffixes
        {12.3f, 2, 1, 261, {1, 2, 3, 11}, 27.0f, true},
        {4.2f, 4, 2, 262, {4, 2, 12}, 18.0f, true},
        {250.0f, 3, 3, 263, {2, 5, 0, 0, 13}, 54.0f, true},
        {-7.0f, 0, 0, 260, {0}, 18.0f, false},                      // negative values show 0
        {5'000'000.0f, 1, 0, 262, {9, 9, 9, 9, 9, 9}, 36.0f, false}, // six digits at most
        {10000.0f, 2, 3, 261, {1, 0, 0, 0, 0, 0, 13}, 36.0f, true}, // seven cells in all
    };
    for (const DigitCase& c : cases) {
        ClearDrawQueue();
        cEffect& e = Start({.x = 300.0f, .y = 200.0f, .kind = EffectKind::kDamageNumber, .speed = c.value,
                            .angle = c.angle,
                            .subtype = c.subtype});
        Step(e);
        // The command count is the digit count plus one when there is a suffix, so a missing or
        // extra cell fails here before indexing.
        ASSERT_EQ(g_DrawQueue.size(), c.cells.size()) << c.value;
        const DrawCommand& first = g_DrawQueue[0];
        // The first digit stands exactly at the record's position, and every later cell is placed
        // relative to it.
        EXPECT_FLOAT_EQ(first.x, e.x);
        EXPECT_FLOAT_EQ(first.y, e.y);
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
            const DrawCommand& d = g_DrawQueue[i];
            EXPECT_EQ(d.sheet, &SpriteSheetTable[static_cast<std::size_t>(c.slot)]) << c.value;
            EXPECT_EQ(d.cell, c.cells[i]) << c.value << " cell " << i;
            EXPECT_FLOAT_EQ(d.x, first.x + c.pitch * static_cast<float>(i)) << c.value << " cell " << i;
            const bool isSuffix = c.suffix && i + 1 == c.cells.size();
            // Only the last cell of a suffixed row sits 10 px lower; the digits share one
            // baseline.
            EXPECT_FLOAT_EQ(d.y, first.y + (isSuffix ? 10.0f : 0.0f)) << c.value;
            EXPECT_FALSE(d.centred);
            EXPECT_EQ(d.priority, 38769);
            EXPECT_EQ(d.colour, 0xFF404040u);
            EXPECT_FLOAT_EQ(d.scaleX, 0.3f); // 0.2, grown once
        }
    }
    // The scale grows by 0.1 a frame up to the cap of the number's size (x 1.5 on sheet 263).
    cEffect& e = Start({.x = 300.0f, .y = 200.0f, .kind = EffectKind::kDamageNumber, .speed = 12.3f, .angle = 3});
    // Cleared before each call so that indices 0 and 1 are the last frame's first two digits.
    for (int i = 0; i < 30; ++i) {
        ClearDrawQueue();
        Step(e);
    }
    // 0.2 plus 30 growths of 0.1 would be 3.2, so the expected 2.1 is the cap, not the sum.
    EXPECT_FLOAT_EQ(g_DrawQueue[0].scaleX, 2.1f);
    EXPECT_FLOAT_EQ(g_DrawQueue[1].x - g_DrawQueue[0].x, 40.5f);
}

// Records the vertical velocity after each of 89 calls, then checks the first launch, a bounce,
// and the fade that ends on the 90th call.
TEST_F(cEffectTest, DamageNumberBouncesAndFadesOut)
{
    cEffect& e = Start({.x = 300.0f, .y = 200.0f, .kind = EffectKind::kDamageNumber, .speed = 1.0f});
    std::vector<float> velocities;
    for (int i = 0; i < 89; ++i) {
        Step(e);
        velocities.push_back(e.velY);
    }
    // The launch range is the random -7 to -4 range plus the 0.25 pull seen in the random-order
    // test, that is -6.75 to -3.75.
    EXPECT_GE(velocities[0], -7.0f + 0.25f);
    EXPECT_LE(velocities[0], -4.0f + 0.25f);
    // An exact -5.0 anywhere in the sequence is taken as the bounce having happened.
    EXPECT_NE(std::find(velocities.begin(), velocities.end(), -5.0f), velocities.end()) << "bounced";
    // 15 drops of 18 remove 270, more than the 255 it starts at, so the clamp leaves 0.
    EXPECT_EQ(e.alpha, 0); // from age 75: 15 drops of 18
    // Still active after 89 calls; the 90th ends it, matching the table's damage-number row.
    EXPECT_EQ(e.active, 1);
    Step(e);
    EXPECT_EQ(e.active, 0);
}

// Kinds 1 and 4 with subtype 10 fly toward the heroine's committed position. They end only once
// strictly closer than 10 px.
TEST_F(cEffectTest, HomingEndsStrictlyWithinTenPixelsOfTheHeroine)
{
    // The committed position is what homing reads; it is set before any record starts.
    cPlayerObj.committedX = 200.0f;
    cPlayerObj.committedY = 80.0f;
    for (const int kind : {1, 4}) {
        // From 20 px at full speed the first step lands exactly 10.0 px away: it keeps flying.
        cEffect& e = Start({.x = 220.0f, .y = 80.0f, .kind = Kind(kind), .speed = 10.0f, .subtype = 10});
        ClearDrawQueue();
        Step(e);
        // One call at speed 10 moves the record from 220 to 210, exactly 10 px from the heroine at
        // x 200.
        EXPECT_EQ(e.x, 210.0f) << kind;
        EXPECT_EQ(e.active, 1) << kind << ": at 10.0 px it keeps flying";
        EXPECT_EQ(g_DrawQueue.size(), 1u) << kind;
        ClearDrawQueue();
        Step(e);
        EXPECT_EQ(e.active, 0) << kind;
        EXPECT_TRUE(g_DrawQueue.empty()) << kind << ": the arriving call draws nothing";

        // Half a pixel closer and the first step arrives.
        cEffect& near = Start({.x = 219.5f, .y = 80.0f, .kind = Kind(kind), .speed = 10.0f, .subtype = 10});
        Step(near);
        EXPECT_EQ(near.active, 0) << kind;
    }
    // The speed grows by 1.5 a frame up to 10; the vertical step comes first.
    cEffect& e = Start({.x = 200.0f, .y = 300.0f, .kind = EffectKind::kParticle, .speed = 0.0f, .subtype = 10});
    // From speed 0, the first call raises the speed to 1.5 and already moves by the new speed, so
    // growth happens before the move: y goes from 300 to 298.5.
    Step(e);
    EXPECT_FLOAT_EQ(e.speed, 1.5f);
    EXPECT_FLOAT_EQ(e.y, 298.5f);
    // Eleven calls would reach 16.5 without the cap; the expected 10 shows the cap holds.
    for (int i = 0; i < 10; ++i)
        Step(e);
    EXPECT_FLOAT_EQ(e.speed, 10.0f);
}

// "> N" ends draw in the call that ends them, also the two that end before their draw.
TEST_F(cEffectTest, KindsThatEndAfterNDrawInTheCallThatEndsThem)
{
    // Each kind is stepped to one call before its table end, forced visible, and then given its
    // ending call.
    for (const int kind : {24, 106, 110, 166}) {
        cEffect& e = Start({.x = 300.0f, .y = 200.0f, .kind = Kind(kind)});
        // The end ages match the table rows for these kinds: 20, 16, 120 and 90.
        const int end = kind == 24 ? 20 : kind == 106 ? 16 : kind == 110 ? 120 : 90;
        // Starts at 1, so end - 1 calls run here and the next call is the ending one.
        for (int i = 1; i < end; ++i)
            Step(e);
        ASSERT_EQ(e.active, 1) << kind;
        e.alpha = 200; // visible, whatever its fade did
        ClearDrawQueue();
        Step(e);
        EXPECT_EQ(e.active, 0) << kind;
        // The table rows for 110 and 166 record no draw only because their alpha has reached 0 by
        // then. With alpha 200 the same ending call queues one command.
        EXPECT_EQ(g_DrawQueue.size(), 1u) << kind;
    }
}

// In the rotation state a turner ends on its very first call and queues nothing, unlike the turner
// row in the table that runs to 40.
TEST_F(cEffectTest, TurnerDuringARotationEndsWithoutDrawing)
{
    // The state is set before Start, so the record is created while the scene is rotating.
    g_StageScene.State = StageSceneState::Rotate;
    cEffect& e = Start({.x = 300.0f, .y = 200.0f, .kind = EffectKind::kTurner, .cell = 2});
    Step(e);
    EXPECT_EQ(e.active, 0);
    EXPECT_EQ(e.age, 1);
    EXPECT_TRUE(g_DrawQueue.empty());
}

// After 30 calls the spin ends with alpha exactly 50 and scale 0.5 + 30 × 0.05 = 2.0, both reached
// by its own steps.
TEST_F(cEffectTest, SpinEndsAtAlphaFiftyByItsOwnUnclampedFade)
{
    cEffect& e = Start({.x = 300.0f, .y = 200.0f, .kind = EffectKind::kSpin});
    const Run run = RunUntilEnd(e, 100);
    EXPECT_EQ(run.endAge, 30);
    EXPECT_EQ(e.alpha, 50);
    EXPECT_NEAR(e.scale, 0.5f + 30 * 0.05f, 1e-4);
}

// AddAlpha keeps alpha within 0 to 255 whatever the step. Kinds whose own steps fade below zero
// therefore never draw with a wrapped alpha.
TEST_F(cEffectTest, AddAlphaStaysWithinTheByteAndFadesClampAtZero)
{
    cEffect e;
    e.alpha = 250;
    // 250 + 20 = 270 is held at 255.
    e.AddAlpha(20);
    EXPECT_EQ(e.alpha, 255);
    e.AddAlpha(-1000);
    EXPECT_EQ(e.alpha, 0);
    e.alpha = 10;
    // The most negative 32-bit step still leaves 0.
    e.AddAlpha(std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(e.alpha, 0);
    // A dim bubble fades below zero by its own steps; the clamp keeps its colour word from
    // wrapping to a bright alpha.
    cEffect& bubble = Start({.x = 300.0f, .y = 200.0f, .kind = EffectKind::kBubbleOnHeroine});
    // 39 calls stay one short of the bubble's table end at 40, so every call here is a live frame.
    for (int i = 0; i < 39; ++i) {
        ClearDrawQueue();
        Step(bubble);
        ASSERT_GE(bubble.alpha, 0);
        if (!g_DrawQueue.empty()) {
            // The top byte of the ARGB word is the alpha.
            EXPECT_LE(g_DrawQueue[0].colour >> 24, 200u);
        }
    }
    // The danger tint rises for 10 frames and then drops by 9 for a hundred more: it stays at 0.
    cEffect& tint = Start({.kind = EffectKind::kDangerTint});
    // 119 calls stop one short of the danger tint's table end at 120.
    for (int i = 0; i < 119; ++i)
        Step(tint);
    EXPECT_EQ(tint.alpha, 0);
}

// The cloud is driven by the manager's passes rather than Step, so the world pass's culling and
// the cloud's own far-away end both take part.
TEST_F(cEffectTest, DarkCloudKeepsItselfFarOutsideTheViewAndEndsOnlyFarAway)
{
    // Clearing first makes the cloud `effects[0]`.
    g_CharacterManager.ClearEffects();
    // 1100 px right of the view: far beyond the world pass's culling band.
    g_CharacterManager.CreateEffect({.x = 480.0f + 1100.0f, .y = 200.0f, .kind = EffectKind::kDarkCloud});
    cEffect& e = *g_CharacterManager.effects[0];
    // Ten rounds of the world pass and the effect pass. The cloud must survive both and have set
    // its own keep flag.
    for (int i = 0; i < 10; ++i) {
        g_CharacterManager.Update();
        g_CharacterManager.UpdateAndDrawEffects();
    }
    EXPECT_EQ(e.active, 1);
    EXPECT_EQ(e.keep, 1);
    // The same cloud 1200 px beyond the right edge ends itself.
    e.x = 480.0f + 1200.0f + 0.5f;
    g_CharacterManager.UpdateAndDrawEffects();
    EXPECT_EQ(e.active, 0);
    // Left and top bounds include the edge itself: x <= scroll - 1200 ends.
    g_StageCamera.ScrollX = 100.0f;
    // Exactly at scroll minus 1200, so the boundary value itself counts as far away.
    cEffect& left = Start({.x = 100.0f - 1200.0f, .y = 200.0f, .kind = EffectKind::kDarkCloud});
    Step(left);
    EXPECT_EQ(left.active, 0);
    // One pixel inside on x and 999 px up on y: inside both bounds, so it stays.
    cEffect& inside = Start({.x = 100.0f - 1199.0f, .y = 200.0f - 999.0f, .kind = EffectKind::kDarkCloud});
    Step(inside);
    EXPECT_EQ(inside.active, 1);
}

// A record reused by the ring must not keep the previous occupant's life. With life 0 it takes the
// kind's default end.
TEST_F(cEffectTest, RecycledRecordWithoutLifeEndsAtItsKindsDefault)
{
    cEffect& first = Start({.x = 300.0f, .y = 200.0f, .kind = EffectKind::kParticle, .life = 45});
    Step(first);
    // The ring comes round to the same record: life 0 means the kind's default, not 45.
    g_CharacterManager.effectCursor = 0;
    first.active = 0;
    g_CharacterManager.CreateEffect({.x = 300.0f, .y = 200.0f, .kind = EffectKind::kParticle});
    ASSERT_EQ(g_CharacterManager.effects[0].get(), &first);
    EXPECT_EQ(first.life, 0);
    // Ends at 30 like the table's plain particle row, not at 46 as a life of 45 would give.
    EXPECT_EQ(RunUntilEnd(first, 100).endAge, 30);
}

// Values written after Start but before the first Step stand in for what an earlier user of the
// record left behind.
TEST_F(cEffectTest, FirstFrameClearsTheFallAndExtraOfThePreviousOccupant)
{
    cEffect& e = Start({.x = 300.0f, .y = 200.0f, .kind = EffectKind::kFloatingShard, .cell = 40});
    e.velY = 50.0f;
    e.extra = 3.0f;
    Step(e);
    // Kind 32 does not fall, so the cleared velocity stays 0 after the first frame too.
    EXPECT_EQ(e.velY, 0.0f) << "kind 32 floats: its fall stays 0";
    EXPECT_EQ(e.extra, 0.0f);
}

// Each section reseeds the game's generator and a std::mt19937 with the same default seed. It then
// replays the expected draws in order, so any reordering of draws changes the values.
TEST_F(cEffectTest, RandomDrawsComeInTheirOrderAlsoWhileDrawing)
{
    cPlayerObj.committedX = 200.0f;
    cPlayerObj.committedY = 80.0f;
    // Kind 25 on an even frame: the horizontal offset, then the scale of a new particle.
    Brimel::SeedRandom(std::mt19937::default_seed);
    std::mt19937 reference;
    // Maps a raw draw into 0 to 1, both ends included: a raw value of 50000000 gives 0.5, and
    // 100000000 gives 1.0.
    auto unit = [&reference] { return static_cast<float>(reference() % 100000001u) / 100000000.0f; };
    cEffect& emitter = Start({.x = 0.0f, .y = 0.0f, .kind = EffectKind::kHeroineParticles});
    Step(emitter);
    // The second call is the emitting one. Its child is the next record, `effects[1]`.
    Step(emitter);
    const cEffect& child = *g_CharacterManager.effects[1];
    ASSERT_EQ(child.type, 1);
    // The offset is drawn before the scale. Swapping the two calls here would swap the values the
    // test expects.
    const float dx = -30.0f + unit() * 60.0f;
    const float scale = 0.5f + unit() * 0.5f;
    EXPECT_FLOAT_EQ(child.x, 200.0f + dx);
    // 30 px below the heroine's committed y of 80.
    EXPECT_FLOAT_EQ(child.y, 110.0f);
    EXPECT_FLOAT_EQ(child.scale, scale);
    EXPECT_EQ(child.life, 50);
    EXPECT_EQ(child.alphaStep, -2);
    EXPECT_FLOAT_EQ(child.moveAngle, 49152.0f);

    // Kind 201: the bounce velocity, then the drift.
    Brimel::SeedRandom(std::mt19937::default_seed);
    // Both generators are reseeded so that this section starts from the same stream as the first
    // one.
    reference.seed(std::mt19937::default_seed);
    cEffect& number = Start({.x = 300.0f, .y = 200.0f, .kind = EffectKind::kDamageNumber, .speed = 1.0f});
    Step(number);
    const float velY = -7.0f + unit() * 3.0f + 0.25f;
    const float drift = -1.5f + unit() * 3.0f;
    EXPECT_FLOAT_EQ(number.velY, velY);
    // The drift is kept in `param` and already applied to x in the same first call.
    EXPECT_FLOAT_EQ(number.param, drift);
    EXPECT_FLOAT_EQ(number.x, 300.0f + drift);

    // Kind 130: three colours, then x speed, fall and scale from the same generator.
    Brimel::SeedRandom(std::mt19937::default_seed);
    reference.seed(std::mt19937::default_seed);
    cEffect& mote = Start({.x = 300.0f, .y = 200.0f, .kind = EffectKind::kRisingMote});
    Step(mote);
    // Colours use raw draws, not `unit`: a raw value shifted right by one, taken modulo 191, plus
    // 60, giving 60 to 250. Each EXPECT is its own statement, so red, green and blue take the
    // reference draws in that order.
    EXPECT_EQ(mote.red, static_cast<int>((reference() >> 1) % 191 + 60));
    EXPECT_EQ(mote.green, static_cast<int>((reference() >> 1) % 191 + 60));
    EXPECT_EQ(mote.blue, static_cast<int>((reference() >> 1) % 191 + 60));
    // Speed, fall and scale take the next three draws in that order, after the three colours.
    EXPECT_FLOAT_EQ(mote.speed, unit() * 0.3f - 0.5f);
    EXPECT_FLOAT_EQ(mote.velY, unit() - 2.0f + 0.001f);
    EXPECT_FLOAT_EQ(mote.scale, unit() * 0.4f + 0.1f);
}

// Each emitter runs five calls past its lifetime. The test then counts active records of its child
// kind across all records; the other kinds left from earlier cases are not counted.
TEST_F(cEffectTest, EmittersSpawnTheirEffectsOnTheirFrames)
{
    struct EmitCase
    {
        int kind;
        int frames;
        int childKind;
        int children;
    };
    for (const EmitCase& c : {EmitCase {25, 60, 1, 30}, EmitCase {26, 180, 2, 22}, EmitCase {104, 60, 26, 30}}) {
        cEffect& e = Start({.x = 300.0f, .y = 200.0f, .kind = Kind(c.kind)});
        RunUntilEnd(e, c.frames + 5);
        int children = 0;
        // Only the child type is counted, so the emitter itself and records from other cases do
        // not add to the count.
        for (const auto& record : g_CharacterManager.effects)
            children += record->active && record->type == c.childKind ? 1 : 0;
        EXPECT_EQ(children, c.children) << c.kind;
    }
    // The spoke emitter turns by 2000 before each pair, which stands 30 px out on both sides.
    cEffect& spoke = Start({.x = 300.0f, .y = 200.0f, .kind = EffectKind::kSpokeEmitter});
    // Four calls produce the first pair as `effects[1]` and `effects[2]`.
    for (int i = 0; i < 4; ++i)
        Step(spoke);
    const cEffect& a = *g_CharacterManager.effects[1];
    const cEffect& b = *g_CharacterManager.effects[2];
    // The two children are mirror images about the emitter at (300, 200): their x values sum to
    // 600 and their y values to 400.
    EXPECT_FLOAT_EQ(a.x + b.x, 600.0f);
    EXPECT_FLOAT_EQ(a.y + b.y, 400.0f);
    // The angle unit is 1/65536 of a turn, so 2000 units is 2000 × 2π / 65536 radians.
    EXPECT_NEAR(a.x - 300.0f, 30.0f * std::cos(2000.0f * 2.0f * 3.14159265f / 65536.0f), 1e-3);
}

// The ring draws at the decoy's committed position less the camera scroll, not at its own start of
// (0, 0). It grows and draws only while the decoy is active.
TEST_F(cEffectTest, DecoyRingFollowsTheDecoyOnlyWhileItIsOut)
{
    g_StageCamera.ScrollX = 100.0f;
    cDecoiObj.active = 1;
    cDecoiObj.committedX = 400.0f;
    cDecoiObj.committedY = 150.0f;
    cEffect& e = Start({.x = 0.0f, .y = 0.0f, .kind = EffectKind::kDecoyRing});
    Step(e);
    ASSERT_EQ(g_DrawQueue.size(), 1u);
    // The decoy at x 400 with the camera scrolled 100 gives a draw at 300.
    EXPECT_FLOAT_EQ(g_DrawQueue[0].x, 300.0f);
    EXPECT_FLOAT_EQ(g_DrawQueue[0].y, 150.0f);
    // The scale after the first frame is 0.12, and it is also the value that must survive the
    // frame with the decoy away.
    EXPECT_FLOAT_EQ(e.scale, 0.12f);
    cDecoiObj.active = 0;
    ClearDrawQueue();
    Step(e);
    EXPECT_TRUE(g_DrawQueue.empty());
    EXPECT_FLOAT_EQ(e.scale, 0.12f) << "nothing grows while the decoy is away";
}

// Each case starts a new tint after setting the heroine's refilled and current hit points, then
// reads the alpha after one call.
TEST_F(cEffectTest, DangerTintIsStrongerWithFewerHitPoints)
{
    struct TintCase
    {
        int refilled;
        int hp;
        int alpha; // after the first frame's +4
    };
    // Subtracting the first frame's +4 gives 70 at full health, 90 at half or 4 of 10, and 130 at
    // 3 of 10 or at 0.
    for (const TintCase& c : {TintCase {10, 10, 74}, TintCase {10, 5, 94}, TintCase {10, 4, 94}, TintCase {10, 3, 134},
                              TintCase {1, 1, 74}, TintCase {1, 0, 134}}) {
        cPlayerObj.refilledHp = c.refilled;
        cPlayerObj.hp = c.hp;
        cEffect& e = Start({.kind = EffectKind::kDangerTint});
        Step(e);
        EXPECT_EQ(e.alpha, c.alpha) << c.refilled << "/" << c.hp;
    }
}

// Whether a record's scale step applies on a frame depends on the scene state and, for some kinds,
// on the hit-stop timer, as each row lays out.
TEST_F(cEffectTest, ScaleGrowsOnlyInPlayAndSomeKindsAlsoWaitForTheHitStop)
{
    struct GrowCase
    {
        int kind;
        int state;
        int hitStop;
        bool grows;
    };
    const GrowCase cases[] = {
        {8, StageSceneState::Play, 5, true},      {8, StageSceneState::Pause, 0, false},
        {1, StageSceneState::Play, 5, false},     {1, StageSceneState::Play, 0, true},
        {6, StageSceneState::Pause, 0, true},     {6, StageSceneState::LookAround, 0, false},
        {28, StageSceneState::Play, 5, true},     {3, StageSceneState::Play, 5, false},
    };
    for (const GrowCase& c : cases) {
        // State and hit stop are set before Start, so they hold from the record's first call.
        g_StageScene.State = c.state;
        g_StageScene.HitStopTimer = c.hitStop;
        cEffect& e = Start({.x = 300.0f, .y = 200.0f, .kind = Kind(c.kind), .scale = 1.0f, .scaleStep = 0.25f});
        Step(e);
        // 1.0 + 0.25 is exact in float, so exact equality is used rather than a tolerance.
        EXPECT_EQ(e.scale, c.grows ? 1.25f : 1.0f) << "kind " << c.kind << " state " << c.state;
    }
}

} // namespace
