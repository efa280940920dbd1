// The chip grid against the full scan of the chip list: every chip that meets a box is among
// the grid's answer, in list order, while chips are added, moved by wraps and by a turn of the
// stage, removed at the end of a frame and put in the list by hand; and an object's world
// collision, its edge test and the block tests under them end alike with the grid and without.
#include "GridTestSupport.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using worldtest::GridFixture;

class ChipGridTest : public GridFixture
{
protected:
    ChipGridTest() { m_Random.seed(20261215u); }

    // Solid and platform chips scattered over a 40 x 30 cell map, half of the cells filled, a
    // few of them given other kinds by hand.
    void ScatterChips(int count)
    {
        for (int i = 0; i < count; ++i) {
            cMapHitObjectBase& c = Chip(Below(40), Below(30), Below(5) == 0 ? 288 : 32);
            if (Below(20) == 0)
                c.kind = Below(2) == 0 ? 0 : 7;
        }
    }

    void ExpectQueryCoversScan(float top, float bottom, float left, float right) override
    {
        ExpectCovers(g_CharacterManager.chipGrid, g_CharacterManager.chips, top, bottom, left, right);
    }
};

TEST_F(ChipGridTest, QueriesFindEveryChipTheScanFindsAsChipsAreAddedMovedTurnedAndRemoved)
{
    ScatterChips(600);
    RandomQueries(300);

    // Wraps: chips carried a map width or height at a time.
    for (int i = 0; i < 100; ++i) {
        cMapHitObjectBase& c = *g_CharacterManager.chips[static_cast<std::size_t>(Below(600))];
        c.SetPosition(c.x + (Below(2) == 0 ? 1280.0f : -1280.0f), c.y + (Below(2) == 0 ? 960.0f : 0.0f));
    }
    RandomQueries(300);

    // A quarter turn of the whole stage about a point, off the lattice, then back on it.
    for (const auto& chip : g_CharacterManager.chips)
        chip->SetPosition(std::trunc(640.0f - (chip->y - 480.0f) + 7.5f), std::trunc(480.0f + (chip->x - 640.0f)));
    RandomQueries(300);

    // Removed at the end of a frame: the positions after them shift down.
    for (int i = 0; i < 150; ++i)
        g_CharacterManager.DestroyChip(*g_CharacterManager.chips[static_cast<std::size_t>(Below(600))]);
    g_CharacterManager.RemoveDeadObjects();
    RandomQueries(300);

    // Chips made later, a chip put in the list by hand, and chips no grid cell can hold.
    ScatterChips(50);
    auto byHand = std::make_unique<cMapHitObjectBase>();
    byHand->SetPosition(300.0f, 300.0f);
    g_CharacterManager.chips.push_back(std::move(byHand));
    Chip(10, 10).SetPosition(std::numeric_limits<float>::quiet_NaN(), 0.0f);
    Chip(10, 10).SetPosition(3.0e20f, -3.0e20f);
    Chip(1'000'000'000, 5);
    RandomQueries(300);
    ExpectQueryCoversScan(-1.0e30f, 1.0e30f, -1.0e30f, 1.0e30f);
    ExpectQueryCoversScan(2.9e20f, 3.1e20f, -3.1e20f, -2.9e20f);

    // The list emptied and refilled by hand to the same length.
    const std::size_t length = g_CharacterManager.chips.size();
    g_CharacterManager.chips.clear();
    for (std::size_t i = 0; i < length; ++i) {
        auto chip = std::make_unique<cMapHitObjectBase>();
        chip->SetPosition(Uniform(0.0f, 1280.0f), Uniform(0.0f, 960.0f));
        g_CharacterManager.chips.push_back(std::move(chip));
    }
    RandomQueries(300);
}

// What one object's world collision leaves behind.
struct Outcome
{
    float nextX, nextY, boxTop, boxLeft, speed, fallSpeed;
    int landed, onGround, contact, sideContact, embedded;
    bool edgeAhead;
    bool operator==(const Outcome&) const = default;
};

TEST_F(ChipGridTest, WorldCollisionEndsAsTheFullScanEndsOverRandomChipsAndObjects)
{
    ScatterChips(700);

    struct Start
    {
        float x, y, dx, dy, halfX, halfY, speed, fallSpeed;
        int turnsAtWalls, ignoresKind5;
    };
    int landings = 0;
    int pushes = 0;
    int floors = 0;
    for (int round = 0; round < 1500; ++round) {
        if (round == 500) { // a turn of the stage mid-run
            for (const auto& chip : g_CharacterManager.chips)
                chip->SetPosition(std::trunc(640.0f - (chip->y - 480.0f)), std::trunc(480.0f + (chip->x - 640.0f)));
        }
        if (round == 1000) { // chips cut down mid-frame, then swept at its end
            for (int i = 0; i < 100; ++i)
                g_CharacterManager.DestroyChip(*g_CharacterManager.chips[static_cast<std::size_t>(Below(600))]);
            g_CharacterManager.RemoveDeadObjects();
        }
        // A third of the objects stand on the lattice, where edges meet exactly.
        const bool lattice = Below(3) == 0;
        const auto step = [&] { return lattice ? static_cast<float>(Below(9) - 4) : Uniform(-12.0f, 12.0f); };
        const auto half = [&] { return lattice ? 16.0f : Uniform(4.0f, 48.0f); };
        const Start s {lattice ? static_cast<float>(32 * Below(40) + 16 + 8 * Below(4)) : Uniform(0.0f, 1280.0f),
                       lattice ? static_cast<float>(32 * Below(30) + 16) : Uniform(0.0f, 960.0f),
                       step(),
                       step(),
                       half(),
                       half(),
                       Uniform(-4.0f, 4.0f),
                       Uniform(-8.0f, 12.0f),
                       Below(2),
                       Below(4) == 0 ? 1 : 0};
        cEnemyObjectBase& o = Add(s.x, s.y);
        const auto run = [&](bool grid) {
            o.SetPosition(s.x, s.y);
            o.nextX = s.x + s.dx;
            o.nextY = s.y + s.dy;
            o.halfSizeX = s.halfX;
            o.halfSizeY = s.halfY;
            o.UpdateHitBox();
            o.speed = s.speed;
            o.fallSpeed = s.fallSpeed;
            o.turnsAtWalls = static_cast<std::uint8_t>(s.turnsAtWalls);
            o.ignoresKind5 = static_cast<std::uint8_t>(s.ignoresKind5);
            o.onGround = o.contact = o.sideContact = o.embedded = 0;
            o.landedThisTest = 1;
            g_CharacterManager.broadPhase = grid;
            o.CollideWorld();
            const bool edge = o.IsEdgeAhead();
            return Outcome {o.nextX, o.nextY,   o.boxTop,  o.boxLeft,     o.speed,    o.fallSpeed,
                            o.landedThisTest,   o.onGround, o.contact, o.sideContact, o.embedded, edge};
        };
        const Outcome scan = run(false);
        const Outcome grid = run(true);
        ASSERT_EQ(grid, scan) << "round " << round;
        landings += scan.onGround;
        pushes += scan.nextX != s.x + s.dx || scan.nextY != s.y + s.dy ? 1 : 0;
        floors += scan.edgeAhead ? 0 : 1;
        g_CharacterManager.objects.pop_back();
    }
    // The rounds met chips often enough to mean something.
    EXPECT_GT(landings, 20);
    EXPECT_GT(pushes, 200);
    EXPECT_GT(floors, 0);
}

// What the world pass leaves on every chip, and the chips a pass over the shown ones meets, one
// hash a frame.
std::uint64_t ChipFrameHash()
{
    std::uint64_t h = 0xCBF29CE484222325ull;
    const auto add = [&h](std::uint64_t v) { h = (h ^ v) * 0x100000001B3ull; };
    const auto& chips = g_CharacterManager.chips;
    add(chips.size());
    for (const auto& chip : chips) {
        const cMapHitObjectBase& c = *chip;
        add(std::bit_cast<std::uint32_t>(c.x));
        add(std::bit_cast<std::uint32_t>(c.y));
        add(c.onScreen);
        add(c.solid);
    }
    g_CharacterManager.ForEachShownChip([&](const cMapHitObjectBase& c) {
        if (c.onScreen == 1)
            add(static_cast<std::uint64_t>(c.column) * 1000u + static_cast<std::uint64_t>(c.row));
    });
    return h;
}

TEST_F(ChipGridTest, TheWorldPassEndsAsTheWholePassWhileTheViewJumpsTheLoopShrinksAndChipsComeAndGo)
{
    cStageWorld& world = g_StageWorld;
    struct Counts
    {
        int wraps = 0;
        int shown = 0;
    };
    // One scripted run: the same random script either way, from the same chips.
    const auto run = [&](bool grid, Counts& counts) {
        g_CharacterManager.ClearChips();
        g_CharacterManager.broadPhase = grid;
        m_Random.seed(77u);
        ScatterChips(700);
        world.mapWidthF = 1280.0f;
        world.mapHeightF = 960.0f;
        float sx = 0.0f;
        float sy = 0.0f;
        std::vector<std::uint64_t> hashes;
        for (int frame = 0; frame < 600; ++frame) {
            const int event = Below(40);
            if (event == 0) { // a jump of the view, as after a death or a door
                sx = Uniform(-300.0f, 1300.0f);
                sy = Uniform(-300.0f, 1000.0f);
            } else {
                sx += Uniform(-12.0f, 12.0f);
                sy += Uniform(-12.0f, 12.0f);
            }
            SetView(sx, sy);
            // The loop bounds at times cut into the map, so chips beyond them wrap (some back and
            // forth when the span is short of the map).
            const bool shrunk = frame % 150 >= 100;
            world.loopTop = shrunk ? 200.0f : 16.0f;
            world.loopBottom = shrunk ? 700.0f : 976.0f;
            world.loopLeft = shrunk ? 300.0f : 16.0f;
            world.loopRight = shrunk ? 1000.0f : 1296.0f;
            g_StageScene.State = Below(10) == 0 ? StageSceneState::AreaScroll : StageSceneState::Play;
            if (event == 1)
                Chip(Below(40), Below(30), Below(3) == 0 ? 288 : 32);
            const std::vector<float> before = [] {
                std::vector<float> ys;
                for (const auto& c : g_CharacterManager.chips)
                    ys.push_back(c->x + c->y);
                return ys;
            }();
            g_CharacterManager.Update();
            for (std::size_t i = 0; i < before.size(); ++i)
                if (before[i] != g_CharacterManager.chips[i]->x + g_CharacterManager.chips[i]->y)
                    ++counts.wraps;
            if (event == 2)
                for (int i = 0; i < 5; ++i)
                    g_CharacterManager.DestroyChip(
                        *g_CharacterManager.chips[static_cast<std::size_t>(Below(static_cast<int>(
                            g_CharacterManager.chips.size())))]);
            hashes.push_back(ChipFrameHash());
            g_CharacterManager.RemoveDeadObjects();
            hashes.push_back(ChipFrameHash());
            for (const auto& c : g_CharacterManager.chips)
                counts.shown += c->onScreen;
        }
        g_StageScene.State = StageSceneState::Play;
        return hashes;
    };
    Counts scanCounts;
    Counts gridCounts;
    const std::vector<std::uint64_t> scan = run(false, scanCounts);
    const std::vector<std::uint64_t> grid = run(true, gridCounts);
    ASSERT_EQ(grid.size(), scan.size());
    const auto differs = std::mismatch(grid.begin(), grid.end(), scan.begin());
    EXPECT_EQ(differs.first, grid.end()) << "first differs after step " << (differs.first - grid.begin());
    // The script met what it is for.
    EXPECT_GT(scanCounts.wraps, 100);
    EXPECT_GT(scanCounts.shown, 10'000);
}

} // namespace
