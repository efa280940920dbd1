/*
 * Wraps a FreeType library and one face behind an Impl, so callers never see FreeType types. When
 * built without FreeType, the same methods exist but each one reports failure or zero. A caller
 * opens a file with Open, sets a size with SetPixelSize, then reads metrics or renders code points
 * one at a time into RenderedGlyph coverage bitmaps. FindGothicFontFile supplies the path by
 * probing fixed install locations.
 */
#include "datagen/FreeTypeFace.hpp"

#include <array>
#include <cstdio>
#include <filesystem>

#if DATAGEN_HAVE_FREETYPE
#include <ft2build.h>
#include FT_FREETYPE_H
#endif

namespace datagen {

#if DATAGEN_HAVE_FREETYPE

// Owns both FreeType handles; the destructor frees the face before the library it was created
// from.
struct FreeTypeFace::Impl
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Impl()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

FreeTypeFace::FreeTypeFace() : m_Impl(std::make_unique<Impl>()) {}
FreeTypeFace::~FreeTypeFace() = default;

bool FreeTypeFace::Open(const std::string& path)
{
    // The library is started lazily on the first Open and kept for later calls.
    if (!m_Impl->library && FT_Init_FreeType(&m_Impl->library) != 0) {
        std::fprintf(stderr, "datagen: FreeType did not start\n");
        return false;
    }
    if (FT_New_Face(m_Impl->library, path.c_str(), 0, &m_Impl->face) != 0) {
        std::fprintf(stderr, "datagen: cannot open the font %s\n", path.c_str());
        // Reset so the other methods see no face and fail, instead of using a half-made handle.
        m_Impl->face = nullptr;
        return false;
    }
    return true;
}

bool FreeTypeFace::SetPixelSize(int pixels)
{
    // A width of 0 tells FreeType to make it equal to the height, so pixels sets the em height.
    return m_Impl->face && FT_Set_Pixel_Sizes(m_Impl->face, 0, static_cast<FT_UInt>(pixels)) == 0;
}

// Metrics are 26.6 fixed point; adding 32 before the shift rounds to the nearest pixel, e.g. 1000
// gives (1000+32)>>6 = 16.
int FreeTypeFace::Ascent() const { return m_Impl->face ? static_cast<int>((m_Impl->face->size->metrics.ascender + 32) >> 6) : 0; }

int FreeTypeFace::Descent() const
{
    if (!m_Impl->face)
        return 0;
    const long d = m_Impl->face->size->metrics.descender;
    // The descender is negative below the baseline, so it is made positive before the same
    // rounding.
    return static_cast<int>(((d < 0 ? -d : d) + 32) >> 6);
}

bool FreeTypeFace::HasChar(std::uint32_t codePoint) const
{
    // Glyph index 0 is FreeType's missing glyph, so it counts as absent.
    return m_Impl->face && FT_Get_Char_Index(m_Impl->face, codePoint) != 0;
}

bool FreeTypeFace::Render(std::uint32_t codePoint, RenderedGlyph& out) const
{
    // Cleared first so a false return never leaves a previous glyph's data behind.
    out = RenderedGlyph {};
    FT_Face face = m_Impl->face;
    if (!face)
        return false;
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    if (index == 0)
        return false;
    // Outlines only: the face's embedded bitmaps exist for a few sizes and would make those
    // sizes look unlike the rest.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0)
        return false;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    out.width = static_cast<int>(bitmap.width);
    out.rows = static_cast<int>(bitmap.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    // The advance is rounded from 26.6 the same way as the metrics.
    out.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    out.coverage.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.rows), 0);
    for (int y = 0; y < out.rows; ++y) {
        // Rows are stepped by pitch, not width, since a FreeType bitmap row can hold padding
        // bytes; the copy packs them tightly.
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < out.width; ++x)
            out.coverage[static_cast<std::size_t>(y * out.width + x)] = row[x];
    }
    return true;
}

#else

// Empty, because without FreeType there is nothing to hold.
struct FreeTypeFace::Impl
{
};

FreeTypeFace::FreeTypeFace() : m_Impl(std::make_unique<Impl>()) {}
FreeTypeFace::~FreeTypeFace() = default;

bool FreeTypeFace::Open(const std::string& path)
{
    std::fprintf(stderr, "datagen: built without FreeType; cannot rasterise %s (install libfreetype-dev)\n",
                 path.c_str());
    return false;
}
bool FreeTypeFace::SetPixelSize(int) { return false; }
int FreeTypeFace::Ascent() const { return 0; }
int FreeTypeFace::Descent() const { return 0; }
bool FreeTypeFace::HasChar(std::uint32_t) const { return false; }
bool FreeTypeFace::Render(std::uint32_t, RenderedGlyph& out) const
{
    out = RenderedGlyph {};
    return false;
}

#endif

std::string FindGothicFontFile(bool proportional)
{
    static constexpr std::array kMono {
        "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
        "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
    };
    static constexpr std::array kProportional {
        "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf",
        "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
        "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
    };
    // The error_code overload makes a failing check count as a missing file instead of throwing.
    std::error_code ec;
    if (proportional) {
        // The proportional list falls back to the monospaced files when the proportional one is
        // absent.
        for (const char* path : kProportional)
            if (std::filesystem::exists(path, ec))
                return path;
    } else {
        for (const char* path : kMono)
            if (std::filesystem::exists(path, ec))
                return path;
    }
    return {};
}

} // namespace datagen
