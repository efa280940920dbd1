/*
 * Keeps one Boost pool per element size in a map, plus an array that caches pointers to the
 * entries of sizes below 256. Allocate creates pools on demand, Deallocate only looks them up, and
 * each entry's live count tracks the elements still out. TakeHeldPools splits off the pools still
 * in use.
 */
#include "talk/TalkPools.hpp"

#include <algorithm>

// Moving a std::map leaves its nodes where they are, so the copied index pointers stay valid here;
// the source is emptied so its index no longer points into nodes it has given away.
TalkPools::TalkPools(TalkPools&& other) noexcept : m_Pools(std::move(other.m_Pools)), m_Index(other.m_Index)
{
    other.m_Pools.clear();
    other.m_Index.fill(nullptr);
}

TalkPools& TalkPools::operator=(TalkPools&& other) noexcept
{
    if (this != &other) {
        m_Pools = std::move(other.m_Pools);
        m_Index = other.m_Index;
        other.m_Pools.clear();
        other.m_Index.fill(nullptr);
    }
    return *this;
}

TalkPools::SizePool& TalkPools::PoolFor(std::size_t elementSize)
{
    if (elementSize < kIndexedSizes && m_Index[elementSize])
        return *m_Index[elementSize];
    // operator[] adds an empty entry the first time a size is asked for, and its pool is made here
    // once.
    SizePool& entry = m_Pools[elementSize];
    if (!entry.pool)
        entry.pool = std::make_unique<Pool>(elementSize, kFirstBlockElements, 0);
    if (elementSize < kIndexedSizes)
        m_Index[elementSize] = &entry;
    return entry;
}

TalkPools::SizePool* TalkPools::FindPool(std::size_t elementSize)
{
    if (elementSize < kIndexedSizes)
        return m_Index[elementSize];
    const auto it = m_Pools.find(elementSize);
    return it == m_Pools.end() ? nullptr : &it->second;
}

void* TalkPools::Allocate(std::size_t elementSize, std::size_t n)
{
    SizePool& entry = PoolFor(elementSize);
    // ordered_malloc returns n adjacent elements, so a run of 3 with elementSize 16 is one 48-byte
    // span; it has to be given back with the same n.
    void* p = n == 1 ? entry.pool->malloc() : entry.pool->ordered_malloc(n);
    if (p)
        entry.live += n;
    return p;
}

void TalkPools::Deallocate(void* p, std::size_t elementSize, std::size_t n) noexcept
{
    SizePool* const entry = FindPool(elementSize);
    // A null pointer, or a size that has no pool, returns without touching any count.
    if (!p || !entry)
        return;
    if (n == 1)
        entry->pool->free(p);
    else
        entry->pool->free(p, n);
    entry->live -= n;
}

std::size_t TalkPools::Live() const
{
    std::size_t live = 0;
    for (const auto& [size, entry] : m_Pools)
        live += entry.live;
    return live;
}

TalkPools TalkPools::TakeHeldPools()
{
    TalkPools held;
    for (auto it = m_Pools.begin(); it != m_Pools.end();) {
        if (it->second.live > 0) {
            if (it->first < kIndexedSizes)
                m_Index[it->first] = nullptr;
            // extract moves the node itself, so its address stays the same; the source's cached
            // pointer is cleared first and the new record's pointer is set to the moved node.
            const auto moved = held.m_Pools.insert(m_Pools.extract(it++)).position;
            if (moved->first < kIndexedSizes)
                held.m_Index[moved->first] = &moved->second;
        } else {
            ++it;
        }
    }
    return held;
}

bool TalkPools::operator==(const TalkPools& other) const
{
    return std::equal(m_Pools.begin(), m_Pools.end(), other.m_Pools.begin(), other.m_Pools.end(),
                      [](const auto& a, const auto& b) { return a.first == b.first && a.second.live == b.second.live; });
}
