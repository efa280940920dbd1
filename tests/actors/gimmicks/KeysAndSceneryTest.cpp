// Keys, doors, lanterns and scenery: a door never opens without a following key, and the first
// door takes the key; a following key keeps 30 px behind her on her older trail places; the
// lantern's lighting, putting out and passing on of its tag; the town tiles' solid, front and
// undrawn ids; the arrow and staff-roll cells.
#include "actors/GimmickTestFixture.hpp"

#include "actors/gimmicks/Key.hpp"
#include "actors/gimmicks/KeyDoor.hpp"
#include "actors/gimmicks/StaffRollObj.hpp"
#include "actors/gimmicks/Tourou.hpp"
#include "actors/gimmicks/Yajirusi.hpp"
#include "actors/gimmicks/cMapFrontObject_Town.hpp"
#include "world/cStageWorld.hpp"

#include <tuple>
#include <vector>

namespace {

using gimmicktest::GimmickTest;
using shottest::FireShot;

class KeysAndSceneryTest : public GimmickTest
{
protected:
    // Place takes whole pixels and a centre, so kFloorTop is truncated and her feet rest on the
    // floor's top by subtracting her half height.
    static void StandOnFloor(int x) { Place(cPlayerObj, x, static_cast<int>(kFloorTop) - cPlayerObj.halfHeight); }
};

TEST_F(KeysAndSceneryTest, DoorsOpenOnlyForAFollowingKeyAndTheFirstDoorTakesIt)
{
    // Only these two sound players are loaded, so TakePlayed reports just their files, which lets
    // the empty checks below stand for "no door or key sound".
    LoadSoundPlayers({eSePlayer::GetKey, eSePlayer::Door});
    KeyDoor& first = Make<KeyDoor>(88, 300.0f, kFloorTop - 16.0f, 1);
    KeyDoor& second = Make<KeyDoor>(88, 420.0f, kFloorTop - 16.0f, 1);
    Key& key = Make<Key>(89, 120.0f, kFloorTop - 16.0f);
    // Touching a door with no key: nothing.
    StandOnFloor(300 - 16 - cPlayerObj.halfWidth);
    // Her right edge sits at x 284, 16 px left of the first door's centre, and she stays there
    // three frames without a key.
    Frames(3);
    EXPECT_EQ(first.removed, 0);
    EXPECT_TRUE(TakePlayed().empty());

    StandOnFloor(60);
    Frame();
    // The frame count doubles as the held time of the right input, so each frame passes a value
    // one higher than the last.
    int frames = 0;
    // Bounded at 100 frames, so a key never picked up ends in the failed assertion below rather
    // than an endless loop.
    while (key.phase == Key::kLying && frames < 100) {
        Frame({.right = ++frames});
    }
    ASSERT_EQ(key.phase, Key::kFollowing);
    EXPECT_EQ(TakePlayed(), std::vector<std::string>({"SE/getkey.wav"}));
    // The same counter goes on, so 300 frames bound the whole walk, including the frames spent
    // reaching the key.
    while (first.removed == 0 && frames < 300)
        Frame({.right = ++frames});
    EXPECT_EQ(first.removed, 1);
    // An opened door stops blocking: its kind drops from 2 to 0, while the untouched second door
    // keeps 2.
    EXPECT_EQ(first.blockKind, 0);
    EXPECT_EQ(key.removed, 1);
    EXPECT_EQ(TakePlayed(), std::vector<std::string>({"SE/door.wav"}));
    // On to the second door: it stays shut.
    for (int i = 0; i < 80; ++i)
        Frame({.right = ++frames});
    // The key was removed together with the first door, so nothing is left to open the second door
    // and no sound plays.
    EXPECT_EQ(second.removed, 0);
    EXPECT_EQ(second.blockKind, 2);
    EXPECT_TRUE(TakePlayed().empty());
}

TEST_F(KeysAndSceneryTest, FollowingKeyTrailsThirtyPixelsBehindHerFacing)
{
    Key& key = Make<Key>(89, 100.0f, kFloorTop - 16.0f);
    StandOnFloor(100);
    Frame();
    ASSERT_EQ(key.phase, Key::kFollowing);
    for (int i = 1; i <= 80; ++i)
        Frame({.right = i});
    const cPlayer& h = cPlayerObj;
    // An even animation id is read as facing right, and the key must then be on her left.
    ASSERT_EQ(h.animationId % 2, 0) << "facing right";
    EXPECT_LT(key.x, h.x);
    // trailX[2] is an older place of hers, so the key aims 30 px behind where she was, not where
    // she is, and gets 4 px of slack.
    EXPECT_NEAR(key.x, h.trailX[2] - 30.0f, 4.0f);
    EXPECT_LT(h.trailX[2], h.x); // an older place than hers
    for (int i = 1; i <= 80; ++i)
        Frame({.left = i});
    // After 80 frames running left she faces the other way, and the key swaps to her right side.
    EXPECT_GT(key.x, h.x);
    EXPECT_NEAR(key.x, h.trailX[2] + 30.0f, 4.0f);
}

TEST_F(KeysAndSceneryTest, LanternLightsOnKindFourPassesItOnAndGoesOutOnFiveOrSix)
{
    // Each douse kind gets its own lantern at its own x, so the second pass starts from a dark
    // lantern.
    for (const auto& [douse, x] : {std::tuple {5, 150.0f}, std::tuple {6, 330.0f}}) {
        Tourou& lantern = Make<Tourou>(235, x, 300.0f);
        Frame();
        // Other kinds leave it dark.
        FireShot({.x = x, .y = 300.0f, .kind = 3, .life = 20});
        Frames(3);
        EXPECT_EQ(lantern.phase, Tourou::kDark);
        // Zeroing the cool-down first means the 6 read below can only come from this lighting.
        cSEManager::CoolDown[46] = 0;
        FireShot({.x = x, .y = 300.0f, .kind = 4, .life = 20});
        Frame();
        ASSERT_EQ(lantern.phase, Tourou::kLit) << douse;
        // Sound 46 has no player: the cool-down it adds shows the request.
        EXPECT_EQ(cSEManager::CoolDown[46], 6);
        // The tag is still 0 at a frame counter of 39 and becomes 4 one frame later.
        while (lantern.frameCounter < 39)
            Frame();
        EXPECT_EQ(lantern.touchTag, 0);
        Frame();
        EXPECT_EQ(lantern.touchTag, 4);
        EXPECT_GT(lantern.red, 64);
        // (Out of play, so that a kind-5 shot stays a shot.)
        FireShot({.x = x, .y = 300.0f, .kind = douse, .life = 20, .inPlay = 0});
        Frames(2);
        EXPECT_EQ(lantern.phase, Tourou::kDark) << douse;
        // Putting it out returns all three channels to the dark 64, whichever of the two douse
        // kinds is used.
        EXPECT_EQ(std::make_tuple(lantern.red, lantern.green, lantern.blue), std::make_tuple(64, 64, 64));
    }
}

TEST_F(KeysAndSceneryTest, TownTilesBySolidFrontAndUndrawnIds)
{
    // A 1024 px sheet holds 32 cells of 32 px per row, so id 42 is read from (320, 32).
    LoadSheetPicture(8, 1024, 1024);
    struct Row
    {
        int id;
        bool solid;
        bool drawn;
        std::uint16_t priority;
    };
    // Speed 2 lowers the back priority by 2.
    const std::vector<Row> rows {
        {42, true, true, 40760},     {41, false, true, 39717},  {100, false, true, 40760},
        {1065, true, false, 40760},  {992, false, false, 39717}, {3000, false, false, 40760},
        {-1, false, false, 0},
    };
    for (const Row& r : rows) {
        auto* tile = dynamic_cast<cMapFrontObject_Town*>(g_CharacterManager.CreateObject(
            {.kind = 8, .param = r.id, .placeMark = 1, .speed = 2.0f, .direction = 1.0f, .option = 0.0f,
             .extra0 = 3.0f, .x = 112.0f, .y = 208.0f}));
        ASSERT_NE(tile, nullptr);
        ClearDrawQueue();
        tile->Draw();
        // The tile moves right by 64 plus extra0: 112 + 64 + 3 = 179.
        EXPECT_EQ(tile->x, 112.0f + 64.0f + 3.0f) << r.id;
        EXPECT_EQ(tile->blockKind, r.solid ? 2 : 0) << r.id;
        EXPECT_EQ(tile->drawPriority, r.priority) << r.id;
        const std::vector<DrawCommand> cells = Commands(8);
        EXPECT_EQ(cells.size(), r.drawn ? 1u : 0u) << r.id;
        if (r.drawn) {
            EXPECT_EQ(std::make_tuple(cells[0].srcX, cells[0].srcY), std::make_tuple((r.id % 32) * 32.0f, (r.id / 32) * 32.0f));
            EXPECT_EQ(cells[0].priority, r.priority);
        }
        if (r.solid) {
            EXPECT_EQ(g_StageWorld.GridCell(5, 6), 2) << r.id; // its own cell, (179 - 16) / 32 and (208 - 16) / 32
        // Clearing the cell lets the next solid row be checked against an empty grid.
        g_StageWorld.SetGridCell(5, 6, cStageWorld::kCellEmpty);
        }
        tile->removed = 1;
        // Dropping the kind as well keeps a removed solid tile from blocking in later rows.
        tile->blockKind = 0;
    }
}

TEST_F(KeysAndSceneryTest, ArrowAndStaffRollCells)
{
    LoadSheetCells(236, 8, 32, 32);
    LoadSheetCells(334, 12, 64, 64);
    Yajirusi& arrow = Make<Yajirusi>(206, 200.0f, 200.0f, 6);
    // Param 5 lands on cell 3, the same cell as param 8.
    for (const auto& [param, cell] : {std::tuple {6, 2}, std::tuple {2, 0}, std::tuple {4, 1}, std::tuple {8, 3},
                                      std::tuple {5, 3}}) {
        arrow.param = param;
        ClearDrawQueue();
        arrow.Draw();
        const std::vector<DrawCommand> c = Commands(236);
        ASSERT_EQ(c.size(), 1u);
        EXPECT_EQ(c[0].cell, cell) << param;
        // Every param is drawn at 1.5 times the cell's width.
        EXPECT_FLOAT_EQ(c[0].scaleX, 1.5f);
    }

    StaffRollObj& figure = Make<StaffRollObj>(200, 200.0f, 200.0f, 4);
    Frame();
    // One frame moves the figure 16 px left of where it was made.
    EXPECT_EQ(figure.x, 184.0f);
    for (const auto& [param, ox, oy] : {std::tuple {4, -1.0f, -10.0f}, std::tuple {5, -20.0f, -10.0f},
                                        std::tuple {6, -15.0f, 0.0f}, std::tuple {7, 0.0f, 0.0f},
                                        std::tuple {10, 0.0f, -10.0f}, std::tuple {3, -15.0f, -10.0f}}) {
        figure.param = param;
        ClearDrawQueue();
        figure.Draw();
        const std::vector<DrawCommand> c = Commands(334);
        // Cell 0 is drawn first as the base, then the cell numbered by param, offset from the base
        // by each row's amounts.
        ASSERT_EQ(c.size(), 2u);
        EXPECT_EQ(c[0].cell, 0);
        EXPECT_EQ(c[1].cell, param);
        EXPECT_EQ(c[1].x - c[0].x, ox) << param;
        EXPECT_EQ(c[1].y - c[0].y, oy) << param;
    }
}

} // namespace
