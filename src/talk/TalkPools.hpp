// The talk system's pooled memory: one Boost pool per element size (first block 1024 elements)
// for draw objects, draw effects, effect-list records, mark-up nodes and their small strings,
// counting what each pool hands out. It is part of the game's state, so the program reset gives
// it back whole; a pool whose elements are still held is never freed under its holders.
#pragma once

#include <boost/pool/pool.hpp>

#include <array>
#include <cstddef>
#include <map>
#include <memory>

class TalkPools
{
public:
    static constexpr std::size_t kFirstBlockElements = 1024;

    TalkPools() = default;
    TalkPools(TalkPools&& other) noexcept;
    TalkPools& operator=(TalkPools&& other) noexcept;

    // n elements of elementSize bytes in one run (main thread only: no lock); null when the
    // system has no memory left.
    void* Allocate(std::size_t elementSize, std::size_t n);
    // Gives back a run Allocate handed out with the same elementSize and n.
    void Deallocate(void* p, std::size_t elementSize, std::size_t n) noexcept;

    // Elements handed out and not given back, over every pool.
    std::size_t Live() const;

    // Moves the pools that still hold elements into a new record and leaves the empty ones,
    // which go with this record. The reset keeps what it takes for the holders.
    TalkPools TakeHeldPools();

    // Alike when the same element sizes have pools holding the same numbers of elements.
    bool operator==(const TalkPools& other) const;

private:
    using Pool = boost::pool<boost::default_user_allocator_new_delete>;
    struct SizePool
    {
        std::unique_ptr<Pool> pool;
        std::size_t live = 0;
    };
    SizePool& PoolFor(std::size_t elementSize);
    SizePool* FindPool(std::size_t elementSize);

    // Every element of a laid-out message takes and gives back one run, so the pool of a small
    // size is found by its size at once rather than by a walk of the map. The entries point
    // into the map's nodes, which stay where they are until a node leaves the map.
    static constexpr std::size_t kIndexedSizes = 256;

    std::map<std::size_t, SizePool> m_Pools;
    std::array<SizePool*, kIndexedSizes> m_Index {};
};

// The game's talk pools (part of the game's state, game/GameState.hpp).
extern TalkPools& g_TalkPools;
