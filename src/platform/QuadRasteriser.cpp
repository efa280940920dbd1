#include "platform/QuadRasteriser.hpp"

#include "platform/SpanBlender.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

// What decides a pixel, so that every path here writes the same one:
// - Coverage: corners snap to 1/16 pixel; the quad is two triangles (corners 0 1 2 and 0 2 3),
//   each wound clockwise; a pixel centre is inside when every edge function is >= 0, or > 0 on
//   an edge that is not a top or left one. Exact in 64-bit integers.
// - Texel: the barycentric weights of the pixel centre are the edge values times 1 / area in
//   double, summed as the corners' texture coordinates say, then rounded to float; the texel is
//   that coordinate times the source size, truncated and clamped (nearest), or the four around
//   it (bilinear). Where those roundings could decide the texel (a coordinate within a rounding
//   error of a texel edge) only this exact sequence of operations gives the same texel; where the
//   exact coordinate lies clearly inside a texel, integer arithmetic finds it directly.
// - Blend: SpanBlender.

namespace platform {
namespace {

constexpr int kSubBits = 4;
constexpr std::int64_t kSub = 1 << kSubBits;
constexpr float kCoordinateLimit = 1.0e6f;
// Texels handed to the blender at a time.
constexpr int kChunk = 256;

std::int64_t FloorDiv(std::int64_t n, std::int64_t d) // d > 0
{
    const std::int64_t q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

std::int64_t CeilDiv(std::int64_t n, std::int64_t d) { return -FloorDiv(-n, d); } // d > 0

std::int64_t Snap(float value) { return static_cast<std::int64_t>(std::lround(value * static_cast<float>(kSub))); }

struct Corner
{
    std::int64_t x;
    std::int64_t y;
    bool u; // texture coordinate 0 or 1
    bool v;
};

// One edge function over pixel centres: w(px, py) = base + py * perRow + px * perPixel, inside
// where w >= least (0 on a top or left edge, else 1).
struct Edge
{
    std::int64_t base = 0;
    std::int64_t perRow = 0;
    std::int64_t perPixel = 0;
    std::int64_t least = 0;

    void Set(const Corner& a, const Corner& b)
    {
        // (b.x - a.x) (sy - a.y) - (b.y - a.y) (sx - a.x) at sx = 16 px + 8, sy = 16 py + 8
        const std::int64_t dx = b.x - a.x;
        const std::int64_t dy = b.y - a.y;
        base = dx * (kSub / 2 - a.y) - dy * (kSub / 2 - a.x);
        perRow = dx * kSub;
        perPixel = -dy * kSub;
        const bool topLeft = (dy == 0 && dx > 0) || dy < 0;
        least = topLeft ? 0 : 1;
    }

    std::int64_t At(std::int64_t px, std::int64_t py) const { return base + py * perRow + px * perPixel; }
};

// Where one sloping edge (perPixel != 0) lets a triangle's rows begin or end, walked down the
// rows without dividing. With a positive step per pixel the pixels from `bound` on are inside
// (bound = ceil((least - row) / step)), with a negative one those up to `bound` (bound =
// floor((row - least) / -step)); `rest` keeps that division exact from row to row, and a carry
// moves the bound one more. Branch-free: the kind lives in the numbers.
struct EdgeWalk
{
    static constexpr std::int64_t kOpen = std::int64_t {1} << 50; // beyond any pixel

    std::int64_t bound = 0;
    std::int64_t rest = 0;    // 0 <= rest < divisor
    std::int64_t divisor = 1; // |step per pixel|
    std::int64_t boundStep = 0;
    std::int64_t restStep = 0;
    std::int64_t carry = 0;   // -1 for a lower bound, +1 for an upper one
    bool lower = true;

    void Start(const Edge& e, int py)
    {
        const std::int64_t row = e.base + static_cast<std::int64_t>(py) * e.perRow;
        lower = e.perPixel > 0;
        divisor = lower ? e.perPixel : -e.perPixel;
        if (lower) {
            // numerator = least - row = bound divisor - rest, falling by perRow a row.
            const std::int64_t numerator = e.least - row;
            const std::int64_t change = -e.perRow;
            bound = CeilDiv(numerator, divisor);
            rest = bound * divisor - numerator;
            boundStep = CeilDiv(change, divisor);
            restStep = boundStep * divisor - change;
            carry = -1;
        } else {
            // numerator = row - least = bound divisor + rest, rising by perRow a row.
            const std::int64_t numerator = row - e.least;
            bound = FloorDiv(numerator, divisor);
            rest = numerator - bound * divisor;
            boundStep = FloorDiv(e.perRow, divisor);
            restStep = e.perRow - boundStep * divisor;
            carry = 1;
        }
    }

    void Next()
    {
        bound += boundStep;
        rest += restStep;
        const bool over = rest >= divisor;
        rest -= over ? divisor : 0;
        bound += over ? carry : 0;
    }

    // Narrows [first, last] to what this edge lets in on the current row.
    void Clip(std::int64_t& first, std::int64_t& last) const
    {
        first = std::max(first, lower ? bound : -kOpen);
        last = std::min(last, lower ? kOpen : bound);
    }
};

struct Triangle;
struct Source;
// Fills out[0..count) with the texels of pixels first.. of row py (and may fill up to seven more).
using FetchRun = void (*)(const Triangle& t, const Source& src, int first, int count, int py, std::uint32_t* out);

struct Triangle
{
    bool empty = true;
    FetchRun fetch = nullptr; // chosen once for the quad's filter and kernel
    Edge edges[3]; // opposite corners a, b, c
    double inverseArea = 0;
    // The weights of b and c count into u and v by these (0 or 1; a's coordinates are 0).
    double uB = 0, uC = 0, vB = 0, vC = 0;
    int x0 = 0, x1 = -1, y0 = 0, y1 = -1; // pixels whose centre can be inside, clipped
    // The sloping edges; a flat one (the same value along a row) only narrowed y0..y1.
    int sloping = 0;
    int slope[3] = {};

    Triangle(Corner a, Corner b, Corner c, const RasterTarget& target)
    {
        std::int64_t area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (area == 0)
            return;
        if (area < 0) {
            std::swap(b, c);
            area = -area;
        }
        const std::int64_t minX = std::min({a.x, b.x, c.x});
        const std::int64_t maxX = std::max({a.x, b.x, c.x});
        const std::int64_t minY = std::min({a.y, b.y, c.y});
        const std::int64_t maxY = std::max({a.y, b.y, c.y});
        x0 = static_cast<int>(std::max<std::int64_t>(0, (minX - kSub / 2 + kSub - 1) >> kSubBits));
        x1 = static_cast<int>(std::min<std::int64_t>(target.width - 1, (maxX - kSub / 2) >> kSubBits));
        y0 = static_cast<int>(std::max<std::int64_t>(0, (minY - kSub / 2 + kSub - 1) >> kSubBits));
        y1 = static_cast<int>(std::min<std::int64_t>(target.height - 1, (maxY - kSub / 2) >> kSubBits));
        if (x0 > x1 || y0 > y1)
            return;
        edges[0].Set(b, c);
        edges[1].Set(c, a);
        edges[2].Set(a, b);
        for (int i = 0; i < 3; ++i) {
            const Edge& e = edges[i];
            if (e.perPixel != 0) {
                slope[sloping++] = i;
                continue;
            }
            // base + py perRow >= least; perRow is not 0 on an edge that does not slope.
            if (e.perRow > 0)
                y0 = static_cast<int>(std::max<std::int64_t>(y0, CeilDiv(e.least - e.base, e.perRow)));
            else
                y1 = static_cast<int>(std::min<std::int64_t>(y1, FloorDiv(e.base - e.least, -e.perRow)));
        }
        if (y0 > y1)
            return;
        inverseArea = 1.0 / static_cast<double>(area);
        uB = b.u;
        uC = c.u;
        vB = b.v;
        vC = c.v;
        empty = false;
    }

    // Steps down the triangle's rows from y0, giving each row's span.
    class RowWalk
    {
    public:
        explicit RowWalk(const Triangle& t)
            : m_Triangle(t)
            , m_Row(t.y0)
        {
            if (!t.empty)
                for (int i = 0; i < t.sloping; ++i)
                    m_Walks[i].Start(t.edges[t.slope[i]], t.y0);
        }

        // The span of row py, the rows being asked for in order; false when it has none.
        bool Span(int py, int& first, int& last)
        {
            const Triangle& t = m_Triangle;
            if (t.empty || py < t.y0 || py > t.y1)
                return false;
            for (; m_Row < py; ++m_Row)
                for (int i = 0; i < t.sloping; ++i)
                    m_Walks[i].Next();
            std::int64_t lo = t.x0;
            std::int64_t hi = t.x1;
            for (int i = 0; i < t.sloping; ++i)
                m_Walks[i].Clip(lo, hi);
            first = static_cast<int>(lo);
            last = static_cast<int>(hi);
            return lo <= hi;
        }

    private:
        const Triangle& m_Triangle;
        int m_Row;
        EdgeWalk m_Walks[3];
    };
};

struct Source
{
    const std::uint32_t* pixels; // the source rectangle's top left
    std::ptrdiff_t stride;
    int width;
    int height;
};

// What every span of one quad is drawn with.
struct Drawing
{
    const RasterTarget& target;
    Source src;
    const SpanBlender& blender;
    bool bilinear;
    bool avx2;  // the texel fetch may use AVX2
    int chunk;  // texels fetched before they are blended
};

std::uint32_t Channel(std::uint32_t argb, int shift) { return (argb >> shift) & 0xFFu; }

std::uint32_t Lerp4(std::uint32_t c00, std::uint32_t c10, std::uint32_t c01, std::uint32_t c11, std::uint32_t fx,
                    std::uint32_t fy)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t top = Channel(c00, shift) * (256 - fx) + Channel(c10, shift) * fx;
        const std::uint32_t bottom = Channel(c01, shift) * (256 - fx) + Channel(c11, shift) * fx;
        const std::uint32_t value = (top * (256 - fy) + bottom * fy + 32768) >> 16;
        out |= std::min<std::uint32_t>(value, 255) << shift;
    }
    return out;
}

// The texels of pixels first..first+count-1 of row py of a triangle, from its weights.
template <bool Bilinear>
void FetchByWeights(const Triangle& t, const Source& src, int first, int count, int py, std::uint32_t* out)
{
    // Edge values are integers below 2^53: stepping them in double is exact.
    double wb = static_cast<double>(t.edges[1].At(first, py));
    double wc = static_cast<double>(t.edges[2].At(first, py));
    const double stepB = static_cast<double>(t.edges[1].perPixel);
    const double stepC = static_cast<double>(t.edges[2].perPixel);
    const double inverseArea = t.inverseArea;
    const double uB = t.uB, uC = t.uC, vB = t.vB, vC = t.vC;
    const float width = static_cast<float>(src.width);
    const float height = static_cast<float>(src.height);
    for (int i = 0; i < count; ++i, wb += stepB, wc += stepC) {
        const double lb = wb * inverseArea;
        const double lc = wc * inverseArea;
        // a's weight counts 0 times: what is left is exactly the weights that count (x 1 and
        // x 0 are exact, and adding 0 changes nothing).
        const auto u = static_cast<float>(lb * uB + lc * uC);
        const auto v = static_cast<float>(lb * vB + lc * vC);
        if constexpr (!Bilinear) {
            // Truncation equals the floor here: anything below 0 is clamped to 0 anyway.
            const int tx = std::clamp(static_cast<int>(u * width), 0, src.width - 1);
            const int ty = std::clamp(static_cast<int>(v * height), 0, src.height - 1);
            out[i] = src.pixels[ty * src.stride + tx];
        } else {
            const float fx = u * width - 0.5f;
            const float fy = v * height - 0.5f;
            const float flx = std::floor(fx);
            const float fly = std::floor(fy);
            const auto wx = static_cast<std::uint32_t>(std::clamp((fx - flx) * 256.0f, 0.0f, 256.0f));
            const auto wy = static_cast<std::uint32_t>(std::clamp((fy - fly) * 256.0f, 0.0f, 256.0f));
            const int x0 = std::clamp(static_cast<int>(flx), 0, src.width - 1);
            const int y0 = std::clamp(static_cast<int>(fly), 0, src.height - 1);
            const int x1 = std::clamp(static_cast<int>(flx) + 1, 0, src.width - 1);
            const int y1 = std::clamp(static_cast<int>(fly) + 1, 0, src.height - 1);
            const std::uint32_t* row0 = src.pixels + y0 * src.stride;
            const std::uint32_t* row1 = src.pixels + y1 * src.stride;
            out[i] = Lerp4(row0[x0], row0[x1], row1[x0], row1[x1], wx, wy);
        }
    }
}

#if defined(__x86_64__) || defined(__i386__)
// Which weights a texture coordinate sums: b's, c's or both (x 1 and x 0 being exact, this is
// what the weighted sum gives).
enum WeightSum
{
    SumB,
    SumC,
    SumBC,
};

template <WeightSum sum>
__attribute__((target("avx2"))) inline __m128 Coordinate(__m256d lb, __m256d lc)
{
    if constexpr (sum == SumB)
        return _mm256_cvtpd_ps(lb);
    else if constexpr (sum == SumC)
        return _mm256_cvtpd_ps(lc);
    else
        return _mm256_cvtpd_ps(_mm256_add_pd(lb, lc));
}

// The edge values b and c of four pixels of row `py` from pixel `first` on, their steps to the
// next four and the triangle's inverse area, as the eight-at-a-time fetches walk a row.
struct EdgeWalkAvx2
{
    __m256d b, c, stepB, stepC, inverseArea;
};

__attribute__((target("avx2"))) inline EdgeWalkAvx2 StartEdgeWalk(const Triangle& t, int first, int py)
{
    const double b0 = static_cast<double>(t.edges[1].At(first, py));
    const double c0 = static_cast<double>(t.edges[2].At(first, py));
    const double sb = static_cast<double>(t.edges[1].perPixel);
    const double sc = static_cast<double>(t.edges[2].perPixel);
    // Integers below 2^53 all: exact.
    return {_mm256_setr_pd(b0, b0 + sb, b0 + 2 * sb, b0 + 3 * sb), _mm256_setr_pd(c0, c0 + sc, c0 + 2 * sc, c0 + 3 * sc),
            _mm256_set1_pd(4 * sb), _mm256_set1_pd(4 * sc), _mm256_set1_pd(t.inverseArea)};
}

// FetchByWeights<false> eight pixels at a time: the same operations, lane by lane. The last
// group may run past `count`: those coordinates lie outside the triangle and are clamped into
// the source like any, so reading them is safe; `out` must have room for seven more.
template <WeightSum u, WeightSum v>
__attribute__((target("avx2"))) void FetchNearestAvx2(const Triangle& t, const Source& src, int first, int count,
                                                        int py, std::uint32_t* out)
{
    EdgeWalkAvx2 walk = StartEdgeWalk(t, first, py);
    __m256d& wb = walk.b;
    __m256d& wc = walk.c;
    const __m256d stepB = walk.stepB;
    const __m256d stepC = walk.stepC;
    const __m256d inverseArea = walk.inverseArea;
    const __m128 width = _mm_set1_ps(static_cast<float>(src.width));
    const __m128 height = _mm_set1_ps(static_cast<float>(src.height));
    const __m128i zero = _mm_setzero_si128();
    const __m128i lastX = _mm_set1_epi32(src.width - 1);
    const __m128i lastY = _mm_set1_epi32(src.height - 1);
    const __m128i stride = _mm_set1_epi32(static_cast<int>(src.stride));
    // The texels' places of four pixels with edge values b and c.
    auto four = [&](__m256d b, __m256d c) __attribute__((target("avx2"))) {
        const __m256d lb = _mm256_mul_pd(b, inverseArea);
        const __m256d lc = _mm256_mul_pd(c, inverseArea);
        const __m128 x = _mm_mul_ps(Coordinate<u>(lb, lc), width);
        const __m128 y = _mm_mul_ps(Coordinate<v>(lb, lc), height);
        const __m128i tx = _mm_min_epi32(_mm_max_epi32(_mm_cvttps_epi32(x), zero), lastX);
        const __m128i ty = _mm_min_epi32(_mm_max_epi32(_mm_cvttps_epi32(y), zero), lastY);
        return _mm_add_epi32(_mm_mullo_epi32(ty, stride), tx);
    };
    for (int i = 0; i < count; i += 8) {
        // Two groups of four in flight; plain loads, as the gather instruction is slow on many
        // machines.
        alignas(32) std::int32_t at[8];
        const __m256d wb4 = _mm256_add_pd(wb, stepB);
        const __m256d wc4 = _mm256_add_pd(wc, stepC);
        _mm_store_si128(reinterpret_cast<__m128i*>(at), four(wb, wc));
        _mm_store_si128(reinterpret_cast<__m128i*>(at + 4), four(wb4, wc4));
        for (int j = 0; j < 8; ++j)
            out[i + j] = src.pixels[at[j]];
        wb = _mm256_add_pd(wb4, stepB);
        wc = _mm256_add_pd(wc4, stepC);
    }
}

// FetchByWeights<true> eight pixels at a time: the same float operations, lane by lane, and the
// same integer blend of the four texels around each place (every channel in a 32-bit lane). As
// above, the last group may run past `count`.
template <WeightSum u, WeightSum v>
__attribute__((target("avx2"))) void FetchBilinearAvx2(const Triangle& t, const Source& src, int first, int count,
                                                         int py, std::uint32_t* out)
{
    EdgeWalkAvx2 walk = StartEdgeWalk(t, first, py);
    __m256d& wb = walk.b;
    __m256d& wc = walk.c;
    const __m256d stepB = walk.stepB;
    const __m256d stepC = walk.stepC;
    const __m256d inverseArea = walk.inverseArea;
    const __m128 width = _mm_set1_ps(static_cast<float>(src.width));
    const __m128 height = _mm_set1_ps(static_cast<float>(src.height));
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 full = _mm_set1_ps(256.0f);
    const __m128 none = _mm_setzero_ps();
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi32(1);
    const __m128i lastX = _mm_set1_epi32(src.width - 1);
    const __m128i lastY = _mm_set1_epi32(src.height - 1);
    const __m128i stride = _mm_set1_epi32(static_cast<int>(src.stride));
    // The weight into the next texel (0 to 256) and the two texels' places, across or down.
    struct Axis
    {
        __m128i weight, near, far;
    };
    auto axis = [&](__m128 coordinate, __m128 size, __m128i last) __attribute__((target("avx2"))) {
        const __m128 f = _mm_sub_ps(_mm_mul_ps(coordinate, size), half);
        const __m128 fl = _mm_floor_ps(f);
        const __m128 w = _mm_min_ps(_mm_max_ps(_mm_mul_ps(_mm_sub_ps(f, fl), full), none), full);
        const __m128i i = _mm_cvttps_epi32(fl);
        return Axis {_mm_cvttps_epi32(w), _mm_min_epi32(_mm_max_epi32(i, zero), last),
                     _mm_min_epi32(_mm_max_epi32(_mm_add_epi32(i, one), zero), last)};
    };
    alignas(32) std::int32_t at[4][8];
    alignas(32) std::int32_t wx[8];
    alignas(32) std::int32_t wy[8];
    auto four = [&](__m256d b, __m256d c, int lane) __attribute__((target("avx2"))) {
        const __m256d lb = _mm256_mul_pd(b, inverseArea);
        const __m256d lc = _mm256_mul_pd(c, inverseArea);
        const Axis x = axis(Coordinate<u>(lb, lc), width, lastX);
        const Axis y = axis(Coordinate<v>(lb, lc), height, lastY);
        const __m128i row0 = _mm_mullo_epi32(y.near, stride);
        const __m128i row1 = _mm_mullo_epi32(y.far, stride);
        _mm_store_si128(reinterpret_cast<__m128i*>(at[0] + lane), _mm_add_epi32(row0, x.near));
        _mm_store_si128(reinterpret_cast<__m128i*>(at[1] + lane), _mm_add_epi32(row0, x.far));
        _mm_store_si128(reinterpret_cast<__m128i*>(at[2] + lane), _mm_add_epi32(row1, x.near));
        _mm_store_si128(reinterpret_cast<__m128i*>(at[3] + lane), _mm_add_epi32(row1, x.far));
        _mm_store_si128(reinterpret_cast<__m128i*>(wx + lane), x.weight);
        _mm_store_si128(reinterpret_cast<__m128i*>(wy + lane), y.weight);
    };
    const __m256i byte = _mm256_set1_epi32(0xFF);
    const __m256i whole = _mm256_set1_epi32(256);
    const __m256i rounding = _mm256_set1_epi32(32768);
    for (int i = 0; i < count; i += 8) {
        const __m256d wb4 = _mm256_add_pd(wb, stepB);
        const __m256d wc4 = _mm256_add_pd(wc, stepC);
        four(wb, wc, 0);
        four(wb4, wc4, 4);
        // Plain loads, as the gather instruction is slow on many machines.
        alignas(32) std::uint32_t texel[4][8];
        for (int k = 0; k < 4; ++k)
            for (int j = 0; j < 8; ++j)
                texel[k][j] = src.pixels[at[k][j]];
        const __m256i c00 = _mm256_load_si256(reinterpret_cast<const __m256i*>(texel[0]));
        const __m256i c10 = _mm256_load_si256(reinterpret_cast<const __m256i*>(texel[1]));
        const __m256i c01 = _mm256_load_si256(reinterpret_cast<const __m256i*>(texel[2]));
        const __m256i c11 = _mm256_load_si256(reinterpret_cast<const __m256i*>(texel[3]));
        const __m256i fx = _mm256_load_si256(reinterpret_cast<const __m256i*>(wx));
        const __m256i fy = _mm256_load_si256(reinterpret_cast<const __m256i*>(wy));
        const __m256i gx = _mm256_sub_epi32(whole, fx);
        const __m256i gy = _mm256_sub_epi32(whole, fy);
        __m256i result = _mm256_setzero_si256();
        for (int shift = 0; shift < 32; shift += 8) {
            const __m128i by = _mm_cvtsi32_si128(shift);
            const auto channel = [&](__m256i c) __attribute__((target("avx2"))) {
                return _mm256_and_si256(_mm256_srl_epi32(c, by), byte);
            };
            const __m256i top =
                _mm256_add_epi32(_mm256_mullo_epi32(channel(c00), gx), _mm256_mullo_epi32(channel(c10), fx));
            const __m256i bottom =
                _mm256_add_epi32(_mm256_mullo_epi32(channel(c01), gx), _mm256_mullo_epi32(channel(c11), fx));
            const __m256i value = _mm256_srli_epi32(
                _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(top, gy), _mm256_mullo_epi32(bottom, fy)), rounding),
                16);
            result = _mm256_or_si256(result, _mm256_sll_epi32(_mm256_min_epu32(value, byte), by));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), result);
        wb = _mm256_add_pd(wb4, stepB);
        wc = _mm256_add_pd(wc4, stepC);
    }
}

