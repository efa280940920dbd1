/*
 * Loads a stage into the one stage world and empties it again. Load finds the file for the stage
 * scene's World and Stage, takes map 0, and checks its size against the collision grid. It then
 * sets the map size and the two bound rectangles, and builds chips and then objects, in that
 * order. BuildMapChips feeds the chip list to the character manager row by row. PlaceObjects turns
 * each object chip into a body placement, a camera reset or a factory request at its cell's
 * centre. Clear empties the manager's chips, objects, effects and bullet pools, and fills the grid
 * with kCellEmpty; GridCell and SetGridCell are the bounds-checked ways to read and write that
 * grid.
 */
#include "world/cStageWorld.hpp"

#include "actors/bodies/StageBodies.hpp"
#include "actors/collectibles/Coin.hpp"
#include "app/cBgmManager.hpp"
#include "platform/Log.hpp"
#include "world/CStageInfo.hpp"
#include "world/CharacterManager.hpp"
#include "world/MapChipSheet.hpp"
#include "world/ObjectKindTable.hpp"
#include "world/StageObjectPlacement.hpp"
#include "world/StagePlay.hpp"
#include "world/cStageCamera.hpp"

#include <memory>
#include <string>

namespace {

constexpr int kMaxColumns = cStageWorld::kGridColumns;
constexpr int kMaxRows = cStageWorld::kGridRows;

// The centre of a cell, in 64 bits: a file may name cells far outside any map.
float CellCentre(std::int32_t cell) { return static_cast<float>(static_cast<std::int64_t>(cell) * 32 + 16); }

// A body placed at a start cell: position, committed position, return point and trail, its box
// from its half size, and the rotation target every teleport clears.
void PlaceBody(cPlayer& body, float px, float py)
{
    body.x = px;
    body.y = py;
    body.committedX = px;
    body.committedY = py;
    body.returnX = px;
    body.returnY = py;
    // Every trail entry is set to the start point, so no entry keeps a point from before the
    // placement.
    body.trailX.fill(px);
    body.trailY.fill(py);
    // The box spans the half size on each side of the centre; e.g. halfWidth 8 at px 48 gives left
    // 40 and right 56.
    body.HitBox.top = py - static_cast<float>(body.halfHeight);
    body.HitBox.left = px - static_cast<float>(body.halfWidth);
    body.HitBox.right = px + static_cast<float>(body.halfWidth);
    body.HitBox.bottom = py + static_cast<float>(body.halfHeight);
    body.rotationTargetX = 0.0f;
    body.rotationTargetY = 0.0f;
}

} // namespace

bool cStageWorld::Load()
{
    // Object ids restart at 0 on every load, before any object below is made.
    g_CharacterManager.nextObjectId = 0;
    const std::string path = StageFilePath(g_StagePlay.World, g_StagePlay.Stage);
    auto info = std::make_unique<CStageInfo>();
    // A failed file load returns here, before any field of this world is touched.
    if (!info->Load(path))
        return false;
    // Only map 0 is read.
    const CMapModel* map = info->FindMap(0);
    if (!map) {
        platform::Log::Printf("%s: no map 0; the stage is not loaded", path.c_str());
        return false;
    }
    // The limits are the collision grid's own 400 x 300, so every cell of an accepted map has a
    // grid slot.
    if (map->columns < 1 || map->columns > kMaxColumns || map->rows < 1 || map->rows > kMaxRows) {
        platform::Log::Printf("%s: map of %d x %d cells refused (1..%d columns, 1..%d rows)", path.c_str(), map->columns,
                              map->rows, kMaxColumns, kMaxRows);
        return false;
    }
    columns = map->columns;
    rows = map->rows;
    // Cells are 32 px; e.g. 15 columns give mapWidth 480.
    mapWidth = columns * 32;
    mapHeight = rows * 32;
    mapWidthF = static_cast<float>(mapWidth);
    mapHeightF = static_cast<float>(mapHeight);
    // Both rectangles run from 16, the centre of the first cell, to the map size plus 16; e.g. 15
    // columns give left 16 and right 496.
    loopTop = scrollTop = 16.0f;
    loopBottom = scrollBottom = static_cast<float>(mapHeight + 16);
    loopLeft = scrollLeft = 16.0f;
    loopRight = scrollRight = static_cast<float>(mapWidth + 16);
    // Chips go in before any object of the map is made.
    BuildMapChips(*map);
    PlaceObjects(*map);
    return true;
}

