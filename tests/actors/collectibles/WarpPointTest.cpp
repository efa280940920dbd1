// Teleport points: a pair carries a body to its partner (whole pixels, the partner closed, the
// sound, both flashes); a chain of three ends at the last partner in list order; a partner out
// of the view shrunk by 12 px is ignored; which bodies are carried; a point that received a body
// stays closed until every present body has left it, the mirrored body included (without that it
// would be thrown between the pair every other frame); and the pad and the turning ring drawn for
// any channel without overflow.
#include "actors/CollectibleTestFixture.hpp"

#include "actors/collectibles/WarpPoint.hpp"
#include "brimel/sprite/DrawQueue.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"

#include <limits>

namespace {

using collectibletest::CollectibleTest;

// A channel no point of the test stage uses.
constexpr int kChannel = 7;

// Each test starts with the view at the map's corner, the warp sound loaded and the heroine at
// (420, 436), away from every point the tests make, so she is carried only where a case puts her
// on a point.
class WarpPointTest : public CollectibleTest
{
protected:
    void SetUp() override
    {
        CollectibleTest::SetUp();
        SetView(0.0f, 0.0f);
        LoadSoundPlayers({eSePlayer::DecoiWarp});
        Place(cPlayerObj, 420, 436);
    }

    // Points made here share a channel, and the tests expect points on one channel to act as
    // partners; the channel also picks the pad's and the ring's columns in the sheet.
    static WarpPoint& Point(float x, float y, int channel = kChannel) { return Make<WarpPoint>(31, x, y, channel); }
};

TEST_F(WarpPointTest, APairCarriesTheHeroineToItsPartner)
{
    WarpPoint& a = Point(100.0f, 200.0f);
    WarpPoint& b = Make<WarpPoint>(32, 300.6f, 250.4f, kChannel); // kind 32 is a teleport point too
    // The point made from kind 32 reads back the stored kind, and it still pairs with the kind 31
    // point below.
    EXPECT_EQ(b.kind, WarpPoint::kStoredKind);
    // Nonzero counters on the partner show that receiving a body sets them back to 0.
    b.frameCounter = 9;
    b.subCounter = 4;
    // (104, 196) lies inside a's box of 16 px about (100, 200), so a carries her.
    Place(cPlayerObj, 104, 196);
    cPlayerObj.rotationTargetY = 3.0f;
    const std::int32_t from = g_CharacterManager.effectCursor;
    a.Update();
    // The partner stands at (300.6, 250.4); she lands on its whole pixels (300, 250), and her box
    // is rebuilt there, its top 12 px above.
    EXPECT_EQ(cPlayerObj.x, 300.0f);
    EXPECT_EQ(cPlayerObj.y, 250.0f);
    EXPECT_EQ(cPlayerObj.committedX, 300.0f);
    EXPECT_EQ(cPlayerObj.returnY, 250.0f);
    EXPECT_EQ(cPlayerObj.HitBox.top, 250.0f - 12.0f);
    EXPECT_EQ(cPlayerObj.rotationTargetY, 0.0f);
    // The point she entered stays open (phase 0) and the receiving partner is closed (phase 1), so
    // it does not send her straight back.
    EXPECT_EQ(a.phase, 0);
    EXPECT_EQ(b.phase, 1);
    EXPECT_EQ(b.frameCounter, 0);
    EXPECT_EQ(b.subCounter, 0);
    EXPECT_EQ(TakePlayed(), std::vector<std::string> {"SE/decoiwarp.wav"});
    const std::vector<const cEffect*> flashes = EffectsFrom(from);
    ASSERT_EQ(flashes.size(), 2u);
    // The flash at the destination is made first, then the one at the point she left.
    EXPECT_EQ(flashes[0]->x, b.x);
    EXPECT_EQ(flashes[1]->x, a.x);
    for (const cEffect* e : flashes) {
        EXPECT_EQ(e->type, 1);
        EXPECT_EQ(e->cell, 5);
        EXPECT_EQ(e->scale, 2.0f);
        EXPECT_EQ(e->life, 30);
        EXPECT_EQ(e->subtype, 5);
    }
}

TEST_F(WarpPointTest, AChainOfThreeEndsAtTheLastPartnerInListOrder)
{
    struct Case
    {
        int entered;
        int endsAt;
        std::array<std::int32_t, 3> phases;
    };
    constexpr std::array<Case, 3> kCases {{
        {0, 2, {0, 1, 1}},
        {1, 2, {1, 0, 1}},
        {2, 1, {1, 1, 0}},
    }};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.entered);
        // She ends at the last other point in list order: from point 0 or 1 that is point 2, from
        // point 2 it is point 1. Every point but the entered one ends closed, and two sounds play.
        std::array<WarpPoint*, 3> points {&Point(80.0f, 100.0f), &Point(240.0f, 300.0f), &Point(400.0f, 150.0f)};
        const WarpPoint& entered = *points[static_cast<std::size_t>(c.entered)];
        Place(cPlayerObj, static_cast<int>(entered.x), static_cast<int>(entered.y));
        points[static_cast<std::size_t>(c.entered)]->Update();
        const WarpPoint& end = *points[static_cast<std::size_t>(c.endsAt)];
        EXPECT_EQ(cPlayerObj.x, end.x);
        EXPECT_EQ(cPlayerObj.y, end.y);
        for (std::size_t i = 0; i < points.size(); ++i)
            EXPECT_EQ(points[i]->phase, c.phases[i]) << i;
        EXPECT_EQ(TakePlayed().size(), 2u);
        // These points stay in the object list, so without this they would take part in the next
        // case's pairing on the same channel.
        for (WarpPoint* p : points)
            p->removed = 1; // out of the next case's way
        for (WarpPoint* p : points)
            p->param = -1;
    }
}

