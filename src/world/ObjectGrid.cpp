#include "world/ObjectGrid.hpp"

#include "world/cEnemyObjectBase.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// Queries reach this far past the rectangle (1 px, and more far from the origin where a float's
// step is coarse), so that a rounding in the caller's own margin never leaves out an object on
// the line.
constexpr float kSlack = 1.0f;
constexpr float kRelativeSlack = 1.0f / 65536.0f;

float Pad(float v) { return kSlack + std::fabs(v) * kRelativeSlack; }

bool Blocks(const cEnemyObjectBase& o) { return o.blockKind == 2 || o.blockKind == 4 || o.blockKind == 5; }

std::int32_t Clamp(float t, std::int32_t count)
{
    if (!(t >= 0.0f)) // NaN lands in the first cell
        return 0;
    if (t >= static_cast<float>(count))
        return count - 1;
    return static_cast<std::int32_t>(t);
}

} // namespace

ObjectGrid::ObjectGrid(const std::vector<std::unique_ptr<cEnemyObjectBase>>& objects)
    : m_Objects(objects)
{
}

void ObjectGrid::Reset()
{
    m_Cells.clear();
    m_Odd.clear();
    m_CellOfPosition.clear();
    m_Blocks.clear();
    m_Columns = 0;
    m_Rows = 0;
    MarkStale();
}

bool ObjectGrid::Regular(const cEnemyObjectBase& o) const
{
    const float w = o.boxRight - o.boxLeft;
    const float h = o.boxBottom - o.boxTop;
    // NaN fails every comparison, and so does an infinite edge through w or h.
    return w >= 0.0f && w <= kMaxRegularExtent && h >= 0.0f && h <= kMaxRegularExtent
        && std::fabs(o.boxLeft) <= kMaxRegularCoordinate && std::fabs(o.boxTop) <= kMaxRegularCoordinate;
}

std::int32_t ObjectGrid::ColumnOf(float x) const { return Clamp(std::floor((x - m_OriginX) / m_CellSize), m_Columns); }

std::int32_t ObjectGrid::RowOf(float y) const { return Clamp(std::floor((y - m_OriginY) / m_CellSize), m_Rows); }

std::int32_t ObjectGrid::CellOf(const cEnemyObjectBase& o) const
{
    if (!Regular(o))
        return -1;
    return RowOf(o.boxTop) * m_Columns + ColumnOf(o.boxLeft);
}

bool ObjectGrid::InsideBounds(const cEnemyObjectBase& o) const
{
    if (!Regular(o))
        return true; // the odd list takes it wherever it is
    const float right = m_OriginX + static_cast<float>(m_Columns) * m_CellSize;
    const float bottom = m_OriginY + static_cast<float>(m_Rows) * m_CellSize;
    return o.boxLeft >= m_OriginX && o.boxLeft < right && o.boxTop >= m_OriginY && o.boxTop < bottom
        && o.boxRight - o.boxLeft <= m_MaxWidth && o.boxBottom - o.boxTop <= m_MaxHeight;
}

void ObjectGrid::NoteBlock(const cEnemyObjectBase& o, std::int32_t position)
{
    if (!Blocks(o))
        return;
    const auto at = std::lower_bound(m_Blocks.begin(), m_Blocks.end(), position);
    if (at == m_Blocks.end() || *at != position) {
        m_Blocks.insert(at, position);
        ++m_Version;
    }
}

void ObjectGrid::File(std::int32_t position, std::int32_t cell)
{
    std::vector<std::int32_t>& list = cell < 0 ? m_Odd : m_Cells[static_cast<std::size_t>(cell)];
    list.insert(std::lower_bound(list.begin(), list.end(), position), position);
}

void ObjectGrid::Unfile(std::int32_t position, std::int32_t cell)
{
    std::vector<std::int32_t>& list = cell < 0 ? m_Odd : m_Cells[static_cast<std::size_t>(cell)];
    const auto at = std::lower_bound(list.begin(), list.end(), position);
    if (at != list.end() && *at == position)
        list.erase(at);
}

void ObjectGrid::Rebuild()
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
    for (const auto& object : m_Objects) {
        const cEnemyObjectBase& o = *object;
        if (!Regular(o))
            continue;
        minX = any ? std::min(minX, o.boxLeft) : o.boxLeft;
        minY = any ? std::min(minY, o.boxTop) : o.boxTop;
        maxX = any ? std::max(maxX, o.boxLeft) : o.boxLeft;
        maxY = any ? std::max(maxY, o.boxTop) : o.boxTop;
        m_MaxWidth = std::max(m_MaxWidth, o.boxRight - o.boxLeft);
        m_MaxHeight = std::max(m_MaxHeight, o.boxBottom - o.boxTop);
        any = true;
    }
    m_CellSize = std::max(kMinCellSize, std::max(m_MaxWidth, m_MaxHeight));
    // Objects move, so the grid reaches a little past the boxes of now; one flung far from the
    // rest stretches the cells rather than growing the grid without bound.
    const float margin = 4.0f * m_CellSize;
    minX -= margin;
    minY -= margin;
    maxX += margin;
    maxY += margin;
    const float span = std::max(maxX - minX, maxY - minY);
    if (span / m_CellSize >= static_cast<float>(kMaxCellsPerSide - 1))
        m_CellSize = span / static_cast<float>(kMaxCellsPerSide - 2);
    m_OriginX = minX;
    m_OriginY = minY;
    m_Columns = static_cast<std::int32_t>((maxX - minX) / m_CellSize) + 2;
    m_Rows = static_cast<std::int32_t>((maxY - minY) / m_CellSize) + 2;

    // Rebuilt every frame: the cells keep their storage from one build to the next.
    m_Cells.resize(static_cast<std::size_t>(m_Columns) * static_cast<std::size_t>(m_Rows));
    for (std::vector<std::int32_t>& cell : m_Cells)
        cell.clear();
    m_Odd.clear();
    m_Blocks.clear();
    m_CellOfPosition.resize(m_Objects.size());
    for (std::size_t i = 0; i < m_Objects.size(); ++i) {
        cEnemyObjectBase& o = *m_Objects[i];
        const auto position = static_cast<std::int32_t>(i);
        o.gridPosition = position;
        const std::int32_t cell = CellOf(o);
        m_CellOfPosition[i] = cell;
        // Ascending by construction: positions are visited in order.
        (cell < 0 ? m_Odd : m_Cells[static_cast<std::size_t>(cell)]).push_back(position);
        if (Blocks(o))
            m_Blocks.push_back(position);
    }
}

