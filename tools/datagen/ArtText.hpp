// Text and soft pixels for the generator's pictures: source-over blending of a colour onto an
// ArtCanvas, and lines of text set in the Japanese gothic face from the Debian font package.
// Shared by the pictures that carry words (menus, title, stage-select board).
#pragma once

#include "datagen/ArtCanvas.hpp"
#include "datagen/FreeTypeFace.hpp"

#include <cstdint>
#include <string_view>

namespace datagen {

// Source-over of a non-premultiplied colour onto the canvas, with the given coverage (0..1).
void Blend(ArtCanvas& c, int x, int y, std::uint32_t argb, float coverage);

class TextSetter
{
public:
    // False (with a message) when the gothic face is not installed.
    bool Open();
    // Width in pixels of a UTF-8 line at a size.
    int Width(std::string_view utf8, int size);
    // Text whose line box (size pixels high) starts at y, with a one-pixel shadow when given.
    void Draw(ArtCanvas& c, int x, int y, std::string_view utf8, int size, std::uint32_t ink, std::uint32_t shadow = 0);
    void Centred(ArtCanvas& c, int x, int y, int w, std::string_view utf8, int size, std::uint32_t ink,
                 std::uint32_t shadow = 0);
    void RightAligned(ArtCanvas& c, int right, int y, std::string_view utf8, int size, std::uint32_t ink,
                      std::uint32_t shadow = 0);

private:
    FreeTypeFace m_Face;
};

} // namespace datagen
