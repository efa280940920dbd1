// The talk system's pooled allocator: draw objects, draw effects, effect-list records, mark-up
// nodes and their small strings come from the game's talk pools (talk/TalkPools.hpp), one pool
// per element size.
#pragma once

#include "talk/TalkPools.hpp"

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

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
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        void* p = g_TalkPools.Allocate(sizeof(T), n);
        if (!p)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }

    void deallocate(T* p, std::size_t n) noexcept { g_TalkPools.Deallocate(p, sizeof(T), n); }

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
