// Stage loading through the mounts: map size and bounds, chips and the collision grid, the chip
// walk over long and short lists, the chips' source cells and placement when drawn, the bodies'
// start cells, which objects are made, and the stages that are refused.
#include "WorldFixture.hpp"

#include "actors/bodies/cBinarySlime.hpp"
#include "actors/bodies/cDecoi.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "actors/bodies/cPlayerBullet.hpp"
#include "actors/collectibles/Coin.hpp"
#include "actors/enemies/EnemyBullet.hpp"
#include "world/ObjectKindTable.hpp"
#include "world/cStageCamera.hpp"

namespace {

using worldtest::Object;
using worldtest::OneMap;

// Both helpers search in linear time and return results in container order, so each test's
// expected lists follow the draw queue order or the chip creation order.
class cStageWorldTest : public worldtest::WorldFixture
{
protected:
    // The chip commands of the draw queue (sheet 8), in queue order.
    static std::vector<DrawCommand> ChipCommands()
    {
        std::vector<DrawCommand> out;
        for (const DrawCommand& c : g_DrawQueue)
            if (c.sheet == &SpriteSheetTable[8])
                out.push_back(c);
        return out;
    }

    // Returns nullptr when no chip sits at that cell, which is how the tests tell empty cells from
    // solid ones.
    static cMapHitObjectBase* ChipAt(int column, int row)
    {
        for (const auto& c : g_CharacterManager.chips)
            if (c->column == column && c->row == row)
                return c.get();
        return nullptr;
    }
};

TEST_F(cStageWorldTest, MapSizeAndBoundsComeFromMapZero)
{
    toolkit::StageDocument stage = OneMap(20, 15);
    toolkit::StageMapSource other = stage.maps[0];
    other.mapId = 1;
    other.columns = 3;
    // Putting map 1 first shows that the sizes come from the map whose id is 0, not from the first
    // map in the list.
    stage.maps.insert(stage.maps.begin(), other);
    WriteStage(2, 4, stage);
    ASSERT_TRUE(EnterStage(2, 4));
    const cStageWorld& w = g_StageWorld;
    EXPECT_EQ(w.columns, 20);
    EXPECT_EQ(w.rows, 15);
    // Each cell is 32 pixels: 20 columns give 640 and 15 rows give 480.
    EXPECT_EQ(w.mapWidth, 640);
    EXPECT_EQ(w.mapHeight, 480);
    EXPECT_EQ(w.mapWidthF, 640.0f);
    EXPECT_EQ(w.mapHeightF, 480.0f);
    for (const float* top : {&w.loopTop, &w.scrollTop})
        EXPECT_EQ(*top, 16.0f);
    // The loop and scroll bounds are the map edges moved 16 pixels (half a cell) right and down:
    // 480 + 16 = 496 and 640 + 16 = 656.
    EXPECT_EQ(w.loopBottom, 496.0f);
    EXPECT_EQ(w.scrollBottom, 496.0f);
    EXPECT_EQ(w.loopLeft, 16.0f);
    EXPECT_EQ(w.scrollLeft, 16.0f);
    EXPECT_EQ(w.loopRight, 656.0f);
    EXPECT_EQ(w.scrollRight, 656.0f);
    // The stage's music starts with its chips.
    EXPECT_EQ(g_StageScene.ImageLoadList.Size(), 2u); // the first load queues the chip sheet twice
}

TEST_F(cStageWorldTest, ChipKindsAndGridFollowTheIds)
{
    struct Case
    {
        int id;
        bool chip;
        int kind;
    };
    // Ids 0 and -3 make no chip and leave the grid at 4. Ids 288 and 319 give kind 5, and every
    // other listed id gives kind 2.
    const Case cases[] = {{287, true, 2}, {288, true, 5}, {319, true, 5}, {320, true, 2},
                          {0, false, 4},  {-3, false, 4}, {1, true, 2},   {991, true, 2}};
    toolkit::StageDocument stage = OneMap(static_cast<int>(std::size(cases)), 1);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        stage.maps[0].chips[i] = cases[i].id;
    WriteStage(1, 1, stage);
    ASSERT_TRUE(EnterStage(1, 1));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].id);
        const int column = static_cast<int>(i);
        cMapHitObjectBase* chip = ChipAt(column, 0);
        EXPECT_EQ(chip != nullptr, cases[i].chip);
        EXPECT_EQ(g_StageWorld.GridCell(column, 0), cases[i].kind);
        if (!chip)
            continue;
        EXPECT_EQ(chip->kind, cases[i].kind);
        EXPECT_EQ(chip->baseKind, cases[i].kind);
        EXPECT_EQ(chip->chipId, cases[i].id);
        EXPECT_EQ(chip->drawId, cases[i].id);
        // A chip's centre is its cell's corner plus 16. For column 3 that gives x = 112, left = 96
        // and right = 128.
        EXPECT_EQ(chip->x, column * 32.0f + 16.0f);
        EXPECT_EQ(chip->y, 16.0f);
        EXPECT_EQ(chip->left, column * 32.0f);
        EXPECT_EQ(chip->right, column * 32.0f + 32.0f);
        EXPECT_EQ(chip->top, 0.0f);
        EXPECT_EQ(chip->bottom, 32.0f);
        EXPECT_EQ(chip->halfSizeX, 16);
        EXPECT_EQ(chip->flagWord, 1);
        EXPECT_EQ(chip->destroyed, 0);
    }
    // Eight cases minus the two empty ids leave six chips.
    EXPECT_EQ(g_CharacterManager.chips.size(), 6u);
    // Cells outside the map stay empty; the grid refuses cells outside itself.
    EXPECT_EQ(g_StageWorld.GridCell(0, 1), 4);
    EXPECT_EQ(g_StageWorld.GridCell(400, 0), -1);
    EXPECT_EQ(g_StageWorld.GridCell(0, -1), -1);
    EXPECT_FALSE(g_StageWorld.SetGridCell(-1, 0, 2));
    EXPECT_FALSE(g_StageWorld.SetGridCell(0, 300, 2));
    EXPECT_TRUE(g_StageWorld.SetGridCell(399, 299, 0));
}

