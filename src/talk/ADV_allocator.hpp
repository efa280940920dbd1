// The talk system's pooled allocator: draw objects, draw effects, effect-list records, mark-up
// nodes and their small strings come from one Boost singleton pool per element size (first
// block 1024 elements). It counts what each pool hands out, so a reset can give back exactly
// the pools that hold nothing; it never frees memory still in use.
#pragma once

#include <boost/pool/pool.hpp>
#include <boost/pool/singleton_pool.hpp>

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

struct ADVPoolTag
{
};

namespace adv_pool {

inline constexpr std::size_t kFirstBlockElements = 1024;

struct PoolRecord
{
    bool (*purge)();
    std::size_t* live;
};

// Called once per pool on its first use.
void RegisterPool(const PoolRecord& record);

template <std::size_t Size>
struct PoolOf
{
    // Main thread only: no lock.
    using Pool = boost::singleton_pool<ADVPoolTag, Size, boost::default_user_allocator_new_delete,
                                       boost::details::pool::null_mutex, kFirstBlockElements, 0>;

    static std::size_t& Live()
    {
        static std::size_t live = 0;
        return live;
    }
    static void EnsureRegistered()
    {
        static const bool registered = (RegisterPool({&Pool::purge_memory, &Live()}), true);
        (void)registered;
    }
};

} // namespace adv_pool

template <typename T>
class ADV_allocator
{
public:
    using value_type = T;

    ADV_allocator() noexcept = default;
    template <typename U>
    ADV_allocator(const ADV_allocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        using Pool = typename adv_pool::PoolOf<sizeof(T)>::Pool;
        adv_pool::PoolOf<sizeof(T)>::EnsureRegistered();
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        void* p = n == 1 ? Pool::malloc() : Pool::ordered_malloc(n);
        if (!p)
            throw std::bad_alloc();
        adv_pool::PoolOf<sizeof(T)>::Live() += n;
        return static_cast<T*>(p);
    }

    void deallocate(T* p, std::size_t n) noexcept
    {
        using Pool = typename adv_pool::PoolOf<sizeof(T)>::Pool;
        if (!p)
            return;
        if (n == 1)
            Pool::free(p);
        else
            Pool::free(p, n);
        adv_pool::PoolOf<sizeof(T)>::Live() -= n;
    }

    template <typename U>
    bool operator==(const ADV_allocator<U>&) const noexcept
    {
        return true;
    }
};

// A shared object whose object and count live in one pooled block.
template <typename T, typename... Args>
std::shared_ptr<T> MakeADVShared(Args&&... args)
{
    return std::allocate_shared<T>(ADV_allocator<T>(), std::forward<Args>(args)...);
}

// Gives every pool that holds no live element back to the system (program reset). Pools still
// holding elements keep their memory. Returns the number of elements still live.
std::size_t ReleaseADVPools();