template <WeightSum u>
FetchRun FetchBilinearAvx2For(WeightSum v)
{
    switch (v) {
    case SumB:
        return &FetchBilinearAvx2<u, SumB>;
    case SumC:
        return &FetchBilinearAvx2<u, SumC>;
    default:
        return &FetchBilinearAvx2<u, SumBC>;
    }
}

template <WeightSum u>
FetchRun FetchNearestAvx2For(WeightSum v)
{
    switch (v) {
    case SumB:
        return &FetchNearestAvx2<u, SumB>;
    case SumC:
        return &FetchNearestAvx2<u, SumC>;
    default:
        return &FetchNearestAvx2<u, SumBC>;
    }
}

WeightSum SumOf(double b, double c) { return b != 0 && c != 0 ? SumBC : b != 0 ? SumB : SumC; }

FetchRun FetchNearestAvx2For(const Triangle& t)
{
    const WeightSum v = SumOf(t.vB, t.vC);
    switch (SumOf(t.uB, t.uC)) {
    case SumB:
        return FetchNearestAvx2For<SumB>(v);
    case SumC:
        return FetchNearestAvx2For<SumC>(v);
    default:
        return FetchNearestAvx2For<SumBC>(v);
    }
}

FetchRun FetchBilinearAvx2For(const Triangle& t)
{
    const WeightSum v = SumOf(t.vB, t.vC);
    switch (SumOf(t.uB, t.uC)) {
    case SumB:
        return FetchBilinearAvx2For<SumB>(v);
    case SumC:
        return FetchBilinearAvx2For<SumC>(v);
    default:
        return FetchBilinearAvx2For<SumBC>(v);
    }
}
#endif

