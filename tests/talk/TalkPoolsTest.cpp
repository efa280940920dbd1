// The talk pools live in the game's state: the reset gives them back, but never from under a
// draw object that something outside the game's state still holds (the sanitizer build would
// report the use of freed memory).
#include "game/GameState.hpp"
#include "talk/ADV_allocator.hpp"
#include "talk/DrawObjectFactory.hpp"
#include "talk/TalkPools.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(TalkPoolsTest, ResetKeepsPoolsStillHeldAndGivesBackTheRest)
{
    ResetGameState();
    EXPECT_EQ(g_TalkPools.Live(), 0u);
    auto held = CreateTextDrawObject(CADVPoint(1, 2), "a text longer than the string's own buffer");
    const std::size_t live = g_TalkPools.Live();
    ASSERT_GE(live, 2u) << "the object with its count, its text";
    {
        std::vector<int, ADV_allocator<int>> run(40, 7);
        EXPECT_EQ(g_TalkPools.Live(), live + 40u) << "a run counts its elements";
    }
    EXPECT_EQ(g_TalkPools.Live(), live);

    ResetGameState();
    EXPECT_EQ(g_TalkPools.Live(), live) << "the held object's pools went over to the new state";
    EXPECT_FALSE(g_TalkPools == TalkPools {});
    EXPECT_EQ(held->GetPosition().Px, 1.0f) << "still readable";

    held.reset();
    EXPECT_EQ(g_TalkPools.Live(), 0u);
    ResetGameState();
    EXPECT_TRUE(g_TalkPools == TalkPools {});
}

} // namespace
