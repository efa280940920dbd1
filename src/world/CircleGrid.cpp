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

void CircleGrid::Lanes::Put(int lane, const Circle& c, std::int32_t listPosition)
{
    x[lane] = c.x;
    y[lane] = c.y;
    radius[lane] = c.radius;
    mass[lane] = c.mass;
    id[lane] = c.id;
    position[lane] = listPosition;
    pushable[lane] = c.pushable;
    removed[lane] = c.removed;
    object[lane] = c.object;
}

bool CircleGrid::operator==(const CircleGrid& other) const
{
    if (!(m_Grid == other.m_Grid))
        return false;
    // A stale grid's copies are not read again before a rebuild.
    if (m_Grid.Stale())
        return true;
    for (std::size_t position = 0; position < m_Grid.Size(); ++position) {
        int lane = 0;
        int otherLane = 0;
        const auto p = static_cast<std::int32_t>(position);
        if (!(LanesOf(p, lane).At(lane) == other.LanesOf(p, otherLane).At(otherLane)))
            return false;
    }
    return true;
}

namespace {

void CopyLane(const CircleGrid::Lanes& from, int fromLane, CircleGrid::Lanes& to, int toLane)
{
    to.Put(toLane, from.At(fromLane), from.position[fromLane]);
}

} // namespace

void CircleGrid::Put(std::int32_t position, std::int32_t cell, const Circle& circle)
{
    std::int32_t& b = m_BucketOfCell[Key(cell)];
    if (b < 0) {
        if (!m_Spare.empty()) {
            b = m_Spare.back();
            m_Spare.pop_back();
        } else {
            if (m_BucketsUsed == m_Buckets.size())
                m_Buckets.emplace_back();
            b = static_cast<std::int32_t>(m_BucketsUsed++);
        }
        m_Buckets[static_cast<std::size_t>(b)].size = 0;
    }
    Bucket& bucket = m_Buckets[static_cast<std::size_t>(b)];
    const auto at = [&](std::int32_t slot) -> Lanes& {
        return bucket.blocks[static_cast<std::size_t>(slot / Lanes::kWidth)];
    };
    if (static_cast<std::size_t>(bucket.size / Lanes::kWidth) == bucket.blocks.size())
        bucket.blocks.emplace_back(); // zeroed: lanes past the last copy hold no stray values
    // The later copies move up a slot to keep the list order; a rebuild files in order, at the
    // end.
    std::int32_t slot = bucket.size++;
    for (; slot > 0; --slot) {
        const Lanes& before = at(slot - 1);
        const int lane = (slot - 1) % Lanes::kWidth;
        if (before.position[lane] < position)
            break;
        CopyLane(before, lane, at(slot), slot % Lanes::kWidth);
        m_SlotOf[static_cast<std::size_t>(before.position[lane])] = slot;
    }
    at(slot).Put(slot % Lanes::kWidth, circle, position);
    m_SlotOf[static_cast<std::size_t>(position)] = slot;
}

void CircleGrid::Take(std::int32_t position, std::int32_t cell)
{
    // The later copies move down a slot. A bucket left empty goes to the next cell that needs
    // one, so that objects roaming a large map keep no more buckets than cells they stand in.
    std::int32_t& b = m_BucketOfCell[Key(cell)];
    Bucket& bucket = m_Buckets[static_cast<std::size_t>(b)];
    const auto at = [&](std::int32_t slot) -> Lanes& {
        return bucket.blocks[static_cast<std::size_t>(slot / Lanes::kWidth)];
    };
    const std::int32_t last = --bucket.size;
    for (std::int32_t slot = m_SlotOf[static_cast<std::size_t>(position)]; slot < last; ++slot) {
        const Lanes& after = at(slot + 1);
        const int lane = (slot + 1) % Lanes::kWidth;
        m_SlotOf[static_cast<std::size_t>(after.position[lane])] = slot;
        CopyLane(after, lane, at(slot), slot % Lanes::kWidth);
    }
    if (last == 0) {
        m_Spare.push_back(b);
        b = -1;
    }
}

