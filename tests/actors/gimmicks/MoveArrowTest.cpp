// The arrow panel: a body inside it is set on its centre and thrown into a forced slide along its
// heading for its frames, once per entry; a 2 px graze is not an entry; leaving and coming back in
// throws again; a block stops the slide early; the decoy slides in its own mode.
#include "ContactGimmickTestFixture.hpp"

#include "actors/gimmicks/MoveArrow.hpp"

#include <algorithm>
#include <array>

namespace {

using contacttest::ContactGimmickTest;

constexpr float kX = 240.0f;
constexpr float kY = 240.0f;

class MoveArrowTest : public ContactGimmickTest
{
protected:
    void SetUp() override
    {
        ContactGimmickTest::SetUp();
        ParkBodies();
        LoadSoundPlayers({eSePlayer::Houki});
    }

    MoveArrow& Arrow(int angle, float frames, float x = kX, float y = kY)
    {
        MoveArrow& a = Make<MoveArrow>(30, x, y, 0, angle);
        a.speed = frames;
        return a;
    }

    int Throws()
    {
        const std::vector<std::string> played = TakePlayed();
        return static_cast<int>(
            std::count(played.begin(), played.end(), kSePlayerFiles[static_cast<std::size_t>(eSePlayer::Houki)]));
    }
};

TEST_F(MoveArrowTest, ABodyInsideIsSetOnTheCentreAndThrownOncePerEntry)
{
    for (const int heading : std::array {0, 0x4000, 0x8000, 0xC000}) {
        ParkBodies();
        MoveArrow& arrow = Arrow(heading, 12.7f, kX + 0.5f, kY + 0.5f);
        cPlayer& h = Ready(cPlayerObj, kX + 6.0f, kY - 5.0f);
        h.vx = 2.6f;
        h.vy = 3.0f;
        arrow.Update();
        EXPECT_EQ(h.movementMode, 6) << heading;
        EXPECT_EQ(h.slideDirection, heading);
        EXPECT_EQ(h.forcedFrames, 12);
        EXPECT_EQ(std::make_pair(h.x, h.y), std::make_pair(kX, kY)); // whole pixels
        EXPECT_EQ(std::make_pair(h.committedX, h.HitBox.top), std::make_pair(kX, kY - 12.0f));
        EXPECT_EQ(std::make_pair(h.vx, h.vy), std::make_pair(0.0f, 0.0f));
        // The throw's sound; its cool-down keeps the next few throws of this test quiet.
        EXPECT_EQ(Throws(), heading == 0 ? 1 : 0);
        // Still inside: not thrown again.
        h.movementMode = 0;
        arrow.Update();
        EXPECT_EQ(h.movementMode, 0);
        EXPECT_EQ(Throws(), 0);
        arrow.removed = 1;
    }
}

TEST_F(MoveArrowTest, AGrazeOfTwoPixelsIsNotAnEntryAndReEntryThrowsAgain)
{
    MoveArrow& arrow = Arrow(0, 10.0f);
    // Overlapping the panel's right side by 2 px, then by 3.
    cPlayer& h = Ready(cPlayerObj, kX + 16.0f + 10.0f - 2.0f, kY);
    arrow.Update();
    EXPECT_EQ(h.movementMode, 0);
    EXPECT_EQ(arrow.heroineLatch, 0);
    Ready(cPlayerObj, kX + 16.0f + 10.0f - 3.0f, kY);
    arrow.Update();
    EXPECT_EQ(h.movementMode, 6);
    // Out, and in again.
    Ready(cPlayerObj, kX + 60.0f, kY);
    arrow.Update();
    EXPECT_EQ(arrow.heroineLatch, 0);
    Ready(cPlayerObj, kX + 20.0f, kY);
    arrow.Update();
    EXPECT_EQ(h.movementMode, 6);
    EXPECT_EQ(h.x, kX);
}

TEST_F(MoveArrowTest, TheDecoySlidesInItsOwnModeAndEachBodyHasItsLatch)
{
    MoveArrow& arrow = Arrow(0x8000, 8.0f);
    Ready(cPlayerObj, kX, kY);
    arrow.Update();
    Ready(cDecoiObj, kX + 4.0f, kY);
    arrow.Update();
    EXPECT_EQ(cDecoiObj.decoyMode, 6);
    EXPECT_EQ(cDecoiObj.slideDirection, 0x8000);
    EXPECT_EQ(arrow.heroineLatch, 1);
    EXPECT_EQ(arrow.decoyLatch, 1);
}

TEST_F(MoveArrowTest, ABlockEndsTheSlideBeforeItsFramesRunOut)
{
    // On the floor, thrown right for 60 frames at 8 px a frame toward the wall 4 cells away.
    Arrow(0, 60.0f, 304.0f, 432.0f);
    Place(cPlayerObj, 300, 436);
    int frames = 0;
    bool slid = false;
    for (; frames < 30; ++frames) {
        Frame();
        slid = slid || cPlayerObj.movementMode == 6;
        if (slid && cPlayerObj.movementMode == 0)
            break;
    }
    EXPECT_TRUE(slid);
    EXPECT_LT(frames, 20);
    EXPECT_EQ(cPlayerObj.movementMode, 0);
    EXPECT_EQ(cPlayerObj.HitBox.right, 448.0f); // against the wall
}

TEST_F(MoveArrowTest, AWallEndsTheDecoysSlideInMidAirAndItFalls)
{
    // Thrown right in mid-air toward the room's right wall (its face at x 448), for many frames
    // and for none: either way the wall ends the slide on the frame it stops the decoy.
    for (const float frames : {60.0f, 0.0f}) {
        SCOPED_TRACE(frames);
        ParkBodies();
        MoveArrow& arrow = Arrow(0, frames, 336.0f, 336.0f);
        cDecoi& d = cDecoiObj;
        Ready(d, 336.0f, 336.0f);
        d.onGround = 0;
        Frame();
        ASSERT_EQ(d.decoyMode, 6);
        int slid = 0;
        while (d.HitBox.right < 448.0f && slid < 40) {
            EXPECT_EQ(d.decoyMode, 6) << slid;
            Frame();
            ++slid;
        }
        EXPECT_EQ(slid, 13); // 8 px a frame from 336 until the wall stops it at 438
        EXPECT_EQ(d.x, 438.0f);
        EXPECT_EQ(d.decoyMode, 0) << "the frame the wall stops it";
        const float y = d.y;
        for (int i = 0; i < 5; ++i)
            Frame();
        EXPECT_EQ(d.x, 438.0f);
        EXPECT_GT(d.y, y + 5.0f) << "it falls";
        EXPECT_EQ(d.active, 1);
        arrow.removed = 1;
    }
}

} // namespace
