// The passes of one object, shot or bullet against its surroundings end alike whether they ask
// the chip and object grids or scan both lists whole: player shots and enemy bullets against
// blocks (bouncing and crawling bullets too), falling defeats and crawlers on chips and blocks,
// the laser turret's beam, the scroll lock block's walls, the saw's cuts, objects pushing each
// other apart and a bomb's blast, each run twice from the same state among random chips and
// objects.
#include "GridTestSupport.hpp"

#include "actors/enemies/EnemyBullet_Bomb.hpp"
#include "actors/enemies/HosikuzuLaserHoudai.hpp"
#include "actors/gimmicks/ScrollLockBlock.hpp"
#include "actors/gimmicks/TogeGear.hpp"
#include "app/cSEManager.hpp"
#include "brimel/math/Random.hpp"
#include "world/cStageWorld.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using worldtest::GridFixture;

constexpr std::array<std::int32_t, 4> kHeadings {0, 0x4000, 0x8000, 0xC000};

// What an enemy bullet's pass leaves, on itself and on the objects it touched.
struct Bullet
{
    float x, y, nextX, nextY, extra2;
    std::int32_t angle;
    int active, supported;
    std::vector<std::int32_t> touched;
    bool operator==(const Bullet&) const = default;
};

// What a falling defeat or a crawl leaves on the body.
struct Body
{
    float nextX, nextY, boxTop, boxLeft, fallSpeed, extra1;
    std::int32_t angle;
    int landed, onGround, contact, sideContact, embedded, crawlBlocked, supported0, supported1;
    const cEnemyObjectBase* current;
    bool operator==(const Body&) const = default;
};

class BroadPhasePassesTest : public GridFixture
{
protected:
    BroadPhasePassesTest() { m_Random.seed(20261217u); }

    void SetUp() override
    {
        GridFixture::SetUp();
        g_StageWorld.mapWidthF = 1280.0f;
        g_StageWorld.mapHeightF = 960.0f;
        cPlayerObj.committedX = cPlayerObj.committedY = -5000.0f; // out of every beam
    }

    // Chips on the 32-px lattice of a 1280 x 960 field, of every collision kind and some marked,
    // and objects of every sort the passes tell apart: blocks of the three kinds on and off the
    // lattice, round blocks whose centre lies off their box, arrow panels, turrets, scroll
    // switches, removed and inactive ones.
    void Populate()
    {
        constexpr std::array<std::int32_t, 8> kChipKinds {0, 1, 2, 2, 2, 4, 5, 7};
        for (int i = 0; i < 300; ++i) {
            cMapHitObjectBase& c = Chip(Below(40), Below(30), Below(4) == 0 ? 288 : 32);
            c.kind = kChipKinds[static_cast<std::size_t>(Below(8))];
            c.markA = Below(10) == 0 ? 1 : 0;
        }
        for (int i = 0; i < 400; ++i) {
            const bool lattice = Below(3) == 0;
            cEnemyObjectBase& o = Add(lattice ? static_cast<float>(32 * Below(40) + 16) : Uniform(0.0f, 1280.0f),
                                      lattice ? static_cast<float>(32 * Below(30) + 16) : Uniform(0.0f, 960.0f));
            o.halfSizeX = lattice ? 16.0f : Uniform(4.0f, 48.0f);
            o.halfSizeY = lattice ? 16.0f : Uniform(4.0f, 48.0f);
            if (Below(4) == 0) // the box left behind by its centre, now and then far behind
                o.nextX += Below(3) == 0 ? Uniform(-400.0f, 400.0f) : Uniform(-60.0f, 60.0f);
            o.UpdateHitBox();
            o.radius = Uniform(4.0f, 48.0f);
            const int sort = Below(10);
            o.SetBlockKind(sort < 3 ? 2 : sort == 3 ? 4 : sort == 4 ? 5 : 0);
            o.boxHitTest = static_cast<std::uint8_t>(Below(2));
            o.active = static_cast<std::uint8_t>(Below(6) != 0);
            o.removed = static_cast<std::uint8_t>(Below(10) == 0);
            const int kind = Below(20);
            o.kind = kind == 0 ? 30 : kind == 1 ? 180 : kind == 2 ? 137 : kind == 3 ? 100 : 1;
            o.angle = kHeadings[static_cast<std::size_t>(Below(4))];
        }
        for (const auto& o : g_CharacterManager.objects)
            m_Removed.push_back(o->removed);
    }

