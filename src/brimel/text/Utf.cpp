/*
 * Converts UTF-8 and UTF-16 by hand. DecodeCodePoint is the single validator: it reads through
 * ByteAt, so a cut-off sequence fails rather than reading past end, and it rejects whatever
 * ExpectedLength refuses. Utf8ToUtf16 turns each bad byte into U+FFFD. Utf16ToUtf8 runs through
 * Utf16ToCodePoints, which joins surrogate pairs and replaces lone surrogates, then through
 * AppendUtf8.
 */
#include "brimel/text/Utf.hpp"

namespace Brimel {
namespace {

// A missing byte reads as the NUL that would end a C string there, so a cut-off text behaves
// exactly like a terminated one and nothing past the end is touched.
unsigned ByteAt(const char* p, const char* end, std::ptrdiff_t i)
{
    return p + i < end ? static_cast<unsigned char>(p[i]) : 0u;
}

bool IsContinuation(unsigned b) { return b >= 0x80 && b <= 0xBF; }

// Expected length from the lead and second byte; 0 for a NUL, an ill-formed lead or a
// forbidden second byte (overlong forms, UTF-16 surrogates, code points above U+10FFFF).
int ExpectedLength(unsigned lead, unsigned second)
{
    if (lead == 0)
        return 0;
    // Continuation bytes 0x80-0xBF and the overlong leads 0xC0 and 0xC1 also report 1, so
    // GetUtf8SequenceLength steps over them one byte at a time.
    if (lead < 0xC2)
        return 1;
    if (lead <= 0xDF)
        return 2;
    if (lead <= 0xEF) {
        // With E0, a second byte below A0 would be overlong (below U+0800); with ED, a second byte
        // of A0 or more would encode a surrogate.
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0))
            return 0;
        return 3;
    }
    if (lead <= 0xF4) {
        // With F0, a second byte below 90 is overlong (below U+10000); with F4, a second byte of
        // 90 or more would pass U+10FFFF.
        if ((lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90))
            return 0;
        return 4;
    }
    return 0;
}

// Full code point of one well-formed character; false when ill-formed or cut off.
bool DecodeCodePoint(const char* p, const char* end, std::uint32_t& cp, int& length)
{
    const unsigned lead = ByteAt(p, end, 0);
    if (lead < 0x80) {
        cp = lead;
        length = 1;
        return true;
    }
    if (lead < 0xC2)
        return false;
    const int expected = ExpectedLength(lead, ByteAt(p, end, 1));
    if (expected < 2)
        return false;
    for (int i = 1; i < expected; ++i)
        if (!IsContinuation(ByteAt(p, end, i)))
            return false;
    const unsigned s = ByteAt(p, end, 1) & 0x3F;
    switch (expected) {
    case 2:
        // E.g. C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        cp = ((lead & 0x1Fu) << 6) | s;
        break;
    case 3:
        cp = ((lead & 0x0Fu) << 12) | (s << 6) | (ByteAt(p, end, 2) & 0x3F);
        break;
    default:
        cp = ((lead & 0x07u) << 18) | (s << 12) | ((ByteAt(p, end, 2) & 0x3F) << 6) | (ByteAt(p, end, 3) & 0x3F);
        break;
    }
    length = expected;
    return true;
}

void AppendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

constexpr char16_t kReplacement = 0xFFFD;

} // namespace

int GetUtf8SequenceLength(const char* p, const char* end)
{
    if (p == nullptr || p >= end)
        return 0;
    const int expected = ExpectedLength(ByteAt(p, end, 0), ByteAt(p, end, 1));
    if (expected <= 1)
        return expected;
    int count = 1;
    // Counts the lead plus the consecutive continuation bytes, so a broken sequence reports the
    // prefix to skip: E3 81 41 gives 2, not 3.
    while (count < expected && IsContinuation(ByteAt(p, end, count)))
        ++count;
    return count;
}

bool DecodeUtf8(const char* p, const char* end, char16_t& out)
{
    // A null or empty input succeeds with the terminating NUL, the same as ByteAt's reading past
    // the end.
    if (p == nullptr || p >= end) {
        out = 0;
        return true;
    }
    std::uint32_t cp = 0;
    int length = 0;
    if (!DecodeCodePoint(p, end, cp, length))
        return false;
    // Code points above U+FFFF keep only their low 16 bits, so U+1F600 gives 0xF600.
    out = static_cast<char16_t>(cp & 0xFFFF);
    return true;
}

std::uint32_t DecodeUtf16SurrogatePair(const char16_t* p, const char16_t* end)
{
    if (p == nullptr || p >= end)
        return 0;
    const std::uint32_t u = p[0];
    // A high surrogate that is last or not followed by a low one is returned alone, and a lone low
    // surrogate passes through unchanged.
    if (u < 0xD800 || u > 0xDBFF || p + 1 >= end)
        return u;
    const std::uint32_t next = p[1];
    if (next < 0xDC00 || next > 0xDFFF)
        return u;
    // E.g. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    return 0x10000 + ((u - 0xD800) << 10) + (next - 0xDC00);
}

std::u16string Utf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    const char* p = utf8.data();
    const char* end = p + utf8.size();
    while (p < end) {
        std::uint32_t cp = 0;
        int length = 0;
        // Each byte of a broken sequence gets its own U+FFFD, so a cut-off E3 81 gives two.
        if (!DecodeCodePoint(p, end, cp, length)) {
            out.push_back(kReplacement);
            ++p;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            // E.g. U+1F600 leaves 0xF600, giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 =
            // 0xDE00.
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        p += length;
    }
    return out;
}

std::u32string Utf16ToCodePoints(std::u16string_view utf16)
{
    std::u32string out;
    out.reserve(utf16.size());
    const char16_t* p = utf16.data();
    const char16_t* end = p + utf16.size();
    while (p < end) {
        const std::uint32_t cp = DecodeUtf16SurrogatePair(p, end);
        // The walk steps two units only when a pair was joined; any other single unit moves it
        // one.
        p += cp >= 0x10000 ? 2 : 1;
        // A lone surrogate cannot be written as UTF-8 or looked up in a font.
        out.push_back(cp >= 0xD800 && cp <= 0xDFFF ? kReplacement : cp);
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (const char32_t cp : Utf16ToCodePoints(utf16))
        AppendUtf8(out, cp);
    return out;
}

} // namespace Brimel
