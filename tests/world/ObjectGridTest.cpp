// The object grid against the full scan of the object list: every object whose box meets a
// rectangle is among the grid's answer, in list order, while objects are made by the factory
// and by hand, moved, resized, turned with the stage and given boxes no cell can hold; and the
// tests of one object against the others end alike with the grid and without.
#include "GridTestSupport.hpp"

#include "brimel/math/Random.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <vector>

namespace {

using worldtest::GridFixture;

class ObjectGridTest : public GridFixture
{
protected:
    ObjectGridTest() { m_Random.seed(20261216u); }

    // Objects of assorted sizes scattered over the field, some of them blocks or tagged.
    void Scatter(int count)
    {
        for (int i = 0; i < count; ++i) {
            cEnemyObjectBase& o = ScatterOne();
            o.halfSizeX = Uniform(2.0f, 40.0f);
            o.halfSizeY = Uniform(2.0f, 40.0f);
            o.UpdateHitBox();
            const int mark = Below(8);
            if (mark < 3)
                o.SetBlockKind(mark == 0 ? 2 : mark == 1 ? 4 : 5);
            else if (mark == 3)
                o.SetTouchTag(1 + Below(3));
        }
    }

    void ExpectQueryCoversScan(float top, float bottom, float left, float right) override
    {
        ExpectCovers(g_CharacterManager.objectGrid, g_CharacterManager.objects, top, bottom, left, right);
        // The marked objects alone: every block and tagged object whose box meets the rectangle.
        std::vector<std::int32_t> marked;
        g_CharacterManager.objectGrid.QueryMarked(top, bottom, left, right, marked);
        ASSERT_TRUE(std::is_sorted(marked.begin(), marked.end()));
        for (std::size_t i = 0; i < g_CharacterManager.objects.size(); ++i) {
            const cEnemyObjectBase& o = *g_CharacterManager.objects[i];
            const bool isMarked = o.blockKind == 2 || o.blockKind == 4 || o.blockKind == 5 || o.touchTag != 0;
            if (isMarked && o.boxLeft <= right && left <= o.boxRight && o.boxTop <= bottom && top <= o.boxBottom) {
                ASSERT_TRUE(std::binary_search(marked.begin(), marked.end(), static_cast<std::int32_t>(i)))
                    << "marked object " << i << " missing";
            }
        }
    }

