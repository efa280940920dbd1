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

// Small sizes are found through an index into the map, large ones in the map itself; both must
// follow their pools when a reset takes the held ones over to another record.
TEST(TalkPoolsTest, RunsOfSmallAndLargeElementsAreGivenBackToTheRecordHoldingTheirPools)
{
    for (const std::size_t size : {std::size_t {8}, std::size_t {255}, std::size_t {256}, std::size_t {300}}) {
        TalkPools pools;
        void* one = pools.Allocate(size, 1);
        void* run = pools.Allocate(size, 3);
        void* freed = pools.Allocate(size + 1, 1);
        ASSERT_TRUE(one && run && freed) << size;
        pools.Deallocate(freed, size + 1, 1);
        EXPECT_EQ(pools.Live(), 4u) << size;

        TalkPools held = pools.TakeHeldPools();
        EXPECT_EQ(pools.Live(), 0u) << size;
        pools.Deallocate(one, size, 1); // no longer this record's pool: left alone
        TalkPools moved = std::move(held);
        EXPECT_EQ(moved.Live(), 4u) << size;
        moved.Deallocate(one, size, 1);
        moved.Deallocate(run, size, 3);
        EXPECT_EQ(moved.Live(), 0u) << size;

        void* again = pools.Allocate(size, 1); // the record that gave its pool away makes a new one
        EXPECT_EQ(pools.Live(), 1u) << size;
        pools.Deallocate(again, size, 1);
        EXPECT_EQ(pools.Live(), 0u) << size;
    }
}

} // namespace
