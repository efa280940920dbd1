// The world of the stage in play (one static object): map size, the two bound rectangles, the
// spawn cell and the collision grid of cell kinds; and the loading that builds chips and objects
// from a stage file. Every grid write goes through SetGridCell, which refuses cells outside it.
#pragma once

#include <array>
#include <cstdint>

class CMapModel;

class cStageWorld
{
public:
    static constexpr int kGridColumns = 400;
    static constexpr int kGridRows = 300;
    // Cell kinds of the grid.
    static constexpr std::int32_t kCellEmpty = 4;
    static constexpr std::int32_t kCellSolid = 2;
    static constexpr std::int32_t kCellPlatform = 5;

    // Loads the stage of the stage scene's World and Stage: the map's size and bounds, its chips
    // and its objects. False (logged) when the file is missing or bad, has no map 0, or its map
    // is outside 1..400 columns or 1..300 rows; then nothing is built and the size and bounds
    // keep their values.
    bool Load();
    // Deletes every chip and object, resets the pools' records and empties the grid.
    void Clear();
    // Queues the map-chip sheet, starts the stage music and makes a chip for every cell.
    void BuildMapChips(const CMapModel& map);
    // Places the bodies at their start cells and makes every other object of the map.
    void PlaceObjects(const CMapModel& map);

    // The grid cell's kind; -1 outside the grid.
    std::int32_t GridCell(int column, int row) const;
    // False (and nothing written) outside the grid.
    bool SetGridCell(int column, int row, std::int32_t cellKind);

    std::array<std::int32_t, kGridColumns * kGridRows> collisionGrid {}; // index column x 300 + row
    float loopTop = 0.0f; // wrap bounds: 16, map height + 16, 16, map width + 16
    float loopBottom = 0.0f;
    float loopLeft = 0.0f;
    float loopRight = 0.0f;
    float scrollTop = 0.0f; // the same rectangle, moved by the camera's auto-scroll
    float scrollBottom = 0.0f;
    float scrollLeft = 0.0f;
    float scrollRight = 0.0f;
    float spawnCellX = 0.0f; // spawn cell of objects requested at (-1, -1); nothing changes it
    float spawnCellY = 0.0f;
    float mapWidthF = 0.0f;
    float mapHeightF = 0.0f;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    std::int32_t mapWidth = 0; // pixels
    std::int32_t mapHeight = 0;

    bool operator==(const cStageWorld&) const = default;
};

extern cStageWorld& g_StageWorld; // part of the game's state (game/GameState.hpp)
