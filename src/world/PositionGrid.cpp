#include "world/PositionGrid.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// Queries reach this far past the rectangle, so that a rounding in the caller's own margin never
// leaves out a box on the line.
constexpr float kSlack = 1.0f;
constexpr float kRelativeSlack = 1.0f / 65536.0f;

std::int32_t Clamp(float t, std::int32_t count)
{
    if (!(t >= 0.0f)) // NaN lands in the first cell
        return 0;
    if (t >= static_cast<float>(count))
        return count - 1;
    return static_cast<std::int32_t>(t);
}

} // namespace

PositionGrid::PositionGrid(const Tuning& tuning)
    : m_Tuning(tuning)
    , m_CellSize(tuning.minCellSize)
{
}

void PositionGrid::Reset()
{
    m_Cells.clear();
    m_Odd.clear();
    m_CellOfPosition.clear();
    m_Columns = 0;
    m_Rows = 0;
    Invalidate();
}

bool PositionGrid::Regular(const Box& b)
{
    const float w = b.right - b.left;
    const float h = b.bottom - b.top;
    // NaN fails every comparison, and so does an infinite edge through w or h.
    return w >= 0.0f && w <= kMaxRegularExtent && h >= 0.0f && h <= kMaxRegularExtent
        && std::fabs(b.left) <= kMaxRegularCoordinate && std::fabs(b.top) <= kMaxRegularCoordinate;
}

std::int32_t PositionGrid::ColumnOf(float x) const { return Clamp(std::floor((x - m_OriginX) / m_CellSize), m_Columns); }

std::int32_t PositionGrid::RowOf(float y) const { return Clamp(std::floor((y - m_OriginY) / m_CellSize), m_Rows); }

std::int32_t PositionGrid::CellOf(const Box& b) const
{
    if (!Regular(b))
        return -1;
    return RowOf(b.top) * m_Columns + ColumnOf(b.left);
}

bool PositionGrid::InsideBounds(const Box& b) const
{
    if (!Regular(b))
        return true; // the odd list takes it wherever it is
    const float right = m_OriginX + static_cast<float>(m_Columns) * m_CellSize;
    const float bottom = m_OriginY + static_cast<float>(m_Rows) * m_CellSize;
    return b.left >= m_OriginX && b.left < right && b.top >= m_OriginY && b.top < bottom
        && b.right - b.left <= m_MaxWidth && b.bottom - b.top <= m_MaxHeight;
}

float PositionGrid::Pad(float v) const
{
    if (!m_Tuning.padFarOut)
        return kSlack;
    return kSlack + std::fabs(v) * kRelativeSlack;
}

void PositionGrid::File(std::int32_t position, std::int32_t cell)
{
    std::vector<std::int32_t>& list = cell < 0 ? m_Odd : m_Cells[static_cast<std::size_t>(cell)];
    list.insert(std::lower_bound(list.begin(), list.end(), position), position);
}

void PositionGrid::Unfile(std::int32_t position, std::int32_t cell)
{
    std::vector<std::int32_t>& list = cell < 0 ? m_Odd : m_Cells[static_cast<std::size_t>(cell)];
    const auto at = std::lower_bound(list.begin(), list.end(), position);
    if (at != list.end() && *at == position)
        list.erase(at);
}

void PositionGrid::Rebuild(std::span<const Box> boxes)
{
    m_Stale = false;
    ++m_Version;
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    bool any = false;
    m_MaxWidth = 0.0f;
    m_MaxHeight = 0.0f;
    for (const Box& b : boxes) {
        if (!Regular(b))
            continue;
        minX = any ? std::min(minX, b.left) : b.left;
        minY = any ? std::min(minY, b.top) : b.top;
        maxX = any ? std::max(maxX, b.left) : b.left;
        maxY = any ? std::max(maxY, b.top) : b.top;
        m_MaxWidth = std::max(m_MaxWidth, b.right - b.left);
        m_MaxHeight = std::max(m_MaxHeight, b.bottom - b.top);
        any = true;
    }
    m_CellSize = std::max(m_Tuning.minCellSize, std::max(m_MaxWidth, m_MaxHeight));
    if (m_Tuning.marginCells != 0.0f) {
        const float margin = m_Tuning.marginCells * m_CellSize;
        minX -= margin;
        minY -= margin;
        maxX += margin;
        maxY += margin;
    }
    // A box from a file or one flung far from the rest stretches the cells rather than growing
    // the grid without bound.
    const float span = std::max(maxX - minX, maxY - minY);
    if (span / m_CellSize >= static_cast<float>(kMaxCellsPerSide - 1))
        m_CellSize = span / static_cast<float>(kMaxCellsPerSide - 2);
    m_OriginX = minX;
    m_OriginY = minY;
    m_Columns = static_cast<std::int32_t>((maxX - minX) / m_CellSize) + 2;
    m_Rows = static_cast<std::int32_t>((maxY - minY) / m_CellSize) + 2;

    // Rebuilt as often as every frame: the cells keep their storage from one build to the next.
    m_Cells.resize(static_cast<std::size_t>(m_Columns) * static_cast<std::size_t>(m_Rows));
    for (std::vector<std::int32_t>& cell : m_Cells)
        cell.clear();
    m_Odd.clear();
    m_CellOfPosition.resize(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const std::int32_t cell = CellOf(boxes[i]);
        m_CellOfPosition[i] = cell;
        // Ascending by construction: positions are visited in order.
        (cell < 0 ? m_Odd : m_Cells[static_cast<std::size_t>(cell)]).push_back(static_cast<std::int32_t>(i));
    }
}

bool PositionGrid::Append(std::size_t position, const Box& box)
{
    if (m_Stale || m_CellOfPosition.size() != position || !InsideBounds(box))
        return false;
    const std::int32_t cell = CellOf(box);
    m_CellOfPosition.push_back(cell);
    File(static_cast<std::int32_t>(position), cell);
    ++m_Version;
    return true;
}

bool PositionGrid::Move(std::int32_t position, const Box& box)
{
    if (!InsideBounds(box)) {
        Invalidate();
        return false;
    }
    const std::int32_t cell = CellOf(box);
    std::int32_t& filed = m_CellOfPosition[static_cast<std::size_t>(position)];
    if (cell == filed)
        return false;
    Unfile(position, filed);
    File(position, cell);
    filed = cell;
    ++m_Version;
    return true;
}

bool PositionGrid::CellsMeeting(float top, float bottom, float left, float right, CellRange& cells) const
{
    const bool finite = std::isfinite(top) && std::isfinite(bottom) && std::isfinite(left) && std::isfinite(right);
    const bool number = !(std::isnan(top) || std::isnan(bottom) || std::isnan(left) || std::isnan(right));
    if (m_Tuning.wholeListUnlessFinite ? !finite : !number)
        return false;
    // A box is filed by its top-left corner, so one that reaches into the rectangle from the left
    // or from above has its corner up to one box size before it.
    cells.c0 = ColumnOf(left - m_MaxWidth - Pad(left));
    cells.c1 = ColumnOf(right + Pad(right));
    cells.r0 = RowOf(top - m_MaxHeight - Pad(top));
    cells.r1 = RowOf(bottom + Pad(bottom));
    // An inverted rectangle meets nothing, but stay on the safe side.
    return cells.c0 <= cells.c1 && cells.r0 <= cells.r1;
}