    // Puts back what a pass may change in the others, then runs it with or without the grids.
    template <typename Pass>
    auto Run(bool grid, std::uint32_t seed, const Pass& pass)
    {
        CharacterManager& m = g_CharacterManager;
        for (std::size_t i = 0; i < m_Removed.size(); ++i) {
            m.objects[i]->removed = m_Removed[i];
            m.objects[i]->touchedTag = 0;
            m.objects[i]->pendingTouchedTag = 0;
            m.objects[i]->phase = 0;
        }
        for (const auto& c : m.chips)
            c->destroyed = 0;
        m.chipMarked = false;
        m.current = nullptr;
        Brimel::GetRandomGenerator().seed(seed);
        m.broadPhase = grid;
        return pass();
    }

    template <typename Pass>
    auto RunBoth(const Pass& pass)
    {
        const std::uint32_t seed = m_Random();
        auto scan = Run(false, seed, pass);
        auto grid = Run(true, seed, pass);
        EXPECT_EQ(grid, scan);
        return scan;
    }

    float X() { return Below(3) == 0 ? static_cast<float>(32 * Below(40) + 8 * Below(4)) : Uniform(0.0f, 1280.0f); }
    float Y() { return Below(3) == 0 ? static_cast<float>(32 * Below(30) + 8 * Below(4)) : Uniform(0.0f, 960.0f); }

    std::vector<std::uint8_t> m_Removed; // each object's flag as Populate left it

    // Not asked: these tests compare whole passes, not answers.
    void ExpectQueryCoversScan(float, float, float, float) override {}
};

TEST_F(BroadPhasePassesTest, ShotsAndBulletsMeetTheSameSolids)
{
    Populate();
    CharacterManager& m = g_CharacterManager;
    int stopped = 0;
    int bounced = 0;
    int crawled = 0;
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        const float x = X();
        const float y = Y();
        const auto shotStops = RunBoth([&] {
            cPlayerBullet& s = Shot(0, x, y, 1);
            s.passesBlocks = 0;
            s.HitBlocks();
            const bool stops = s.active == 0;
            s.End();
            return stops;
        });
        stopped += shotStops ? 1 : 0;

        // Straight, bouncing (every solid object it meets turns it) and crawling bullets.
        const int phase = std::array {1, 9, 10}[static_cast<std::size_t>(Below(3))];
        const float radius = Uniform(2.0f, 20.0f);
        // A bounce may throw the bullet far, past what the grid answered for its first box.
        const float speed = phase == 9 && Below(2) == 0 ? Uniform(40.0f, 200.0f) : Uniform(1.0f, 8.0f);
        const std::int32_t angle = phase == 10 ? kHeadings[static_cast<std::size_t>(Below(4))] : Below(0x10000);
        const float travelled = Uniform(0.0f, 120.0f);
        const bool supported = Below(2) == 0;
        const float farEnd = Uniform(0.0f, 1280.0f);
        const Bullet b = RunBoth([&] {
            EnemyBullet& e = *m.enemyBullets[0];
            e.active = 1;
            e.hp = 1.0f;
            e.frameCounter = 0;
            e.phase = phase;
            e.x = e.nextX = x;
            e.y = e.nextY = y;
            e.radius = radius;
            e.speed = speed;
            e.angle = angle;
            e.travelled = travelled;
            e.touchTag = 3;
            e.crawlSupported0 = static_cast<std::uint8_t>(supported);
            e.extra2 = farEnd;
            if (phase == 10)
                e.Action();
            else
                e.CollideWorld();
            Bullet out {e.x, e.y, e.nextX, e.nextY, e.extra2, e.angle, e.active, e.crawlSupported0, {}};
            for (const auto& o : m.objects)
                out.touched.push_back(o->touchedTag);
            e.End();
            return out;
        });
        bounced += phase == 9 && b.angle != angle ? 1 : 0;
        crawled += phase == 10 && b.supported != 0 ? 1 : 0;
    }
    // The rounds met solids often enough to mean something.
    EXPECT_GT(stopped, 40);
    EXPECT_GT(bounced, 10);
    EXPECT_GT(crawled, 10);
}

