// A bitmap font sheet: the glyph table of a .jqv font file and up to 32 page images held as
// sprite sheets, plus icons (code points drawn as cells of a sprite-sheet slot). Reading and
// look-up only; drawing and measuring text belong to CFontSprite2D.
#pragma once

#include "brimel/sprite/CSpriteSheet.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Brimel {

namespace Resource {
class AsyncLoadResourceList;
}

using ::CSpriteSheet;

// One 16-byte record of the font file.
struct FontGlyphRecord
{
    std::uint32_t codePoint = 0;
    std::uint8_t page = 0; // kNoPage: the glyph has no picture and only advances
    std::int8_t xOffset = 0;
    std::int8_t advance = 0; // proportional advance width
    std::int8_t third = 0;   // only reported by GetGlyph
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;

    static constexpr std::uint8_t kNoPage = 0xFF;
};

enum class FontEntryKind : std::uint8_t
{
    Glyph = 0,
    Icon = 1,
};

struct FontEntry
{
    FontEntryKind kind = FontEntryKind::Glyph;
    FontGlyphRecord glyph;      // kind Glyph
    std::uint32_t iconCodePoint = 0; // kind Icon: code point, sprite slot and cell
    int iconSlot = 0;
    int iconCell = 0;
};

// 32-bit FNV-1a over the code point's four bytes, low byte first.
struct CodePointHash
{
    std::size_t operator()(std::uint32_t codePoint) const noexcept
    {
        std::uint32_t h = 0x811C9DC5u;
        for (int i = 0; i < 4; ++i) {
            h ^= (codePoint >> (8 * i)) & 0xFFu;
            h *= 0x01000193u;
        }
        return h;
    }
};

// One character of UTF-16 text: a high surrogate followed by a low one is a single character;
// any other unit (a lone surrogate too) is one character of its own.
struct FontChar
{
    std::uint32_t codePoint = 0;
    std::size_t units = 0; // 0 at the end of the text
};
FontChar ReadFontChar(std::u16string_view text, std::size_t at);

class CBaseFontSheet
{
public:
    static constexpr int kMaxPages = 32;
    static constexpr std::size_t kHeaderSize = 14;
    static constexpr std::size_t kRecordSize = 16;

    CBaseFontSheet() = default;
    virtual ~CBaseFontSheet();
    CBaseFontSheet(const CBaseFontSheet&) = delete;
    CBaseFontSheet& operator=(const CBaseFontSheet&) = delete;

    // Reads the whole font file through the platform's file handles and parses it; the pages
    // load at once. False when the file cannot be read whole or does not parse.
    virtual bool CreateSheetTableFromFile(const std::string& path, const char* pageExtension);
    // path: the font file's path (pages are named after it). pageExtension null: no pages are
    // loaded. list null: pages load at once, else in the background through the list.
    virtual bool ParseSheetTable(const std::string& path, const std::uint8_t* bytes, std::size_t size,
                                 const char* pageExtension, Resource::AsyncLoadResourceList* list);
    // Reads and parses in the background (steps run by the frame step). True when queued.
    virtual bool AsyncCreateSheetTableFromFile(Resource::AsyncLoadResourceList& list, const std::string& path,
                                               const char* pageExtension);
    // First character of the text: glyph -> x offset, advance, third metric; icon -> 0, the
    // cell's width, 0. False when the text is empty or the character has no entry.
    virtual bool GetGlyph(std::u16string_view text, int& xOffset, int& advance, int& third) const;
    // Glyph: its box size; icon: the cell's size. False as GetGlyph, or when the cell has none.
    virtual bool GetGlyphSize(std::u16string_view text, int& width, int& height) const;
    virtual void GetFontSize(int& size) const { size = m_FontSize; }
    // Makes the code point an icon (replacing a glyph of it). Code point -1 is ignored.
    virtual void RegisterIcon(int spriteSlot, int cell, std::int32_t codePoint);

    // --- Inspection ----------------------------------------------------------------------
    const FontEntry* FindEntry(std::uint32_t codePoint) const;
    int FontSize() const { return m_FontSize; }
    int PageCount() const { return m_PageCount; }
    int GlyphCount() const { return m_GlyphCount; }
    std::size_t EntryCount() const { return m_Entries.size(); }
    std::uint16_t HeaderValue(int index) const { return m_HeaderValues[index == 0 ? 0 : 1]; }
    CSpriteSheet& Page(int index) { return m_Pages[static_cast<std::size_t>(index)]; }
    const CSpriteSheet& Page(int index) const { return m_Pages[static_cast<std::size_t>(index)]; }

    // "<path without extension>_NN<extension>", the name of page NN of a font file.
    static std::string PagePath(const std::string& fontPath, int page, const char* extension);

protected:
    // The page sheet a glyph draws from; null for a glyph without a picture or whose page is
    // beyond the pages of the file.
    const CSpriteSheet* GlyphPage(const FontGlyphRecord& glyph) const;
    // Height of the glyph 'i', which icons stand on; 0 when the font lacks it.
    int IconBaseHeight() const;
    // Gives back every page and forgets every entry.
    void Clear();

    std::unordered_map<std::uint32_t, FontEntry, CodePointHash> m_Entries;
    // Background loads hold a weak reference, so a font deleted while its file is still being
    // read is never touched by the load's last step.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
    std::array<CSpriteSheet, kMaxPages> m_Pages {};
    std::array<std::uint16_t, 2> m_HeaderValues {};
    int m_PageCount = 0;
    int m_FontSize = 0;
    int m_GlyphCount = 0;
};

} // namespace Brimel