// A triangle with the texel fetch for the quad's filter and kernel.
Triangle Prepared(Triangle t, const Drawing& d)
{
#if defined(__x86_64__) || defined(__i386__)
    // 32-bit texel places.
    if (d.avx2 && !t.empty && d.src.stride * d.src.height <= 0x7FFFFFFF) {
        t.fetch = d.bilinear ? FetchBilinearAvx2For(t) : FetchNearestAvx2For(t);
        return t;
    }
#endif
    t.fetch = d.bilinear ? &FetchByWeights<true> : &FetchByWeights<false>;
    return t;
}

// Draws pixels first..last of row py, those before `split` from triangle `left`, the others from
// `right` (which may be the same).
void DrawRowByWeights(const Drawing& d, const Triangle& left, const Triangle& right, int py, int first, int split,
                      int last)
{
    std::uint32_t* row = d.target.pixels + static_cast<std::ptrdiff_t>(py) * d.target.width;
    std::uint32_t texels[kChunk + 7];
    for (int px = first; px <= last; px += d.chunk) {
        const int n = std::min(d.chunk, last - px + 1);
        const int fromLeft = std::clamp(split - px, 0, n);
        if (fromLeft > 0)
            left.fetch(left, d.src, px, fromLeft, py, texels);
        if (fromLeft < n)
            right.fetch(right, d.src, px + fromLeft, n - fromLeft, py, texels + fromLeft);
        d.blender.Blend(row + px, texels, n);
    }
}

