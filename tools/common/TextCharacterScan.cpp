/*
 * Gathers the set of Unicode code points that appear in text. AddUtf8Characters decodes UTF-8
 * leniently and skips bytes that do not form a valid sequence. AddFolderCharacters applies it to
 * every non-binary file under a folder whose name ends in one of the given extensions. Code points
 * below 0xA0 and invisible format characters are never added.
 */
#include "common/TextCharacterScan.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace toolkit {

namespace {

bool IsInvisibleFormat(std::uint32_t cp)
{
    // True for the byte-order mark, zero-width characters and direction marks, embedding and
    // override controls, word joiner and invisible operators, variation selectors, and every code
    // point below 0xA0, which covers ASCII and the C1 controls.
    return cp == 0xFEFF || (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E)
        || (cp >= 0x2060 && cp <= 0x2064) || (cp >= 0xFE00 && cp <= 0xFE0F) || cp < 0xA0;
}

} // namespace

void AddUtf8Characters(std::string_view bytes, std::set<std::uint32_t>& out)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        // ASCII bytes are skipped without being recorded, because IsInvisibleFormat would reject
        // them anyway.
        if (b < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        std::uint32_t cp = 0;
        std::uint32_t minimum = 0;
        // The lead byte sets how many continuation bytes follow, its payload bits, and the
        // smallest code point that length may encode. Example: 0xC3 0xA9 gives (0x03 << 6) | 0x29
        // = 0xE9.
        if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
            minimum = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
            minimum = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
            minimum = 0x10000;
        } else {
            ++i;
            continue;
        }
        // A sequence cut off by the end of the input skips its lead byte; the following bytes are
        // continuation bytes and are skipped one at a time too.
        if (i + static_cast<std::size_t>(extra) >= n) {
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char c = p[i + static_cast<std::size_t>(k)];
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms such as 0xC0 0x80, surrogates and values above 0x10FFFF are refused like
        // broken sequences. Only the lead byte is skipped, so decoding resumes at the very next
        // byte.
        if (!ok || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            ++i;
            continue;
        }
        if (!IsInvisibleFormat(cp))
            out.insert(cp);
        // A valid sequence is consumed whole, whether or not its code point was recorded.
        i += static_cast<std::size_t>(extra) + 1;
    }
}

void AddFolderCharacters(const std::string& folder, std::initializer_list<std::string_view> extensions,
                         std::set<std::uint32_t>& out)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // A missing path or one that is not a folder adds nothing, and no error is reported.
    if (!fs::is_directory(folder, ec))
        return;
    // The error_code form stops the walk at the first iteration error instead of throwing. Folders
    // that cannot be opened for permission reasons are skipped.
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        const std::string name = it->path().filename().string();
        // An empty extension list accepts every file. Otherwise the match is a case-sensitive
        // suffix test on the file name, so ".txt" matches "a.txt" but not "a.TXT".
        bool wanted = extensions.size() == 0;
        for (std::string_view ext : extensions)
            if (name.size() >= ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
                wanted = true;
        if (!wanted)
            continue;
        std::ifstream in(it->path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A NUL byte anywhere marks the file as binary, and the whole file is skipped.
        if (bytes.find('\0') != std::string::npos)
            continue; // binary data, not text
        AddUtf8Characters(bytes, out);
    }
}

} // namespace toolkit