TEST_F(cStageWorldTest, ChipWalkIgnoresSurplusCellsAndLeavesMissingOnesEmpty)
{
    // 3 x 2 map with 8 cells: the last two are beyond the last row.
    toolkit::StageDocument longList = OneMap(3, 2);
    // Cells are read row by row, so list index = row * 3 + column. Id 6 sits at index 5, which is
    // column 2 of row 1, and ids 7 and 8 would fall in row 2, which does not exist.
    longList.maps[0].chips = {1, 2, 3, 4, 5, 6, 7, 8};
    WriteStage(1, 1, longList);
    ASSERT_TRUE(EnterStage(1, 1));
    ASSERT_EQ(g_CharacterManager.chips.size(), 6u);
    EXPECT_EQ(ChipAt(2, 1)->chipId, 6);
    EXPECT_EQ(ChipAt(0, 2), nullptr);

    // 3 x 2 map with 4 cells: the second row has one chip, the rest are empty.
    toolkit::StageDocument shortList = OneMap(3, 2);
    // Index 3 fills column 0 of row 1. Columns 1 and 2 of that row get no value, so they have no
    // chip and their grid cells are 4.
    shortList.maps[0].chips = {1, 2, 3, 4};
    WriteStage(1, 2, shortList);
    ASSERT_TRUE(EnterStage(1, 2));
    ASSERT_EQ(g_CharacterManager.chips.size(), 4u);
    EXPECT_EQ(ChipAt(0, 1)->chipId, 4);
    EXPECT_EQ(g_StageWorld.GridCell(1, 1), 4);
}

