// A small ARGB drawing surface for the generator's procedural art: filled and outlined boxes,
// discs, diamonds, triangles and a blocky digit font, all pixel-exact and deterministic.
#pragma once

#include "platform/ImageDecoder.hpp"

#include <cstdint>
#include <string>

namespace datagen {

class ArtCanvas
{
public:
    ArtCanvas(int width, int height, std::uint32_t fill = 0);

    void Fill(int x, int y, int w, int h, std::uint32_t argb);
    void Outline(int x, int y, int w, int h, int thickness, std::uint32_t argb);
    void Disc(float cx, float cy, float radius, std::uint32_t argb);
    void Ring(float cx, float cy, float radius, float thickness, std::uint32_t argb);
    void Diamond(float cx, float cy, float radius, std::uint32_t argb);
    // Pointing right: the tip at the right edge of the box, so turns and mirrors show.
    void Arrow(int x, int y, int w, int h, std::uint32_t argb);
    // Digits 0-9 (other characters as a small box) in a 3x5 block font scaled by scale.
    void Text(int x, int y, const std::string& text, int scale, std::uint32_t argb);
    static int TextWidth(const std::string& text, int scale) { return static_cast<int>(text.size()) * 4 * scale; }

    void Set(int x, int y, std::uint32_t argb);
    const platform::Bitmap& Bitmap() const { return m_Bitmap; }
    int Width() const { return m_Bitmap.width; }
    int Height() const { return m_Bitmap.height; }

private:
    platform::Bitmap m_Bitmap;
};

// A clearly distinct colour for an index (golden-angle hues), opaque.
std::uint32_t DistinctColour(int index, float saturation = 0.65f, float value = 0.95f);
std::uint32_t WithAlpha(std::uint32_t argb, std::uint32_t alpha);
std::uint32_t Darker(std::uint32_t argb);

} // namespace datagen
