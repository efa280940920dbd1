#include "world/ChipGrid.hpp"

#include "world/cMapHitObjectBase.hpp"

#include <algorithm>
#include <cmath>

namespace {

PositionGrid::Box BoxOf(const cMapHitObjectBase& c) { return {.top = c.top, .bottom = c.bottom, .left = c.left, .right = c.right}; }

} // namespace

ChipGrid::ChipGrid(const std::vector<std::unique_ptr<cMapHitObjectBase>>& chips)
    : m_Chips(chips)
    , m_Grid({.minCellSize = kMinCellSize, .wholeListUnlessFinite = true})
{
}

void ChipGrid::Rebuild()
{
    m_Boxes.resize(m_Chips.size());
    m_MaxHalfSize = 0;
    for (std::size_t i = 0; i < m_Chips.size(); ++i) {
        cMapHitObjectBase& c = *m_Chips[i];
        c.gridPosition = static_cast<std::int32_t>(i);
        m_Boxes[i] = BoxOf(c);
        m_MaxHalfSize = std::max({m_MaxHalfSize, c.halfSizeX, c.halfSizeY});
    }
    m_Grid.Rebuild(m_Boxes);
}

void ChipGrid::Added(cMapHitObjectBase& chip)
{
    const std::size_t position = m_Chips.size() - 1;
    if (m_Chips.empty() || m_Chips.back().get() != &chip || !m_Grid.Append(position, BoxOf(chip))) {
        m_Grid.Invalidate();
        return;
    }
    chip.gridPosition = static_cast<std::int32_t>(position);
    m_MaxHalfSize = std::max({m_MaxHalfSize, chip.halfSizeX, chip.halfSizeY});
}

void ChipGrid::Moved(cMapHitObjectBase& chip)
{
    if (m_Grid.Stale())
        return;
    const std::int32_t position = chip.gridPosition;
    if (position < 0 || static_cast<std::size_t>(position) >= m_Grid.Size()
        || static_cast<std::size_t>(position) >= m_Chips.size()
        || m_Chips[static_cast<std::size_t>(position)].get() != &chip)
        return; // not a chip of the list (or the list changed): the next query rebuilds anyway
    m_Grid.Move(position, BoxOf(chip));
}

void ChipGrid::Confirm(const cMapHitObjectBase& chip, std::size_t position)
{
    if (chip.gridPosition != static_cast<std::int32_t>(position))
        m_Grid.Invalidate();
}

void ChipGrid::Query(float top, float bottom, float left, float right, std::vector<std::int32_t>& out)
{
    if (m_Grid.Stale() || m_Grid.Size() != m_Chips.size())
        Rebuild();
    m_Grid.Query(top, bottom, left, right, out);
    // A chip put in the list by hand is not where the grid filed it: start again from the list.
    for (const std::int32_t position : out)
        if (m_Chips[static_cast<std::size_t>(position)]->gridPosition != position) {
            m_Grid.Invalidate();
            Query(top, bottom, left, right, out);
            return;
        }
}

void ChipGrid::QueryAround(float x, float y, float reach, std::vector<std::int32_t>& out)
{
    if (m_Grid.Stale() || m_Grid.Size() != m_Chips.size())
        Rebuild();
    const std::int32_t halfSize = m_MaxHalfSize;
    // A centre within a distance lies within it along each axis, give or take the rounding of
    // the distance and of the sum, which grows with the coordinates.
    float r = reach + static_cast<float>(halfSize);
    r += 1.0f + (std::fabs(x) + std::fabs(y) + std::fabs(r)) * 1.0e-5f;
    Query(y - r, y + r, x - r, x + r, out);
    // The query found a chip put in the list by hand and filed the list again: its half size
    // may be larger.
    if (m_MaxHalfSize > halfSize)
        QueryAround(x, y, reach, out);
}
