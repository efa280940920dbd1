// A frame scaled onto a window's pixels as a renderer lays a back buffer of a set size out on a
// window of another: scaled alike across and down as far as it fits, centred, the bars beside it
// black, and each window pixel taking the frame pixel under its centre. A whole multiple (640 x 480
// on 1280 x 960) is each frame pixel repeated in a block, exactly.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// from: width x height pixels, row after row; to: toWidth x toHeight pixels, toStride pixels from
// one row to the next. Nothing is written for an empty frame or window.
void ScaleNearest(const std::uint32_t* from, int width, int height, std::uint32_t* to, int toWidth, int toHeight,
                  std::ptrdiff_t toStride);

// Window rows [first, end); empty when first == end.
struct WindowRows
{
    int first = 0;
    int end = 0;
};

// The same for frame rows [firstRow, firstRow + rowCount) only (clipped to the frame): writes the
// window rows that show them, as ScaleNearest writes them, and nothing else, and says which.
WindowRows ScaleNearestRows(const std::uint32_t* from, int width, int height, std::uint32_t* to, int toWidth,
                            int toHeight, std::ptrdiff_t toStride, int firstRow, int rowCount);

} // namespace platform
