/*
 * Reads the attributes of the talk's option tags and turns each recognised tag name into a flags,
 * colour or size output. ReadCInt holds strtol's result within the int range, and ReadCUnsigned
 * keeps the low 32 bits of strtoul's result.
 */
#include "talk/ApplyTextOption.hpp"

#include <climits>
#include <cstdlib>
#include <cstring>

int ReadCInt(const char* text)
{
    if (!text)
        return 0;
    // A value beyond the int range is held at its edge, so "99999999999" gives INT_MAX where long
    // is 64 bits.
    const long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

std::uint32_t ReadCUnsigned(const char* text)
{
    if (!text)
        return 0;
    // "0x10" gives 16 and "010" gives 8; "-1" gives strtoul's largest value, so this returns
    // 0xFFFFFFFF.
    return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 0));
}

void ApplyTextOption(const char* name, const char* attribute, std::uint16_t, std::uint32_t, std::uint32_t,
                     std::optional<std::uint16_t>& outFlags, std::optional<std::uint32_t>& outColour,
                     std::optional<std::uint32_t>& outSize)
{
    if (!name)
        return;
    // A null name sets nothing, and unmatched names fall through with every output unset.
    if (std::strcmp(name, "tume") == 0)
        outFlags = static_cast<std::uint16_t>(0x8000);
    else if (std::strcmp(name, "size") == 0)
        outSize = static_cast<std::uint32_t>(ReadCInt(attribute));
    else if (std::strcmp(name, "red") == 0)
        outColour = 0xFFFF0000u;
    else if (std::strcmp(name, "white") == 0)
        outColour = 0xFF000000u; // the tag's name says white; the colour it gives is the text's black
    else if (std::strcmp(name, "color") == 0)
        outColour = ReadCUnsigned(attribute);
}
