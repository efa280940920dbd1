// One cell of a sprite-sheet definition: where its pixels are in which image file, and where
// they sit inside the full (untrimmed) cell. Plain data, filled by the definition loader.
#pragma once

#include <cstdint>

struct SpriteCell
{
    std::uint16_t sourceX = 0;     // top-left of the cell's pixels in its image file
    std::uint16_t sourceY = 0;
    std::uint16_t width = 0;       // size of those (trimmed) pixels
    std::uint16_t height = 0;
    std::uint16_t trimX = 0;       // where the trimmed pixels sit inside the full cell
    std::uint16_t trimY = 0;
    std::uint16_t fullWidth = 0;   // the full cell: the cell's drawn size
    std::uint16_t fullHeight = 0;
    std::uint8_t imageIndex = 0;   // into the definition's image files
    std::uint16_t extra = 0;       // read from the file, not used

    bool operator==(const SpriteCell&) const = default;
};