void cStageWorld::Clear()
{
    CharacterManager& m = g_CharacterManager;
    // current is nulled before the objects it could point into are destroyed by the next lines.
    m.current = nullptr;
    m.ClearChips();
    m.objects.clear();
    m.circleGrid.Invalidate();
    m.ClearEffects();
    m.ResetEnemyBullets();
    m.ResetPlayerBullets();
    // Coins stay in their pool; each record's counters and active flag go back to 0 instead of the
    // coin being deleted.
    for (const auto& coin : m.coins) {
        coin->frameCounter = 0;
        coin->subCounter = 0;
        coin->param = 0;
        coin->variant = 0;
        coin->active = 0;
    }
    // Every grid slot, inside the map or not, returns to kCellEmpty (4), not 0.
    collisionGrid.fill(kCellEmpty);
}

void cStageWorld::BuildMapChips(const CMapModel& map)
{
    LoadMapChipSheetAndStartBgm(g_StagePlay.ImageLoadList, g_StagePlay.AssetsReady);
    int c = 0;
    int r = 0;
    // Chips fill row 0 left to right, then row 1, and so on; the row advances when c reaches
    // columns, checked before each chip is made. E.g. on a 2 x 2 map with 5 chips, chips 0 to 3
    // fill (0,0), (1,0), (0,1) and (1,1); the fifth finds c == 2, r becomes 2 == rows, and the
    // loop stops. A short list leaves the last cells without chips.
    for (const CMapChip& chip : map.chips) {
        if (c == map.columns) {
            ++r;
            c = 0;
            if (r == map.rows)
                break; // cells past the last row are ignored
        }
        g_CharacterManager.CreateMapChip(c, r, chip.chipId);
        ++c;
    }
}

void cStageWorld::PlaceObjects(const CMapModel& map)
{
    // Objects are handled in file order, so a later heroine start cell moves both bodies again and
    // resets the camera again.
    for (const CObjectChip& o : map.objects) {
        // E.g. column 3 gives 3 x 32 + 16 = 112, the centre of that cell.
        const float px = CellCentre(o.column);
        const float py = CellCentre(o.row);
        if (o.kind == kHeroineStartKind) {
            // The heroine and the decoy share one start cell.
            PlaceBody(cPlayerObj, px, py);
            PlaceBody(cDecoiObj, px, py);
            cStageCamera& camera = g_StageCamera;
            // The camera restarts at the map's top-left, with no velocity, no lock and no saved
            // look-around scroll.
            camera.LockFrames = 0;
            camera.ScrollX = 0.0f;
            camera.ScrollY = 0.0f;
            camera.SavedScrollX = 0.0f;
            camera.SavedScrollY = 0.0f;
            camera.VelocityX = 0.0f;
            camera.VelocityY = 0.0f;
        } else if (o.kind == kMirroredBodyStartKind) {
            // Of the bodies placed here, only this one is switched on by its start cell.
            cBinarySlimeObj.active = 1;
            PlaceBody(cBinarySlimeObj, px, py);
        } else if (o.kind >= 1 && o.kind <= kHighestPlacedKind) {
            g_CharacterManager.CreateObject(PlacedObjectRequest(o, px, py));
        }
    }
}

std::int32_t cStageWorld::GridCell(int column, int row) const
{
    // The check is against the full 400 x 300 grid, not the loaded map's size.
    if (column < 0 || column >= kGridColumns || row < 0 || row >= kGridRows)
        return -1;
    // Column-major: column 2, row 5 reads slot 2 x 300 + 5 = 605.
    return collisionGrid[static_cast<std::size_t>(column) * kGridRows + static_cast<std::size_t>(row)];
}

bool cStageWorld::SetGridCell(int column, int row, std::int32_t cellKind)
{
    if (column < 0 || column >= kGridColumns || row < 0 || row >= kGridRows)
        return false;
    collisionGrid[static_cast<std::size_t>(column) * kGridRows + static_cast<std::size_t>(row)] = cellKind;
    return true;
}

