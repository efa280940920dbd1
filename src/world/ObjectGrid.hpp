// The broad phase over the map objects: a uniform grid of list positions, filed by the objects'
// boxes, so a test of one object against the others asks only those near a box instead of the
// whole list. It answers in list order and never leaves out an object whose box meets the
// rectangle asked about, so an exact test run on its answer gives what the full scan gives. It
// never owns an object, never reads anything but the boxes, and never decides a collision.
#pragma once

#include "world/PositionGrid.hpp"

#include <cstdint>
#include <memory>
#include <vector>

class cEnemyObjectBase;

class ObjectGrid
{
public:
    // A walker is 32 px; cells of its size keep a query in a crowd to the few cells around it
    // (the cells grow to the largest box, which a query reaches back by).
    static constexpr float kMinCellSize = 32.0f;

    explicit ObjectGrid(const std::vector<std::unique_ptr<cEnemyObjectBase>>& objects);

    // Two grids are alike when they file alike; the list they index belongs to their owner.
    bool operator==(const ObjectGrid& other) const { return m_Grid == other.m_Grid && m_Blocks == other.m_Blocks; }

    // After an object was appended to the list.
    void Added(cEnemyObjectBase& object);
    // After an object's box changed.
    void Moved(cEnemyObjectBase& object);
    // After an object's blockKind changed.
    void Blocking(cEnemyObjectBase& object);
    // After the list changed in a way the grid was not told of, or boxes may have been written
    // behind its back (set-up code, tests): the next query rebuilds.
    void Invalidate() { m_Grid.Invalidate(); }

    // The list positions, ascending, of every object whose box may meet the closed rectangle (a
    // superset: the caller runs its exact test on each). Edges may be infinite, to ask for a
    // whole strip; a NaN edge asks for everything.
    void Query(float top, float bottom, float left, float right, std::vector<std::int32_t>& out);

    // Merges into an ascending answer of Query the positions of every object that may block
    // others (blockKind 2, 4 or 5: a superset, as an object that stops blocking stays listed
    // until the next rebuild). A block acts on objects above and below it as well, so its box
    // alone does not say whom it concerns.
    void AddBlocks(std::vector<std::int32_t>& out);

    // Changes whenever an answer given before may no longer hold (an object filed in another
    // cell, a new object or block, a rebuild); while it stays, an answer for the same rectangle
    // is still a superset, in list order.
    std::uint64_t Version() const { return m_Grid.Version() + m_BlockChanges; }

    // Program start: nothing built.
    void Reset();

private:
    void Rebuild();
    // Whether the object is at the position the grid gave it, in a list the grid is filed for.
    bool Filed(const cEnemyObjectBase& object) const;
    void NoteBlock(const cEnemyObjectBase& object, std::int32_t position);

    const std::vector<std::unique_ptr<cEnemyObjectBase>>& m_Objects;
    PositionGrid m_Grid;
    std::vector<std::int32_t> m_Blocks;    // ascending
    std::vector<PositionGrid::Box> m_Boxes; // a rebuild's scratch
    std::uint64_t m_BlockChanges = 0;      // not compared: it only counts changes
};
