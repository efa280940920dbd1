// Fuzzes the UTF-8 helpers with their end bound (the buffer ends exactly at the input's end,
// so any read past it is caught by the address sanitizer) and the UTF-16 pair decoding.
#include "brimel/text/Utf.hpp"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Brimel;
    // A copy of exactly size bytes: nothing after it to read by accident.
    std::vector<char> text(data, data + size);
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const int length = GetUtf8SequenceLength(p, end);
        if (length < 0 || length > end - p || length > 4)
            std::abort();
        char16_t value = 0;
        const bool ok = DecodeUtf8(p, end, value);
        if (ok && length == 0 && *p != 0)
            std::abort(); // a character that decodes has a length
        p += length > 0 ? length : 1;
    }

    const std::string_view view(text.data(), text.size());
    const std::u16string wide = Utf8ToUtf16(view);
    // Once ill-formed input has been replaced, the conversion is stable both ways.
    if (Utf8ToUtf16(Utf16ToUtf8(wide)) != wide)
        std::abort();

    std::vector<char16_t> units(size / 2);
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    const char16_t* u = units.data();
    const char16_t* uend = u + units.size();
    while (u < uend) {
        const std::uint32_t cp = DecodeUtf16SurrogatePair(u, uend);
        if (cp > 0x10FFFF)
            std::abort();
        u += cp >= 0x10000 ? 2 : 1;
    }
    Utf16ToUtf8(std::u16string_view(units.data(), units.size()));
    return 0;
}