void ObjectGrid::Added(cEnemyObjectBase& object)
{
    const std::size_t position = m_Objects.size() - 1;
    if (m_Stale || m_Objects.empty() || m_Objects.back().get() != &object || m_CellOfPosition.size() != position
        || !InsideBounds(object)) {
        MarkStale();
        return;
    }
    object.gridPosition = static_cast<std::int32_t>(position);
    const std::int32_t cell = CellOf(object);
    m_CellOfPosition.push_back(cell);
    File(object.gridPosition, cell);
    NoteBlock(object, object.gridPosition);
    ++m_Version;
}

void ObjectGrid::Moved(cEnemyObjectBase& object)
{
    if (m_Stale)
        return;
    const std::int32_t position = object.gridPosition;
    if (position < 0 || static_cast<std::size_t>(position) >= m_CellOfPosition.size()
        || static_cast<std::size_t>(position) >= m_Objects.size()
        || m_Objects[static_cast<std::size_t>(position)].get() != &object)
        return; // not in the list yet (the factory places before it appends), or the list changed
    if (!InsideBounds(object)) {
        MarkStale();
        return;
    }
    const std::int32_t cell = CellOf(object);
    std::int32_t& filed = m_CellOfPosition[static_cast<std::size_t>(position)];
    if (cell == filed)
        return;
    Unfile(position, filed);
    File(position, cell);
    filed = cell;
    ++m_Version;
}

void ObjectGrid::Blocking(cEnemyObjectBase& object)
{
    if (m_Stale)
        return;
    const std::int32_t position = object.gridPosition;
    if (position < 0 || static_cast<std::size_t>(position) >= m_CellOfPosition.size()
        || static_cast<std::size_t>(position) >= m_Objects.size()
        || m_Objects[static_cast<std::size_t>(position)].get() != &object)
        return; // not in the list yet: Added or the next rebuild sees its kind
    NoteBlock(object, position);
}

void ObjectGrid::AddBlocks(std::vector<std::int32_t>& out)
{
    if (m_Stale || m_CellOfPosition.size() != m_Objects.size())
        Rebuild();
    const auto middle = static_cast<std::ptrdiff_t>(out.size());
    out.insert(out.end(), m_Blocks.begin(), m_Blocks.end());
    std::inplace_merge(out.begin(), out.begin() + middle, out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void ObjectGrid::Query(float top, float bottom, float left, float right, std::vector<std::int32_t>& out)
{
    out.clear();
    if (m_Stale || m_CellOfPosition.size() != m_Objects.size())
        Rebuild();
    const auto everything = [&] {
        out.resize(m_Objects.size());
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = static_cast<std::int32_t>(i);
    };
    if (std::isnan(top) || std::isnan(bottom) || std::isnan(left) || std::isnan(right)) {
        everything();
        return;
    }
    // An object is filed by its box's top-left corner, so one that reaches into the rectangle
    // from the left or from above has its corner up to one box size before it.
    const std::int32_t c0 = ColumnOf(left - m_MaxWidth - Pad(left));
    const std::int32_t c1 = ColumnOf(right + Pad(right));
    const std::int32_t r0 = RowOf(top - m_MaxHeight - Pad(top));
    const std::int32_t r1 = RowOf(bottom + Pad(bottom));
    if (c1 < c0 || r1 < r0) { // an inverted rectangle meets nothing, but stay on the safe side
        everything();
        return;
    }
    // The cells are marked in a bit per list position and read back in order: a crowd puts
    // hundreds of objects in the cells of one query, and sorting them cost more than the tests.
    m_Marks.assign((m_Objects.size() + 63) / 64, 0);
    const auto mark = [&](const std::vector<std::int32_t>& list) {
        for (const std::int32_t position : list)
            m_Marks[static_cast<std::size_t>(position) / 64] |= std::uint64_t {1} << (position % 64);
    };
    for (std::int32_t r = r0; r <= r1; ++r)
        for (std::int32_t c = c0; c <= c1; ++c)
            mark(m_Cells[static_cast<std::size_t>(r * m_Columns + c)]);
    mark(m_Odd);
    for (std::size_t word = 0; word < m_Marks.size(); ++word)
        for (std::uint64_t bits = m_Marks[word]; bits != 0; bits &= bits - 1)
            out.push_back(static_cast<std::int32_t>(word * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
    // An object put in the list by hand is not where the grid filed it: start again from the list.
    for (const std::int32_t position : out)
        if (m_Objects[static_cast<std::size_t>(position)]->gridPosition != position) {
            MarkStale();
            Query(top, bottom, left, right, out);
            return;
        }
}
