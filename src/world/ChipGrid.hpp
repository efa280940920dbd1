// The broad phase over the map chips: a uniform grid of list positions, so a collision test asks
// only the chips near a box instead of the whole list. It answers in list order and never leaves
// out a chip that meets the box, so an exact test run on its answer gives what the full scan
// gives. It never owns a chip and never decides a collision itself.
#pragma once

#include "world/PositionGrid.hpp"

#include <cstdint>
#include <memory>
#include <vector>

class cMapHitObjectBase;

class ChipGrid
{
public:
    // Chips of a stage are 32 px; a cell of two chips keeps a body-sized box to a few cells.
    static constexpr float kMinCellSize = 64.0f;

    explicit ChipGrid(const std::vector<std::unique_ptr<cMapHitObjectBase>>& chips);

    // Two grids are alike when they file alike; the list they index belongs to their owner.
    bool operator==(const ChipGrid& other) const
    {
        return m_Grid == other.m_Grid && m_MaxHalfSize == other.m_MaxHalfSize;
    }

    // After a chip was appended to the list.
    void Added(cMapHitObjectBase& chip);
    // After a chip's box changed.
    void Moved(cMapHitObjectBase& chip);
    // After the list lost chips or was rearranged: the next query rebuilds.
    void Invalidate() { m_Grid.Invalidate(); }
    // The once-a-frame check of the pass that visits every chip anyway: a chip placed in the list
    // by hand (not through Added) is not at the position the grid gave it.
    void Confirm(const cMapHitObjectBase& chip, std::size_t position);

    // The list positions, ascending, of every chip whose box may meet the closed rectangle (a
    // superset: the caller runs its exact test on each).
    void Query(float top, float bottom, float left, float right, std::vector<std::int32_t>& out);

    // The list positions, ascending, of every chip whose centre may lie within `reach` plus the
    // chip's own half size of (x, y) (a superset). Only for chips whose centre lies in their box:
    // not while the stage rotation has them askew.
    void QueryAround(float x, float y, float reach, std::vector<std::int32_t>& out);

    // Program start: nothing built.
    void Reset()
    {
        m_Grid.Reset();
        m_MaxHalfSize = 0;
    }

private:
    void Rebuild();

    const std::vector<std::unique_ptr<cMapHitObjectBase>>& m_Chips;
    PositionGrid m_Grid;
    std::vector<PositionGrid::Box> m_Boxes; // a rebuild's scratch
    // No filed chip's half size is larger (a chip keeps the half size it was made with).
    std::int32_t m_MaxHalfSize = 0;
};
