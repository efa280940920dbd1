#include "world/CircleGrid.hpp"

#include "world/cEnemyObjectBase.hpp"

#include <cmath>
#include <limits>

namespace {

// The square around the circle. A negative or NaN radius makes a box the grid keeps aside and
// hands to every query.
PositionGrid::Box BoxOf(const cEnemyObjectBase& o)
{
    const float x = o.x;
    const float y = o.y;
    const float r = o.radius;
    return {.top = y - r, .bottom = y + r, .left = x - r, .right = x + r};
}

} // namespace

CircleGrid::CircleGrid(const std::vector<std::unique_ptr<cEnemyObjectBase>>& objects)
    : m_Objects(objects)
    // Centres move, so the grid reaches a little past those of now; crowds overlap (that is what
    // one of the tests is for), and objects fly far out, where a float's step is coarse.
    , m_Grid({.minCellSize = kMinCellSize, .marginCells = 4.0f, .padFarOut = true, .markAnswer = true})
{
}

bool CircleGrid::Filed(const cEnemyObjectBase& o) const
{
    const std::int32_t position = o.circlePosition;
    return position >= 0 && static_cast<std::size_t>(position) < m_Grid.Size()
        && static_cast<std::size_t>(position) < m_Objects.size()
        && m_Objects[static_cast<std::size_t>(position)].get() == &o;
}

CircleGrid::Circle CircleGrid::CircleOf(const cEnemyObjectBase& o)
{
    return {.x = o.x,
            .y = o.y,
            .radius = o.radius,
            .mass = o.mass,
            .id = o.id,
            .pushable = o.pushable,
            .removed = o.removed,
            .object = &o};
}

void CircleGrid::Rebuild()
{
    m_Boxes.resize(m_Objects.size());
    m_Circles.resize(m_Objects.size());
    for (std::size_t i = 0; i < m_Objects.size(); ++i) {
        cEnemyObjectBase& o = *m_Objects[i];
        o.circlePosition = static_cast<std::int32_t>(i);
        m_Boxes[i] = BoxOf(o);
        m_Circles[i] = CircleOf(o);
    }
    m_Grid.Rebuild(m_Boxes);
}

void CircleGrid::Added(cEnemyObjectBase& object)
{
    const std::size_t position = m_Objects.size() - 1;
    if (m_Objects.empty() || m_Objects.back().get() != &object || !m_Grid.Append(position, BoxOf(object))) {
        m_Grid.Invalidate();
        return;
    }
    object.circlePosition = static_cast<std::int32_t>(position);
    m_Circles.resize(position);
    m_Circles.push_back(CircleOf(object));
}

void CircleGrid::Moved(cEnemyObjectBase& object)
{
    // Not filed: not in the list yet (the factory places before it appends), or the list changed.
    if (m_Grid.Stale() || !Filed(object))
        return;
    m_Grid.Move(object.circlePosition, BoxOf(object));
    m_Circles[static_cast<std::size_t>(object.circlePosition)] = CircleOf(object);
}

PositionGrid::Box CircleGrid::Around(float x, float y, float reach)
{
    // A centre within the distance lies within it along each axis, give or take the rounding of
    // the distance, of the sum of the radii and of the filed square's edges, which grows with
    // the coordinates (a filed square is at most the grid's regular extent wide). A reach that
    // is negative or not a number asks for every object.
    float r = reach;
    if (!(r >= 0.0f))
        r = std::numeric_limits<float>::quiet_NaN();
    r += 1.0f + (std::fabs(x) + std::fabs(y) + std::fabs(r) + PositionGrid::kMaxRegularExtent) * 1.0e-5f;
    return {.top = y - r, .bottom = y + r, .left = x - r, .right = x + r};
}

bool CircleGrid::AnswerFiled(const std::vector<std::int32_t>& answer)
{
    // An object put in the list by hand is not where the grid filed it: start again from the list.
    for (const std::int32_t position : answer)
        if (m_Objects[static_cast<std::size_t>(position)]->circlePosition != position) {
            m_Grid.Invalidate();
            return false;
        }
    return true;
}
