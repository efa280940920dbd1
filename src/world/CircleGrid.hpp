// The broad phase over the map objects' circles (centre and radius), for the tests that measure
// the distance between centres rather than boxes: a saw cutting objects, objects pushing each
// other apart, a bomb's blast. An object's centre may lie far from its box, so the object grid cannot answer
// these. Like it, this grid answers in list order with a superset of the objects that may be in
// reach, so an exact test run on its answer gives what the full scan gives. For the push apart,
// which every object of a crowd runs against hundreds of others every frame, it also keeps a
// copy of each object's circle and of what decides a push, side by side, so that the exact test
// can run on the copies without reaching into the objects. It never owns an object, never reads
// anything else of them, and never decides anything.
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

    // The copy kept of a filed object: its circle and what decides whether it pushes others.
    struct Circle
    {
        float x;
        float y;
        float radius;
        float mass;
        std::int32_t id;
        std::uint8_t pushable;
        std::uint8_t removed;
        const cEnemyObjectBase* object; // whose copy it is: an object put in the list by hand is not
        bool operator==(const Circle&) const = default;
    };
    static Circle CircleOf(const cEnemyObjectBase& object);

    // How many objects a test took, and the list position of the last of them (-1: none).
    struct Tally
    {
        std::uint64_t count = 0;
        std::int32_t last = -1;
    };

    explicit CircleGrid(const std::vector<std::unique_ptr<cEnemyObjectBase>>& objects);

    // Two grids are alike when they file and keep alike; the list they index belongs to their
    // owner.
    bool operator==(const CircleGrid& other) const { return m_Grid == other.m_Grid && m_Circles == other.m_Circles; }

    // After an object was appended to the list.
    void Added(cEnemyObjectBase& object);
    // After an object's centre, radius, id, mass, pushable or removed flag changed.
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

    // Runs `takes` on the copy of every object whose centre may lie within reach plus its own
    // radius of (x, y) (the same superset as QueryAround, in no order), and counts those it takes.
    // `takes` must be a pure test of the copy: when the list turns out changed by hand, the grid
    // is filed afresh and the count made again.
    template <typename Takes>
    Tally CountAround(float x, float y, float reach, Takes&& takes)
    {
        const PositionGrid::Box around = Around(x, y, reach);
        Tally tally;
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (m_Grid.Stale() || m_Grid.Size() != m_Objects.size())
                Rebuild();
            tally = {};
            bool filed = true;
            m_Grid.ForEachListMeeting(around.top, around.bottom, around.left, around.right,
                                      [&](const std::vector<std::int32_t>& list) {
                                          for (const std::int32_t position : list) {
                                              const auto at = static_cast<std::size_t>(position);
                                              const Circle& c = m_Circles[at];
                                              filed &= m_Objects[at].get() == c.object;
                                              const bool taken = takes(c);
                                              tally.count += taken ? 1u : 0u;
                                              tally.last = taken && position > tally.last ? position : tally.last;
                                          }
                                      });
            if (filed)
                break;
            m_Grid.Invalidate();
        }
        return tally;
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
    std::vector<Circle> m_Circles; // by list position, for every filed object
    std::vector<PositionGrid::Box> m_Boxes; // a rebuild's scratch
};
