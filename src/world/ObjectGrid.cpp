#include "world/ObjectGrid.hpp"

#include "world/cEnemyObjectBase.hpp"

#include <algorithm>

namespace {

PositionGrid::Box BoxOf(const cEnemyObjectBase& o)
{
    return {.top = o.boxTop, .bottom = o.boxBottom, .left = o.boxLeft, .right = o.boxRight};
}

bool Blocks(const cEnemyObjectBase& o) { return o.blockKind == 2 || o.blockKind == 4 || o.blockKind == 5; }

} // namespace

ObjectGrid::ObjectGrid(const std::vector<std::unique_ptr<cEnemyObjectBase>>& objects)
    : m_Objects(objects)
    // Objects move, so the grid reaches a little past the boxes of now; a crowd makes a query's
    // answer long, and objects fly far out, where a float's step is coarse.
    , m_Grid({.minCellSize = kMinCellSize, .marginCells = 4.0f, .padFarOut = true, .markAnswer = true})
{
}

void ObjectGrid::Reset()
{
    m_Blocks.clear();
    m_Grid.Reset();
}

bool ObjectGrid::Filed(const cEnemyObjectBase& o) const
{
    const std::int32_t position = o.gridPosition;
    return position >= 0 && static_cast<std::size_t>(position) < m_Grid.Size()
        && static_cast<std::size_t>(position) < m_Objects.size()
        && m_Objects[static_cast<std::size_t>(position)].get() == &o;
}

void ObjectGrid::NoteBlock(const cEnemyObjectBase& o, std::int32_t position)
{
    if (!Blocks(o))
        return;
    const auto at = std::lower_bound(m_Blocks.begin(), m_Blocks.end(), position);
    if (at == m_Blocks.end() || *at != position) {
        m_Blocks.insert(at, position);
        ++m_BlockChanges;
    }
}

void ObjectGrid::Rebuild()
{
    m_Boxes.resize(m_Objects.size());
    m_Blocks.clear();
    for (std::size_t i = 0; i < m_Objects.size(); ++i) {
        cEnemyObjectBase& o = *m_Objects[i];
        const auto position = static_cast<std::int32_t>(i);
        o.gridPosition = position;
        m_Boxes[i] = BoxOf(o);
        if (Blocks(o))
            m_Blocks.push_back(position);
    }
    m_Grid.Rebuild(m_Boxes);
}

void ObjectGrid::Added(cEnemyObjectBase& object)
{
    const std::size_t position = m_Objects.size() - 1;
    if (m_Objects.empty() || m_Objects.back().get() != &object || !m_Grid.Append(position, BoxOf(object))) {
        m_Grid.Invalidate();
        return;
    }
    object.gridPosition = static_cast<std::int32_t>(position);
    NoteBlock(object, object.gridPosition);
}

void ObjectGrid::Moved(cEnemyObjectBase& object)
{
    // Not filed: not in the list yet (the factory places before it appends), or the list changed.
    if (m_Grid.Stale() || !Filed(object))
        return;
    m_Grid.Move(object.gridPosition, BoxOf(object));
}

void ObjectGrid::Blocking(cEnemyObjectBase& object)
{
    // Not filed: not in the list yet, and Added or the next rebuild sees its kind.
    if (m_Grid.Stale() || !Filed(object))
        return;
    NoteBlock(object, object.gridPosition);
}

void ObjectGrid::AddBlocks(std::vector<std::int32_t>& out)
{
    if (m_Grid.Stale() || m_Grid.Size() != m_Objects.size())
        Rebuild();
    const auto middle = static_cast<std::ptrdiff_t>(out.size());
    out.insert(out.end(), m_Blocks.begin(), m_Blocks.end());
    std::inplace_merge(out.begin(), out.begin() + middle, out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void ObjectGrid::Query(float top, float bottom, float left, float right, std::vector<std::int32_t>& out)
{
    if (m_Grid.Stale() || m_Grid.Size() != m_Objects.size())
        Rebuild();
    m_Grid.Query(top, bottom, left, right, out);
    // An object put in the list by hand is not where the grid filed it: start again from the list.
    for (const std::int32_t position : out)
        if (m_Objects[static_cast<std::size_t>(position)]->gridPosition != position) {
            m_Grid.Invalidate();
            Query(top, bottom, left, right, out);
            return;
        }
}
