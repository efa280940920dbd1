#include "world/ObjectGrid.hpp"

#include "world/cEnemyObjectBase.hpp"

#include <algorithm>

namespace {

PositionGrid::Box BoxOf(const cEnemyObjectBase& o)
{
    return {.top = o.boxTop, .bottom = o.boxBottom, .left = o.boxLeft, .right = o.boxRight};
}

bool IsMarked(const cEnemyObjectBase& o)
{
    return o.blockKind == 2 || o.blockKind == 4 || o.blockKind == 5 || o.touchTag != 0;
}

// Objects move, so the grids reach a little past the boxes of now; a crowd makes a query's
// answer long, and objects fly far out, where a float's step is coarse.
constexpr PositionGrid::Tuning kTuning {.minCellSize = ObjectGrid::kMinCellSize,
                                       .marginCells = 4.0f,
                                       .padFarOut = true,
                                       .markAnswer = true};

} // namespace

ObjectGrid::ObjectGrid(const std::vector<std::unique_ptr<cEnemyObjectBase>>& objects)
    : m_Objects(objects)
    , m_Grid(kTuning)
    , m_MarkedGrid(kTuning)
{
}

void ObjectGrid::Reset()
{
    m_Marked.clear();
    m_Grid.Reset();
    m_MarkedGrid.Reset();
}

bool ObjectGrid::Filed(const cEnemyObjectBase& o) const
{
    const std::int32_t position = o.gridPosition;
    return position >= 0 && static_cast<std::size_t>(position) < m_Grid.Size()
        && static_cast<std::size_t>(position) < m_Objects.size()
        && m_Objects[static_cast<std::size_t>(position)].get() == &o;
}

std::uint64_t ObjectGrid::VersionBesides(const cEnemyObjectBase& object) const
{
    const std::uint64_t own =
        Filed(object) && !m_Grid.Stale() ? m_Refiles[static_cast<std::size_t>(object.gridPosition)] : 0;
    return Version() - own;
}

bool ObjectGrid::MarkedFiled() const { return !m_MarkedGrid.Stale() && m_MarkedGrid.Size() == m_Marked.size(); }

void ObjectGrid::Confirm(const cEnemyObjectBase& asking)
{
    if (m_Grid.Stale() || m_Grid.Size() != m_Objects.size() || !Filed(asking))
        Rebuild();
}

std::uint64_t ObjectGrid::MarkedStamp(const cEnemyObjectBase& asking)
{
    Confirm(asking);
    // The asking object going to another cell changes nothing marked unless it is marked, and
    // then its move counts among the marked moves.
    return VersionBesides(asking) + m_MarkedMoves;
}

void ObjectGrid::NoteMark(const cEnemyObjectBase& o, std::int32_t position)
{
    if (!IsMarked(o))
        return;
    const auto at = std::lower_bound(m_Marked.begin(), m_Marked.end(), position);
    const auto index = static_cast<std::size_t>(at - m_Marked.begin());
    if (at != m_Marked.end() && *at == position) {
        // Listed still from when it was marked before: its box may have moved since.
        if (MarkedFiled())
            m_MarkedGrid.Move(static_cast<std::int32_t>(index), BoxOf(o));
        return;
    }
    m_Marked.insert(at, position);
    ++m_MarkChanges;
    if (!m_MarkedGrid.Append(index, BoxOf(o)))
        m_MarkedGrid.Invalidate();
}

void ObjectGrid::Rebuild()
{
    m_Boxes.resize(m_Objects.size());
    m_Marked.clear();
    for (std::size_t i = 0; i < m_Objects.size(); ++i) {
        cEnemyObjectBase& o = *m_Objects[i];
        const auto position = static_cast<std::int32_t>(i);
        o.gridPosition = position;
        m_Boxes[i] = BoxOf(o);
        if (IsMarked(o))
            m_Marked.push_back(position);
    }
    m_Grid.Rebuild(m_Boxes);
    m_Refiles.assign(m_Objects.size(), 0);
    RebuildMarked();
}

void ObjectGrid::RebuildMarked()
{
    m_Boxes.resize(m_Marked.size());
    for (std::size_t i = 0; i < m_Marked.size(); ++i)
        m_Boxes[i] = BoxOf(*m_Objects[static_cast<std::size_t>(m_Marked[i])]);
    m_MarkedGrid.Rebuild(m_Boxes);
}

void ObjectGrid::Added(cEnemyObjectBase& object)
{
    const std::size_t position = m_Objects.size() - 1;
    if (m_Objects.empty() || m_Objects.back().get() != &object || !m_Grid.Append(position, BoxOf(object))) {
        m_Grid.Invalidate();
        return;
    }
    object.gridPosition = static_cast<std::int32_t>(position);
    m_Refiles.resize(m_Objects.size(), 0);
    NoteMark(object, object.gridPosition);
}

void ObjectGrid::Moved(cEnemyObjectBase& object)
{
    // Not filed: not in the list yet (the factory places before it appends), or the list changed.
    if (m_Grid.Stale() || !Filed(object))
        return;
    const std::int32_t position = object.gridPosition;
    if (m_Grid.Move(position, BoxOf(object)))
        ++m_Refiles[static_cast<std::size_t>(position)];
    // An object that lost its mark is refiled when it is marked again.
    if (!IsMarked(object))
        return;
    ++m_MarkedMoves;
    if (MarkedFiled()) {
        const auto at = std::lower_bound(m_Marked.begin(), m_Marked.end(), position);
        if (at != m_Marked.end() && *at == position)
            m_MarkedGrid.Move(static_cast<std::int32_t>(at - m_Marked.begin()), BoxOf(object));
    }
}

void ObjectGrid::Marked(cEnemyObjectBase& object)
{
    // Even an object that loses its mark changes what blocks.
    ++m_MarkChanges;
    // Not filed: not in the list yet, and Added or the next rebuild sees its kind.
    if (m_Grid.Stale() || !Filed(object))
        return;
    NoteMark(object, object.gridPosition);
}

std::vector<std::int32_t> ObjectGrid::TakeScratch()
{
    if (m_Scratch.empty())
        return {};
    std::vector<std::int32_t> scratch = std::move(m_Scratch.back());
    m_Scratch.pop_back();
    return scratch;
}

void ObjectGrid::ReturnScratch(std::vector<std::int32_t>&& scratch)
{
    scratch.clear();
    m_Scratch.push_back(std::move(scratch));
}

void ObjectGrid::AddBlocks(std::vector<std::int32_t>& out)
{
    if (m_Grid.Stale() || m_Grid.Size() != m_Objects.size())
        Rebuild();
    const auto middle = static_cast<std::ptrdiff_t>(out.size());
    out.insert(out.end(), m_Marked.begin(), m_Marked.end());
    std::inplace_merge(out.begin(), out.begin() + middle, out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

bool ObjectGrid::AnswerFiled(const std::vector<std::int32_t>& answer)
{
    for (const std::int32_t position : answer)
        if (m_Objects[static_cast<std::size_t>(position)]->gridPosition != position) {
            m_Grid.Invalidate();
            return false;
        }
    return true;
}

void ObjectGrid::Query(float top, float bottom, float left, float right, std::vector<std::int32_t>& out)
{
    // An object put in the list by hand is not where the grid filed it: start again from the list.
    QueryWhere(top, bottom, left, right, out, [](std::int32_t) { return true; });
}