// Both triangles from their weights, a triangle at a time, as the pixels are to be written when
// the source is the target itself.
void DrawTrianglesInTurn(const Drawing& d, const Triangle& first, const Triangle& second)
{
    for (const Triangle* t : {&first, &second}) {
        Triangle::RowWalk rows(*t);
        for (int py = t->y0; py <= t->y1; ++py) {
            int from = 0;
            int to = 0;
            if (rows.Span(py, from, to))
                DrawRowByWeights(d, *t, *t, py, from, to + 1, to);
        }
    }
}

// Both triangles from their weights, row by row: where the two spans of a row meet (they share
// the diagonal, so in a quad of one turn they do) they are blended as one run. Spans that overlap
// (a folded quad) are blended one after the other, the first triangle's first, as pixel by pixel
// each triangle would.
void DrawTrianglesByRows(const Drawing& d, const Triangle& first, const Triangle& second)
{
    if (first.empty && second.empty)
        return;
    Triangle::RowWalk rowsA(first);
    Triangle::RowWalk rowsB(second);
    const int top = std::min(first.empty ? second.y0 : first.y0, second.empty ? first.y0 : second.y0);
    const int bottom = std::max(first.empty ? second.y1 : first.y1, second.empty ? first.y1 : second.y1);
    for (int py = top; py <= bottom; ++py) {
        int a0 = 0, a1 = 0, b0 = 0, b1 = 0;
        const bool a = rowsA.Span(py, a0, a1);
        const bool b = rowsB.Span(py, b0, b1);
        if (a && b && a1 + 1 == b0) {
            DrawRowByWeights(d, first, second, py, a0, b0, b1);
        } else if (a && b && b1 + 1 == a0) {
            DrawRowByWeights(d, second, first, py, b0, a0, a1);
        } else {
            if (a)
                DrawRowByWeights(d, first, first, py, a0, a1 + 1, a1);
            if (b)
                DrawRowByWeights(d, second, second, py, b0, b1 + 1, b1);
        }
    }
}

