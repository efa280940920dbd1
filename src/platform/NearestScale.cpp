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
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= width; x += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * x), _mm_unpacklo_epi32(v, v));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * x + 4), _mm_unpackhi_epi32(v, v));
    }
#endif
    for (; x < width; ++x)
        out[2 * x] = out[2 * x + 1] = in[x];
}

} // namespace

void ScaleNearest(const std::uint32_t* from, int width, int height, std::uint32_t* to, int toWidth, int toHeight,
                  std::ptrdiff_t toStride)
{
    if (!from || !to || width <= 0 || height <= 0 || toWidth <= 0 || toHeight <= 0)
        return;
    // The frame's place: the smaller of the two scales, rounded to whole pixels, centred.
    const double scale = std::min(static_cast<double>(toWidth) / width, static_cast<double>(toHeight) / height);
    const int placedWidth = std::clamp(static_cast<int>(width * scale + 0.5), 1, toWidth);
    const int placedHeight = std::clamp(static_cast<int>(height * scale + 0.5), 1, toHeight);
    const int left = (toWidth - placedWidth) / 2;
    const int top = (toHeight - placedHeight) / 2;

    // The frame column under the centre of each placed column: (2 x + 1) / 2 window pixels in.
    thread_local std::vector<int> columns;
    columns.resize(static_cast<std::size_t>(placedWidth));
    for (int x = 0; x < placedWidth; ++x)
        columns[static_cast<std::size_t>(x)] =
            static_cast<int>((2 * static_cast<std::int64_t>(x) + 1) * width / (2 * static_cast<std::int64_t>(placedWidth)));

    const auto rowOf = [&](int y) { return to + static_cast<std::ptrdiff_t>(y) * toStride; };
    const std::size_t rowBytes = static_cast<std::size_t>(toWidth) * sizeof(std::uint32_t);
    for (int y = 0; y < top; ++y)
        std::fill_n(rowOf(y), toWidth, 0xFF000000u);
    int previous = -1;
    for (int y = 0; y < placedHeight; ++y) {
        std::uint32_t* row = rowOf(top + y);
        const int source =
            static_cast<int>((2 * static_cast<std::int64_t>(y) + 1) * height / (2 * static_cast<std::int64_t>(placedHeight)));
        // A frame row repeated down is copied from the window row above.
        if (source == previous) {
            std::memcpy(row, rowOf(top + y - 1), rowBytes);
            continue;
        }
        previous = source;
        const std::uint32_t* in = from + static_cast<std::ptrdiff_t>(source) * width;
        std::fill_n(row, left, 0xFF000000u);
        std::uint32_t* out = row + left;
        if (placedWidth == 2 * width) {
            DoubleRow(in, width, out);
        } else {
            for (int x = 0; x < placedWidth; ++x)
                out[x] = in[columns[static_cast<std::size_t>(x)]];
        }
        std::fill(out + placedWidth, row + toWidth, 0xFF000000u);
    }
    for (int y = top + placedHeight; y < toHeight; ++y)
        std::fill_n(rowOf(y), toWidth, 0xFF000000u);
}

} // namespace platform