TEST_F(cStageWorldTest, ChipsDrawTheirCellAtTheirScreenPosition)
{
    toolkit::StageDocument stage = OneMap(6, 2);
    // The row-major order puts 991 at column 0, 32 at column 2, 288 at column 3 and 1 at column 5.
    // Each expected source cell equals (id % 32 * 32, id / 32 * 32); for example, 991 gives (31 *
    // 32, 30 * 32) = (992, 960).
    stage.maps[0].chips = {991, 992, 32, 288, 2816, 1, 0, 0, 0, 0, 0, 0};
    WriteStage(1, 1, stage);
    ASSERT_TRUE(EnterStage(1, 1));
    // Truncation takes the scroll to 10 and -4. Column 2 has x = 80, so dstX = 80 - 16 - 10 = 54,
    // and row 0 has y = 16, so dstY = 16 - 16 + 4 = 4.
    g_StageCamera.ScrollX = 10.75f;
    g_StageCamera.ScrollY = -4.5f;
    ClearDrawQueue();
    for (const auto& chip : g_CharacterManager.chips)
        chip->Draw();
    const std::vector<DrawCommand> commands = ChipCommands();
    // 992 and 2816 have no cell and draw nothing.
    ASSERT_EQ(commands.size(), 4u);
    struct Expected
    {
        float srcX, srcY, dstX;
    };
    // The commands arrive in chip order because each chip is drawn in the order it was made.
    const Expected expected[] = {{992, 960, 0 - 16 + 16 - 10}, {0, 32, 64 - 10}, {0, 288, 96 - 10}, {32, 0, 160 - 10}};
    for (std::size_t i = 0; i < commands.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(commands[i].srcX, expected[i].srcX);
        EXPECT_EQ(commands[i].srcY, expected[i].srcY);
        EXPECT_EQ(commands[i].srcWidth, 32.0f);
        EXPECT_EQ(commands[i].srcHeight, 32.0f);
        EXPECT_EQ(commands[i].dstX, expected[i].dstX); // x - 16 - trunc(scroll x), truncated
        EXPECT_EQ(commands[i].dstY, 4.0f);            // y - 16 - trunc(scroll y)
        EXPECT_EQ(commands[i].dstWidth, 32.0f);
        EXPECT_EQ(commands[i].priority, 40277);
        EXPECT_EQ(commands[i].colour, 0xFFFFFFFFu);
        EXPECT_EQ(commands[i].angle, 0);
        EXPECT_EQ(commands[i].flip, 0);
    }
}

TEST_F(cStageWorldTest, UpsideDownPlatformDrawsOnItsCellsLowerEdge)
{
    toolkit::StageDocument stage = OneMap(2, 1);
    stage.maps[0].chips = {300, 33};
    WriteStage(1, 1, stage);
    ASSERT_TRUE(EnterStage(1, 1));
    cMapHitObjectBase& platform = *ChipAt(0, 0);
    cMapHitObjectBase& solid = *ChipAt(1, 0);
    struct Case
    {
        cMapHitObjectBase* chip;
        int rotation;
        float dstY;
    };
    // With no scroll, a row-0 chip draws at 16 - 16 = 0. Only the platform at rotation 0x8000
    // moves up, by 24. The angle always repeats the rotation.
    const Case cases[] = {
        {&platform, 0x8000, -24.0f}, {&platform, 0x4000, 0.0f}, {&platform, 0, 0.0f}, {&solid, 0x8000, 0.0f}};
    for (const Case& c : cases) {
        ClearDrawQueue();
        c.chip->rotation = c.rotation;
        c.chip->Draw();
        ASSERT_EQ(ChipCommands().size(), 1u);
        EXPECT_EQ(ChipCommands()[0].dstY, c.dstY) << c.rotation;
        EXPECT_EQ(ChipCommands()[0].angle, c.rotation);
    }
}

TEST_F(cStageWorldTest, AnimatedChipsCountA36FrameCycleAndStayInvisible)
{
    // Id 2817 fills the whole 1 x 1 map.
    toolkit::StageDocument stage = OneMap(1, 1, 2817);
    WriteStage(1, 1, stage);
    ASSERT_TRUE(EnterStage(1, 1));
    cMapHitObjectBase& chip = *g_CharacterManager.chips.at(0);
    ClearDrawQueue();
    // The counter climbs by one per Draw call and wraps to 0 on the 36th call; no frame adds a
    // chip command.
    for (int frame = 1; frame <= 35; ++frame)
        chip.Draw();
    EXPECT_EQ(chip.animCounter, 35);
    chip.Draw();
    EXPECT_EQ(chip.animCounter, 0);
    EXPECT_TRUE(ChipCommands().empty());
}