TEST_F(WarpPointTest, APartnerOutsideTheViewShrunkByTwelveIsIgnored)
{
    SetView(64.0f, 32.0f);
    struct Case
    {
        float x;
        float y;
        bool target;
    };
    // The view is 64..544 across and 32..512 down; a partner's box (16 px about it) must reach
    // past 12 px inside its edges.
    constexpr std::array<Case, 8> kCases {{
        {60.0f, 200.0f, false}, // box right 76 = 64 + 12
        {61.0f, 200.0f, true},
        {548.0f, 200.0f, false}, // box left 532 = 544 - 12
        {547.0f, 200.0f, true},
        {300.0f, 28.0f, false}, // box bottom 44 = 32 + 12
        {300.0f, 29.0f, true},
        {300.0f, 516.0f, false}, // box top 500 = 512 - 12
        {300.0f, 515.0f, true},
    }};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        WarpPoint& a = Point(200.0f, 200.0f);
        WarpPoint& b = Point(c.x, c.y);
        Place(cPlayerObj, 200, 200);
        a.Update();
        // When the partner is ignored she stays on point a at x 200, and the partner stays open.
        EXPECT_EQ(cPlayerObj.x, c.target ? c.x : 200.0f);
        EXPECT_EQ(b.phase, c.target ? 1 : 0);
        // The case's points are made unable to pair and removed, and its sound is drained, before
        // the next case.
        a.param = b.param = -1;
        a.removed = b.removed = 1;
        TakePlayed();
    }
}

TEST_F(WarpPointTest, TheDecoyIsCarriedOnlyWhileOutAndTheMirroredBodyOnlyWhileActive)
{
    struct Case
    {
        const char* what;
        cPlayer* body;
        std::uint8_t present;
        bool carried;
    };
    const std::array<Case, 4> kCases {{
        {"decoy out", &cDecoiObj, 1, true},
        {"decoy in", &cDecoiObj, 0, false},
        {"mirrored body active", &cBinarySlimeObj, 1, true},
        {"mirrored body gone", &cBinarySlimeObj, 0, false},
    }};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Both extra bodies start absent, so in each case only the case's own body can be present
        // on the point.
        cDecoiObj.active = 0;
        cBinarySlimeObj.active = 0;
        WarpPoint& a = Point(100.0f, 200.0f);
        WarpPoint& b = Point(300.0f, 200.0f);
        c.body->active = c.present;
        Place(*c.body, 100, 200);
        a.Update();
        EXPECT_EQ(c.body->x, c.carried ? 300.0f : 100.0f);
        // The heroine is still at (420, 436) from the fixture, outside point a's box.
        EXPECT_EQ(cPlayerObj.x, 420.0f); // the heroine stands elsewhere
        a.param = b.param = -1;
        a.removed = b.removed = 1;
    }
}

