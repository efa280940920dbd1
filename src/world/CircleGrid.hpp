// The broad phase over the map objects' circles (centre and radius), for the tests that measure
// the distance between centres rather than boxes: a saw cutting objects, objects pushing each
// other apart, a bomb's blast. An object's centre may lie far from its box, so the object grid cannot answer
// these. Like it, this grid answers in list order with a superset of the objects that may be in
// reach, so an exact test run on its answer gives what the full scan gives; it never owns an
// object, never reads anything but the circles, and never decides anything.
#pragma once

#include "world/PositionGrid.hpp"

#include <cstdint>
#include <memory>
#include <vector>

class cEnemyObjectBase;

class CircleGrid
{
public:
    // Objects are about 32 px across (the cells grow to the largest circle).
    static constexpr float kMinCellSize = 32.0f;

    explicit CircleGrid(const std::vector<std::unique_ptr<cEnemyObjectBase>>& objects);

    // Two grids are alike when they file alike; the list they index belongs to their owner.
    bool operator==(const CircleGrid& other) const { return m_Grid == other.m_Grid; }

    // After an object was appended to the list.
    void Added(cEnemyObjectBase& object);
    // After an object's centre or radius changed.
    void Moved(cEnemyObjectBase& object);
    // After the list changed in a way the grid was not told of: the next query rebuilds.
    void Invalidate() { m_Grid.Invalidate(); }

    // The list positions, ascending, of every object whose centre may lie within reach plus its
    // own radius of (x, y): a superset of those with Distance(x, y, o.x, o.y) <= reach + o.radius,
    // whatever the rounding. A reach that is negative or not a number asks for every object.
    void QueryAround(float x, float y, float reach, std::vector<std::int32_t>& out)
    {
        QueryAroundWhere(x, y, reach, out, [](std::int32_t) { return true; });
    }
    // The same answer with only the positions `keep` takes (see PositionGrid::QueryWhere).
    template <typename Keep>
    void QueryAroundWhere(float x, float y, float reach, std::vector<std::int32_t>& out, Keep&& keep)
    {
        const PositionGrid::Box around = Around(x, y, reach);
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (m_Grid.Stale() || m_Grid.Size() != m_Objects.size())
                Rebuild();
            m_Grid.QueryWhere(around.top, around.bottom, around.left, around.right, out, keep);
            if (AnswerFiled(out))
                return;
        }
    }

private:
    // The square a query looks in: within the distance along each axis, give or take the
    // rounding.
    static PositionGrid::Box Around(float x, float y, float reach);
    // Whether every object of an answer is where the grid filed it; if not (an object put in the
    // list by hand), the grid is made to rebuild.
    bool AnswerFiled(const std::vector<std::int32_t>& answer);
    void Rebuild();
    // Whether the object is at the position the grid gave it, in a list the grid is filed for.
    bool Filed(const cEnemyObjectBase& object) const;

    const std::vector<std::unique_ptr<cEnemyObjectBase>>& m_Objects;
    PositionGrid m_Grid;
    std::vector<PositionGrid::Box> m_Boxes; // a rebuild's scratch
};