// An exact texture coordinate numerator / denominator walked along pixels, one step of
// `step` / denominator a pixel, as a whole texel and the rest.
struct TexelWalk
{
    std::int64_t texel = 0;
    std::int64_t rest = 0; // 0 <= rest < denominator
    std::int64_t denominator = 1;
    std::int64_t texelStep = 0;
    std::int64_t restStep = 0;
    std::int64_t margin = 0; // size x denominator, over 2^22

    TexelWalk(std::int64_t numerator, std::int64_t step, std::int64_t d, int size)
        : denominator(d)
        , margin(static_cast<std::int64_t>(size) * d)
    {
        texel = FloorDiv(numerator, d);
        rest = numerator - texel * d;
        texelStep = FloorDiv(step, d);
        restStep = step - texelStep * d;
    }

    // Is the exact coordinate clearly inside its texel? The weights' coordinate is off by less
    // than size x 2^-22 of the exact one (three double and two float roundings, all relative,
    // of a coordinate between 0 and size), so it truncates to the same texel unless the exact
    // one lies that close to a texel edge.
    bool Clear() const { return std::min(rest, denominator - rest) * (std::int64_t {1} << 22) > margin; }

    void Next()
    {
        texel += texelStep;
        rest += restStep;
        if (rest >= denominator) {
            rest -= denominator;
            ++texel;
        }
    }
};

