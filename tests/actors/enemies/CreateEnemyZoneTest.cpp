// The deployment house and the rabbit apprentice: the house's drop, its opening flash only for
// style 1, the needle at frame 360 (none in a crowded room), the draw's looks; the apprentice's
// cast at frames 19, 40 and 55, the silent cast of parameter 2, the eight-way rounding and its
// default walking time.
#include "EnemyTestFixture.hpp"

#include "actors/enemies/AkaMahoutukai.hpp"
#include "actors/enemies/CreateEnemyZone.hpp"

#include <algorithm>

namespace {

using bodytest::TestObject;
using enemytest::EnemyTest;

// Fixture for the house (kind 93) and the apprentice (kind 26); both are driven one frame at a
// time through Step and checked through the effects, sounds, bullets and objects they leave
// behind.
class SpawnerTest : public EnemyTest
{
protected:
    void SetUp() override
    {
        EnemyTest::SetUp();
        // These four players are loaded so that Heard can find their files among the played
        // sounds: one for a house's release and three that a cast may use.
        LoadSoundPlayers({eSePlayer::EnemyCreate, eSePlayer::MagicFire, eSePlayer::ThroughAppearBlockHit,
                          eSePlayer::DecoiWarp});
    }

    // Makes a house at (200, 300); extra4 is the style, which decides whether the opening makes
    // effect 35 and which cell the draw picks.
    static CreateEnemyZone& House(float style)
    {
        CreateEnemyZone& h = Make<CreateEnemyZone>(93, 200.0f, 300.0f);
        h.extra4 = style;
        return h;
    }

    // Raises the counter before Action, as a frame does, so setting frameCounter to N - 1 makes
    // the next Step run frame N; for example, 309 leads to frame 310.
    static void Step(cEnemyObjectBase& o)
    {
        ++o.frameCounter;
        o.Action();
    }

    // Counts only the effects made since the cursor `from`; a test takes the cursor just before
    // the Step it checks.
    static int EffectsOfType(std::int32_t from, int type)
    {
        const auto made = EffectsFrom(from);
        return static_cast<int>(std::count_if(made.begin(), made.end(), [type](const cEffect* e) { return e->type == type; }));
    }

