// Belts, slippery blocks and the ice floor: a belt carries a body only at exact contact (its push
// set anew each frame and worn away by 0.1 a frame after), both ways, not the heroine against a
// wall, and push blocks resting on it (never a removed one); a slippery block changes only the
// heroine's footing; the ice floor is made by code and only drawn.
#include "ContactGimmickTestFixture.hpp"

#include "actors/gimmicks/BeltConvear.hpp"
#include "actors/gimmicks/IceFloor.hpp"
#include "actors/gimmicks/SlipBlock.hpp"

#include <cmath>

namespace {

using contacttest::ContactGimmickTest;

constexpr float kX = 240.0f;
constexpr float kY = 300.0f;

class BeltConvearTest : public ContactGimmickTest
{
protected:
    void SetUp() override
    {
        ContactGimmickTest::SetUp();
        ParkBodies();
    }

    BeltConvear& Belt(int angle, float speed)
    {
        BeltConvear& b = Make<BeltConvear>(76, kX, kY, 0, angle);
        b.speed = speed;
        return b;
    }
};

TEST_F(BeltConvearTest, ItCarriesOnlyABodyRestingExactlyOnIt)
{
    BeltConvear& belt = Belt(0, 2.0f);
    cPlayer& h = Ready(cPlayerObj, kX, kY - 16.0f - 12.0f - 1.0f); // one pixel above
    belt.Update();
    belt.Action();
    EXPECT_EQ(belt.heroineRiding, 0);
    EXPECT_EQ(h.pushX, 0.0f);

    Ready(cPlayerObj, kX + 16.0f + 10.0f, kY - 28.0f); // at its corner: edges may touch
    belt.Update();
    belt.Action();
    EXPECT_EQ(belt.heroineRiding, 1);
    EXPECT_EQ(h.onConveyor, 1);
    EXPECT_EQ(h.pushX, 2.0f);

    // Against a wall the heroine is not pushed.
    h.pushX = 0.0f;
    h.wallContact = 1;
    belt.Action();
    EXPECT_EQ(h.pushX, 0.0f);
}

TEST_F(BeltConvearTest, TheOtherHeadingCarriesLeftAndTheOtherBodiesRideItToo)
{
    BeltConvear& belt = Belt(0x8000, 1.5f);
    cPlayer& decoy = Ready(cDecoiObj, kX - 6.0f, kY - 28.0f);
    cPlayer& mirrored = Ready(cBinarySlimeObj, kX + 6.0f, kY - 28.0f);
    decoy.wallContact = 1; // only the heroine's wall counts
    belt.Update();
    belt.Action();
    EXPECT_EQ(decoy.pushX, -1.5f);
    EXPECT_EQ(mirrored.pushX, -1.5f);
}

TEST_F(BeltConvearTest, ThePushWearsAwayByATenthAFrameOnceOff)
{
    // A belt on the floor; she stands on it for a few frames, then is set down off it.
    BeltConvear& belt = Make<BeltConvear>(76, 240.0f, 432.0f, 0, 0);
    belt.speed = 1.0f;
    Place(cPlayerObj, 240, 404);
    for (int i = 0; i < 4; ++i)
        Frame();
    ASSERT_EQ(belt.heroineRiding, 1);
    Place(cPlayerObj, 80, 436);
    cPlayerObj.pushX = 1.0f;
    std::vector<float> pushes;
    for (int i = 0; i < 4; ++i) {
        Frame();
        pushes.push_back(cPlayerObj.pushX);
    }
    EXPECT_EQ(belt.heroineRiding, 0);
    for (std::size_t i = 0; i < pushes.size(); ++i)
        EXPECT_NEAR(pushes[i], 1.0f - 0.1f * static_cast<float>(i + 1), 1e-5f) << i;
}

TEST_F(BeltConvearTest, PushBlocksRestingOnItMoveAlongButNotOnceRemoved)
{
    BeltConvear& belt = Belt(0, 2.0f);
    bodytest::TestObject& block = AddObject(kX + 10.0f, kY - 32.0f, 13.0f, 16.0f);
    block.kind = BeltConvear::kPushBlock;
    block.nextX = block.x;
    belt.Action();
    EXPECT_EQ(block.nextX, kX + 10.0f + 2.0f);
    block.removed = 1;
    belt.Action();
    EXPECT_EQ(block.nextX, kX + 10.0f + 2.0f);
    // Another kind resting there stays.
    bodytest::TestObject& other = AddObject(kX - 10.0f, kY - 32.0f, 13.0f, 16.0f);
    other.nextX = other.x;
    belt.Action();
    EXPECT_EQ(other.nextX, kX - 10.0f);
}

TEST_F(BeltConvearTest, ASlipperyBlockChangesOnlyTheHeroinesFooting)
{
    SlipBlock& ice = Make<SlipBlock>(97, kX, kY);
    EXPECT_EQ(ice.kind, 78);
    EXPECT_EQ(ice.blockKind, 2);
    cPlayer& decoy = Ready(cDecoiObj, kX, kY - 28.0f);
    decoy.onSlipperyFloor = 0;
    ice.Update();
    EXPECT_EQ(decoy.onSlipperyFloor, 0);
    cPlayer& h = Ready(cPlayerObj, kX, kY - 28.0f - 1.0f);
    h.onSlipperyFloor = 0;
    ice.Update();
    EXPECT_EQ(h.onSlipperyFloor, 0); // a pixel above
    Ready(cPlayerObj, kX, kY - 28.0f);
    ice.Update();
    EXPECT_EQ(h.onSlipperyFloor, 1);
}

TEST_F(BeltConvearTest, TheIceFloorIsMadeByCodeAndDrawnBehindTheMap)
{
    LoadSheetPicture(IceFloor::kSheet, 1024, 768);
    cEnemyObjectBase* o = g_CharacterManager.CreateObject({.kind = 501, .placeMark = 0, .x = 208.0f, .y = 144.0f});
    auto* ice = dynamic_cast<IceFloor*>(o);
    ASSERT_NE(ice, nullptr);
    EXPECT_EQ(ice->kind, 143);
    EXPECT_EQ(ice->springable, 0);
    ClearDrawQueue();
    ice->Draw();
    const std::vector<DrawCommand> cmds = Commands(IceFloor::kSheet);
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(std::make_pair(cmds[0].srcX, cmds[0].srcY), std::make_pair(512.0f, 704.0f));
    EXPECT_EQ(std::make_pair(cmds[0].dstX, cmds[0].dstY), std::make_pair(192.0f, 128.0f));
    EXPECT_EQ(cmds[0].priority, 40767);
}

} // namespace