TEST_F(BroadPhasePassesTest, FallsCrawlsBeamsWallsAndCutsEndAsTheFullScanEnds)
{
    Populate();
    CharacterManager& m = g_CharacterManager;
    int landed = 0;
    int cleared = 0; // stopped by a chip, the flag cleared by a later one
    int blocked = 0;
    int cutShort = 0;
    int stops = 0;
    int objectsCut = 0;
    int cuts = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const float x = X();
        const float y = Y();
        const float half = Below(3) == 0 ? 16.0f : Uniform(4.0f, 40.0f);
        const float dx = Uniform(-8.0f, 8.0f);
        const float dy = Uniform(-8.0f, 14.0f);

        // A falling defeat of either style, and a crawler, both starting from the same body.
        cEnemyObjectBase& self = Add(x, y);
        const auto body = [&](int pass) {
            self.SetPosition(x, y);
            self.halfSizeX = half;
            self.halfSizeY = half;
            self.nextX = x + dx;
            self.nextY = y + dy;
            self.UpdateHitBox();
            self.speed = dx;
            self.fallSpeed = dy;
            self.onGround = self.contact = self.sideContact = self.embedded = 0;
            self.landedThisTest = 1;
            self.defeatFrames = 5;
            self.removed = 0;
            self.angle = kHeadings[static_cast<std::size_t>(round % 4)];
            self.extra0 = static_cast<float>(round / 4 % 2);
            self.extra1 = 0.0f;
            if (pass == 0)
                self.DefeatFalling();
            else if (pass == 1)
                self.DefeatWithDrops();
            else
                self.CrawlOnChips();
            return Body {self.nextX,        self.nextY,      self.boxTop,          self.boxLeft,    self.fallSpeed,
                         self.extra1,       self.angle,      self.landedThisTest,  self.onGround,   self.contact,
                         self.sideContact,  self.embedded,   self.crawlBlocked,    self.crawlSupported0,
                         self.crawlSupported1, m.current};
        };
        for (int pass = 0; pass < 3; ++pass) {
            SCOPED_TRACE(pass);
            const Body out = RunBoth([&] { return body(pass); });
            landed += pass < 2 && out.contact != 0 ? 1 : 0;
            cleared += pass < 2 && out.contact != 0 && out.landed == 0 ? 1 : 0;
            blocked += pass == 2 && out.crawlBlocked != 0 ? 1 : 0;
        }
        m.objects.pop_back();

        // The laser turret's beam, shortened by the first blocker on its line.
        const std::int32_t heading = kHeadings[static_cast<std::size_t>(Below(4))];
        const int reachParam = Below(2) == 0 ? 0 : 40 + Below(600);
        HosikuzuLaserHoudai& laser = Add<HosikuzuLaserHoudai>(x, y);
        const std::int32_t reach = RunBoth([&] {
            laser.SetPosition(x, y);
            laser.phase = 1;
            laser.angle = heading;
            laser.param = reachParam;
            laser.Update();
            return laser.reach;
        });
        cutShort += reach < (reachParam == 0 ? 320 : reachParam) ? 1 : 0;
        m.objects.pop_back();

        // The scroll lock block stops the switches on the sides it meets walls.
        ScrollLockBlock& lock = Add<ScrollLockBlock>(x, y);
        const std::vector<std::int32_t> phases = RunBoth([&] {
            lock.SetPosition(x, y);
            lock.halfSizeX = half;
            lock.halfSizeY = half;
            lock.UpdateHitBox();
            lock.Update();
            std::vector<std::int32_t> out;
            for (const auto& o : m.objects)
                out.push_back(o->phase);
            return out;
        });
        for (const std::int32_t phase : phases)
            stops += phase != 0 ? 1 : 0;
        m.objects.pop_back();

        // The saw cuts the objects and the chips within reach of its centre.
        const float sawRadius = Uniform(8.0f, 60.0f);
        TogeGear& saw = Add<TogeGear>(x, y);
        const std::vector<int> cut = RunBoth([&] {
            saw.SetPosition(x, y);
            saw.nextX = x + dx;
            saw.nextY = y + dy;
            saw.radius = sawRadius;
            saw.kind = 142;
            saw.Update();
            std::vector<int> out;
            for (const auto& o : m.objects)
                out.push_back(o->removed);
            for (const auto& c : m.chips)
                out.push_back(c->destroyed);
            return out;
        });
        for (std::size_t i = 0; i < m_Removed.size(); ++i)
            objectsCut += cut[i] != m_Removed[i] ? 1 : 0;
        for (std::size_t i = m_Removed.size() + 1; i < cut.size(); ++i)
            cuts += cut[i];
        m.objects.pop_back();
    }
    EXPECT_GT(landed, 20);
    EXPECT_GT(cleared, 10);
    EXPECT_GT(blocked, 10);
    EXPECT_GT(cutShort, 20);
    EXPECT_GT(stops, 20);
    EXPECT_GT(objectsCut, 20);
    EXPECT_GT(cuts, 20);
}

