// The unseen stand-in: solid, always active, bound to nothing, set out of the floor by its world
// collision and drawing nothing; without hit points, or marked not to, it stays where it is.
#include "TownTestFixture.hpp"

#include "actors/town/TalkObject_Common.hpp"

namespace {

using towntest::TownTest;

class TalkObject_CommonTest : public TownTest
{
};

TEST_F(TalkObject_CommonTest, FallsOntoTheFloorSolidAndUnseen)
{
    ASSERT_TRUE(OpenQuietStage(1, 7));
    TalkObject_Common& o = Make<TalkObject_Common>(18, 200.0f, 424.0f); // 2 px into the floor: set back on it
    EXPECT_EQ(o.blockKind, 2);
    EXPECT_EQ(std::make_pair(o.halfSizeX, o.halfSizeY), std::make_pair(22.0f, 26.0f));
    EXPECT_TRUE(o.boundCallback == &TalkObjectBase::NothingBound);
    for (int i = 0; i < 10; ++i) {
        o.Action();
        o.Update();
    }
    // The floor of the tutorial stage: its top at 448.
    EXPECT_EQ(o.nextY + o.halfSizeY, 448.0f); // where the world pass commits it
    EXPECT_TRUE(Queued([&] { o.Draw(); }).empty());

    TalkObject_Common& still = Make<TalkObject_Common>(18, 100.0f, 430.0f);
    still.hp = 0.0f;
    TalkObject_Common& marked = Make<TalkObject_Common>(18, 300.0f, 430.0f);
    marked.noWorldCollision = 1;
    for (int i = 0; i < 60; ++i) {
        still.Update();
        marked.Update();
    }
    EXPECT_EQ(still.nextY, 430.0f);
    EXPECT_EQ(marked.nextY, 430.0f);
}

} // namespace
