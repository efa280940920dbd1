#include "world/ChipGrid.hpp"

#include "world/cMapHitObjectBase.hpp"

#include <algorithm>
#include <cmath>

namespace {

// Queries reach this far past the rectangle, so that a rounding in the caller's own margin
// never leaves out a chip on the line.
constexpr float kSlack = 1.0f;

std::int32_t Clamp(float t, std::int32_t count)
{
    if (!(t >= 0.0f)) // NaN lands in the first cell
        return 0;
    if (t >= static_cast<float>(count))
        return count - 1;
    return static_cast<std::int32_t>(t);
}

} // namespace

ChipGrid::ChipGrid(const std::vector<std::unique_ptr<cMapHitObjectBase>>& chips)
    : m_Chips(chips)
{
}

void ChipGrid::Reset()
{
    m_Cells.clear();
    m_Odd.clear();
    m_CellOfPosition.clear();
    m_Columns = 0;
    m_Rows = 0;
    m_Stale = true;
}

bool ChipGrid::Regular(const cMapHitObjectBase& c) const
{
    const float w = c.right - c.left;
    const float h = c.bottom - c.top;
    // NaN fails every comparison, and so does an infinite edge through w or h.
    return w >= 0.0f && w <= kMaxRegularExtent && h >= 0.0f && h <= kMaxRegularExtent
        && std::fabs(c.left) <= kMaxRegularCoordinate && std::fabs(c.top) <= kMaxRegularCoordinate;
}

std::int32_t ChipGrid::ColumnOf(float x) const { return Clamp(std::floor((x - m_OriginX) / m_CellSize), m_Columns); }

std::int32_t ChipGrid::RowOf(float y) const { return Clamp(std::floor((y - m_OriginY) / m_CellSize), m_Rows); }

std::int32_t ChipGrid::CellOf(const cMapHitObjectBase& c) const
{
    if (!Regular(c))
        return -1;
    return RowOf(c.top) * m_Columns + ColumnOf(c.left);
}

bool ChipGrid::InsideBounds(const cMapHitObjectBase& c) const
{
    if (!Regular(c))
        return true; // the odd list takes it wherever it is
    const float right = m_OriginX + static_cast<float>(m_Columns) * m_CellSize;
    const float bottom = m_OriginY + static_cast<float>(m_Rows) * m_CellSize;
    return c.left >= m_OriginX && c.left < right && c.top >= m_OriginY && c.top < bottom
        && c.right - c.left <= m_MaxWidth && c.bottom - c.top <= m_MaxHeight;
}

void ChipGrid::File(std::int32_t position, std::int32_t cell)
{
    std::vector<std::int32_t>& list = cell < 0 ? m_Odd : m_Cells[static_cast<std::size_t>(cell)];
    list.insert(std::lower_bound(list.begin(), list.end(), position), position);
}

void ChipGrid::Unfile(std::int32_t position, std::int32_t cell)
{
    std::vector<std::int32_t>& list = cell < 0 ? m_Odd : m_Cells[static_cast<std::size_t>(cell)];
    const auto at = std::lower_bound(list.begin(), list.end(), position);
    if (at != list.end() && *at == position)
        list.erase(at);
}

void ChipGrid::Rebuild()
{
    m_Stale = false;
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    float largest = 0.0f;
    bool any = false;
    m_MaxWidth = 0.0f;
    m_MaxHeight = 0.0f;
    for (const auto& chip : m_Chips) {
        const cMapHitObjectBase& c = *chip;
        if (!Regular(c))
            continue;
        minX = any ? std::min(minX, c.left) : c.left;
        minY = any ? std::min(minY, c.top) : c.top;
        maxX = any ? std::max(maxX, c.left) : c.left;
        maxY = any ? std::max(maxY, c.top) : c.top;
        m_MaxWidth = std::max(m_MaxWidth, c.right - c.left);
        m_MaxHeight = std::max(m_MaxHeight, c.bottom - c.top);
        any = true;
    }
    largest = std::max(m_MaxWidth, m_MaxHeight);
    m_CellSize = std::max(kMinCellSize, largest);
    // A chip from a file may lie far from the rest; the grid then stretches its cells rather
    // than growing without bound.
    const float span = std::max(maxX - minX, maxY - minY);
    if (span / m_CellSize >= static_cast<float>(kMaxCellsPerSide - 1))
        m_CellSize = span / static_cast<float>(kMaxCellsPerSide - 2);
    m_OriginX = minX;
    m_OriginY = minY;
    m_Columns = static_cast<std::int32_t>((maxX - minX) / m_CellSize) + 2;
    m_Rows = static_cast<std::int32_t>((maxY - minY) / m_CellSize) + 2;

    m_Cells.assign(static_cast<std::size_t>(m_Columns) * static_cast<std::size_t>(m_Rows), {});
    m_Odd.clear();
    m_CellOfPosition.resize(m_Chips.size());
    for (std::size_t i = 0; i < m_Chips.size(); ++i) {
        cMapHitObjectBase& c = *m_Chips[i];
        const auto position = static_cast<std::int32_t>(i);
        c.gridPosition = position;
        const std::int32_t cell = CellOf(c);
        m_CellOfPosition[i] = cell;
        // Ascending by construction: positions are visited in order.
        (cell < 0 ? m_Odd : m_Cells[static_cast<std::size_t>(cell)]).push_back(position);
    }
}

