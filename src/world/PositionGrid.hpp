// A uniform grid of list positions over boxes its owner hands in: the shared broad phase behind
// the chip and object grids. It files each position by its box's top-left corner and answers, in
// ascending order, a superset of the positions whose box may meet a rectangle. It never sees the
// list itself: the owner says when a box was appended or moved and hands in every box to rebuild.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

class PositionGrid
{
public:
    // A box wider than this, inverted, not finite, or this far out is kept aside and handed to
    // every query.
    static constexpr float kMaxRegularExtent = 4096.0f;
    static constexpr float kMaxRegularCoordinate = 1.0e9f;
    // At most this many cells a side; boxes beyond sit in the edge cells.
    static constexpr std::int32_t kMaxCellsPerSide = 512;

    struct Box
    {
        float top;
        float bottom;
        float left;
        float right;
    };

    // What differs between the lists a grid serves.
    struct Tuning
    {
        float minCellSize;
        // How far past the boxes of now the grid reaches, in cells: for boxes that move.
        float marginCells = 0.0f;
        // Slack that grows with the distance from the origin, where a float's step is coarse.
        bool padFarOut = false;
        // A query with an infinite edge answers the whole list, not the whole strip.
        bool wholeListUnlessFinite = false;
        // Gather the answer through a bit per position rather than by sorting: cheaper when a
        // query meets crowds.
        bool markAnswer = false;
    };

    explicit PositionGrid(const Tuning& tuning);

    // Two grids are alike when they file alike.
    bool operator==(const PositionGrid& other) const
    {
        return m_Cells == other.m_Cells && m_Odd == other.m_Odd && m_CellOfPosition == other.m_CellOfPosition
            && m_OriginX == other.m_OriginX && m_OriginY == other.m_OriginY && m_CellSize == other.m_CellSize
            && m_Columns == other.m_Columns && m_Rows == other.m_Rows && m_MaxWidth == other.m_MaxWidth
            && m_MaxHeight == other.m_MaxHeight && m_Stale == other.m_Stale;
    }

    bool Stale() const { return m_Stale; }
    // How many positions are filed.
    std::size_t Size() const { return m_CellOfPosition.size(); }
    // Changes whenever an answer given before may no longer hold.
    std::uint64_t Version() const { return m_Version; }

