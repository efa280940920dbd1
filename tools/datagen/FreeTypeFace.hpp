// One FreeType face of the data generator: opens a font file and renders single characters as
// 8-bit coverage bitmaps. Used by the font and glyph-sheet steps; the game never rasterises.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace datagen {

struct RenderedGlyph
{
    int width = 0;  // bitmap width in pixels
    int rows = 0;   // bitmap height in pixels
    int left = 0;   // pen origin to the bitmap's left edge
    int top = 0;    // baseline up to the bitmap's top edge
    int advance = 0;
    std::vector<std::uint8_t> coverage; // width x rows, top row first
};

class FreeTypeFace
{
public:
    FreeTypeFace();
    ~FreeTypeFace();
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;

    // False (with a message on stderr) when FreeType is missing or the file does not open.
    bool Open(const std::string& path);
    bool SetPixelSize(int pixels);
    // Pixels above and below the baseline at the current size (ascender and descender of the
    // face's metrics, |descender| as a positive number).
    int Ascent() const;
    int Descent() const;
    bool HasChar(std::uint32_t codePoint) const;
    // False when the face has no glyph for the code point or FreeType fails.
    bool Render(std::uint32_t codePoint, RenderedGlyph& out) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
};

// The first of the candidate files that exists: the Japanese gothic face (monospaced or
// proportional) from the Debian font package. Empty when none is installed.
std::string FindGothicFontFile(bool proportional);

} // namespace datagen
