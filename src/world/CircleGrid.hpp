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

#include <bit>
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

    // Eight copies side by side, field by field, so that a test can run over them at once. The
    // copies of a cell fill its blocks from the first lane in list order.
    struct Lanes
    {
        static constexpr int kWidth = 8;
        float x[kWidth];
        float y[kWidth];
        float radius[kWidth];
        float mass[kWidth];
        std::int32_t id[kWidth];
        std::int32_t position[kWidth]; // in the list
        std::uint8_t pushable[kWidth];
        std::uint8_t removed[kWidth];
        const cEnemyObjectBase* object[kWidth];

        Circle At(int lane) const
        {
            return {.x = x[lane],
                    .y = y[lane],
                    .radius = radius[lane],
                    .mass = mass[lane],
                    .id = id[lane],
                    .pushable = pushable[lane],
                    .removed = removed[lane],
                    .object = object[lane]};
        }
        void Put(int lane, const Circle& c, std::int32_t listPosition);
    };
    // How many objects a test took, and the list position of the last of them (-1: none).
    struct Tally
    {
        std::uint64_t count = 0;
        std::int32_t last = -1;
    };

    explicit CircleGrid(const std::vector<std::unique_ptr<cEnemyObjectBase>>& objects);

    // Two grids are alike when they file and keep alike; the list they index belongs to their
    // owner.
    bool operator==(const CircleGrid& other) const;

    // After an object was appended to the list.
    void Added(cEnemyObjectBase& object);
    // After an object's centre, radius, id, mass, pushable or removed flag changed.
    void Moved(cEnemyObjectBase& object);
    // After the list changed in a way the grid was not told of: the next query rebuilds.
    void Invalidate() { m_Grid.Invalidate(); }
    // As a filed object is destroyed: the next query rebuilds, and the grid never takes an object
    // made later at the same address for it. Reads nothing of the list, which may be destroying
    // the object.
    void Destroyed(const cEnemyObjectBase& object);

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

    // Runs takes(lanes) on blocks of copies that together hold every object whose centre may lie
    // within reach plus its own radius of (x, y) (the same superset as QueryAround), and counts
    // the lanes it took: bit n of its answer for lane n; lanes past a cell's last copy are not
    // counted whatever it says of them. `takes` must be a pure test of the copies: when the list
    // turns out changed by hand, the grid is filed afresh and the count made again.
    template <typename Takes>
    Tally CountAround(float x, float y, float reach, Takes&& takes)
    {
        const PositionGrid::Box around = Around(x, y, reach);
        Tally tally;
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (m_Grid.Stale() || m_Grid.Size() != m_Objects.size())
                Rebuild();
            tally = {};
            std::size_t met = 0;
            const auto count = [&](const Bucket& bucket) {
                met += static_cast<std::size_t>(bucket.size);
                const Lanes* block = bucket.blocks.data();
                for (std::int32_t left = bucket.size; left > 0; left -= Lanes::kWidth, ++block) {
                    const int filled = left < Lanes::kWidth ? left : Lanes::kWidth;
                    const std::uint32_t taken = takes(*block) & ((2u << (filled - 1)) - 1u);
                    if (taken != 0) {
                        // The lanes are in list order.
                        tally.count += LanesTaken(taken);
                        const std::int32_t last = block->position[std::bit_width(taken) - 1];
                        tally.last = last > tally.last ? last : tally.last;
                    }
                }
            };
            // Any bit set: a copy not of the object at its list position.
            std::uintptr_t misfiled = 0;
            const auto check = [&](const Bucket& bucket) {
                const Lanes* block = bucket.blocks.data();
                for (std::int32_t left = bucket.size; left > 0; left -= Lanes::kWidth, ++block)
                    for (int lane = 0; lane < left && lane < Lanes::kWidth; ++lane)
                        misfiled |= Misfiled(block->position[lane]);
            };
            const auto walk = [&](const auto& visit) {
                const bool some = m_Grid.ForEachCellMeeting(around.top, around.bottom, around.left, around.right,
                                                              [&](std::int32_t cell) {
                                                                  const std::int32_t b = m_BucketOfCell[Key(cell)];
                                                                  if (b >= 0)
                                                                      visit(m_Buckets[static_cast<std::size_t>(b)]);
                                                              });
                if (!some)
                    for (std::size_t b = 0; b < m_BucketsUsed; ++b)
                        visit(m_Buckets[b]);
            };
            walk(count);
            // Where the copies met are a good share of the list, the whole list is checked in
            // one pass through memory; otherwise each copy met is.
            if (met * 4 >= m_Objects.size()) {
                misfiled = ListMisfiled();
            } else {
                walk(check);
            }
            if (misfiled == 0)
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

    // The copies of the objects filed under one cell, in blocks.
    struct Bucket
    {
        std::vector<Lanes> blocks; // keeps its storage from one build to the next
        std::int32_t size = 0;
    };
    // Where a cell's bucket is looked up (the odd list after the cells).
    std::size_t Key(std::int32_t cell) const
    {
        return cell < 0 ? m_Grid.CellCount() : static_cast<std::size_t>(cell);
    }
    // Not zero when the object at the list position is not the one filed there.
    std::uintptr_t Misfiled(std::int32_t position) const
    {
        const auto at = static_cast<std::size_t>(position);
        return reinterpret_cast<std::uintptr_t>(m_Objects[at].get()) ^ reinterpret_cast<std::uintptr_t>(m_Filed[at]);
    }
    // Misfiled over the whole list. Inline, so that a count compiled for wider vectors checks
    // with them too.
    std::uintptr_t ListMisfiled() const
    {
        // A unique_ptr holds only its pointer: the list is read as the plain pointers it holds,
        // in a loop the compiler runs over several at once.
        static_assert(sizeof(std::unique_ptr<cEnemyObjectBase>) == sizeof(std::uintptr_t));
        std::uintptr_t misfiled = 0;
        const std::size_t count = m_Objects.size();
        const std::unique_ptr<cEnemyObjectBase>* listed = m_Objects.data();
        const cEnemyObjectBase* const* filed = m_Filed.data();
        for (std::size_t i = 0; i < count; ++i)
            misfiled |= reinterpret_cast<std::uintptr_t>(listed[i].get()) ^ reinterpret_cast<std::uintptr_t>(filed[i]);
        return misfiled;
    }
    // std::popcount of a block's lanes, in a few plain steps: the processors the game is built for
    // need not have an instruction for it, and the library's fallback is a call.
    static std::uint32_t LanesTaken(std::uint32_t bits)
    {
        bits -= (bits >> 1) & 0x55u;
        bits = (bits & 0x33u) + ((bits >> 2) & 0x33u);
        return (bits + (bits >> 4)) & 0x0fu;
    }
    // Files a copy in its cell's bucket, in list order; takes one out; finds one.
    void Put(std::int32_t position, std::int32_t cell, const Circle& circle);
    void Take(std::int32_t position, std::int32_t cell);
    Lanes& LanesOf(std::int32_t position, std::int32_t cell, int& lane);
    const Lanes& LanesOf(std::int32_t position, int& lane) const;

    const std::vector<std::unique_ptr<cEnemyObjectBase>>& m_Objects;
    PositionGrid m_Grid;
    std::vector<Bucket> m_Buckets;             // the first m_BucketsUsed are made; a spare one is empty
    std::size_t m_BucketsUsed = 0;
    std::vector<std::int32_t> m_Spare;         // buckets in use that no cell has now
    std::vector<std::int32_t> m_BucketOfCell;  // by Key, -1: none
    std::vector<std::int32_t> m_SlotOf;        // by list position: where in its bucket the copy is
    std::vector<const cEnemyObjectBase*> m_Filed; // by list position: the object filed there
    std::vector<PositionGrid::Box> m_Boxes;    // a rebuild's scratch
};
