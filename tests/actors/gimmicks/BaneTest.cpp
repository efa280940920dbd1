// The spring: each heading against each body at exact contact, one pixel off and passing beside;
// objects pushed by their springable flag (and never once removed); the bounce frames it draws.
#include "ContactGimmickTestFixture.hpp"

#include "actors/gimmicks/Bane.hpp"

#include <array>
#include <string>

namespace {

using contacttest::ContactGimmickTest;

constexpr float kSpringX = 240.0f;
constexpr float kSpringY = 240.0f;
constexpr float kSpeed = 9.0f;

class BaneTest : public ContactGimmickTest
{
protected:
    Bane& Spring(std::int32_t angle, int param = 0)
    {
        Bane& b = Make<Bane>(61, kSpringX, kSpringY, param, angle);
        b.speed = kSpeed;
        return b;
    }
};

// Where a body's centre goes for each heading: touching the spring's face exactly, `off` px
// away from it, or (beside) level with the face but clear of the spring sideways.
struct Placement
{
    float x;
    float y;
};

Placement FacePlacement(std::int32_t angle, float off, bool beside)
{
    const float edge = 16.0f;
    switch (angle) {
    case 0xC000: return {beside ? kSpringX + 30.0f : kSpringX, kSpringY - edge - 12.0f - off};
    case 0x4000: return {beside ? kSpringX + 30.0f : kSpringX, kSpringY + edge + 12.0f + off};
    case 0: return {kSpringX + edge + 10.0f + off, beside ? kSpringY + 40.0f : kSpringY};
    default: return {kSpringX - edge - 10.0f - off, beside ? kSpringY + 40.0f : kSpringY};
    }
}

struct SpringCase
{
    std::int32_t angle;
    float off;
    bool beside;
    bool fires;
};

// Exact contact fires; one pixel away does not, except downward, which reaches 5 px; passing
// beside never fires.
constexpr std::array<SpringCase, 12> kSpringCases {{
    {0xC000, 0.0f, false, true},
    {0xC000, 1.0f, false, false},
    {0xC000, 0.0f, true, false},
    {0x4000, 0.0f, false, true},
    {0x4000, 1.0f, false, true},
    {0x4000, 6.0f, false, false},
    {0x4000, 0.0f, true, false},
    {0, 0.0f, false, true},
    {0, 1.0f, false, false},
    {0, 0.0f, true, false},
    {0x8000, 0.0f, false, true},
    {0x8000, 1.0f, false, false},
}};

TEST_F(BaneTest, EachHeadingLaunchesEachBodyOnlyAtItsFace)
{
    for (const SpringCase& c : kSpringCases)
        for (int which = 0; which < 3; ++which) {
            SCOPED_TRACE("angle " + std::to_string(c.angle) + " off " + std::to_string(c.off) + " beside "
                         + std::to_string(c.beside) + " body " + std::to_string(which));
            ParkBodies();
            Bane& spring = Spring(c.angle);
            const Placement p = FacePlacement(c.angle, c.off, c.beside);
            cPlayer& body = Ready(Body(which), p.x, p.y);
            // The heroine parked elsewhere is clear of every case.
            if (which != 0)
                Ready(cPlayerObj, 48.0f, 436.0f);
            spring.Update();
            const float expectedVx = c.fires && c.angle == 0 ? kSpeed : (c.fires && c.angle == 0x8000 ? -kSpeed : 0.0f);
            const float expectedVy = c.fires && c.angle == 0xC000 ? -kSpeed : (c.fires && c.angle == 0x4000 ? kSpeed : 0.0f);
            EXPECT_EQ(body.vx, expectedVx);
            EXPECT_EQ(body.vy, expectedVy);
            EXPECT_EQ(spring.variant, c.fires ? Bane::kBouncing : 0);
            if (c.fires && (c.angle == 0 || c.angle == 0x8000)) {
                EXPECT_EQ(body.forcedFrames, 10);
                EXPECT_EQ(body.launchFlag, which == 0 ? 1 : 0);
            }
            if (c.fires && c.angle == 0xC000) {
                EXPECT_EQ(body.springFlag, which == 0 ? 1 : 0);
                EXPECT_EQ(body.onGround, 0);
            }
            body.launchFlag = 0;
            body.springFlag = 0;
            body.forcedFrames = 0;
            spring.removed = 1;
        }
}

TEST_F(BaneTest, ADecoyFlyingHomeIsNotThrownUp)
{
    ParkBodies();
    Bane& spring = Spring(0xC000);
    cPlayer& decoy = Ready(cDecoiObj, kSpringX, kSpringY - 28.0f);
    cDecoiObj.decoyMode = 4;
    spring.Update();
    EXPECT_EQ(decoy.vy, 0.0f);
    cDecoiObj.decoyMode = 0;
    spring.Update();
    EXPECT_EQ(decoy.vy, -kSpeed);
}

TEST_F(BaneTest, ObjectsAreThrownByTheirSpringableFlagAndNeverOnceRemoved)
{
    ParkBodies();
    Bane& spring = Spring(0xC000);
    // Resting on its top, falling or at rest (fallSpeed 0).
    bodytest::TestObject& pushed = AddObject(kSpringX, kSpringY - 32.0f, 14.0f, 16.0f);
    pushed.nextX = pushed.x;
    pushed.nextY = pushed.y;
    spring.Update();
    EXPECT_EQ(pushed.fallSpeed, -(kSpeed * 0.6f));
    EXPECT_EQ(pushed.nextY, kSpringY - 32.0f - 3.0f);

    for (const bool springable : {false, true}) {
        bodytest::TestObject& o = AddObject(kSpringX + 300.0f, kSpringY, 14.0f, 16.0f);
        Bane& side = Make<Bane>(61, kSpringX + 300.0f - 32.0f, kSpringY, 0, 0);
        side.speed = kSpeed;
        o.springable = springable ? 1 : 0;
        side.Update();
        EXPECT_EQ(o.speed, springable ? kSpeed * 0.6f : 0.0f) << springable;
        o.removed = 1;
        side.removed = 1;
    }

    // A removed object at the face is not thrown, even while flagged active.
    // (Under a spring that throws downward, its top against the spring's bottom.)
    Bane& down = Make<Bane>(61, kSpringX, kSpringY + 64.0f, 0, 0x4000);
    down.speed = kSpeed;
    bodytest::TestObject& gone = AddObject(kSpringX, kSpringY + 96.0f, 14.0f, 16.0f);
    gone.removed = 1;
    down.Update();
    EXPECT_EQ(gone.fallSpeed, 0.0f);
    gone.removed = 0;
    down.Update();
    EXPECT_EQ(gone.fallSpeed, kSpeed * 0.8f);
}

TEST_F(BaneTest, AnotherSpringIsNeverThrown)
{
    ParkBodies();
    Bane& spring = Spring(0xC000);
    Bane& onTop = Make<Bane>(61, kSpringX, kSpringY - 32.0f, 0, 0xC000);
    spring.Update();
    EXPECT_EQ(onTop.springable, 0);
    EXPECT_EQ(onTop.fallSpeed, 0.0f);
    EXPECT_EQ(spring.variant, 0);
}

TEST_F(BaneTest, DrawsItsLookTurnedAndThreeBounceFramesAfterALaunch)
{
    LoadSheetPicture(Bane::kSheet, 1024, 768);
    ParkBodies();
    for (int param = 0; param < 3; ++param) {
        Bane& spring = Spring(0, param);
        ClearDrawQueue();
        spring.Draw();
        std::vector<DrawCommand> cmds = Commands(Bane::kSheet);
        ASSERT_EQ(cmds.size(), 1u);
        EXPECT_EQ(cmds[0].srcX, static_cast<float>((1 + 3 * param) * 32));
        EXPECT_EQ(cmds[0].srcY, 64.0f);
        EXPECT_EQ(cmds[0].angle, 0x4000); // heading right: the upright picture a quarter turn on
        EXPECT_EQ(cmds[0].priority, Bane::kPriority);

        // After a launch: frame k for subCounter 4k .. 4k + 3, then back to rest past 11.
        spring.variant = Bane::kBouncing;
        for (const auto& [counter, frame] : std::array<std::pair<int, int>, 4> {{{0, 0}, {5, 1}, {11, 2}, {12, -1}}}) {
            spring.subCounter = counter;
            ClearDrawQueue();
            spring.Draw();
            cmds = Commands(Bane::kSheet);
            ASSERT_EQ(cmds.size(), 1u);
            const int k = frame < 0 ? 0 : frame;
            EXPECT_EQ(cmds[0].srcX, static_cast<float>((k + 1 + 3 * param) * 32)) << counter;
        }
        EXPECT_EQ(spring.variant, 0);
        EXPECT_EQ(spring.subCounter, 0);
        spring.removed = 1;
    }
}

} // namespace