// An unturned rectangle (mirrored or not), nearest texels: every column's texel and every row's
// texel row follow from the corners alone, so no weights are needed where they are clearly inside
// their texels. The two triangles together cover the pixel centres in [left, right) x [top,
// bottom). False when the rectangle does not qualify; the caller then draws it by weights.
bool DrawUnturnedRectangle(const Drawing& d, const Corner* c)
{
    const RasterTarget& target = d.target;
    const Source& src = d.src;
    const SpanBlender& blender = d.blender;
    if (c[0].y != c[1].y || c[2].y != c[3].y || c[0].x != c[3].x || c[1].x != c[2].x)
        return false;
    const std::int64_t spanX = c[1].x - c[0].x; // negative when mirrored
    const std::int64_t spanY = c[3].y - c[0].y;
    if (spanX == 0 || spanY == 0)
        return true; // no area: nothing to draw
    const std::int64_t left = std::min(c[0].x, c[1].x);
    const std::int64_t right = std::max(c[0].x, c[1].x);
    const std::int64_t top = std::min(c[0].y, c[3].y);
    const std::int64_t bottom = std::max(c[0].y, c[3].y);
    const int col0 = static_cast<int>(std::max<std::int64_t>(0, CeilDiv(left - kSub / 2, kSub)));
    const int col1 = static_cast<int>(std::min<std::int64_t>(target.width, CeilDiv(right - kSub / 2, kSub)) - 1);
    const int row0 = static_cast<int>(std::max<std::int64_t>(0, CeilDiv(top - kSub / 2, kSub)));
    const int row1 = static_cast<int>(std::min<std::int64_t>(target.height, CeilDiv(bottom - kSub / 2, kSub)) - 1);
    if (col0 > col1 || row0 > row1)
        return true;
    const int columns = col1 - col0 + 1;

    // The texel column of pixel column px: u = (sx - x0) / (x1 - x0) at sx = 16 px + 8, exactly.
    const std::int64_t signX = spanX > 0 ? 1 : -1;
    TexelWalk across(signX * (col0 * kSub + kSub / 2 - c[0].x) * src.width, signX * kSub * src.width,
                     signX * spanX, src.width);
    // Unscaled, the texel column moves with the pixel column, one for one, and every column sits
    // at the same place inside its texel; else each column is looked at.
    const bool unscaled = signX * spanX == kSub * src.width;
    const std::int64_t firstTexel = across.texel;
    // Kept from quad to quad: a scaled rectangle needs a texel column for each of its columns.
    thread_local std::vector<int> columnTexel;
    if (unscaled) {
        if (!across.Clear())
            return false;
        // Clear of the texel edges, no column reaches texel `width` (only a centre on the far
        // edge would), so the columns stay inside the source.
    } else {
        columnTexel.resize(static_cast<std::size_t>(columns));
        for (int i = 0; i < columns; ++i, across.Next()) {
            if (!across.Clear())
                return false;
            columnTexel[i] = static_cast<int>(std::clamp<std::int64_t>(across.texel, 0, src.width - 1));
        }
    }

    const std::int64_t signY = spanY > 0 ? 1 : -1;
    TexelWalk down(signY * (row0 * kSub + kSub / 2 - c[0].y) * src.height, signY * kSub * src.height, signY * spanY,
                   src.height);
    // The triangles are needed only for rows whose texel row hangs on the roundings.
    std::optional<Triangle> first;
    std::optional<Triangle> second;
    std::optional<Triangle::RowWalk> firstRows;
    std::optional<Triangle::RowWalk> secondRows;
    std::uint32_t texels[kChunk];
    for (int py = row0; py <= row1; ++py, down.Next()) {
        if (!down.Clear()) {
            if (!first) {
                first.emplace(Prepared(Triangle(c[0], c[1], c[2], target), d));
                second.emplace(Prepared(Triangle(c[0], c[2], c[3], target), d));
                firstRows.emplace(*first);
                secondRows.emplace(*second);
            }
            int from = 0;
            int to = 0;
            if (firstRows->Span(py, from, to))
                DrawRowByWeights(d, *first, *first, py, from, to + 1, to);
            if (secondRows->Span(py, from, to))
                DrawRowByWeights(d, *second, *second, py, from, to + 1, to);
            continue;
        }
        const std::uint32_t* srcRow = src.pixels + std::clamp<std::int64_t>(down.texel, 0, src.height - 1) * src.stride;
        std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(py) * target.width + col0;
        if (unscaled && signX > 0) {
            blender.Blend(row, srcRow + firstTexel, columns);
            continue;
        }
        for (int done = 0; done < columns; done += kChunk) {
            const int n = std::min(kChunk, columns - done);
            if (unscaled) {
                const std::uint32_t* from = srcRow + firstTexel - done; // right to left
                for (int i = 0; i < n; ++i)
                    texels[i] = from[-i];
            } else {
                for (int i = 0; i < n; ++i)
                    texels[i] = srcRow[columnTexel[static_cast<std::size_t>(done + i)]];
            }
            blender.Blend(row + done, texels, n);
        }
    }
    return true;
}

