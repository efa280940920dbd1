// The talk system's pooled memory: one Boost pool per element size (first block 1024 elements)
// for draw objects, draw effects, effect-list records, mark-up nodes and their small strings,
// counting what each pool hands out. It is part of the game's state, so the program reset gives
// it back whole; a pool whose elements are still held is never freed under its holders.
#pragma once

#include <boost/pool/pool.hpp>

#include <cstddef>
#include <map>
#include <memory>

class TalkPools
{
public:
    static constexpr std::size_t kFirstBlockElements = 1024;

    TalkPools() = default;
    TalkPools(TalkPools&&) noexcept = default;
    TalkPools& operator=(TalkPools&&) noexcept = default;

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

    std::map<std::size_t, SizePool> m_Pools;
};

// The game's talk pools (part of the game's state, game/GameState.hpp).
extern TalkPools& g_TalkPools;
