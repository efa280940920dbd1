// Adding to one 8-bit channel of an ARGB colour with the result held in 0..255, as the fade
// and colour effects do. Pure helpers.
#pragma once

#include <algorithm>
#include <cstdint>

inline std::uint32_t AddToColourChannel(std::uint32_t colour, int shift, std::int64_t amount)
{
    const std::int64_t channel = static_cast<std::int64_t>((colour >> shift) & 0xFFu) + amount;
    const auto clamped = static_cast<std::uint32_t>(std::clamp<std::int64_t>(channel, 0, 255));
    return (colour & ~(0xFFu << shift)) | (clamped << shift);
}