CircleGrid::Lanes& CircleGrid::LanesOf(std::int32_t position, std::int32_t cell, int& lane)
{
    Bucket& bucket = m_Buckets[static_cast<std::size_t>(m_BucketOfCell[Key(cell)])];
    const std::int32_t slot = m_SlotOf[static_cast<std::size_t>(position)];
    lane = slot % Lanes::kWidth;
    return bucket.blocks[static_cast<std::size_t>(slot / Lanes::kWidth)];
}

const CircleGrid::Lanes& CircleGrid::LanesOf(std::int32_t position, int& lane) const
{
    const Bucket& bucket = m_Buckets[static_cast<std::size_t>(m_BucketOfCell[Key(m_Grid.CellOfPosition(position))])];
    const std::int32_t slot = m_SlotOf[static_cast<std::size_t>(position)];
    lane = slot % Lanes::kWidth;
    return bucket.blocks[static_cast<std::size_t>(slot / Lanes::kWidth)];
}

void CircleGrid::Rebuild()
{
    m_Boxes.resize(m_Objects.size());
    for (std::size_t i = 0; i < m_Objects.size(); ++i) {
        cEnemyObjectBase& o = *m_Objects[i];
        o.circlePosition = static_cast<std::int32_t>(i);
        m_Boxes[i] = BoxOf(o);
    }
    m_Grid.Rebuild(m_Boxes);
    m_BucketsUsed = 0;
    m_Spare.clear();
    m_BucketOfCell.assign(m_Grid.CellCount() + 1, -1);
    m_SlotOf.resize(m_Objects.size());
    m_Filed.resize(m_Objects.size());
    for (std::size_t i = 0; i < m_Objects.size(); ++i) {
        m_Filed[i] = m_Objects[i].get();
        const auto position = static_cast<std::int32_t>(i);
        Put(position, m_Grid.CellOfPosition(position), CircleOf(*m_Objects[i]));
    }
}

void CircleGrid::Added(cEnemyObjectBase& object)
{
    const std::size_t position = m_Objects.size() - 1;
    if (m_Objects.empty() || m_Objects.back().get() != &object || !m_Grid.Append(position, BoxOf(object))) {
        m_Grid.Invalidate();
        return;
    }
    const auto p = static_cast<std::int32_t>(position);
    object.circlePosition = p;
    m_SlotOf.resize(position + 1);
    m_Filed.resize(position);
    m_Filed.push_back(&object);
    Put(p, m_Grid.CellOfPosition(p), CircleOf(object));
}

void CircleGrid::Moved(cEnemyObjectBase& object)
{
    // Not filed: not in the list yet (the factory places before it appends), or the list changed.
    if (m_Grid.Stale() || !Filed(object))
        return;
    const std::int32_t position = object.circlePosition;
    const std::int32_t cell = m_Grid.CellOfPosition(position);
    if (m_Grid.Move(position, BoxOf(object))) {
        Take(position, cell);
        Put(position, m_Grid.CellOfPosition(position), CircleOf(object));
        return;
    }
    if (m_Grid.Stale())
        return;
    int lane = 0;
    LanesOf(position, cell, lane).Put(lane, CircleOf(object), position);
}

void CircleGrid::Destroyed(const cEnemyObjectBase& object)
{
    // The checks that the list is the one filed compare the objects' addresses (reading each
    // object would cost a crowd's pass dear), and only those of the copies a query meets: a new
    // object often takes a destroyed one's memory, and in its place in the list would pass for it
    // with the old object's copy, filed where the old one stood. The game destroys objects only
    // as it clears the world, so the rebuild this asks for costs nothing more there.
    const std::int32_t position = object.circlePosition;
    if (position >= 0 && static_cast<std::size_t>(position) < m_Filed.size()
        && m_Filed[static_cast<std::size_t>(position)] == &object) {
        m_Filed[static_cast<std::size_t>(position)] = nullptr;
        m_Grid.Invalidate();
    }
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