    // Adds up the plays of every listed player, so a cast can be counted as one sound whichever of
    // the three players it used.
    int Heard(const std::vector<std::string>& played, std::initializer_list<eSePlayer> players)
    {
        int n = 0;
        for (const eSePlayer p : players)
            n += static_cast<int>(std::count(played.begin(), played.end(), kSePlayerFiles[static_cast<std::size_t>(p)]));
        return n;
    }
};

// Stops at the first frame with height 0. The house must touch down on frame 37 and still have its
// full hit points.
TEST_F(SpawnerTest, HouseLandsAtFrame37)
{
    CreateEnemyZone& h = House(0.0f);
    int landed = 0;
    for (int f = 1; f <= 40 && landed == 0; ++f) {
        Step(h);
        if (h.height == 0.0f)
            landed = f;
    }
    EXPECT_EQ(landed, 37);
    EXPECT_EQ(h.hp, h.maxHp);
}

// Frame 310 opens the house in every style, setting variant 1 and red 128, but only style 1 also
// makes effect 35.
TEST_F(SpawnerTest, OnlyStyleOneFlashesWhenItOpens)
{
    for (const float style : {0.0f, 1.0f, 2.0f}) {
        CreateEnemyZone& h = House(style);
        h.frameCounter = 309;
        const std::int32_t from = g_CharacterManager.effectCursor;
        Step(h);
        EXPECT_EQ(EffectsOfType(from, 35), style == 1.0f ? 1 : 0) << style;
        EXPECT_EQ(h.variant, 1);
        EXPECT_EQ(h.red, 128);
        h.removed = 1;
    }
}

// Frame 360 removes the house and resets its counter, and makes one effect 38, one release sound
// and one needle at the house's own spot, moving at speed 7.
TEST_F(SpawnerTest, AtFrame360ItLetsOneNeedleOutAndIsGone)
{
    CreateEnemyZone& h = House(0.0f);
    h.frameCounter = 359;
    const std::int32_t from = g_CharacterManager.effectCursor;
    const std::size_t before = g_CharacterManager.objects.size();
    // Throws away the sounds played so far, so the count below covers only this frame.
    TakePlayed();
    Step(h);
    EXPECT_EQ(h.removed, 1);
    EXPECT_EQ(h.frameCounter, 0);
    EXPECT_EQ(EffectsOfType(from, 38), 1);
    EXPECT_EQ(Heard(TakePlayed(), {eSePlayer::EnemyCreate}), 1);
    ASSERT_EQ(g_CharacterManager.objects.size(), before + 1);
    const cEnemyObjectBase& needle = *g_CharacterManager.objects.back();
    EXPECT_EQ(needle.kind, CreateEnemyZone::kNeedleKind);
    EXPECT_EQ(needle.speed, 7.0f);
    EXPECT_EQ(needle.placeMark, 1);
    EXPECT_EQ(needle.x, 200.0f);
    EXPECT_EQ(needle.y, 300.0f);
}

TEST_F(SpawnerTest, ACrowdedRoomGetsNoNeedle)
{
    // With 150 vulnerable objects that still have hit points a needle appears; with 151 none does.
    // Either way the house still goes away with its effect 38.
    for (const int crowd : {150, 151}) {
        for (int i = 0; i < crowd; ++i) {
            TestObject& o = AddObject(50.0f, 50.0f, 4.0f, 4.0f);
            o.vulnerable = 1;
            o.hp = 1.0f;
        }
        CreateEnemyZone& h = House(0.0f);
        h.frameCounter = 359;
        const std::size_t before = g_CharacterManager.objects.size();
        const std::int32_t from = g_CharacterManager.effectCursor;
        Step(h);
        EXPECT_EQ(h.removed, 1) << crowd;
        EXPECT_EQ(EffectsOfType(from, 38), 1) << crowd;
        // The house itself no longer counts (removed); the crowd does.
        EXPECT_EQ(g_CharacterManager.objects.size(), before + (crowd > 150 ? 0u : 1u)) << crowd;
        // Marks the whole room removed before the next, larger crowd is added.
        for (auto& o : g_CharacterManager.objects)
            o->removed = 1;
    }
}

TEST_F(SpawnerTest, HouseDrawsItsLookAndItsShadow)
{
    // Loads a sheet of ten 32 x 32 cells for the house's two draw commands: its body and then its
    // shadow.
    LoadSheetCells(CreateEnemyZone::kSheet, 10, 32, 32);
    struct Case
    {
        float style;
        int variant;
        int cellBefore;
        int subCounter;
        int cell;
    };
    // Each case gives a style, a variant, the cell and sub-counter the house starts from, and the
    // cell it must draw.
    const Case cases[] = {{0.0f, 0, 3, 0, 0}, {2.0f, 0, 3, 0, 5}, {1.0f, 1, 4, 6, 1}, {2.0f, 1, 9, 6, 6},
                          {2.0f, 1, 7, 3, 7}};
    for (const Case& c : cases) {
        CreateEnemyZone& h = House(c.style);
        h.variant = c.variant;
        h.cell = static_cast<std::uint16_t>(c.cellBefore);
        h.subCounter = c.subCounter;
        h.height = 100.0f;
        g_DrawQueue.clear();
        h.Draw();
        const auto cmds = Commands(CreateEnemyZone::kSheet);
        ASSERT_EQ(cmds.size(), 2u);
        EXPECT_EQ(cmds[0].cell, c.cell) << c.style << " " << c.cellBefore;
        // The body is drawn at the house's y plus 10, raised by its height of 100.
        EXPECT_EQ(cmds[0].y, 300.0f + 10.0f - 100.0f);
        EXPECT_EQ(cmds[0].priority, 40262);
        EXPECT_EQ(cmds[1].colour, 0x32000000u);
        EXPECT_EQ(cmds[1].scaleY, 0.6f);
        h.removed = 1;
    }
}

TEST_F(SpawnerTest, ApprenticeCastsAtNineteenFortyAndFiftyFive)
{
    // With the heroine level with the apprentice and to its right, the cast faces angle 0.
    Place(cPlayerObj, 300, 200);
    for (const int param : {0, 2}) {
        // Turns off the bullets left from the previous round, so ActiveBullets sees only this
        // apprentice's shot.
        for (const auto& b : g_CharacterManager.enemyBullets)
            b->active = 0;
        AkaMahoutukai& a = Make<AkaMahoutukai>(26, 100.0f, 200.0f, param);
        a.phase = 1;
        cSEManager::CoolDown.fill(0); // the frames that would lower the last cast's cool-down are not run
        TakePlayed();
        std::int32_t from = g_CharacterManager.effectCursor;
        for (int f = 1; f < 19; ++f)
            Step(a);
        EXPECT_EQ(EffectsOfType(from, 9), 0);
        Step(a);
        EXPECT_EQ(EffectsOfType(from, 9), 1) << param;
        EXPECT_EQ(a.castAngle, 0); // straight right
        EXPECT_EQ(a.red, 200);
        for (int f = 20; f < 40; ++f)
            Step(a);
        EXPECT_TRUE(ActiveBullets().empty());
        Step(a);
        const auto bullets = ActiveBullets();
        // Parameter 0 fires one pattern-41 bullet that carries the apprentice's name. Parameter 2
        // fires nothing, yet it still plays one cast sound.
        if (param == 0) {
            ASSERT_EQ(bullets.size(), 1u);
            EXPECT_EQ(bullets[0]->variant, 41);
            EXPECT_EQ(bullets[0]->speed, 6.0f);
            EXPECT_EQ(bullets[0]->lifetime, 800);
            EXPECT_EQ(bullets[0]->y, 204.0f);
            EXPECT_EQ(bullets[0]->name, a.name);
        } else {
            EXPECT_TRUE(bullets.empty());
        }
        EXPECT_EQ(Heard(TakePlayed(), {eSePlayer::MagicFire, eSePlayer::ThroughAppearBlockHit, eSePlayer::DecoiWarp}), 1)
            << param;
        for (int f = 41; f < 55; ++f)
            Step(a);
        EXPECT_EQ(a.phase, 1);
        Step(a);
        // Frame 55 ends the cast: phase goes back to walking and the counter starts again from 0.
        EXPECT_EQ(a.phase, 0);
        EXPECT_EQ(a.frameCounter, 0);
        a.removed = 1;
    }
}

TEST_F(SpawnerTest, CastAngleRoundsToTheNearestOfEightHeadings)
{
    // Half a step rounds up: 4095 gives 0 and 4096 gives 0x2000. The top values round to 0x10000
    // and are not wrapped to 0.
    const std::pair<int, int> cases[] = {{0, 0},           {4095, 0},          {4096, 0x2000}, {0xC000, 0xC000},
                                         {0xEFFF, 0xE000}, {0xF000, 0x10000}, {0xFFFF, 0x10000}};
    for (const auto& [a, rounded] : cases)
        EXPECT_EQ(AkaMahoutukai::RoundCastAngle(a), rounded) << a;
}

TEST_F(SpawnerTest, ApprenticeWalksOneHundredEightyFramesByDefault)
{
    // No parameter is given, so the first frame sets the walking time in option to 180. Phase
    // turns to 1 on frame 180.
    AkaMahoutukai& a = Make<AkaMahoutukai>(26, 200.0f, 200.0f);
    Step(a);
    EXPECT_EQ(a.option, 180.0f);
    for (int f = 2; f < 180; ++f)
        Step(a);
    EXPECT_EQ(a.phase, 0);
    Step(a);
    EXPECT_EQ(a.phase, 1);
}

} // namespace
