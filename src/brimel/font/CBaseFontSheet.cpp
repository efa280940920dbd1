/*
 * Loads .jqv font tables and answers per-character look-ups. A file is read whole, either at once
 * through CReadFile or in the background through FontFileLoad and an async loader step. Both paths
 * end in ParseSheetTable, which checks the header, starts the page loads and fills m_Entries from
 * the glyph records. RegisterIcon later overwrites entries with sprite-cell icons.
 */
#include "brimel/font/CBaseFontSheet.hpp"

#include "brimel/file/CReadFile.hpp"
#include "brimel/font/FontFileLoad.hpp"
#include "brimel/resource/AsyncLoadResourceList.hpp"
#include "brimel/resource/AsyncLoader.hpp"
#include "brimel/resource/AsyncLoaderList.hpp"
#include "brimel/sprite/SpriteSheetLoaders.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "platform/Log.hpp"
#include "platform/Streams.hpp"

#include <cstdio>
#include <vector>

namespace Brimel {

namespace {

// Far above any font table (a glyph record is 16 bytes); a larger file is refused unread.
constexpr std::int64_t kMaxFontFileBytes = std::int64_t {64} << 20;

std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t ReadU32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
        | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Record layout: bytes 0-3 code point, 4 page, 5-7 signed x offset, advance and third metric, 8-15
// the left, top, right and bottom of the box as signed 16-bit values.
FontGlyphRecord ReadRecord(const std::uint8_t* p)
{
    FontGlyphRecord r;
    r.codePoint = ReadU32(p);
    r.page = p[4];
    r.xOffset = static_cast<std::int8_t>(p[5]);
    r.advance = static_cast<std::int8_t>(p[6]);
    r.third = static_cast<std::int8_t>(p[7]);
    r.left = static_cast<std::int16_t>(ReadU16(p + 8));
    r.top = static_cast<std::int16_t>(ReadU16(p + 10));
    r.right = static_cast<std::int16_t>(ReadU16(p + 12));
    r.bottom = static_cast<std::int16_t>(ReadU16(p + 14));
    return r;
}

} // namespace

FontChar ReadFontChar(std::u16string_view text, std::size_t at)
{
    if (at >= text.size())
        return {};
    const char16_t unit = text[at];
    // A high surrogate at the last unit, or one not followed by a low surrogate, falls through and
    // is returned as one unit.
    if (unit >= 0xD800 && unit <= 0xDBFF && at + 1 < text.size()) {
        // unit * 1024 + low - 0x35FDC00 is (high - 0xD800) * 0x400 + (low - 0xDC00) + 0x10000
        // folded into one constant; D83D DE00 gives 0x360F400 + 0xDE00 - 0x35FDC00 = 0x1F600.
        const char16_t low = text[at + 1];
        if (low >= 0xDC00 && low <= 0xDFFF)
            return {static_cast<std::uint32_t>(unit) * 1024u + low - 0x35FDC00u, 2};
    }
    return {unit, 1};
}

CBaseFontSheet::~CBaseFontSheet() { Clear(); }

// Unloads all 32 page sheets, not only the first m_PageCount; font size and header values are left
// as they are until the next parse sets them.
void CBaseFontSheet::Clear()
{
    for (CSpriteSheet& page : m_Pages)
        page.Unload();
    m_Entries.clear();
    m_PageCount = 0;
    m_GlyphCount = 0;
}

// Example: "font/main.jqv", page 3 and ".dds" give "font/main_03.dds"; without a dot the whole
// path is the stem.
std::string CBaseFontSheet::PagePath(const std::string& fontPath, int page, const char* extension)
{
    const std::size_t dot = fontPath.rfind('.');
    const std::string stem = dot == std::string::npos ? fontPath : fontPath.substr(0, dot);
    char number[8];
    std::snprintf(number, sizeof number, "_%02d", page);
    return stem + number + (extension ? extension : "");
}

bool CBaseFontSheet::CreateSheetTableFromFile(const std::string& path, const char* pageExtension)
{
    CReadFile file(path);
    if (!file.IsOpen()) {
        platform::Log::Printf("font %s: %s", path.c_str(), platform::LastOpenFailure().c_str());
        return false;
    }
    const std::int64_t size = file.GetSize();
    // The size is checked before the buffer is allocated, so a huge or unmeasurable file costs no
    // memory.
    if (size < 0 || size > kMaxFontFileBytes) {
        platform::Log::Printf("font %s: larger than %lld bytes (%lld)", path.c_str(),
                              static_cast<long long>(kMaxFontFileBytes), static_cast<long long>(size));
        return false;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (file.Read(bytes.data(), bytes.size()) != bytes.size()) {
        platform::Log::Printf("font %s: short read", path.c_str());
        return false;
    }
    return ParseSheetTable(path, bytes.data(), bytes.size(), pageExtension, nullptr);
}

bool CBaseFontSheet::ParseSheetTable(const std::string& path, const std::uint8_t* bytes, std::size_t size,
                                     const char* pageExtension, Resource::AsyncLoadResourceList* list)
{
    // Whatever the file says, the old table goes: a refused file leaves an empty font.
    Clear();
    // Header: bytes 0-3 are the tag, 4 the font size, 5 the page count, 6-9 two 16-bit header
    // values, 10-13 the glyph count, all little-endian; a file shorter than 14 bytes is refused
    // before any of them is read.
    if (!bytes || size < kHeaderSize || bytes[0] != 'J' || bytes[1] != 'Q' || bytes[2] != 'V' || bytes[3] != 0) {
        platform::Log::Printf("font %s: not a font file", path.c_str());
        return false;
    }
    const int pageCount = bytes[5];
    const std::uint32_t glyphCount = ReadU32(bytes + 10);
    if (pageCount > kMaxPages) {
        platform::Log::Printf("font %s: %d pages, at most %d", path.c_str(), pageCount, kMaxPages);
        return false;
    }
    // The count is checked against the bytes before anything is sized from it.
    if (static_cast<std::uint64_t>(glyphCount) * kRecordSize > size - kHeaderSize) {
        // Example: 3 glyphs need 14 + 48 = 62 bytes; the product is taken in 64 bits, so a count
        // near 2^32 cannot wrap into a small size.
        platform::Log::Printf("font %s: %u glyphs do not fit in %zu bytes", path.c_str(), glyphCount, size);
        return false;
    }
    m_FontSize = bytes[4];
    m_PageCount = pageCount;
    m_HeaderValues = {ReadU16(bytes + 6), ReadU16(bytes + 8)};
    m_GlyphCount = static_cast<int>(glyphCount);

    if (pageExtension) {
        // Each page p loads from PagePath(path, p, pageExtension) into m_Pages[p]; the glyph table
        // below is filled without waiting for them.
        for (int p = 0; p < pageCount; ++p) {
            const std::string pagePath = PagePath(path, p, pageExtension);
            CSpriteSheet& sheet = m_Pages[static_cast<std::size_t>(p)];
            if (list)
                AsyncLoadSpriteSheet(*list, pagePath, sheet, true, 1);
            else
                // Most pages are first drawn frames after the font loads (many by the talk
                // system only), so they need not hold up the load with their decoding.
                LoadSpriteSheetInBackground(pagePath, sheet, true);
        }
    }

    m_Entries.reserve(glyphCount);
    // Records with the same code point overwrite one another, so EntryCount can end below
    // GlyphCount.
    for (std::uint32_t i = 0; i < glyphCount; ++i) {
        FontEntry entry;
        entry.kind = FontEntryKind::Glyph;
        entry.glyph = ReadRecord(bytes + kHeaderSize + static_cast<std::size_t>(i) * kRecordSize);
        m_Entries[entry.glyph.codePoint] = entry;
    }
    return true;
}

bool CBaseFontSheet::AsyncCreateSheetTableFromFile(Resource::AsyncLoadResourceList& list, const std::string& path,
                                                   const char* pageExtension)
{
    struct stLoadData
    {
        std::shared_ptr<FontFileLoad> file;
    };
    std::shared_ptr<FontFileLoad> file = FontFileLoad::Start(path);
    if (!file)
        return false;
    auto loader = Resource::AsyncLoader<stLoadData>::CreateAsyncLoader(file->Handle());
    loader->Data().file = file;
    // The font may be deleted before its file arrives; the step then parses nothing.
    std::weak_ptr<bool> alive = m_Alive;
    // The extension is copied into the step, with its null-ness kept apart, because pageExtension
    // may not outlive this call and null must still mean no pages rather than an empty extension.
    const std::string extension = pageExtension ? pageExtension : "";
    const bool hasExtension = pageExtension != nullptr;
    // The list is held by pointer, so it has to outlive the loader's step, which passes it on to
    // ParseSheetTable.
    Resource::AsyncLoadResourceList* listPtr = &list;
    loader->AddStep([this, alive, path, extension, hasExtension, listPtr](int, stLoadData& data) {
        if (!alive.expired()) {
            const std::vector<std::uint8_t> bytes = data.file->TakeBytes();
            ParseSheetTable(path, bytes.data(), bytes.size(), hasExtension ? extension.c_str() : nullptr, listPtr);
        }
        data.file.reset();
        return Resource::eAsyncLoadReturnCode::Next;
    });
    Resource::AddAsyncLoader(loader);
    list.Add(Resource::AsyncLoadResourceEntry(loader, nullptr, nullptr));
    return true;
}

const FontEntry* CBaseFontSheet::FindEntry(std::uint32_t codePoint) const
{
    const auto it = m_Entries.find(codePoint);
    return it == m_Entries.end() ? nullptr : &it->second;
}

bool CBaseFontSheet::GetGlyph(std::u16string_view text, int& xOffset, int& advance, int& third) const
{
    const FontChar c = ReadFontChar(text, 0);
    if (c.units == 0)
        return false;
    const FontEntry* e = FindEntry(c.codePoint);
    if (!e)
        return false;
    // An icon's advance is the width of its sprite cell; it has no offset or third metric.
    if (e->kind == FontEntryKind::Icon) {
        int w = 0, h = 0;
        GetSpriteCellSize(e->iconSlot, w, h, e->iconCell);
        xOffset = 0;
        advance = w;
        third = 0;
        return true;
    }
    xOffset = e->glyph.xOffset;
    advance = e->glyph.advance;
    third = e->glyph.third;
    return true;
}

bool CBaseFontSheet::GetGlyphSize(std::u16string_view text, int& width, int& height) const
{
    const FontChar c = ReadFontChar(text, 0);
    if (c.units == 0)
        return false;
    const FontEntry* e = FindEntry(c.codePoint);
    if (!e)
        return false;
    if (e->kind == FontEntryKind::Icon)
        return GetSpriteCellSize(e->iconSlot, width, height, e->iconCell);
    // Example: a box with left 10, top 4, right 22 and bottom 20 gives 12 by 16.
    width = e->glyph.right - e->glyph.left;
    height = e->glyph.bottom - e->glyph.top;
    return true;
}

void CBaseFontSheet::RegisterIcon(int spriteSlot, int cell, std::int32_t codePoint)
{
    // Any other value replaces what that code point held, glyph or icon.
    if (codePoint == -1)
        return;
    FontEntry entry;
    entry.kind = FontEntryKind::Icon;
    entry.iconCodePoint = static_cast<std::uint32_t>(codePoint);
    entry.iconSlot = spriteSlot;
    entry.iconCell = cell;
    m_Entries[static_cast<std::uint32_t>(codePoint)] = entry;
}

const CSpriteSheet* CBaseFontSheet::GlyphPage(const FontGlyphRecord& glyph) const
{
    // Pages are only counted from the header, so a record pointing at page 5 of a 3-page font
    // draws nothing.
    if (glyph.page == FontGlyphRecord::kNoPage || glyph.page >= m_PageCount)
        return nullptr;
    return &m_Pages[glyph.page];
}

int CBaseFontSheet::IconBaseHeight() const
{
    const FontEntry* e = FindEntry(U'i');
    if (!e || e->kind != FontEntryKind::Glyph)
        return 0;
    return e->glyph.bottom - e->glyph.top;
}

} // namespace Brimel
