// The broad phase over the map chips: a uniform grid of list positions, so a collision test asks
// only the chips near a box instead of the whole list. It answers in list order and never leaves
// out a chip that meets the box, so an exact test run on its answer gives what the full scan
// gives. It never owns a chip and never decides a collision itself.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class cMapHitObjectBase;

class ChipGrid
{
public:
    // Chips of a stage are 32 px; a cell of two chips keeps a body-sized box to a few cells.
    static constexpr float kMinCellSize = 64.0f;
    // A box wider than this, not finite, or this far out is kept aside and handed to every query.
    static constexpr float kMaxRegularExtent = 4096.0f;
    static constexpr float kMaxRegularCoordinate = 1.0e9f;
    // At most this many cells a side; chips beyond sit in the edge cells.
    static constexpr std::int32_t kMaxCellsPerSide = 512;

    explicit ChipGrid(const std::vector<std::unique_ptr<cMapHitObjectBase>>& chips);

    // Two grids are alike when they file alike; the list they index belongs to their owner.
    bool operator==(const ChipGrid& other) const
    {
        return m_Cells == other.m_Cells && m_Odd == other.m_Odd && m_CellOfPosition == other.m_CellOfPosition
            && m_OriginX == other.m_OriginX && m_OriginY == other.m_OriginY && m_CellSize == other.m_CellSize
            && m_Columns == other.m_Columns && m_Rows == other.m_Rows && m_MaxWidth == other.m_MaxWidth
            && m_MaxHeight == other.m_MaxHeight && m_Stale == other.m_Stale;
    }

    // After a chip was appended to the list.
    void Added(cMapHitObjectBase& chip);
    // After a chip's box changed.
    void Moved(cMapHitObjectBase& chip);
    // After the list lost chips or was rearranged: the next query rebuilds.
    void Invalidate() { m_Stale = true; }
    // The once-a-frame check of the pass that visits every chip anyway: a chip placed in the list
    // by hand (not through Added) is not at the position the grid gave it.
    void Confirm(const cMapHitObjectBase& chip, std::size_t position);

    // The list positions, ascending, of every chip whose box may meet the closed rectangle (a
    // superset: the caller runs its exact test on each).
    void Query(float top, float bottom, float left, float right, std::vector<std::int32_t>& out);

    // Program start: nothing built.
    void Reset();

private:
    struct CellIndex
    {
        std::int32_t column;
        std::int32_t row;
    };

    void Rebuild();
    bool Regular(const cMapHitObjectBase& chip) const;
    std::int32_t ColumnOf(float x) const;
    std::int32_t RowOf(float y) const;
    // The cell the chip is filed under (its top-left corner), or -1 for the odd ones.
    std::int32_t CellOf(const cMapHitObjectBase& chip) const;
    bool InsideBounds(const cMapHitObjectBase& chip) const;
    void File(std::int32_t position, std::int32_t cell);
    void Unfile(std::int32_t position, std::int32_t cell);

    const std::vector<std::unique_ptr<cMapHitObjectBase>>& m_Chips;
    std::vector<std::vector<std::int32_t>> m_Cells; // row-major; each ascending
    std::vector<std::int32_t> m_Odd;                // ascending
    std::vector<std::int32_t> m_CellOfPosition;     // the cell each position is filed under
    float m_OriginX = 0.0f;
    float m_OriginY = 0.0f;
    float m_CellSize = kMinCellSize;
    std::int32_t m_Columns = 0;
    std::int32_t m_Rows = 0;
    float m_MaxWidth = 0.0f; // the widest and tallest filed box: how far a query reaches back
    float m_MaxHeight = 0.0f;
    bool m_Stale = true;
};
