/*
 * Scales a frame onto a window by nearest neighbour. Place fits and centres the frame, and Under
 * maps a placed row or column back to the frame pixel under its centre. FirstPlacedRow inverts
 * Under with a binary search, so a band of frame rows becomes the band of window rows that shows
 * it. ScaleNearestRows writes just that band, side bars included. ScaleNearest paints the top and
 * bottom bars around one such call for the whole frame, and an exact doubling across takes an SSE2
 * path when that is built in.
 */
#include "platform/NearestScale.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {
namespace {

// A row at twice its width, each pixel twice (the usual window of twice the logical screen).
void DoubleRow(const std::uint32_t* in, int width, std::uint32_t* out)
{
    // x is shared by both loops: the SSE2 loop takes four input pixels at a time and the plain
    // loop finishes what is left, or the whole row without SSE2.
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= width; x += 4) {
        // Unpacking v with itself gives p0 p0 p1 p1 (low) and p2 p2 p3 p3 (high), so four input
        // pixels fill eight output pixels from out + 2x.
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * x), _mm_unpacklo_epi32(v, v));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * x + 4), _mm_unpackhi_epi32(v, v));
    }
#endif
    for (; x < width; ++x)
        out[2 * x] = out[2 * x + 1] = in[x];
}

} // namespace

namespace {

// Where the frame lies on the window: the smaller of the two scales, rounded to whole pixels,
// centred.
struct Placing
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

Placing Place(int width, int height, int toWidth, int toHeight)
{
    // One scale both ways keeps the shape; for 640 x 480 on 1920 x 1080 it is min(3, 2.25) = 2.25,
    // so the frame is placed at 1440 x 1080, left 240, top 0.
    const double scale = std::min(static_cast<double>(toWidth) / width, static_cast<double>(toHeight) / height);
    Placing p;
    // Rounding to nearest and clamping keeps at least one pixel and never more than the window, so
    // left and top never go negative.
    p.width = std::clamp(static_cast<int>(width * scale + 0.5), 1, toWidth);
    p.height = std::clamp(static_cast<int>(height * scale + 0.5), 1, toHeight);
    p.left = (toWidth - p.width) / 2;
    p.top = (toHeight - p.height) / 2;
    return p;
}

// The frame row (or column) under the centre of placed row i: (2 i + 1) / 2 window pixels in.
int Under(int i, int size, int placed)
{
    // The product is 64-bit so large sizes do not overflow; for size 480 and placed 1080, i = 2
    // gives 5 * 480 / 2160 = 1. The result never falls as i grows and stays below size for every i
    // < placed.
    return static_cast<int>((2 * static_cast<std::int64_t>(i) + 1) * size / (2 * static_cast<std::int64_t>(placed)));
}

// The first placed row whose frame row is at least row.
int FirstPlacedRow(int row, int height, int placed)
{
    // The search runs over [0, placed] and is sound because Under never decreases; it returns
    // placed when no placed row reaches row, which is how a frame end row of height maps to the
    // bottom.
    int lo = 0;
    int hi = placed;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (Under(mid, height, placed) < row)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

bool Valid(const std::uint32_t* from, int width, int height, const std::uint32_t* to, int toWidth, int toHeight)
{
    return from && to && width > 0 && height > 0 && toWidth > 0 && toHeight > 0;
}

} // namespace

WindowRows ScaleNearestRows(const std::uint32_t* from, int width, int height, std::uint32_t* to, int toWidth,
                            int toHeight, std::ptrdiff_t toStride, int firstRow, int rowCount)
{
    // Negative firstRow and rowCount count as zero and the range is cut at the frame's height; an
    // empty range or invalid input returns an empty WindowRows and writes nothing.
    firstRow = std::max(firstRow, 0);
    const int endRow = std::min(firstRow + std::max(rowCount, 0), height);
    if (!Valid(from, width, height, to, toWidth, toHeight) || firstRow >= endRow)
        return {};
    const Placing p = Place(width, height, toWidth, toHeight);
    // The band runs from the first placed row showing firstRow up to the first placed row showing
    // endRow.
    const int first = FirstPlacedRow(firstRow, height, p.height);
    const int end = FirstPlacedRow(endRow, height, p.height);

    // thread_local keeps the table's allocation from call to call without sharing it between
    // threads; it is filled afresh each call because the sizes may differ.
    thread_local std::vector<int> columns;
    columns.resize(static_cast<std::size_t>(p.width));
    for (int x = 0; x < p.width; ++x)
        columns[static_cast<std::size_t>(x)] = Under(x, width, p.width);

    const auto rowOf = [&](int y) { return to + static_cast<std::ptrdiff_t>(y) * toStride; };
    const std::size_t rowBytes = static_cast<std::size_t>(toWidth) * sizeof(std::uint32_t);
    // previous starts at -1, so the band's first row is always built from the frame; the copy
    // below relies on the row above having been written in this same call.
    int previous = -1;
    for (int y = first; y < end; ++y) {
        std::uint32_t* row = rowOf(p.top + y);
        const int source = Under(y, height, p.height);
        // A frame row repeated down is copied from the window row above.
        if (source == previous) {
            // The whole window row is copied, bars included.
            std::memcpy(row, rowOf(p.top + y - 1), rowBytes);
            continue;
        }
        previous = source;
        const std::uint32_t* in = from + static_cast<std::ptrdiff_t>(source) * width;
        // Left bar, scaled pixels, then the right bar from the frame's end to the row's end, so
        // every written row is covered edge to edge.
        std::fill_n(row, p.left, 0xFF000000u);
        std::uint32_t* out = row + p.left;
        // At exactly twice the width, Under gives x / 2 for every column ((2x + 1) / 4), so
        // DoubleRow yields the same pixels as the column table.
        if (p.width == 2 * width) {
            DoubleRow(in, width, out);
        } else {
            for (int x = 0; x < p.width; ++x)
                out[x] = in[columns[static_cast<std::size_t>(x)]];
        }
        std::fill(out + p.width, row + toWidth, 0xFF000000u);
    }
    // Returned in window rows, shifted down by the top bar.
    return {p.top + first, p.top + end};
}

void ScaleNearest(const std::uint32_t* from, int width, int height, std::uint32_t* to, int toWidth, int toHeight,
                  std::ptrdiff_t toStride)
{
    if (!Valid(from, width, height, to, toWidth, toHeight))
        return;
    const Placing p = Place(width, height, toWidth, toHeight);
    const auto bar = [&](int y) { std::fill_n(to + static_cast<std::ptrdiff_t>(y) * toStride, toWidth, 0xFF000000u); };
    for (int y = 0; y < p.top; ++y)
        bar(y);
    // For the whole frame the band is every placed row (FirstPlacedRow gives 0 and p.height), so
    // with the bars above and below, each window row is written once.
    ScaleNearestRows(from, width, height, to, toWidth, toHeight, toStride, 0, height);
    for (int y = p.top + p.height; y < toHeight; ++y)
        bar(y);
}

} // namespace platform