    // The next query's owner must rebuild.
    void Invalidate()
    {
        m_Stale = true;
        ++m_Version;
    }
    // Files positions 0.. by their boxes, from nothing.
    void Rebuild(std::span<const Box> boxes);
    // Files the box of the position just past the last filed one; false (and nothing filed) when
    // the grid is stale, the position is not next, or the box lies outside what the grid covers.
    bool Append(std::size_t position, const Box& box);
    // Refiles a filed position whose box changed; a box the grid cannot hold makes it stale.
    // True when the position went to another cell.
    bool Move(std::int32_t position, const Box& box);
    // The filed positions, ascending, whose box may meet the closed rectangle; every position
    // when an edge is NaN. The grid must not be stale.
    void Query(float top, float bottom, float left, float right, std::vector<std::int32_t>& out)
    {
        QueryWhere(top, bottom, left, right, out, [](std::int32_t) { return true; });
    }
    // The same answer with only the positions `keep` takes; `keep` is asked once about each
    // position the grid finds (in no order) and must not change the grid. Cheaper than a whole
    // answer filtered afterwards when the grid finds crowds and the caller wants few of them.
    template <typename Keep>
    void QueryWhere(float top, float bottom, float left, float right, std::vector<std::int32_t>& out, Keep&& keep)
    {
        out.clear();
        CellRange cells;
        if (!CellsMeeting(top, bottom, left, right, cells)) {
            for (std::size_t i = 0; i < Size(); ++i)
                if (keep(static_cast<std::int32_t>(i)))
                    out.push_back(static_cast<std::int32_t>(i));
            return;
        }
        if (!m_Tuning.markAnswer) {
            const auto gather = [&](const std::vector<std::int32_t>& list) {
                for (const std::int32_t position : list)
                    if (keep(position))
                        out.push_back(position);
            };
            ForEachList(cells, gather);
            // Each position is filed once, so sorting leaves no repeats.
            std::sort(out.begin(), out.end());
            return;
        }
        m_Marks.assign((Size() + 63) / 64, 0);
        const auto mark = [&](const std::vector<std::int32_t>& list) {
            for (const std::int32_t position : list)
                if (keep(position))
                    m_Marks[static_cast<std::size_t>(position) / 64] |= std::uint64_t {1} << (position % 64);
        };
        ForEachList(cells, mark);
        for (std::size_t word = 0; word < m_Marks.size(); ++word)
            for (std::uint64_t bits = m_Marks[word]; bits != 0; bits &= bits - 1)
                out.push_back(static_cast<std::int32_t>(word * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
    }

    // How many cells the grid has; they are numbered from 0, and the odd list is cell -1.
    std::size_t CellCount() const { return m_Cells.size(); }
    // The cell a filed position is filed under.
    std::int32_t CellOfPosition(std::int32_t position) const
    {
        return m_CellOfPosition[static_cast<std::size_t>(position)];
    }
    // Calls visit(cell) on cells, then on the odd list (-1), that together hold every filed
    // position whose box may meet the closed rectangle, each cell once. False, and nothing
    // visited, when an edge is NaN and every position is the answer. For callers that keep their
    // own copies by cell and fold them into a sum, where the order does not matter.
    template <typename Visit>
    bool ForEachCellMeeting(float top, float bottom, float left, float right, Visit&& visit) const
    {
        CellRange cells;
        if (!CellsMeeting(top, bottom, left, right, cells))
            return false;
        for (std::int32_t r = cells.r0; r <= cells.r1; ++r)
            for (std::int32_t c = cells.c0; c <= cells.c1; ++c)
                visit(r * m_Columns + c);
        visit(-1);
        return true;
    }

    // Program start: nothing built.
    void Reset();

private:
    struct CellRange
    {
        std::int32_t c0, c1, r0, r1;
    };
    // The cells a query of the rectangle looks in; false when it must answer every position.
    bool CellsMeeting(float top, float bottom, float left, float right, CellRange& cells) const;
    // Each cell list of the range, then the odd list.
    template <typename Visit>
    void ForEachList(const CellRange& cells, Visit&& visit) const
    {
        for (std::int32_t r = cells.r0; r <= cells.r1; ++r)
            for (std::int32_t c = cells.c0; c <= cells.c1; ++c)
                visit(m_Cells[static_cast<std::size_t>(r * m_Columns + c)]);
        visit(m_Odd);
    }

    static bool Regular(const Box& box);
    std::int32_t ColumnOf(float x) const;
    std::int32_t RowOf(float y) const;
    // The cell a box is filed under (its top-left corner), or -1 for the odd ones.
    std::int32_t CellOf(const Box& box) const;
    bool InsideBounds(const Box& box) const;
    float Pad(float v) const;
    void File(std::int32_t position, std::int32_t cell);
    void Unfile(std::int32_t position, std::int32_t cell);

    Tuning m_Tuning;
    std::vector<std::vector<std::int32_t>> m_Cells; // row-major; each ascending
    std::vector<std::int32_t> m_Odd;                // ascending
    std::vector<std::int32_t> m_CellOfPosition;     // the cell each position is filed under
    std::vector<std::uint64_t> m_Marks;             // a query's scratch: a bit per position
    float m_OriginX = 0.0f;
    float m_OriginY = 0.0f;
    float m_CellSize = 0.0f;
    std::int32_t m_Columns = 0;
    std::int32_t m_Rows = 0;
    float m_MaxWidth = 0.0f; // the widest and tallest filed box: how far a query reaches back
    float m_MaxHeight = 0.0f;
    bool m_Stale = true;
    std::uint64_t m_Version = 0; // not compared: it only counts changes
};
