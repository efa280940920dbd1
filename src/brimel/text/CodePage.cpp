#include "brimel/text/CodePage.hpp"

#include "brimel/EngineState.hpp"

#include <array>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <utility>
#include <vector>

namespace Brimel {
namespace {

struct CodePageName
{
    int codePage;
    const char* iconvName;
};

// The selector table: selectors 2 to 11 in order.
constexpr std::array<int, 10> kSelectorCodePages {932, 936, 949, 950, 1200, 1201, 32765, 65001, 32766, 32767};

// iconv names of those code pages. "CP932" rather than "SHIFT_JIS": only the former keeps 0x5C
// a backslash and knows the vendor extensions.
constexpr std::array kIconvNames {
    CodePageName {932, "CP932"},
    CodePageName {936, "CP936"},
    CodePageName {949, "CP949"},
    CodePageName {950, "CP950"},
    CodePageName {1200, "UTF-16LE"},
    CodePageName {1201, "UTF-16BE"},
    CodePageName {32765, "ASCII"},
    CodePageName {65001, "UTF-8"},
    CodePageName {32766, "UTF-32LE"},
    CodePageName {32767, "UTF-32BE"},
};

int FixedCodePage(int selector)
{
    if (selector < 2 || selector > 11)
        return 0;
    return kSelectorCodePages[static_cast<std::size_t>(selector - 2)];
}

const char* IconvName(int codePage)
{
    for (const CodePageName& row : kIconvNames)
        if (row.codePage == codePage)
            return row.iconvName;
    return nullptr;
}

class IconvHandle
{
public:
    IconvHandle(const char* to, const char* from)
        : m_Handle(iconv_open(to, from))
    {
    }
    ~IconvHandle()
    {
        if (Valid())
            iconv_close(m_Handle);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;
    bool Valid() const { return m_Handle != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() const { return m_Handle; }

private:
    iconv_t m_Handle;
};

// Setting up a conversion (iconv_open) cost several times what converting a line does, so each
// thread keeps the descriptors it opens, one for each pair of encodings, and hands one out in its
// initial state. A pair that would not open is asked again next time.
class IconvCache
{
public:
    IconvCache() = default;
    IconvCache(const IconvCache&) = delete;
    IconvCache& operator=(const IconvCache&) = delete;
    ~IconvCache()
    {
        for (const Entry& entry : m_Entries)
            iconv_close(entry.handle);
    }

    // The descriptor for the pair, or (iconv_t)-1. Valid until the thread ends; not for two
    // conversions at once.
    iconv_t Get(const char* to, const char* from)
    {
        for (const Entry& entry : m_Entries) {
            if (std::strcmp(entry.to, to) == 0 && std::strcmp(entry.from, from) == 0) {
                iconv(entry.handle, nullptr, nullptr, nullptr, nullptr);
                return entry.handle;
            }
        }
        const iconv_t handle = iconv_open(to, from);
        if (handle != kNoHandle)
            m_Entries.push_back({to, from, handle});
        return handle;
    }

    static inline const iconv_t kNoHandle = reinterpret_cast<iconv_t>(-1);

private:
    struct Entry
    {
        const char* to; // the names are string literals of this file
        const char* from;
        iconv_t handle;
    };
    std::vector<Entry> m_Entries;
};

IconvCache& ThreadIconvCache()
{
    static thread_local IconvCache cache;
    return cache;
}

// Runs one conversion into a growing buffer. Returns false on a hard error (anything but
// invalid or cut-off input); on bad input it stops at the bad byte.
bool ConvertChunk(iconv_t cd, const char*& in, std::size_t& inLeft, std::string& out, int& stopReason)
{
    char buffer[1024];
    stopReason = 0;
    while (true) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof(buffer);
        char* inPtr = const_cast<char*>(in);
        const std::size_t r = iconv(cd, in ? &inPtr : nullptr, in ? &inLeft : nullptr, &outPtr, &outLeft);
        if (in)
            in = inPtr;
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (r != static_cast<std::size_t>(-1))
            return true;
        if (errno == E2BIG)
            continue;
        stopReason = errno;
        return errno == EILSEQ || errno == EINVAL;
    }
}

std::string MakeReplacement(const char* to)
{
    for (const char* candidate : {"\xEF\xBF\xBD", "?"}) {
        IconvHandle cd(to, "UTF-8");
        if (!cd.Valid())
            return {};
        const char* in = candidate;
        std::size_t left = std::char_traits<char>::length(candidate);
        std::string out;
        int stop = 0;
        if (ConvertChunk(cd.Get(), in, left, out, stop) && stop == 0 && left == 0)
            return out;
    }
    return {};
}

// What stands for an invalid byte in the target encoding, made once per thread and encoding
// (none, tried again next time, where the encoding has neither U+FFFD nor '?').
std::string Replacement(const char* to)
{
    static thread_local std::vector<std::pair<const char*, std::string>> made;
    for (const auto& [name, replacement] : made)
        if (std::strcmp(name, to) == 0)
            return replacement;
    std::string replacement = MakeReplacement(to);
    if (!replacement.empty())
        made.emplace_back(to, replacement);
    return replacement;
}

} // namespace

int GetCodePage(int selector)
{
    // One level of indirection only: a selector that points at 0 or 1 again gives 0.
    if (selector == 0)
        return FixedCodePage(g_EngineState.sourceCodePageSelector);
    if (selector == 1)
        return FixedCodePage(g_EngineState.targetCodePageSelector);
    return FixedCodePage(selector);
}

void SetCodePageSelectors(int source, int target)
{
    g_EngineState.sourceCodePageSelector = source;
    g_EngineState.targetCodePageSelector = target;
}

int GetSourceCodePageSelector() { return g_EngineState.sourceCodePageSelector; }
int GetTargetCodePageSelector() { return g_EngineState.targetCodePageSelector; }

std::string ConvertStringCharCodeFormat(int sourceCodePage, std::string_view text, int targetCodePage)
{
    const char* from = IconvName(sourceCodePage);
    const char* to = IconvName(targetCodePage);
    if (!from || !to || text.empty())
        return {};
    const iconv_t cd = ThreadIconvCache().Get(to, from);
    if (cd == IconvCache::kNoHandle)
        return {};

    std::string out;
    out.reserve(text.size() * 2);
    const char* in = text.data();
    std::size_t inLeft = text.size();
    while (inLeft > 0) {
        int stop = 0;
        if (!ConvertChunk(cd, in, inLeft, out, stop))
            return {};
        if (stop == 0)
            break;
        // An invalid or cut-off byte: one replacement for it, then go on after it.
        out += Replacement(to);
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    // Flush any shift state of the target encoding.
    const char* none = nullptr;
    std::size_t zero = 0;
    int stop = 0;
    ConvertChunk(cd, none, zero, out, stop);
    return out;
}

std::u16string ConvertToWideString(std::string_view text)
{
    const std::string bytes = ConvertStringCharCodeFormat(GetCodePage(0), text, GetCodePage(1));
    if (bytes.empty())
        return {};
    std::u16string out;
    out.reserve((bytes.size() + 1) / 2);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const unsigned lo = static_cast<unsigned char>(bytes[i]);
        const unsigned hi = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0u;
        const char16_t unit = static_cast<char16_t>(lo | (hi << 8));
        if (unit == 0)
            break;
        out.push_back(unit);
    }
    return out;
}

std::u16string Cp932ToUtf16(std::string_view text)
{
    const std::string bytes = ConvertStringCharCodeFormat(kCodePageShiftJis, text, kCodePageUtf16Le);
    std::u16string out;
    out.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i])
                                            | (static_cast<unsigned>(static_cast<unsigned char>(bytes[i + 1])) << 8)));
    return out;
}

std::string Cp932ToUtf8(std::string_view text) { return ConvertStringCharCodeFormat(kCodePageShiftJis, text, kCodePageUtf8); }

} // namespace Brimel