TEST_F(cStageWorldTest, StartCellsPlaceTheBodiesAndResetTheCamera)
{
    toolkit::StageDocument stage = OneMap(20, 20);
    // Start cells become centre positions cell * 32 + 16: the second 300 entry gives (176, 304),
    // and 301 at (7, 1) gives the slime (240, 48).
    stage.maps[0].objects = {Object(300, 2, 3), Object(301, 7, 1), Object(300, 5, 9)};
    WriteStage(1, 1, stage);
    // Every camera field is set to a non-zero value first, so that the assertions below show that
    // entering the stage zeroes them.
    g_StageCamera.ScrollX = 96.0f;
    g_StageCamera.ScrollY = 64.0f;
    g_StageCamera.SavedScrollX = 5.0f;
    g_StageCamera.VelocityX = 2.0f;
    g_StageCamera.VelocityY = -2.0f;
    g_StageCamera.LockFrames = 8;
    cPlayerObj.rotationTargetX = 50.0f;
    cBinarySlimeObj.active = 0;
    ASSERT_TRUE(EnterStage(1, 1));

    // 300 listed twice: the later cell wins, for the heroine and the decoy alike.
    for (cPlayer* body : {static_cast<cPlayer*>(&cPlayerObj), static_cast<cPlayer*>(&cDecoiObj)}) {
        SCOPED_TRACE(body->kind);
        EXPECT_EQ(body->x, 176.0f);
        EXPECT_EQ(body->y, 304.0f);
        EXPECT_EQ(body->committedX, 176.0f);
        EXPECT_EQ(body->committedY, 304.0f);
        EXPECT_EQ(body->returnX, 176.0f);
        EXPECT_EQ(body->returnY, 304.0f);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(body->trailX[static_cast<std::size_t>(i)], 176.0f);
            EXPECT_EQ(body->trailY[static_cast<std::size_t>(i)], 304.0f);
        }
        // The hit box extends 10 pixels to each side of the start point and 12 pixels above and
        // below it: 176 ± 10 and 304 ± 12.
        EXPECT_EQ(body->HitBox.top, 292.0f);
        EXPECT_EQ(body->HitBox.bottom, 316.0f);
        EXPECT_EQ(body->HitBox.left, 166.0f);
        EXPECT_EQ(body->HitBox.right, 186.0f);
        EXPECT_EQ(body->rotationTargetX, 0.0f);
        EXPECT_EQ(body->rotationTargetY, 0.0f);
    }
    // The decoy gets the heroine's start cell and is left inactive, while the slime is switched
    // on.
    EXPECT_EQ(cDecoiObj.active, 0); // placed, not dropped
    EXPECT_EQ(cBinarySlimeObj.active, 1);
    EXPECT_EQ(cBinarySlimeObj.x, 240.0f);
    EXPECT_EQ(cBinarySlimeObj.committedY, 48.0f);
    EXPECT_EQ(cBinarySlimeObj.trailX[3], 240.0f);
    const cStageCamera& camera = g_StageCamera;
    EXPECT_EQ(camera.LockFrames, 0);
    EXPECT_EQ(camera.ScrollX, 0.0f);
    EXPECT_EQ(camera.ScrollY, 0.0f);
    EXPECT_EQ(camera.SavedScrollX, 0.0f);
    EXPECT_EQ(camera.VelocityX, 0.0f);
    EXPECT_EQ(camera.VelocityY, 0.0f);
    EXPECT_TRUE(g_CharacterManager.objects.empty()); // start cells are not map objects
}

