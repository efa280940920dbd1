// The bomb: its fuse and its blast on contact, the blast's growth, effects and end, the breakable
// blocks it reaches (their own update sees the tag), and the shots that remove it unexploded.
#include "EnemyTestFixture.hpp"

#include "actors/enemies/EnemyBullet_Bomb.hpp"

namespace {

using enemytest::EnemyTest;

// A block of a breakable kind that remembers the tag its own update saw.
class TagProbe : public cEnemyObjectBase
{
public:
    void Action() override {}
    void Update() override { seen = touchedTag; }
    void PostUpdate() override {}
    std::int32_t seen = 0;
};

class EnemyBullet_BombTest : public EnemyTest
{
protected:
    // One frame of the bomb's own action, without the world's collision.
    static void Step(EnemyBullet_Bomb& b)
    {
        ++b.frameCounter;
        b.Action();
    }
};

TEST_F(EnemyBullet_BombTest, BlastsAtFrame240OrOnContact)
{
    EnemyBullet_Bomb& fuse = Make<EnemyBullet_Bomb>(408, 200.0f, 100.0f);
    for (int f = 1; f < 240; ++f) {
        Step(fuse);
        ASSERT_EQ(fuse.phase, 0) << f;
    }
    Step(fuse);
    EXPECT_EQ(fuse.phase, 1);
    EXPECT_EQ(fuse.frameCounter, 0);

    EnemyBullet_Bomb& touched = Make<EnemyBullet_Bomb>(408, 300.0f, 100.0f);
    Step(touched);
    touched.contact = 1;
    Step(touched);
    EXPECT_EQ(touched.phase, 1);
}

TEST_F(EnemyBullet_BombTest, TheBlastGrowsHarmsAndEndsAtFrame18)
{
    EnemyBullet_Bomb& b = Make<EnemyBullet_Bomb>(408, 200.0f, 100.0f);
    b.phase = 1;
    b.frameCounter = 0;
    const std::int32_t from = g_CharacterManager.effectCursor;
    Step(b);
    EXPECT_EQ(b.charging, 1);
    EXPECT_EQ(b.vulnerable, 0);
    EXPECT_EQ(b.radius, 22.0f + 8.0f);
    const auto made = EffectsFrom(from);
    ASSERT_EQ(made.size(), 18u);
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i]->type, 56);
        EXPECT_EQ(made[i]->moveAngle, static_cast<float>(i * 3640));
        EXPECT_EQ(made[i]->life, 18);
    }
    for (int f = 2; f < 18; ++f) {
        Step(b);
        EXPECT_EQ(b.removed, 0) << f;
    }
    EXPECT_EQ(b.radius, 130.0f); // 22 + 8 x 17, held at 130
    Step(b);
    EXPECT_EQ(b.removed, 1);
}

TEST_F(EnemyBullet_BombTest, TheBlastBreaksTheBlocksItReachesThroughTheirOwnUpdate)
{
    EnemyBullet_Bomb& b = Make<EnemyBullet_Bomb>(408, 200.0f, 300.0f);
    auto near = std::make_unique<TagProbe>();
    auto far = std::make_unique<TagProbe>();
    TagProbe& n = *near;
    TagProbe& f = *far;
    for (TagProbe* p : {&n, &f}) {
        p->kind = 74;
        p->radius = 16.0f;
        p->active = 1;
        p->alwaysActive = 1;
    }
    n.SetPosition(260.0f, 300.0f);
    f.SetPosition(400.0f, 300.0f); // 200 px: beyond 130 + 16
    g_CharacterManager.objects.push_back(std::move(near));
    g_CharacterManager.objects.push_back(std::move(far));
    b.phase = 1;
    b.frameCounter = 5;
    b.radius = 60.0f;
    b.alwaysActive = 1;
    Frame(); // the bomb tags in the pre-move pass; the blocks' reset and update come after
    EXPECT_EQ(n.seen, 9);
    EXPECT_EQ(f.seen, 0);
}

TEST_F(EnemyBullet_BombTest, ShotTagsFiveAndSixRemoveItUnexploded)
{
    for (const int tag : {5, 6, 4}) {
        EnemyBullet_Bomb& b = Make<EnemyBullet_Bomb>(408, 200.0f, 100.0f);
        Step(b);
        b.touchedTag = tag;
        Step(b);
        EXPECT_EQ(b.removed, tag == 4 ? 0 : 1) << tag;
        EXPECT_EQ(b.phase, 0) << tag;
        b.removed = 1;
    }
}

TEST_F(EnemyBullet_BombTest, DrawTicksFastThenSlowAndNothingInTheBlast)
{
    LoadSheetCells(EnemyBullet_Bomb::kSheet, 10, 32, 32);
    EnemyBullet_Bomb& b = Make<EnemyBullet_Bomb>(408, 200.0f, 100.0f);
    b.frameCounter = 10;
    for (int d = 1; d <= 12; ++d) {
        b.subCounter = d;
        b.Draw();
    }
    EXPECT_EQ(b.cell, 0); // four steps, wrapped
    EXPECT_GE(b.scale, 2.0f);
    EXPECT_LE(b.scale, 2.5f);
    b.frameCounter = 150;
    for (int d = 1; d <= 200; ++d) {
        b.subCounter = d;
        b.Draw();
    }
    EXPECT_EQ(b.cell, 9);
    b.phase = 1;
    g_DrawQueue.clear();
    b.Draw();
    EXPECT_TRUE(g_DrawQueue.empty());
}

} // namespace