RasterKernel DetectKernel()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        return RasterKernel::Avx2;
    if (__builtin_cpu_supports("sse2"))
        return RasterKernel::Sse2;
#endif
    return RasterKernel::Scalar;
}

} // namespace

RasterKernel BestRasterKernel()
{
    static const RasterKernel best = DetectKernel();
    return best;
}

bool RasterKernelRuns(RasterKernel kernel) { return static_cast<int>(kernel) <= static_cast<int>(BestRasterKernel()); }

std::uint32_t BlendPixel(std::uint32_t dst, std::uint32_t texel, const DrawQuadRequest& request, bool keepOpaque)
{
    return SpanBlender(request, keepOpaque, RasterKernel::Scalar).BlendOne(dst, texel);
}

namespace {

RasterSource SourceOf(const Bitmap& bitmap) { return {bitmap.pixels.data(), bitmap.width, bitmap.height}; }

} // namespace

void RasteriseQuad(const RasterTarget& target, const RasterSource& source, int srcX, int srcY, int srcWidth,
                   int srcHeight, const DrawQuadRequest& request)
{
    RasteriseQuad(target, source, srcX, srcY, srcWidth, srcHeight, request, BestRasterKernel());
}

void RasteriseQuad(const RasterTarget& target, const Bitmap& source, int srcX, int srcY, int srcWidth,
                   int srcHeight, const DrawQuadRequest& request)
{
    RasteriseQuad(target, SourceOf(source), srcX, srcY, srcWidth, srcHeight, request, BestRasterKernel());
}