TEST_F(cStageWorldTest, ObjectRowsOutsideThePlacedKindsAreIgnored)
{
    // The highest kind a stage places that no row of the kind table takes: the factory makes
    // nothing of it. 502 has a row, but lies above the kinds a stage places.
    int rowless = kHighestPlacedKind;
    // The walk goes down from the highest placed kind and skips kinds that have a row, as well as
    // both start kinds, so rowless ends as a kind that the factory has no entry for.
    while (FindObjectKindRow(rowless) || rowless == kHeroineStartKind || rowless == kMirroredBodyStartKind)
        --rowless;
    toolkit::StageDocument stage = OneMap(4, 4);
    stage.maps[0].objects = {Object(0, 0, 0),   Object(kHighestPlacedKind + 1, 1, 0), Object(-5, 2, 0),
                             Object(212, 1, 2), Object(502, 2, 2),                    Object(rowless, 3, 3),
                             Object(1, 3, 1)};
    ASSERT_NE(FindObjectKindRow(502), nullptr);
    WriteStage(1, 1, stage);
    ASSERT_TRUE(EnterStage(1, 1));
    // Only 212 and 1 survive. Kind 0, negative kinds, kinds above the highest placed one (502
    // included) and the rowless kind are all dropped.
    ASSERT_EQ(g_CharacterManager.objects.size(), 2u);
    EXPECT_EQ(g_CharacterManager.objects[0]->kind, 212);
    // Cell (1, 2) maps to x = 1 * 32 + 16 = 48 and y = 2 * 32 + 16 = 80.
    EXPECT_EQ(g_CharacterManager.objects[0]->x, 48.0f);
    EXPECT_EQ(g_CharacterManager.objects[0]->y, 80.0f);
    EXPECT_EQ(g_CharacterManager.objects[0]->placeMark, 1);
    EXPECT_EQ(g_CharacterManager.objects[1]->kind, 1);
    // Ids count from 0 in creation order, so the second object made gets 1.
    EXPECT_EQ(g_CharacterManager.objects[1]->id, 1);
}

TEST_F(cStageWorldTest, PlacedObjectsTakeTheirParametersFromTheFile)
{
    toolkit::StageDocument stage = OneMap(4, 4);
    toolkit::StageObjectSource o = Object(37, 2, 1);
    o.param = 7.9f;
    o.angle = -300.7f;
    o.speed = 1.5f;
    o.direction = 3;
    o.option = 4;
    o.p0 = 60;
    o.p1 = 5;
    o.p2 = 6;
    o.p4 = 1;
    o.p5 = 2;
    o.p6 = 3;
    o.p7 = 0;
    o.p8 = 1;
    o.f12 = 99.0f;
    o.i15 = 99;
    stage.maps[0].objects = {o};
    WriteStage(1, 1, stage);
    ASSERT_TRUE(EnterStage(1, 1));
    ASSERT_EQ(g_CharacterManager.objects.size(), 1u);
    const cEnemyObjectBase& made = *g_CharacterManager.objects[0];
    // Float fields stored as integers are truncated toward zero: 7.9 becomes 7 and -300.7 becomes
    // -300.
    EXPECT_EQ(made.param, 7);
    EXPECT_EQ(made.initialParam, 7);
    EXPECT_EQ(made.angle, -300);
    EXPECT_EQ(made.speed, 1.5f);
    EXPECT_EQ(made.initialSpeed, 1.5f);
    EXPECT_EQ(made.direction, 3.0f);
    EXPECT_EQ(made.option, 4.0f);
    // p0 feeds the range as both float and int, and also the pause length. p1 feeds two integer
    // fields, and p4 through p8 become extra0 through extra4.
    EXPECT_EQ(made.range, 60.0f);
    EXPECT_EQ(made.rangeInt, 60);
    EXPECT_EQ(made.pauseFrames, 60);
    EXPECT_EQ(made.p1Int, 5);
    EXPECT_EQ(made.p1Copy, 5);
    EXPECT_EQ(made.p2, 6);
    EXPECT_EQ(made.extra0, 1.0f);
    EXPECT_EQ(made.extra1, 2.0f);
    EXPECT_EQ(made.extra2, 3.0f);
    EXPECT_EQ(made.extra3, 0.0f);
    EXPECT_EQ(made.extra4, 1.0f);
    EXPECT_EQ(made.oscState, 0);
    EXPECT_EQ(made.alwaysActive, 0);
    EXPECT_EQ(made.active, 1);
    // Cell (2, 1) maps to x = 80 and y = 48.
    EXPECT_EQ(made.x, 80.0f);
    EXPECT_EQ(made.y, 48.0f);
}

