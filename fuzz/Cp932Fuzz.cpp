// Fuzzes the code page 932 conversion (iconv "CP932" with replacement of invalid bytes).
#include "brimel/text/CodePage.hpp"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Brimel;
    SetCodePageSelectors(2, 6);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::u16string wide = ConvertToWideString(text);
    // Every byte gives at most one UTF-16 unit (a double-byte pair gives one).
    if (wide.size() > size || wide.find(u'\0') != std::u16string::npos)
        std::abort();
    const std::u16string direct = Cp932ToUtf16(text);
    if (direct.size() > size || direct.compare(0, wide.size(), wide) != 0)
        std::abort();
    Cp932ToUtf8(text);
    return 0;
}
