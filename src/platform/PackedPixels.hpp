// A picture's pixels run-length packed, with a coarse map of where they are opaque. A backend that
// draws from GPU textures keeps its pictures so until they are first drawn and for the texture
// variants it makes later: the game's pictures are mostly flat colour and clear space, and pack to
// a few per cent of their size. Unpacking gives back exactly the pixels that were packed.
#pragma once

#include "platform/ImageDecoder.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class PackedPixels
{
public:
    PackedPixels() = default;
    static PackedPixels Pack(const Bitmap& bitmap);
    // Packs the bitmap's pixels and lets them go; the bitmap keeps its size.
    static PackedPixels Take(Bitmap& bitmap);

    bool Empty() const { return m_Width <= 0 || m_Height <= 0; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    // Width x height pixels, row by row, exactly as packed.
    void Unpack(std::vector<std::uint32_t>& out) const;

    // Where a row's first pixel lies among the runs: the run's control word, and how many of the
    // run's pixels come before it.
    struct RowStart
    {
        std::uint32_t word = 0;
        std::uint32_t skip = 0;
    };
    // One entry a row, for unpacking rows out of order.
    std::vector<RowStart> RowStarts() const;
    // Rows [first, first + count) into out (count x width pixels), exactly as packed; starts is
    // RowStarts(). The rows must lie inside the picture.
    void UnpackRows(const std::vector<RowStart>& starts, int first, int count, std::uint32_t* out) const;
    // True when every pixel of the rectangle (clipped to the picture) has alpha 255. It looks at
    // blocks of pixels, so it may say false for an opaque rectangle next to clear pixels; never
    // true for one that is not opaque. False for a rectangle that misses the picture.
    bool Opaque(int x, int y, int width, int height) const;
    std::size_t Bytes() const { return (m_Words.size() + m_NotOpaqueBlocks.size()) * sizeof(std::uint32_t); }

private:
    static constexpr int kBlockShift = 3; // blocks of 8 x 8 pixels

    int m_Width = 0;
    int m_Height = 0;
    // Runs over the pixels in row order, each a control word (count, and kRepeat when one pixel
    // value repeats) followed by that value or by count literal pixels.
    std::vector<std::uint32_t> m_Words;
    // Summed-area table of the blocks holding a pixel with alpha below 255: entry (bx, by) counts
    // those blocks left of column bx and above row by, (blocks across + 1) entries a row.
    std::vector<std::uint32_t> m_NotOpaqueBlocks;
};

} // namespace platform