TEST_F(cStageWorldTest, RefusedStagesBuildNothingAndKeepTheMapSize)
{
    // A valid 10 x 10 stage loads first, so the loop can show that each refused load keeps these
    // sizes.
    WriteStage(1, 1, OneMap(10, 10, 32));
    ASSERT_TRUE(EnterStage(1, 1));
    ASSERT_EQ(g_CharacterManager.chips.size(), 100u);

    toolkit::StageDocument noMapZero = OneMap(5, 5, 32);
    noMapZero.maps[0].mapId = 3;
    WriteStage(1, 2, noMapZero);
    toolkit::StageDocument wide = OneMap(401, 1, 32);
    toolkit::StageDocument tall = OneMap(1, 301, 32);
    toolkit::StageDocument flat = OneMap(5, 0, 32);
    toolkit::StageDocument narrow = OneMap(0, 5, 32);
    WriteStage(1, 3, wide);
    WriteStage(1, 4, tall);
    WriteStage(1, 5, flat);
    WriteStage(1, 6, narrow);
    WriteStageBytes(1, 7, "not msgpack at all");
    // The refused stages are: one with no map 0, one 401 columns wide, one 301 rows tall, one with
    // 0 rows, one with 0 columns, one with bytes that are not msgpack, and stage 8, which has no
    // file.
    for (const int stageNumber : {2, 3, 4, 5, 6, 7, 8}) { // 8: no file
        SCOPED_TRACE(stageNumber);
        EXPECT_FALSE(EnterStage(1, stageNumber));
        EXPECT_TRUE(g_CharacterManager.chips.empty());
        // The chips are cleared, but the size and the bounds keep the last good stage's values: 10
        // rows * 32 = 320, and 320 + 16 = 336.
        EXPECT_EQ(g_StageWorld.columns, 10);
        EXPECT_EQ(g_StageWorld.mapHeight, 320);
        EXPECT_EQ(g_StageWorld.loopRight, 336.0f);
    }

    // The largest map allowed loads whole.
    WriteStage(1, 9, OneMap(400, 300, 33));
    ASSERT_TRUE(EnterStage(1, 9));
    // 400 * 300 = 120000 chips, and id 33 gives grid kind 2 in the last cell.
    EXPECT_EQ(g_CharacterManager.chips.size(), 120000u);
    EXPECT_EQ(g_StageWorld.GridCell(399, 299), 2);
}

TEST_F(cStageWorldTest, ObjectCellsFarOutsideTheMapDoNotOverflow)
{
    toolkit::StageDocument stage = OneMap(2, 2);
    // The extreme cells are multiplied into float positions, so the result is about ±6.87e10 and
    // not a wrapped int. The start cell at the same column moves the heroine just as far.
    stage.maps[0].objects = {Object(212, 2147483647, -2147483647 - 1), Object(300, 2147483647, 0)};
    WriteStage(1, 1, stage);
    ASSERT_TRUE(EnterStage(1, 1));
    ASSERT_EQ(g_CharacterManager.objects.size(), 1u);
    EXPECT_EQ(g_CharacterManager.objects[0]->x, 2147483647.0f * 32.0f + 16.0f);
    EXPECT_LT(g_CharacterManager.objects[0]->y, -6.0e10f);
    EXPECT_GT(cPlayerObj.x, 6.0e10f);
}

