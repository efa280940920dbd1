#include "talk/ADV_allocator.hpp"

#include <vector>

namespace adv_pool {

namespace {

// The pools that have ever been used; the list itself is the program's shape, not its state,
// so a reset keeps it.
std::vector<PoolRecord>& Pools()
{
    static std::vector<PoolRecord> pools;
    return pools;
}

} // namespace

void RegisterPool(const PoolRecord& record) { Pools().push_back(record); }

} // namespace adv_pool

std::size_t ReleaseADVPools()
{
    std::size_t stillLive = 0;
    for (const adv_pool::PoolRecord& pool : adv_pool::Pools()) {
        if (*pool.live == 0)
            pool.purge();
        else
            stillLive += *pool.live;
    }
    return stillLive;
}
