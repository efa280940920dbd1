// The talk's option tags (tume, size, red, white, color): the handler the talk manager installs
// into the message settings. A pure function of its arguments.
#pragma once

#include <cstdint>
#include <optional>

// Sets the outputs the tag changes; any other tag (names are case-sensitive) sets none. The
// current values are not used.
void ApplyTextOption(const char* name, const char* attribute, std::uint16_t flags, std::uint32_t colour,
                     std::uint32_t size, std::optional<std::uint16_t>& outFlags,
                     std::optional<std::uint32_t>& outColour, std::optional<std::uint32_t>& outSize);

// C's atoi without its undefined overflow: leading blanks and a sign, then digits; the value
// held in the int range; no number gives 0.
int ReadCInt(const char* text);
// C's strtoul with base 0 (0x hexadecimal, leading 0 octal, else decimal), kept to 32 bits.
std::uint32_t ReadCUnsigned(const char* text);
