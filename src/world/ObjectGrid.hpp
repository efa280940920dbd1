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
    bool operator==(const ObjectGrid& other) const
    {
        return m_Grid == other.m_Grid && m_Marked == other.m_Marked && m_MarkedGrid == other.m_MarkedGrid;
    }

    // After an object was appended to the list.
    void Added(cEnemyObjectBase& object);
    // After an object's box changed.
    void Moved(cEnemyObjectBase& object);
    // After an object's blockKind or touchTag changed.
    void Marked(cEnemyObjectBase& object);
    // After the list changed in a way the grid was not told of, or boxes may have been written
    // behind its back (set-up code, tests): the next query rebuilds.
    void Invalidate() { m_Grid.Invalidate(); }

    // The list positions, ascending, of every object whose box may meet the closed rectangle (a
    // superset: the caller runs its exact test on each). Edges may be infinite, to ask for a
    // whole strip; a NaN edge asks for everything.
    void Query(float top, float bottom, float left, float right, std::vector<std::int32_t>& out);
    // The same answer with only the positions `keep` takes (see PositionGrid::QueryWhere).
    template <typename Keep>
    void QueryWhere(float top, float bottom, float left, float right, std::vector<std::int32_t>& out, Keep&& keep)
    {
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (m_Grid.Stale() || m_Grid.Size() != m_Objects.size())
                Rebuild();
            m_Grid.QueryWhere(top, bottom, left, right, out, keep);
            if (AnswerFiled(out))
                return;
        }
    }

    // The same answer among the marked objects only: those that may block others (blockKind 2,
    // 4 or 5) or tag what touches them (touchTag not 0), a superset, as an object that loses its
    // mark stays listed until the next rebuild. A block's neighbours, or what a touch without a
    // ram can act on, without the crowd around it.
    void QueryMarked(float top, float bottom, float left, float right, std::vector<std::int32_t>& out)
    {
        QueryMarkedWhere(top, bottom, left, right, out, [](std::int32_t) { return true; });
    }
    // The same with only the positions `keep` takes (see PositionGrid::QueryWhere).
    template <typename Keep>
    void QueryMarkedWhere(float top, float bottom, float left, float right, std::vector<std::int32_t>& out,
                          Keep&& keep)
    {
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (m_Grid.Stale() || m_Grid.Size() != m_Objects.size())
                Rebuild();
            if (!MarkedFiled())
                RebuildMarked();
            m_MarkedGrid.QueryWhere(top, bottom, left, right, out, [&](std::int32_t at) {
                return keep(m_Marked[static_cast<std::size_t>(at)]);
            });
            for (std::int32_t& at : out)
                at = m_Marked[static_cast<std::size_t>(at)];
            if (AnswerFiled(out))
                return;
        }
    }

    // Merges into an ascending answer of Query the positions of every marked object, so of every
    // object that may block others. A block acts on objects above and below it as well, so its
    // box alone does not say whom it concerns.
    void AddBlocks(std::vector<std::int32_t>& out);

    // Changes whenever an answer given before may no longer hold (an object filed in another
    // cell, a new object or block, a rebuild); while it stays, an answer for the same rectangle
    // is still a superset, in list order.
    std::uint64_t Version() const { return m_Grid.Version() + m_MarkChanges; }
    // The same, not counting the object's own moves from cell to cell: while it stays, an answer
    // for a rectangle still holds every other object that may meet it, wherever this one went.
    std::uint64_t VersionBesides(const cEnemyObjectBase& object) const;
    // Changes whenever a marked object's box may have changed (even within its cell), an object
    // was marked or unmarked, another object went to another cell, or the list changed; filed
    // afresh first if need be (see Confirm), so that every later change counts.
    std::uint64_t MarkedStamp(const cEnemyObjectBase& asking);

    // Files the list afresh unless the asking object is where the grid filed it. An answer among
    // the marked objects cannot show objects put in the list by hand, as an answer among all
    // does; the object that asks is the one such a list always holds.
    void Confirm(const cEnemyObjectBase& asking);

    // A vector for an answer, taken for the length of a pass and handed back after it, so that
    // the passes run every frame do not allocate; a pass started inside another gets its own.
    std::vector<std::int32_t> TakeScratch();
    void ReturnScratch(std::vector<std::int32_t>&& scratch);

    // Program start: nothing built.
    void Reset();

private:
    void Rebuild();
    // Whether every object of an answer is where the grid filed it; if not (an object put in the
    // list by hand), the grid is made to rebuild.
    bool AnswerFiled(const std::vector<std::int32_t>& answer);
    // Whether the object is at the position the grid gave it, in a list the grid is filed for.
    bool Filed(const cEnemyObjectBase& object) const;
    void NoteMark(const cEnemyObjectBase& object, std::int32_t position);
    void RebuildMarked();
    // Whether the marked grid files every listed object where the list has it.
    bool MarkedFiled() const;

    const std::vector<std::unique_ptr<cEnemyObjectBase>>& m_Objects;
    PositionGrid m_Grid;
    std::vector<std::int32_t> m_Marked; // ascending
    // Files the marked objects by their place in m_Marked, which keeps list order: one that
    // joins anywhere but at the end is filed by the next rebuild.
    PositionGrid m_MarkedGrid;
    std::vector<PositionGrid::Box> m_Boxes; // a rebuild's scratch
    std::uint64_t m_MarkChanges = 0;       // not compared: it only counts changes
    std::uint64_t m_MarkedMoves = 0;       // not compared: it only counts changes
    std::vector<std::uint64_t> m_Refiles;  // per position, its moves from cell to cell; not compared
    std::vector<std::vector<std::int32_t>> m_Scratch; // not compared: no answer outlives a pass
};
