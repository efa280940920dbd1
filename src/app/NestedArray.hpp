// Nested std::array spelled by its shape from the outside in: NestedArray<int, 3, 100> is an
// array of 3 arrays of 100 ints, the way the save records give their table shapes.
#pragma once

#include <array>
#include <cstddef>

namespace nested_array_detail {
template <typename T, std::size_t... Shape>
struct Builder;
template <typename T, std::size_t N>
struct Builder<T, N>
{
    using Type = std::array<T, N>;
};
template <typename T, std::size_t N, std::size_t... Rest>
struct Builder<T, N, Rest...>
{
    using Type = std::array<typename Builder<T, Rest...>::Type, N>;
};
} // namespace nested_array_detail

template <typename T, std::size_t... Shape>
using NestedArray = typename nested_array_detail::Builder<T, Shape...>::Type;