    void RandomQueries(int count) override
    {
        GridFixture::RandomQueries(count);
        // Whole strips, as the block test asks.
        constexpr float inf = std::numeric_limits<float>::infinity();
        const float x = Uniform(-200.0f, 1500.0f);
        ExpectQueryCoversScan(-inf, inf, x, x + 40.0f);
    }
};

TEST_F(ObjectGridTest, QueriesFindEveryObjectTheScanFindsAsObjectsComeMoveGrowAndTurn)
{
    Scatter(500);
    RandomQueries(300);

    // Moved as the update pass moves them: a new requested position, then the box refresh.
    for (int i = 0; i < 200; ++i) {
        cEnemyObjectBase& o = *g_CharacterManager.objects[static_cast<std::size_t>(Below(500))];
        o.nextX += Uniform(-300.0f, 300.0f);
        o.nextY += Uniform(-300.0f, 300.0f);
        o.UpdateHitBox();
        RandomQueries(1);
    }
    // Marks taken and lost as the stage runs: blocks defeated and rebuilt, tags lit and put out.
    for (int i = 0; i < 100; ++i) {
        cEnemyObjectBase& o = *g_CharacterManager.objects[static_cast<std::size_t>(Below(500))];
        if (Below(2) == 0)
            o.SetBlockKind(Below(2) == 0 ? 0 : 2);
        else
            o.SetTouchTag(Below(2) == 0 ? 0 : 1);
        o.nextX += Uniform(-100.0f, 100.0f);
        o.UpdateHitBox();
        RandomQueries(1);
    }
    // Grown past every box the grid was built with, and landed.
    for (int i = 0; i < 20; ++i) {
        cEnemyObjectBase& o = *g_CharacterManager.objects[static_cast<std::size_t>(Below(500))];
        o.halfSizeX = Uniform(60.0f, 400.0f);
        o.UpdateHitBox();
        o.LandAt(Uniform(0.0f, 960.0f));
        RandomQueries(2);
    }

    // A quarter turn of the whole stage about a point.
    for (const auto& object : g_CharacterManager.objects)
        object->SetPosition(640.0f - (object->y - 480.0f) + 7.5f, 480.0f + (object->x - 640.0f));
    RandomQueries(300);

    // Boxes no cell can hold, and objects far off.
    g_CharacterManager.objects[3]->SetPosition(std::numeric_limits<float>::quiet_NaN(), 0.0f);
    g_CharacterManager.objects[4]->SetPosition(3.0e20f, -3.0e20f);
    g_CharacterManager.objects[5]->SetPosition(9.0e8f, 5.0f);
    g_CharacterManager.objects[6]->SetHitBox(10.0f, 0.0f, 10.0f, 0.0f); // inverted
    g_CharacterManager.objects[7]->SetHitBox(0.0f, 9000.0f, 0.0f, 10.0f);
    RandomQueries(300);
    ExpectQueryCoversScan(-1.0e30f, 1.0e30f, -1.0e30f, 1.0e30f);
    ExpectQueryCoversScan(2.9e20f, 3.1e20f, -3.1e20f, -2.9e20f);
    ExpectQueryCoversScan(-10.0f, 10.0f, 9.0e8f - 10.0f, 9.0e8f - 10.0f);

    // Boxes written behind the grid's back between frames, then the list emptied and refilled by
    // hand to the same length.
    for (int i = 0; i < 50; ++i)
        g_CharacterManager.objects[static_cast<std::size_t>(Below(500))]->boxTop -= 500.0f;
    g_CharacterManager.objectGrid.Invalidate();
    RandomQueries(100);
    const std::size_t length = g_CharacterManager.objects.size();
    g_CharacterManager.objects.clear();
    for (std::size_t i = 0; i < length; ++i)
        Add(Uniform(0.0f, 1280.0f), Uniform(0.0f, 960.0f));
    RandomQueries(300);
}

TEST_F(ObjectGridTest, MarkedStampChangesWithEveryMoveThatCanChangeABlocksCover)
{
    // The stamp under which the cover answers of blocks are kept: what the asking object does
    // counts only when it is marked; what any other object does counts whenever it goes to
    // another cell, and a marked one's every move.
    cEnemyObjectBase& asking = Add(100.0f, 100.0f);
    cEnemyObjectBase& block = Add(300.0f, 100.0f);
    block.SetBlockKind(2);
    cEnemyObjectBase& other = Add(500.0f, 100.0f);
    ObjectGrid& grid = g_CharacterManager.objectGrid;
    std::uint64_t stamp = grid.MarkedStamp(asking);
    const auto changed = [&] {
        const std::uint64_t now = grid.MarkedStamp(asking);
        const bool differs = now != stamp;
        stamp = now;
        return differs;
    };
    // Within the reach the grid was built for, so that no move rebuilds it.
    asking.SetPosition(180.0f, 150.0f); // another cell, unmarked
    EXPECT_FALSE(changed());
    asking.SetPosition(180.0f, 150.0f); // refreshed where it is
    EXPECT_FALSE(changed());
    block.SetPosition(300.5f, 100.0f); // within its cell
    EXPECT_TRUE(changed());
    other.SetPosition(450.0f, 60.0f); // another cell
    EXPECT_TRUE(changed());
    other.SetTouchTag(1);
    EXPECT_TRUE(changed());
    other.SetPosition(450.5f, 60.0f); // marked now: within its cell
    EXPECT_TRUE(changed());
    asking.SetBlockKind(2);
    EXPECT_TRUE(changed());
    asking.SetPosition(180.5f, 150.0f); // marked now: within its cell
    EXPECT_TRUE(changed());
    asking.SetPosition(100.0f, 100.0f); // and to another
    EXPECT_TRUE(changed());
    Add(200.0f, 200.0f);
    EXPECT_TRUE(changed());
}

} // namespace