TEST_F(BroadPhasePassesTest, PushesAndBlastsReachTheSameObjects)
{
    Populate();
    CharacterManager& m = g_CharacterManager;
    // Masses and push flags of every order, and the blocks a blast breaks; some centres far off
    // their boxes (Populate), a few circles no cell holds.
    constexpr std::array<std::int32_t, 3> kBreakable {74, 75, 79};
    for (const auto& o : m.objects) {
        o->pushable = static_cast<std::uint8_t>(Below(5) != 0);
        o->mass = static_cast<float>(Below(3));
        if (Below(6) == 0)
            o->kind = kBreakable[static_cast<std::size_t>(Below(3))];
    }
    m.objects[10]->radius = -4.0f;
    m.objects[11]->radius = 5000.0f;
    m.objects[12]->x = 1.0e12f;
    int pushed = 0;
    int broken = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const float x = X();
        const float y = Y();
        const float radius = Uniform(4.0f, 48.0f);
        const float mass = static_cast<float>(Below(3));

        // Every equal or heavier object overlapping it pushes; each draws a number, the last
        // one's push stands.
        cEnemyObjectBase& self = Add(x, y);
        const auto push = RunBoth([&] {
            self.radius = radius;
            self.mass = mass;
            self.knockback = {};
            self.SeparateOverlaps();
            return std::array {self.knockback.angle, self.knockback.frames,
                               static_cast<std::int32_t>(Brimel::GetRandomGenerator()())};
        });
        pushed += push[1] != 0 ? 1 : 0;
        m.objects.pop_back();

        // A blast tags the breakable blocks within its growing radius.
        const float blastRadius = Uniform(0.0f, 130.0f);
        EnemyBullet_Bomb& bomb = Add<EnemyBullet_Bomb>(x, y);
        const std::vector<std::int32_t> tags = RunBoth([&] {
            bomb.SetPosition(x, y);
            bomb.phase = 1;
            bomb.frameCounter = 2;
            bomb.radius = blastRadius;
            bomb.Action();
            std::vector<std::int32_t> out;
            for (const auto& o : m.objects)
                out.push_back(o->pendingTouchedTag);
            out.push_back(static_cast<std::int32_t>(Brimel::GetRandomGenerator()()));
            return out;
        });
        for (std::size_t i = 0; i + 1 < tags.size(); ++i)
            broken += tags[i] != 0 ? 1 : 0;
        m.objects.pop_back();
    }
    EXPECT_GT(pushed, 40);
    EXPECT_GT(broken, 40);
}

} // namespace