void RasteriseQuad(const RasterTarget& target, const Bitmap& source, int srcX, int srcY, int srcWidth,
                   int srcHeight, const DrawQuadRequest& request, RasterKernel kernel)
{
    RasteriseQuad(target, SourceOf(source), srcX, srcY, srcWidth, srcHeight, request, kernel);
}

void RasteriseQuad(const RasterTarget& target, const RasterSource& source, int srcX, int srcY, int srcWidth,
                   int srcHeight, const DrawQuadRequest& request, RasterKernel kernel)
{
    if (!target.pixels || target.width <= 0 || target.height <= 0 || srcWidth <= 0 || srcHeight <= 0
        || !source.pixels)
        return;
    for (int i = 0; i < 4; ++i) {
        // NaN fails both comparisons and is refused with the far-off corners.
        if (!(std::fabs(request.x[i]) < kCoordinateLimit) || !(std::fabs(request.y[i]) < kCoordinateLimit))
            return;
    }
    const SpanBlender blender(request, target.keepOpaque, kernel);
    if (blender.DrawsNothing())
        return;
    static constexpr bool kU[4] = {false, true, true, false};
    static constexpr bool kV[4] = {false, false, true, true};
    Corner c[4];
    for (int i = 0; i < 4; ++i)
        c[i] = {Snap(request.x[i]), Snap(request.y[i]), kU[i], kV[i]};
    const Source src {source.pixels + static_cast<std::ptrdiff_t>(srcY) * source.width + srcX, source.width,
                      srcWidth, srcHeight};

    // A source drawn into its own pixels: texels must be read in the order the pixels are
    // written, a triangle at a time, one pixel at a time.
    const std::uint32_t* sourceEnd = source.pixels + static_cast<std::ptrdiff_t>(source.width) * source.height;
    const std::uint32_t* targetEnd = target.pixels + static_cast<std::ptrdiff_t>(target.width) * target.height;
    const bool shared = source.pixels < targetEnd && target.pixels < sourceEnd;

    const Drawing d {target, src, blender, request.bilinear, kernel == RasterKernel::Avx2, shared ? 1 : kChunk};
    if (!shared && !request.bilinear && DrawUnturnedRectangle(d, c))
        return;
    const Triangle first = Prepared(Triangle(c[0], c[1], c[2], target), d);
    const Triangle second = Prepared(Triangle(c[0], c[2], c[3], target), d);
    if (shared)
        DrawTrianglesInTurn(d, first, second);
    else
        DrawTrianglesByRows(d, first, second);
}

void FillRectangle(const RasterTarget& target, int x1, int y1, int x2, int y2, std::uint32_t argb)
{
    const int left = std::clamp(std::min(x1, x2), 0, target.width);
    const int right = std::clamp(std::max(x1, x2), 0, target.width);
    const int top = std::clamp(std::min(y1, y2), 0, target.height);
    const int bottom = std::clamp(std::max(y1, y2), 0, target.height);
    for (int y = top; y < bottom; ++y)
        std::fill_n(target.pixels + static_cast<std::ptrdiff_t>(y) * target.width + left, right - left, argb | 0xFF000000u);
}

} // namespace platform
