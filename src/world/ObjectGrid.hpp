// The broad phase over the map objects: a uniform grid of list positions, filed by the objects'
// boxes, so a test of one object against the others asks only those near a box instead of the
// whole list. It answers in list order and never leaves out an object whose box meets the
// rectangle asked about, so an exact test run on its answer gives what the full scan gives. It
// never owns an object, never reads anything but the boxes, and never decides a collision.
#pragma once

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
    // A box wider than this, inverted, not finite, or this far out is kept aside and handed to
    // every query.
    static constexpr float kMaxRegularExtent = 4096.0f;
    static constexpr float kMaxRegularCoordinate = 1.0e9f;
    // At most this many cells a side; objects beyond sit in the edge cells.
    static constexpr std::int32_t kMaxCellsPerSide = 512;

    explicit ObjectGrid(const std::vector<std::unique_ptr<cEnemyObjectBase>>& objects);

    // Two grids are alike when they file alike; the list they index belongs to their owner.
    bool operator==(const ObjectGrid& other) const
    {
        return m_Cells == other.m_Cells && m_Odd == other.m_Odd && m_CellOfPosition == other.m_CellOfPosition
            && m_OriginX == other.m_OriginX && m_OriginY == other.m_OriginY && m_CellSize == other.m_CellSize
            && m_Columns == other.m_Columns && m_Rows == other.m_Rows && m_MaxWidth == other.m_MaxWidth
            && m_MaxHeight == other.m_MaxHeight && m_Blocks == other.m_Blocks && m_Stale == other.m_Stale;
    }

    // After an object was appended to the list.
    void Added(cEnemyObjectBase& object);
    // After an object's box changed.
    void Moved(cEnemyObjectBase& object);
    // After an object's blockKind changed.
    void Blocking(cEnemyObjectBase& object);
    // After the list changed in a way the grid was not told of, or boxes may have been written
    // behind its back (set-up code, tests): the next query rebuilds.
    void Invalidate() { MarkStale(); }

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
    std::uint64_t Version() const { return m_Version; }

    // Program start: nothing built.
    void Reset();

private:
    void MarkStale()
    {
        m_Stale = true;
        ++m_Version;
    }
    void Rebuild();
    bool Regular(const cEnemyObjectBase& object) const;
    std::int32_t ColumnOf(float x) const;
    std::int32_t RowOf(float y) const;
    // The cell the object is filed under (its box's top-left corner), or -1 for the odd ones.
    std::int32_t CellOf(const cEnemyObjectBase& object) const;
    bool InsideBounds(const cEnemyObjectBase& object) const;
    void NoteBlock(const cEnemyObjectBase& object, std::int32_t position);
    void File(std::int32_t position, std::int32_t cell);
    void Unfile(std::int32_t position, std::int32_t cell);

    const std::vector<std::unique_ptr<cEnemyObjectBase>>& m_Objects;
    std::vector<std::vector<std::int32_t>> m_Cells; // row-major; each ascending
    std::vector<std::int32_t> m_Odd;                // ascending
    std::vector<std::int32_t> m_CellOfPosition;     // the cell each position is filed under
    std::vector<std::int32_t> m_Blocks;             // ascending
    std::vector<std::uint64_t> m_Marks;             // a query's scratch: a bit per list position
    float m_OriginX = 0.0f;
    float m_OriginY = 0.0f;
    float m_CellSize = kMinCellSize;
    std::int32_t m_Columns = 0;
    std::int32_t m_Rows = 0;
    float m_MaxWidth = 0.0f; // the widest and tallest filed box: how far a query reaches back
    float m_MaxHeight = 0.0f;
    bool m_Stale = true;
    std::uint64_t m_Version = 0; // not compared: it only counts changes
};
