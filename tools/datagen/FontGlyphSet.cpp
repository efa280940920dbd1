#include "datagen/FontGlyphSet.hpp"

#include "common/TextCharacterScan.hpp"

#include <array>
#include <filesystem>
#include <set>

namespace datagen {

namespace {

struct CharRange
{
    std::uint32_t first;
    std::uint32_t last;
};

constexpr std::array kFixedRanges {
    CharRange {0x0020, 0x007E}, // ASCII
    CharRange {0x00A1, 0x00FF}, // Latin-1 letters and signs
    CharRange {0x2010, 0x2027}, // dashes, quotes, ellipsis
    CharRange {0x2030, 0x203C}, // per mille, primes, reference mark
    CharRange {0x2190, 0x2199}, // arrows
    CharRange {0x2460, 0x2473}, // circled numbers 1-20 (key glyphs)
    CharRange {0x24B6, 0x24E9}, // circled letters (pad glyphs)
    CharRange {0x25A0, 0x25CF}, // squares, triangles, circles
    CharRange {0x2605, 0x2606}, // stars
    CharRange {0x2660, 0x266F}, // card suits, notes
    CharRange {0x3000, 0x303F}, // CJK punctuation
    CharRange {0x3041, 0x309F}, // hiragana
    CharRange {0x30A0, 0x30FF}, // katakana
    CharRange {0x3251, 0x325F}, // circled numbers 21-35 (pad glyphs)
    CharRange {0xFF01, 0xFF5E}, // full-width forms
    CharRange {0xFF61, 0xFF9F}, // half-width katakana
    CharRange {0xFFE0, 0xFFE5}, // full-width signs
};

} // namespace

std::vector<std::uint32_t> CollectFontCharacters(const std::string& sourceFolder)
{
    std::set<std::uint32_t> set;
    for (const CharRange& r : kFixedRanges)
        for (std::uint32_t cp = r.first; cp <= r.last; ++cp)
            set.insert(cp);
    if (!sourceFolder.empty()) {
        namespace fs = std::filesystem;
        const fs::path data = fs::path(sourceFolder).lexically_normal();
        toolkit::AddFolderCharacters(data.string(), {}, set);
        fs::path root = data;
        if (!root.has_filename())
            root = root.parent_path();
        root = root.parent_path().parent_path();
        toolkit::AddFolderCharacters((root / "src").string(), {".cpp", ".hpp"}, set);
        // Generator steps may write texts of their own (scripts, names) from code.
        toolkit::AddFolderCharacters((root / "tools").string(), {".cpp", ".hpp"}, set);
    }
    return {set.begin(), set.end()};
}

} // namespace datagen