namespace {

// What one object's world collision leaves behind, on itself and on the others.
struct Outcome
{
    float nextX, nextY, boxTop, boxLeft, speed, fallSpeed;
    int landed, onGround, contact, sideContact, embedded, touchedTag, ramming;
    bool edgeAhead;
    const cEnemyObjectBase* current;
    std::vector<float> hp; // (a hit's sparks and effects are left out: they change the pools the next run uses)
    bool operator==(const Outcome&) const = default;
};

// The rounds of the test below, in one of its settings.
struct WorldRounds
{
    const char* name;
    bool chips;      // solid chips on the field, whose test after the objects' settles landedThisTest
    bool staleBox;   // the box not refreshed since the requested position last moved
    bool selfBlocks; // the object tested is itself a block, which moves as it is pushed

    friend void PrintTo(const WorldRounds& rounds, std::ostream* out) { *out << rounds.name; }
};

class ObjectGridWorldTest : public ObjectGridTest, public ::testing::WithParamInterface<WorldRounds>
{
};

TEST_P(ObjectGridWorldTest, WorldCollisionEndsAsTheFullScanEndsAmongRandomObjectsAndBlocks)
{
    const WorldRounds& setting = GetParam();
    if (setting.chips)
        for (int i = 0; i < 30; ++i)
            Chip(Below(40), Below(30), Below(4) == 0 ? 288 : 32);
    // Others of every sort the object tests tell apart: blocks of the three kinds, defeated
    // blocks, touch tags, inactive ones; a third on the 32-px lattice where edges meet exactly,
    // and stacks of blocks with one box.
    std::vector<float> startHp;
    for (int i = 0; i < 400; ++i) {
        const bool lattice = Below(3) == 0;
        cEnemyObjectBase& o = Add(lattice ? static_cast<float>(32 * Below(40) + 16) : Uniform(0.0f, 1280.0f),
                                  lattice ? static_cast<float>(32 * Below(30) + 16) : Uniform(0.0f, 960.0f));
        o.halfSizeX = lattice ? 16.0f : Uniform(4.0f, 48.0f);
        o.halfSizeY = lattice ? 16.0f : Uniform(4.0f, 48.0f);
        o.UpdateHitBox();
        const int sort = Below(10);
        o.SetBlockKind(sort == 0 ? 2 : sort == 1 ? 4 : sort == 2 ? 5 : 0);
        o.active = static_cast<std::uint8_t>(Below(6) != 0);
        o.vulnerable = static_cast<std::uint8_t>(Below(2));
        // A ram takes 10: never enough to defeat, which would change the others for the next run.
        o.hp = Below(5) == 0 ? 0.0f : Uniform(100.0f, 400.0f);
        o.touchTag = Below(4) == 0 ? 1 + Below(3) : 0;
        o.actsAsFloor = static_cast<std::uint8_t>(Below(2));
        startHp.push_back(o.hp);
    }
    for (int i = 0; i < 40; ++i) {
        cEnemyObjectBase& o = *g_CharacterManager.objects[static_cast<std::size_t>(Below(400))];
        cEnemyObjectBase& copy = Add(o.x, o.y);
        copy.halfSizeX = o.halfSizeX;
        copy.halfSizeY = o.halfSizeY;
        copy.UpdateHitBox();
        copy.SetBlockKind(2);
        copy.hp = Uniform(100.0f, 400.0f);
        startHp.push_back(copy.hp);
    }

    int touches = 0;
    int pushes = 0;
    int hurts = 0;
    for (int round = 0; round < 600; ++round) {
        if (round == 300) { // a quarter turn of the stage mid-run
            for (const auto& object : g_CharacterManager.objects)
                object->SetPosition(std::trunc(640.0f - (object->y - 480.0f)), std::trunc(480.0f + (object->x - 640.0f)));
        }
        if (round % 20 == 0) // a tag lit or put out between frames, as a lantern does
            g_CharacterManager.objects[static_cast<std::size_t>(Below(400))]->SetTouchTag(Below(2) == 0 ? 0 : 1 + Below(3));
        const bool lattice = Below(3) == 0;
        const float x = lattice ? static_cast<float>(32 * Below(40) + 16 + 8 * Below(4)) : Uniform(0.0f, 1280.0f);
        const float y = lattice ? static_cast<float>(32 * Below(30) + 16) : Uniform(0.0f, 960.0f);
        const float dx = Uniform(-12.0f, 12.0f);
        const float dy = Uniform(-12.0f, 12.0f);
        const float half = lattice ? 16.0f : Uniform(4.0f, 48.0f);
        const float speed = Uniform(-4.0f, 4.0f);
        const float fall = Uniform(-8.0f, 12.0f);
        const bool ramming = Below(3) == 0;
        const std::uint32_t seed = m_Random();
        cEnemyObjectBase& self = Add(x, y);
        self.SetBlockKind(setting.selfBlocks ? 2 : 0);
        const auto run = [&](bool grid) {
            for (std::size_t i = 0; i < startHp.size(); ++i) {
                g_CharacterManager.objects[i]->hp = startHp[i];
                g_CharacterManager.objects[i]->silentHits = 0; // a hit makes the next one silent
            }
            Brimel::GetRandomGenerator().seed(seed);
            self.SetPosition(x, y);
            self.halfSizeX = half;
            self.halfSizeY = half;
            if (setting.staleBox) {
                self.UpdateHitBox();
                self.nextX = x + dx;
                self.nextY = y + dy;
            } else {
                self.nextX = x + dx;
                self.nextY = y + dy;
                self.UpdateHitBox();
            }
            self.speed = speed;
            self.fallSpeed = fall;
            self.ramming = static_cast<std::uint8_t>(ramming);
            self.mass = 1.0f;
            self.touchedTag = 0;
            self.onGround = self.contact = self.sideContact = self.embedded = 0;
            self.landedThisTest = 1;
            g_CharacterManager.current = nullptr;
            g_CharacterManager.broadPhase = grid;
            self.CollideWorld();
            const bool edge = self.IsEdgeAhead();
            Outcome out {self.nextX,         self.nextY,        self.boxTop,   self.boxLeft,
                         self.speed,         self.fallSpeed,    self.landedThisTest,
                         self.onGround,      self.contact,      self.sideContact,
                         self.embedded,      self.touchedTag,   self.ramming,
                         edge,               g_CharacterManager.current, {}};
            for (std::size_t i = 0; i < startHp.size(); ++i)
                out.hp.push_back(g_CharacterManager.objects[i]->hp);
            return out;
        };
        const Outcome scan = run(false);
        const Outcome grid = run(true);
        ASSERT_EQ(grid, scan) << "round " << round;
        touches += scan.touchedTag != 0 ? 1 : 0;
        pushes += scan.nextX != x + dx || scan.nextY != y + dy ? 1 : 0;
        hurts += ramming && scan.ramming == 0 ? 1 : 0;
        g_CharacterManager.objects.pop_back();
    }
    // The rounds met objects often enough to mean something.
    EXPECT_GT(touches, 20);
    EXPECT_GT(pushes, 50);
    EXPECT_GT(hurts, 10);
}

INSTANTIATE_TEST_SUITE_P(Settings, ObjectGridWorldTest,
                         ::testing::Values(WorldRounds {"chips", true, false, false},
                                           WorldRounds {"noChips", false, false, false},
                                           WorldRounds {"staleBox", true, true, false},
                                           WorldRounds {"selfBlocks", true, false, true}),
                         [](const ::testing::TestParamInfo<WorldRounds>& rounds) { return rounds.param.name; });

} // namespace