// The objects' pass visits only the player shots live at its start: each object still meets
// them in pool order (so the same random draws, sparks and remembered shots), skips one whose
// flag is set but not 1, one past the pool limit, and one the pass ended.
TEST_F(BroadPhasePassesTest, ObjectsMeetThePlayerShotsInPoolOrder)
{
    Populate();
    CharacterManager& m = g_CharacterManager;
    ASSERT_GE(m.playerShots.size(), 40u);
    int hits = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        struct ShotSpec
        {
            float x, y, radius;
            std::uint8_t active;
        };
        std::vector<ShotSpec> shots;
        for (int i = 0; i < 40; ++i)
            shots.push_back({X(), Y(), Uniform(2.0f, 40.0f),
                             static_cast<std::uint8_t>(std::array {0, 1, 1, 1, 2}[static_cast<std::size_t>(Below(5))])});
        const std::int32_t limit = Below(4) == 0 ? Below(40) : m.playerShotLimit;
        const std::size_t endedBy = static_cast<std::size_t>(Below(static_cast<int>(m.objects.size())));
        const std::size_t ended = static_cast<std::size_t>(Below(40));
        const std::vector<std::int32_t> after = RunBoth([&] {
            m.ClearEffects();
            cSEManager::CoolDown.fill(0); // a hit sound's draw is made only out of its cool-down
            for (std::size_t i = 0; i < shots.size(); ++i) {
                cPlayerBullet& s = Shot(i, shots[i].x, shots[i].y, static_cast<std::int32_t>(i + 1));
                s.radius = shots[i].radius;
                s.active = shots[i].active;
            }
            const std::int32_t keptLimit = m.playerShotLimit;
            m.playerShotLimit = limit;
            for (const auto& o : m.objects) {
                o->hp = o->maxHp = 1000.0f;
                o->vulnerable = 1;
                o->recentHitters.fill(-1);
                o->recentHitTimers.fill(0);
                o->recentHitCursor = 0;
            }
            m.BeginObjectPass();
            for (std::size_t i = 0; i < m.objects.size(); ++i) {
                if (i == endedBy)
                    m.playerShots[ended]->End();
                m.objects[i]->HitByPlayerBullets();
            }
            m.EndObjectPass();
            m.playerShotLimit = keptLimit;
            std::vector<std::int32_t> out;
            for (const auto& o : m.objects) {
                out.push_back(std::bit_cast<std::int32_t>(o->hp));
                out.push_back(o->touchedTag);
                out.insert(out.end(), o->recentHitters.begin(), o->recentHitters.end());
            }
            for (std::size_t i = 0; i < shots.size(); ++i) {
                out.push_back(m.playerShots[i]->pierceCount);
                m.playerShots[i]->End();
            }
            out.push_back(ActiveEffects());
            out.push_back(static_cast<std::int32_t>(Brimel::GetRandomGenerator()()));
            return out;
        });
        for (std::size_t i = 0; i < m.objects.size(); ++i)
            hits += after[i * 12] != std::bit_cast<std::int32_t>(1000.0f) ? 1 : 0;
    }
    EXPECT_GT(hits, 200);
}

// A sight ray asks the chip grid for the chips near its point: of those, it meets the ones the
// world pass listed as shown, in list order, as the walk over that list meets them (a chip
// flagged but not listed, or listed but not flagged, included).
TEST_F(BroadPhasePassesTest, SightRaysMeetTheShownChipsTheWalkMeets)
{
    Populate();
    CharacterManager& m = g_CharacterManager;
    m.shownChips.clear();
    for (std::size_t i = 0; i < m.chips.size(); ++i) {
        cMapHitObjectBase& c = *m.chips[i];
        c.onScreen = static_cast<std::uint8_t>(std::array {0, 0, 1, 1, 2}[static_cast<std::size_t>(Below(5))]);
        if ((c.onScreen != 0 && Below(20) != 0) || Below(20) == 0)
            m.shownChips.push_back(static_cast<std::int32_t>(i));
    }
    m.shownChipsKnown = true;
    m.broadPhase = true;
    int met = 0;
    for (int round = 0; round < 600; ++round) {
        SCOPED_TRACE(round);
        const float x = X();
        const float y = Y();
        const float reach = Below(2) == 0 ? 40.0f : Uniform(0.0f, 100.0f);
        std::vector<const cMapHitObjectBase*> walked;
        std::vector<const cMapHitObjectBase*> asked;
        const auto within = [&](std::vector<const cMapHitObjectBase*>& out) {
            return [&, x, y, reach](const cMapHitObjectBase& c) {
                if (CharacterManager::Distance(c.x, c.y, x, y) <= reach)
                    out.push_back(&c);
            };
        };
        m.ForEachShownChip(within(walked));
        m.ForEachShownChipNear(x, y, reach, within(asked));
        EXPECT_EQ(asked, walked);
        met += walked.empty() ? 0 : 1;
    }
    EXPECT_GT(met, 150);
}
