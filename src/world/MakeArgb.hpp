// The ARGB colour word the draw queue takes, built from the int channels the world's records
// keep (alpha and colour values may stray outside 0..255; only their low eight bits count).
#pragma once

#include <cstdint>

constexpr std::uint32_t MakeArgb(std::int32_t alpha, std::int32_t red, std::int32_t green, std::int32_t blue)
{
    return (static_cast<std::uint32_t>(alpha & 0xFF) << 24) | (static_cast<std::uint32_t>(red & 0xFF) << 16)
        | (static_cast<std::uint32_t>(green & 0xFF) << 8) | static_cast<std::uint32_t>(blue & 0xFF);
}