TEST_F(WarpPointTest, AClosedPointOpensOnlyWhenEveryPresentBodyHasLeft)
{
    struct Case
    {
        const char* what;
        bool heroineOn;
        std::uint8_t decoyOut;
        bool decoyOn;
        std::uint8_t mirroredActive;
        bool mirroredOn;
        std::int32_t phaseAfter;
    };
    constexpr std::array<Case, 7> kCases {{
        {"all left", false, 1, false, 1, false, 0},
        {"the heroine on it", true, 0, false, 0, false, 1},
        {"the decoy out on it", false, 1, true, 0, false, 1},
        {"the decoy in, its box on it", false, 0, true, 0, false, 0},
        {"the mirrored body on it", false, 0, false, 1, true, 1},
        {"the mirrored body gone, its box on it", false, 0, false, 0, true, 0},
        {"all on it", true, 1, true, 1, true, 1},
    }};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // The point starts closed, as it would be after receiving a body. frameCounter 6 shows
        // that reopening sets it back to 0 while a closed point keeps it.
        WarpPoint& b = Point(300.0f, 200.0f);
        b.phase = 1;
        b.frameCounter = 6;
        // Bodies that are not on the point go to 420 or 40, far from its box about (300, 200).
        Place(cPlayerObj, c.heroineOn ? 300 : 420, c.heroineOn ? 200 : 436);
        // A body's box on the point counts only while the body is present. In the "decoy in" case
        // its box covers the point, yet the point opens.
        cDecoiObj.active = c.decoyOut;
        Place(cDecoiObj, c.decoyOn ? 305 : 40, 200);
        cBinarySlimeObj.active = c.mirroredActive;
        Place(cBinarySlimeObj, c.mirroredOn ? 295 : 40, c.mirroredOn ? 200 : 300);
        b.Update();
        EXPECT_EQ(b.phase, c.phaseAfter);
        EXPECT_EQ(b.frameCounter, c.phaseAfter == 0 ? 0 : 6);
        EXPECT_TRUE(TakePlayed().empty()); // a closed point carries no one
        b.param = -1;
        b.removed = 1;
    }
}

// In the stage's frames: the mirrored body carried onto a point stays there.
TEST_F(WarpPointTest, TheMirroredBodyIsNotThrownBetweenThePair)
{
    // This point's reference is not kept: Frame drives both points in the stage's pass.
    Point(112.0f, 432.0f);
    WarpPoint& b = Point(304.0f, 432.0f);
    cBinarySlimeObj.active = 1;
    Place(cBinarySlimeObj, 112, 436);
    // The first frame carries the mirrored body to 304. On each later frame it still stands on the
    // closed partner, so that point stays closed and never sends it back; only one sound plays in
    // all.
    Frame();
    EXPECT_EQ(cBinarySlimeObj.x, 304.0f);
    for (int i = 0; i < 10; ++i) {
        Frame();
        ASSERT_EQ(cBinarySlimeObj.x, 304.0f) << "frame " << i;
    }
    EXPECT_EQ(b.phase, 1);
    EXPECT_EQ(TakePlayed().size(), 1u);
}

TEST_F(WarpPointTest, ThePadAndItsTurningRingForAnyChannel)
{
    LoadSheetPicture(21, 1024, 768);
    SetView(32.5f, 64.0f);
    struct Case
    {
        int channel;
        std::int32_t subCounter;
        std::int32_t spinAfter;
    };
    constexpr int kMax = std::numeric_limits<int>::max();
    // The largest int channel checks that the column offsets are worked out without overflow. A
    // new point's spin reads 0x800 after drawing with subCounter 8, 0 or 16, and 0 with subCounter
    // 9.
    constexpr std::array<Case, 4> kCases {{{0, 8, 0x800}, {2, 9, 0}, {3, 0, 0x800}, {kMax, 16, 0x800}}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.channel);
        WarpPoint& p = Point(200.0f, 300.75f, c.channel);
        p.subCounter = c.subCounter;
        g_DrawQueue.clear();
        p.Draw();
        EXPECT_EQ(p.spin, c.spinAfter);
        ASSERT_EQ(g_DrawQueue.size(), 2u);
        const DrawCommand& pad = g_DrawQueue[0];
        const DrawCommand& ring = g_DrawQueue[1];
        // The channel is widened to 64 bits so the expected columns do not overflow for kMax. For
        // channel 3 the pad column is (3 + 2) * 64 = 320 and the ring column is 3 * 64 + 160 =
        // 352.
        const std::int64_t channel = c.channel;
        EXPECT_EQ(pad.srcX, static_cast<float>((channel + 2) * 64));
        EXPECT_EQ(ring.srcX, static_cast<float>(channel * 64 + 160));
        for (const DrawCommand* d : {&pad, &ring}) {
            EXPECT_EQ(d->sheet, SpriteSheetAt(21));
            EXPECT_EQ(d->srcY, 96.0f);
            EXPECT_EQ(d->srcWidth, 32.0f);
            // Both quads use the whole parts of the values. The left edge is 200 - 16 - 32, with
            // 32 taken from the scroll 32.5. The top edge is 300 - 16 - 64, with 300 taken from
            // the position 300.75.
            EXPECT_EQ(d->dstX, 200.0f - 16.0f - 32.0f);
            EXPECT_EQ(d->dstY, 300.0f - 16.0f - 64.0f);
            EXPECT_EQ(d->priority, 40267);
            EXPECT_EQ(d->colour, 0xFFFFFFFFu);
        }
        // The pad is drawn unturned, and the ring turns by the point's spin.
        EXPECT_EQ(pad.angle, 0);
        EXPECT_EQ(ring.angle, p.spin);
        p.removed = 1;
    }
}

} // namespace
