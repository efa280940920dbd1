#include "talk/TalkPools.hpp"

#include <algorithm>

TalkPools::SizePool& TalkPools::PoolFor(std::size_t elementSize)
{
    SizePool& entry = m_Pools[elementSize];
    if (!entry.pool)
        entry.pool = std::make_unique<Pool>(elementSize, kFirstBlockElements, 0);
    return entry;
}

void* TalkPools::Allocate(std::size_t elementSize, std::size_t n)
{
    SizePool& entry = PoolFor(elementSize);
    void* p = n == 1 ? entry.pool->malloc() : entry.pool->ordered_malloc(n);
    if (p)
        entry.live += n;
    return p;
}

void TalkPools::Deallocate(void* p, std::size_t elementSize, std::size_t n) noexcept
{
    const auto it = m_Pools.find(elementSize);
    if (!p || it == m_Pools.end())
        return;
    if (n == 1)
        it->second.pool->free(p);
    else
        it->second.pool->free(p, n);
    it->second.live -= n;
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
            held.m_Pools.insert(m_Pools.extract(it++));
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
