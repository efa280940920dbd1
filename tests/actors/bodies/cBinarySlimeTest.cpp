// The mirrored body's own rules: left input moves it right while its run pose faces the way it
// goes, its other poses take the opposite parity of the heroine's, its box top stays 2 px above
// its centre, and any hurt (a harmful object, a bullet, the screen's edge, the heroine's own hurt)
// takes it out for the rest of the attempt: no longer moved, tested or drawn, back only when
// the stage is entered again.
#include "actors/BodyTestFixture.hpp"

#include <functional>

namespace {

class cBinarySlimeTest : public bodytest::BodyTest
{
protected:
    void SetUp() override
    {
        BodyTest::SetUp();
        OpenBodyStage("mirror.stage");
        ASSERT_EQ(cBinarySlimeObj.active, 1);
    }

    // Slot-16 commands drawn from the mirrored body's column.
    static int MirroredSprites()
    {
        int n = 0;
        for (const DrawCommand& c : Commands(cPlayer::kBodySheet))
            n += c.srcX == 36.0f ? 1 : 0;
        return n;
    }
};

TEST_F(cBinarySlimeTest, LeftInputMovesItRightAndItsPosesAreMirrored)
{
    LoadSheetPicture(cPlayer::kBodySheet, 1520, 960);
    cPlayer& h = cPlayerObj;
    cBinarySlime& m = cBinarySlimeObj;
    const float hx = h.x;
    const float mx = m.x;
    Frame({.left = 1});
    EXPECT_EQ(h.x, hx - 2.6f);
    EXPECT_EQ(m.x, mx + 2.6f);
    EXPECT_EQ(m.vx, -2.6f); // the same speed, applied the other way
    EXPECT_EQ(h.animationId, 3);
    EXPECT_EQ(m.animationId, 2); // running right, facing right
    EXPECT_EQ(m.HitBox.top, m.y - 2.0f);
    EXPECT_EQ(MirroredSprites(), 1);
    Frame();
    Frame();
    EXPECT_EQ(h.animationId, 1);
    EXPECT_EQ(m.animationId, 0);
    Frame({.jump = 1});
    EXPECT_EQ(h.animationId, 9);
    EXPECT_EQ(m.animationId, 8);
    EXPECT_EQ(m.HitBox.top, m.y - 2.0f);
}

TEST_F(cBinarySlimeTest, AnyHurtTakesItOutForTheAttempt)
{
    LoadSheetPicture(cPlayer::kBodySheet, 1520, 960);
    cBinarySlime& m = cBinarySlimeObj;
    const std::array<std::pair<const char*, std::function<void()>>, 4> hurts {{
        {"harmful object", [&] { AddHarm(m.x, m.y, 8.0f); }},
        {"bullet",
         [&] {
             g_CharacterManager.SpawnEnemyBullet(m.x, m.y, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 1.0f, u"Turret");
         }},
        {"screen edge",
         [&] {
             // The view moves past it: crushed at the left edge.
             Place(m, 80, static_cast<int>(m.y));
             SetView(96.0f, 0.0f);
         }},
        {"the heroine's hurt", [&] { cPlayerObj.Die(0, -1); }},
    }};
    for (const auto& [name, hurt] : hurts) {
        SCOPED_TRACE(name);
        OpenBodyStage("mirror.stage");
        cPlayerObj.hp = 2; // the heroine lives through her own hurt
        ASSERT_EQ(m.active, 1);
        hurt();
        Frame();
        EXPECT_EQ(m.active, 0);
        g_CharacterManager.ResetEnemyBullets();
        // Out: input no longer moves it, nothing tests it, nothing draws it.
        const float x = m.x;
        for (int i = 1; i <= 10; ++i)
            Frame({.right = i});
        EXPECT_EQ(m.x, x);
        EXPECT_EQ(m.active, 0);
        EXPECT_EQ(MirroredSprites(), 0);
        SetView(0.0f, 0.0f);
    }
    // Only a new entry brings it back.
    OpenBodyStage("mirror.stage");
    EXPECT_EQ(m.active, 1);
}

} // namespace
