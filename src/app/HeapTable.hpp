// A fixed-shape table kept on the heap but copied, assigned and compared like a plain value,
// so a record holding a few megabytes of tables can still be made as a temporary or copied
// without touching the stack. It never changes shape and is never empty.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>

template <typename T>
class HeapTable
{
public:
    HeapTable()
        : m_Data(std::make_unique<T>())
    {
    }
    HeapTable(const HeapTable& other)
        : m_Data(std::make_unique<T>(*other.m_Data))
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
    std::unique_ptr<T> m_Data;
};