TEST_F(cStageWorldTest, ClearEmptiesTheWorldAndResetsThePools)
{
    WriteStage(1, 1, worldtest::CompileTestStage("9_1.stage"));
    ASSERT_TRUE(EnterStage(1, 1));
    CharacterManager& m = g_CharacterManager;
    ASSERT_FALSE(m.chips.empty());
    ASSERT_FALSE(m.objects.empty());
    // Each kind of pool is dirtied before Clear, so that every reset below shows.
    m.CreateEffect({.x = 5, .y = 5, .kind = EffectKind::kTumbler});
    m.SpawnEnemyBullet(1, 1, 36, 2, 0, 0, 0, 0, 0, 1, u"");
    m.enemyBullets[0]->alwaysActive = 1;
    m.playerShots[3]->active = 1;
    m.playerShots[3]->age = 9;
    m.coins[0]->param = 2;
    m.coins[0]->variant = 3;
    m.coins[0]->frameCounter = 4;
    // current points at a map object that Clear destroys, so Clear must also reset it to null.
    m.current = m.objects[0].get();

    g_StageWorld.Clear();
    EXPECT_TRUE(m.chips.empty());
    EXPECT_TRUE(m.objects.empty());
    EXPECT_EQ(m.current, nullptr);
    EXPECT_EQ(m.effects[0]->active, 0);
    EXPECT_EQ(m.effects[0]->type, 0);
    EXPECT_EQ(m.effectCursor, 0);
    EXPECT_EQ(m.enemyBullets[0]->active, 0);
    EXPECT_EQ(m.enemyBullets[0]->alwaysActive, 0);
    EXPECT_EQ(m.enemyBullets[0]->phase, 0);
    EXPECT_EQ(m.playerShots[3]->active, 0);
    EXPECT_EQ(m.playerShots[3]->age, 0);
    for (const auto& coin : m.coins)
        EXPECT_EQ(coin->active, 0);
    EXPECT_EQ(m.coins[0]->param, 0);
    EXPECT_EQ(m.coins[0]->variant, 0);
    EXPECT_EQ(m.coins[0]->frameCounter, 0);
    // Sampling every 57th column and every 31st row covers the whole grid, and every sampled cell
    // is back to empty (4).
    for (int column = 0; column < cStageWorld::kGridColumns; column += 57)
        for (int row = 0; row < cStageWorld::kGridRows; row += 31)
            EXPECT_EQ(g_StageWorld.GridCell(column, row), 4);
}

TEST_F(cStageWorldTest, LoadRestartsTheObjectIds)
{
    toolkit::StageDocument stage = OneMap(4, 4);
    stage.maps[0].objects = {Object(212, 0, 0), Object(212, 1, 0)};
    WriteStage(1, 1, stage);
    // A stale counter shows that the load restarts ids at 0.
    g_CharacterManager.nextObjectId = 77;
    ASSERT_TRUE(EnterStage(1, 1));
    EXPECT_EQ(g_CharacterManager.objects[0]->id, 0);
    EXPECT_EQ(g_CharacterManager.objects[1]->id, 1);
    EXPECT_EQ(g_CharacterManager.nextObjectId, 2u);
}

TEST_F(cStageWorldTest, CountNeighboursTurnsEnclosedSolidChipsToKindOne)
{
    // A plus of five solid chips and a platform: only the centre is covered on all four sides.
    toolkit::StageDocument stage = OneMap(4, 3);
    // Rows of 4 give solid 33 at (1,0), (0,1), (1,1), (2,1) and (1,2), and the platform 300 at
    // (3,1).
    stage.maps[0].chips = {0, 33, 0, 0, 33, 33, 33, 300, 0, 33, 0, 0};
    WriteStage(1, 1, stage);
    ASSERT_TRUE(EnterStage(1, 1));
    for (const auto& chip : g_CharacterManager.chips)
        chip->CountNeighbours();
    // Only (1, 1) has a solid chip on all four sides. The edge chips keep kind 2, and the platform
    // keeps its kind 5.
    EXPECT_EQ(ChipAt(1, 1)->kind, 1);
    EXPECT_EQ(ChipAt(0, 1)->kind, 2);
    EXPECT_EQ(ChipAt(1, 0)->kind, 2);
    EXPECT_EQ(ChipAt(3, 1)->kind, 5);
}

} // namespace
