// A fixed-shape table kept on the heap but copied, assigned and compared like a plain value,
// so a record holding a few megabytes of tables can still be made as a temporary or copied
// without touching the stack. It never changes shape and is never empty.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

template <typename T>
class HeapTable
{
public:
    HeapTable()
        : m_Data(MakeZeroed())
    {
    }
    HeapTable(const HeapTable& other)
        : m_Data(MakeCopy(*other.m_Data))
    {
    }
    HeapTable& operator=(const HeapTable& other)
    {
        if (this != &other)
            *m_Data = *other.m_Data;
        return *this;
    }
    // Moving copies too: a moved-from table must stay usable and keep its shape.
    HeapTable(HeapTable&& other)
        : HeapTable(static_cast<const HeapTable&>(other))
    {
    }
    HeapTable& operator=(HeapTable&& other)
    {
        std::swap(m_Data, other.m_Data);
        return *this;
    }

    T& Get() { return *m_Data; }
    const T& Get() const { return *m_Data; }
    auto& operator[](std::size_t i) { return (*m_Data)[i]; }
    const auto& operator[](std::size_t i) const { return (*m_Data)[i]; }

    bool operator==(const HeapTable& other) const { return *m_Data == *other.m_Data; }

private:
    // A table of plain numbers comes zeroed from calloc: the big ones get fresh pages from the
    // system, which are zero already, so a table nobody fills is neither written nor paged in
    // (the game's records are made before main, on the way to its window).
    static constexpr bool kPlain = std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>;

    struct Deleter
    {
        void operator()(T* table) const noexcept
        {
            if constexpr (kPlain)
                std::free(table);
            else
                delete table;
        }
    };
    using Owner = std::unique_ptr<T, Deleter>;

    static Owner MakeZeroed()
    {
        if constexpr (kPlain) {
            void* bytes = std::calloc(1, sizeof(T));
            if (!bytes)
                throw std::bad_alloc();
            return Owner(::new (bytes) T);
        } else {
            return Owner(new T());
        }
    }
    static Owner MakeCopy(const T& other)
    {
        if constexpr (kPlain) {
            Owner table = MakeZeroed();
            *table = other;
            return table;
        } else {
            return Owner(new T(other));
        }
    }

    Owner m_Data;
};