namespace {

// An object held between two stacks of blocks, each stack of one box and listed in turn with the
// other, is pushed to and fro by every block; with the grid, calls alike to one made before in
// the pass are repeated from what that one did. Each round must end as the full scan ends it, by
// the bits, with the same sounds, and filed in the object grid where its box ended.
struct RepeatRound
{
    const char* name;
    bool above;          // standing on the left stack rather than between the stacks
    float speed;
    bool turnsAtWalls;   // the speed turns at every push
    float fall;          // the object's and every block's
    bool platformLast;   // the last block a platform, met in the state a solid one met before
    bool tagged;         // one block with a touch tag, felt among the others
};

TEST_F(ObjectGridTest, RepeatedBlockCallsEndAsTheFullScanEnds)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const RepeatRound rounds[] = {
        {"toAndFro", false, 0.0f, false, 0.0f, false, false},
        {"turningAtEveryPush", false, 2.0f, true, 0.0f, false, false},
        {"landingFast", true, 0.0f, false, 8.0f, false, false},
        {"nanFall", false, 1.0f, true, nan, false, false},
        {"platformLast", false, 2.0f, true, 0.0f, true, false},
        {"tagAmongThem", false, 2.0f, true, 0.0f, false, true},
    };
    LoadSoundPlayers({eSePlayer::BlockChakuchi});
    Chip(39, 29, 32); // far off: a chip test follows the objects'
    for (const RepeatRound& round : rounds) {
        SCOPED_TRACE(round.name);
        g_CharacterManager.objects.clear();
        // Left stack x 84..116, right stack x 130..162, y 184..216. The pushes repeat from the
        // fourth on, which starts at the left stack; the last is the right stack's, so that the
        // box ends away from where the repeats began.
        for (int i = 0; i < 12; ++i) {
            cEnemyObjectBase& block = Add(i % 2 == 0 ? 100.0f : 146.0f, 200.0f);
            block.halfSizeX = 16.0f;
            block.halfSizeY = 16.0f;
            block.UpdateHitBox();
            block.SetBlockKind(round.platformLast && i == 11 ? 5 : 2);
            block.fallSpeed = round.above ? 0.0f : round.fall;
            block.SetTouchTag(round.tagged && i == 4 ? 1 : 0);
        }
        cEnemyObjectBase& self = Add(0.0f, 0.0f);
        const float x = round.above ? 100.0f : 123.0f;
        const float y = round.above ? 179.0f : 200.0f; // landing: 3 px into the stack's top
        const auto run = [&](bool grid) {
            self.SetPosition(x, y);
            self.halfSizeX = round.above ? 12.0f : 10.0f;
            self.halfSizeY = 8.0f;
            self.UpdateHitBox();
            self.speed = round.speed;
            self.turnsAtWalls = round.turnsAtWalls ? 1 : 0;
            self.fallSpeed = round.fall;
            self.touchedTag = 0;
            self.onGround = self.contact = self.sideContact = self.embedded = 0;
            g_CharacterManager.broadPhase = grid;
            self.CollideWorld();
            const auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
            std::vector<std::uint32_t> out {bits(self.nextX), bits(self.nextY),    bits(self.speed),
                                            bits(self.fallSpeed), bits(self.boxTop), bits(self.boxLeft),
                                            self.onGround,   self.contact,       self.sideContact,
                                            self.embedded,   static_cast<std::uint32_t>(self.touchedTag)};
            out.push_back(static_cast<std::uint32_t>(TakePlayed().size()));
            // Pushed sideways only, within the bounds the grid was built for: filed as a grid
            // built afresh files it, in the cell its box ended in.
            if (grid && !round.above) {
                ObjectGrid fresh(g_CharacterManager.objects);
                fresh.Invalidate();
                std::vector<std::int32_t> near;
                fresh.Query(0.0f, 0.0f, 0.0f, 0.0f, near);
                EXPECT_TRUE(g_CharacterManager.objectGrid == fresh) << "not filed where its box ended";
            }
            return out;
        };
        const std::vector<std::uint32_t> scan = run(false);
        EXPECT_EQ(run(true), scan);
        // The round does what it is named for: the object lands with a sound, or is pushed.
        if (round.above)
            EXPECT_EQ(scan.back(), 1u) << "no landing";
        else
            EXPECT_NE(scan[0], std::bit_cast<std::uint32_t>(x)) << "never pushed sideways";
    }
}

} // namespace
