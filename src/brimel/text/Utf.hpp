// UTF-8 and UTF-16 helpers: the length and decoding of one UTF-8 character, surrogate pairs,
// and whole-string conversions between UTF-8 and UTF-16. Every helper takes an end bound and
// never reads past it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Brimel {

// Byte length of the character at p: 0 for a NUL, an ill-formed lead or a forbidden second
// byte; for a cut-off character the bytes it has (so the caller always moves on).
int GetUtf8SequenceLength(const char* p, const char* end);

// Decodes one well-formed character; only the low 16 bits of a 4-byte value are stored.
// False for ill-formed or truncated input (out then unchanged). The caller advances by
// GetUtf8SequenceLength.
bool DecodeUtf8(const char* p, const char* end, char16_t& out);

// The code point at p: a high surrogate combines with a following low surrogate (DC00-DFFF);
// otherwise the unit stands alone. 0 at the end.
std::uint32_t DecodeUtf16SurrogatePair(const char16_t* p, const char16_t* end);

// Whole strings. Ill-formed input becomes U+FFFD per bad byte (or lone surrogate).
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
// Code points (surrogate pairs joined), for font look-ups.
std::u32string Utf16ToCodePoints(std::u16string_view utf16);

} // namespace Brimel