void ChipGrid::Added(cMapHitObjectBase& chip)
{
    const std::size_t position = m_Chips.size() - 1;
    if (m_Stale || m_Chips.empty() || m_Chips.back().get() != &chip || m_CellOfPosition.size() != position
        || !InsideBounds(chip)) {
        m_Stale = true;
        return;
    }
    chip.gridPosition = static_cast<std::int32_t>(position);
    const std::int32_t cell = CellOf(chip);
    m_CellOfPosition.push_back(cell);
    File(chip.gridPosition, cell);
}

void ChipGrid::Moved(cMapHitObjectBase& chip)
{
    if (m_Stale)
        return;
    const std::int32_t position = chip.gridPosition;
    if (position < 0 || static_cast<std::size_t>(position) >= m_CellOfPosition.size()
        || static_cast<std::size_t>(position) >= m_Chips.size()
        || m_Chips[static_cast<std::size_t>(position)].get() != &chip)
        return; // not a chip of the list (or the list changed): the next query rebuilds anyway
    if (!InsideBounds(chip)) {
        m_Stale = true;
        return;
    }
    const std::int32_t cell = CellOf(chip);
    std::int32_t& filed = m_CellOfPosition[static_cast<std::size_t>(position)];
    if (cell == filed)
        return;
    Unfile(position, filed);
    File(position, cell);
    filed = cell;
}

void ChipGrid::Confirm(const cMapHitObjectBase& chip, std::size_t position)
{
    if (chip.gridPosition != static_cast<std::int32_t>(position))
        m_Stale = true;
}

void ChipGrid::Query(float top, float bottom, float left, float right, std::vector<std::int32_t>& out)
{
    out.clear();
    if (m_Stale || m_CellOfPosition.size() != m_Chips.size())
        Rebuild();
    const auto everything = [&] {
        out.resize(m_Chips.size());
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = static_cast<std::int32_t>(i);
    };
    if (!(std::isfinite(top) && std::isfinite(bottom) && std::isfinite(left) && std::isfinite(right))) {
        everything();
        return;
    }
    // A chip is filed by its top-left corner, so one that reaches into the rectangle from the
    // left or from above has its corner up to one box size before it.
    const std::int32_t c0 = ColumnOf(left - m_MaxWidth - kSlack);
    const std::int32_t c1 = ColumnOf(right + kSlack);
    const std::int32_t r0 = RowOf(top - m_MaxHeight - kSlack);
    const std::int32_t r1 = RowOf(bottom + kSlack);
    if (c1 < c0 || r1 < r0) { // an inverted rectangle meets nothing, but stay on the safe side
        everything();
        return;
    }
    for (std::int32_t r = r0; r <= r1; ++r)
        for (std::int32_t c = c0; c <= c1; ++c) {
            const std::vector<std::int32_t>& cell = m_Cells[static_cast<std::size_t>(r * m_Columns + c)];
            out.insert(out.end(), cell.begin(), cell.end());
        }
    out.insert(out.end(), m_Odd.begin(), m_Odd.end());
    std::sort(out.begin(), out.end());
    // A chip put in the list by hand is not where the grid filed it: start again from the list.
    for (const std::int32_t position : out)
        if (m_Chips[static_cast<std::size_t>(position)]->gridPosition != position) {
            m_Stale = true;
            Query(top, bottom, left, right, out);
            return;
        }
}
