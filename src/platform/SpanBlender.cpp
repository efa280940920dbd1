#include "platform/SpanBlender.hpp"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define SPAN_BLENDER_X86 1
#endif

namespace platform {
namespace {

using Op = SpanBlender::Op;
using Params = SpanBlender::Params;

// 255 x 255: a texel alpha times the parameter, both 0..255, is a fraction of this.
constexpr std::uint32_t kFull = 65025;

// floor(v / 255), exact for every v <= 65152, the largest value the blends divide so; the sum
// stays within 16 bits, so it works in 16-bit lanes too.
constexpr std::uint32_t Div255(std::uint32_t v) { return (v + 1 + (v >> 8)) >> 8; }

// floor((x + 32512) / 65025), the division by 255 x 255 rounded to nearest (ties down), for
// x <= 255 x 65025. The shift underestimates the quotient by at most two; the remainder corrects.
constexpr std::uint32_t Div65025(std::uint32_t x)
{
    const std::uint32_t y = x + kFull / 2;
    std::uint32_t q = y >> 16;
    std::uint32_t r = y - q * kFull;
    if (r >= kFull) {
        ++q;
        r -= kFull;
    }
    if (r >= kFull)
        ++q;
    return q;
}

// A texel colour channel times brightness / 255 (x 4 / 255 in the x4 modes, then clamped). In
// the x4 modes a product of 16225 or more already gives 255.
inline std::uint32_t Brighten(std::uint32_t t, std::uint32_t bright, bool x4)
{
    const std::uint32_t m = t * bright;
    if (!x4)
        return Div255(m + 127);
    return m >= 16225 ? 255u : Div255(4 * m + 127);
}

template <Op op, bool Neutral>
inline std::uint32_t BlendTexel(const Params& p, std::uint32_t dst, std::uint32_t texel)
{
    const std::uint32_t a = texel >> 24;
    std::uint32_t c[3];
    for (int i = 0; i < 3; ++i) {
        const std::uint32_t t = (texel >> (8 * i)) & 0xFFu;
        c[i] = Neutral ? t : Brighten(t, p.bright[i], p.x4);
    }
    if constexpr (op == Op::None) {
        if (a == 0)
            return dst;
        return 0xFF000000u | (c[2] << 16) | (c[1] << 8) | c[0];
    } else {
        const std::uint32_t ap = a * p.param;
        if (ap == 0)
            return dst;
        std::uint32_t out = 0;
        for (int i = 0; i < 3; ++i) {
            const std::uint32_t d = (dst >> (8 * i)) & 0xFFu;
            const std::uint32_t s = c[i];
            std::uint32_t r = 0;
            if constexpr (op == Op::Alpha) {
                r = ap == kFull ? s : Div65025(d * (kFull - ap) + s * ap);
            } else if constexpr (op == Op::Add) {
                r = std::min<std::uint32_t>(255, d + Div65025(s * ap));
            } else if constexpr (op == Op::Subtract) {
                const std::uint32_t sub = Div65025(s * ap);
                r = d > sub ? d - sub : 0;
            } else if constexpr (op == Op::Multiply) {
                // d (1 - ap) + d s ap, over 255 x 65025 with its rounding: the numerator stays
                // below 2^32 (at most 255 x 255 x 65025 + 8290687).
                r = (d * (255 * (kFull - ap) + s * ap) + kFull * 255 / 2) / (kFull * 255);
            } else { // Inverse
                r = Div65025(d * (kFull - ap) + (255 - s) * ap);
            }
            out |= r << (8 * i);
        }
        const std::uint32_t da = dst >> 24;
        // Never above 255: (255 - da) ap / 65025 rounds to at most 255 - da.
        const std::uint32_t outAlpha = p.keepOpaque ? 255u : da + Div65025((255 - da) * ap);
        return (outAlpha << 24) | out;
    }
}

template <Op op, bool Neutral>
void ScalarRun(const Params& p, std::uint32_t* dst, const std::uint32_t* texels, int count)
{
    for (int i = 0; i < count; ++i) {
        if ((texels[i] >> 24) != 0) // a clear texel changes nothing in any mode
            dst[i] = BlendTexel<op, Neutral>(p, dst[i], texels[i]);
    }
}

// --- Scalar at parameter 255: the four channels side by side in 16-bit fields of one word -----
// The same 16-bit formulas as the vector loops below (ap = 255 a cancels one factor 255), for
// machines without them.

constexpr std::uint64_t kFieldBytes = 0x00FF00FF00FF00FFull;
constexpr std::uint64_t kFieldOnes = 0x0001000100010001ull;
constexpr std::uint64_t kAlphaField = 0xFFFFull << 48;

constexpr std::uint64_t Spread(std::uint32_t argb)
{
    std::uint64_t v = argb;
    v = (v | (v << 16)) & 0x0000FFFF0000FFFFull;
    return (v | (v << 8)) & kFieldBytes;
}

constexpr std::uint32_t Gather(std::uint64_t fields)
{
    std::uint64_t v = (fields | (fields >> 8)) & 0x0000FFFF0000FFFFull;
    return static_cast<std::uint32_t>(v | (v >> 16));
}

// Div255 of every field (each <= 65152: no carry reaches the next).
constexpr std::uint64_t Div255Fields(std::uint64_t v) { return ((v + kFieldOnes + ((v >> 8) & kFieldBytes)) >> 8) & kFieldBytes; }

template <Op op, bool Neutral>
inline std::uint32_t BlendTexelFull(const Params& p, std::uint32_t dst, std::uint32_t texel)
{
    const std::uint64_t a = texel >> 24;
    std::uint32_t colour = texel & 0x00FFFFFFu;
    if constexpr (!Neutral) {
        colour = 0;
        for (int i = 0; i < 3; ++i)
            colour |= Brighten((texel >> (8 * i)) & 0xFFu, p.bright[i], p.x4) << (8 * i);
    }
    const std::uint64_t d = Spread(dst);
    const std::uint64_t c = Spread(colour);
    std::uint64_t r = 0;
    if constexpr (op == Op::Alpha || op == Op::Inverse) {
        // The alpha field blends toward 255, the target alpha's formula.
        const std::uint64_t s = (op == Op::Alpha ? c : (kFieldBytes & ~kAlphaField) - c) | (255ull << 48);
        r = Div255Fields(d * (255 - a) + s * a + 127 * kFieldOnes);
    } else {
        // The colour fields add or take away c a / 255; the alpha field adds (255 - da) a / 255.
        const std::uint64_t s = c | ((255 - (d >> 48)) << 48);
        const std::uint64_t e = Div255Fields(s * a + 127 * kFieldOnes);
        if constexpr (op == Op::Add) {
            r = d + e;
            r = (r | (((r >> 8) & kFieldOnes) * 0xFF)) & kFieldBytes; // at most 255
        } else {
            // 256 + d - e in each field; below 256 means below 0.
            const std::uint64_t difference = (d | (kFieldOnes << 8)) - e;
            const std::uint64_t kept = difference & (((difference >> 8) & kFieldOnes) * 0xFF);
            r = (kept & ~kAlphaField) | ((d + e) & kAlphaField);
        }
    }
    const std::uint32_t out = Gather(r);
    return p.keepOpaque ? out | 0xFF000000u : out;
}

template <Op op, bool Neutral>
void ScalarRunFull(const Params& p, std::uint32_t* dst, const std::uint32_t* texels, int count)
{
    for (int i = 0; i < count; ++i) {
        const std::uint32_t t = texels[i];
        const std::uint32_t a = t >> 24;
        if (a == 0)
            continue;
        if (op == Op::Alpha && Neutral && a == 255) {
            dst[i] = t;
            continue;
        }
        dst[i] = BlendTexelFull<op, Neutral>(p, dst[i], t);
    }
}

template <Op op>
SpanBlender::Run ScalarFor(const Params& p)
{
    if constexpr (op != Op::None && op != Op::Multiply) {
        if (p.param == 255)
            return p.neutral ? &ScalarRunFull<op, true> : &ScalarRunFull<op, false>;
    }
    return p.neutral ? &ScalarRun<op, true> : &ScalarRun<op, false>;
}

SpanBlender::Run ScalarKernel(const Params& p)
{
    switch (p.op) {
    case Op::None:
        return ScalarFor<Op::None>(p);
    case Op::Add:
        return ScalarFor<Op::Add>(p);
    case Op::Subtract:
        return ScalarFor<Op::Subtract>(p);
    case Op::Multiply:
        return ScalarFor<Op::Multiply>(p);
    case Op::Inverse:
        return ScalarFor<Op::Inverse>(p);
    default:
        return ScalarFor<Op::Alpha>(p);
    }
}

#if SPAN_BLENDER_X86

// --- SSE2: four pixels at a time, each channel in a 16-bit lane --------------------------------
// With the parameter at 255 every blend of a channel reduces to one rounded division by 255 of a
// value below 2^16 (ap = 255 a cancels one factor 255 exactly), so 16-bit lanes hold it. Other
// parameters need the division by 255 x 255 of values below 2^24: the products go to 32-bit
// lanes for it (Full = false). In an unpacked register a pixel's lanes are blue, green, red,
// alpha.

inline __m128i Div255Lanes(__m128i v)
{
    const __m128i one = _mm_set1_epi16(1);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
}

// Each pixel's alpha in all four of its lanes.
inline __m128i SpreadAlpha(__m128i unpacked)
{
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(unpacked, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

struct Lanes
{
    __m128i bright;      // blue, green, red brightness and 255 for alpha
    __m128i alphaLane;   // 0xFFFF in the alpha lanes
    __m128i alpha255;    // 255 in the alpha lanes
    __m128i c127;
    __m128i c255;
    __m128i c16225;
    __m128i param;       // the parameter in every lane

    explicit Lanes(const Params& p)
        : bright(_mm_setr_epi16(static_cast<short>(p.bright[0]), static_cast<short>(p.bright[1]),
                                static_cast<short>(p.bright[2]), 255, static_cast<short>(p.bright[0]),
                                static_cast<short>(p.bright[1]), static_cast<short>(p.bright[2]), 255))
        , alphaLane(_mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1))
        , alpha255(_mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255))
        , c127(_mm_set1_epi16(127))
        , c255(_mm_set1_epi16(255))
        , c16225(_mm_set1_epi16(16225))
        , param(_mm_set1_epi16(static_cast<short>(p.param)))
    {
    }
};

// Brightness on unpacked texels; the alpha lanes keep the texel's alpha.
inline __m128i BrightenLanes(__m128i t, const Lanes& k, bool x4)
{
    __m128i m = _mm_mullo_epi16(t, k.bright);
    if (!x4)
        return Div255Lanes(_mm_add_epi16(m, k.c127)); // the alpha lane: (255 a + 127) / 255 = a
    m = _mm_sub_epi16(m, _mm_subs_epu16(m, k.c16225)); // min(m, 16225)
    const __m128i c = Div255Lanes(_mm_add_epi16(_mm_slli_epi16(m, 2), k.c127));
    return _mm_or_si128(_mm_andnot_si128(k.alphaLane, c), _mm_and_si128(k.alphaLane, t));
}

// d (255 - a) + s a, divided by 255 with the blends' rounding.
inline __m128i MixLanes(__m128i d, __m128i s, __m128i a, const Lanes& k)
{
    const __m128i v = _mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(k.c255, a)), _mm_mullo_epi16(s, a));
    return Div255Lanes(_mm_add_epi16(v, k.c127));
}

// floor((x + 32512) / 65025) in 32-bit lanes, x <= 255 x 65025: as Div65025.
inline __m128i Div65025Lanes(__m128i x)
{
    const __m128i y = _mm_add_epi32(x, _mm_set1_epi32(static_cast<int>(kFull / 2)));
    __m128i q = _mm_srli_epi32(y, 16);
    __m128i r = _mm_sub_epi32(y, _mm_add_epi32(_mm_sub_epi32(_mm_slli_epi32(q, 16), _mm_slli_epi32(q, 9)), q));
    const __m128i below = _mm_set1_epi32(static_cast<int>(kFull - 1));
    __m128i over = _mm_cmpgt_epi32(r, below);
    q = _mm_sub_epi32(q, over);
    r = _mm_sub_epi32(r, _mm_and_si128(over, _mm_set1_epi32(static_cast<int>(kFull))));
    over = _mm_cmpgt_epi32(r, below);
    return _mm_sub_epi32(q, over);
}

// (x * y + z * w) rounded over 255 x 255 per 16-bit lane, the products taken in 32 bits.
inline __m128i MixWide(__m128i x, __m128i y, __m128i z, __m128i w)
{
    const __m128i xyLo = _mm_mullo_epi16(x, y);
    const __m128i xyHi = _mm_mulhi_epu16(x, y);
    const __m128i zwLo = _mm_mullo_epi16(z, w);
    const __m128i zwHi = _mm_mulhi_epu16(z, w);
    const __m128i low = _mm_add_epi32(_mm_unpacklo_epi16(xyLo, xyHi), _mm_unpacklo_epi16(zwLo, zwHi));
    const __m128i high = _mm_add_epi32(_mm_unpackhi_epi16(xyLo, xyHi), _mm_unpackhi_epi16(zwLo, zwHi));
    return _mm_packs_epi32(Div65025Lanes(low), Div65025Lanes(high)); // 0..255: no saturation
}

// One unpacked pair of pixels (d over t, alpha spread in a) blended by op; Full: parameter 255.
template <Op op, bool Neutral, bool Full>
inline __m128i BlendLanes(__m128i d, __m128i t, __m128i a, const Lanes& k, bool x4)
{
    const __m128i c = Neutral ? t : BrightenLanes(t, k, x4);
    if constexpr (op == Op::None) {
        return _mm_or_si128(_mm_andnot_si128(k.alphaLane, c), k.alpha255);
    } else {
        const __m128i ap = Full ? a : _mm_mullo_epi16(a, k.param); // a p fits 16 bits
        const __m128i rest = _mm_sub_epi16(_mm_set1_epi16(static_cast<short>(kFull)), ap);
        if constexpr (op == Op::Alpha || op == Op::Inverse) {
            // The alpha lane blends toward 255, which is the target alpha's formula.
            const __m128i colour = op == Op::Alpha ? c : _mm_sub_epi16(k.c255, c);
            const __m128i s = _mm_or_si128(_mm_andnot_si128(k.alphaLane, colour), k.alpha255);
            if constexpr (Full)
                return MixLanes(d, s, a, k);
            return MixWide(d, rest, s, ap);
        } else {
            // Add and subtract: the colour lanes add or take away c ap / 65025; the alpha lane
            // adds (255 - da) ap / 65025, the target alpha's formula.
            const __m128i s =
                _mm_or_si128(_mm_andnot_si128(k.alphaLane, c), _mm_and_si128(k.alphaLane, _mm_sub_epi16(k.c255, d)));
            const __m128i e = Full ? Div255Lanes(_mm_add_epi16(_mm_mullo_epi16(s, a), k.c127))
                                   : MixWide(s, ap, _mm_setzero_si128(), _mm_setzero_si128());
            if constexpr (op == Op::Add)
                return _mm_add_epi16(d, e); // packing saturates the colour at 255
            return _mm_or_si128(_mm_andnot_si128(k.alphaLane, _mm_subs_epu16(d, e)),
                                _mm_and_si128(k.alphaLane, _mm_add_epi16(d, e)));
        }
    }
}

// Four pixels: t over *out.
template <Op op, bool Neutral, bool Full>
inline void Sse2Four(const Params& p, const Lanes& k, std::uint32_t* out, const std::uint32_t* texels)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels));
    const __m128i alpha = _mm_srli_epi32(t, 24);
    const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
    const int clearMask = _mm_movemask_epi8(clear);
    if (clearMask == 0xFFFF)
        return;
    __m128i* to = reinterpret_cast<__m128i*>(out);
    if constexpr (op == Op::Alpha && Neutral && Full) {
        if (clearMask == 0 && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255))) == 0xFFFF) {
            _mm_storeu_si128(to, t);
            return;
        }
    }
    const __m128i d = _mm_loadu_si128(to);
    const __m128i tLo = _mm_unpacklo_epi8(t, zero);
    const __m128i tHi = _mm_unpackhi_epi8(t, zero);
    const __m128i dLo = _mm_unpacklo_epi8(d, zero);
    const __m128i dHi = _mm_unpackhi_epi8(d, zero);
    const __m128i lo = BlendLanes<op, Neutral, Full>(dLo, tLo, SpreadAlpha(tLo), k, p.x4);
    const __m128i hi = BlendLanes<op, Neutral, Full>(dHi, tHi, SpreadAlpha(tHi), k, p.x4);
    __m128i r = _mm_packus_epi16(lo, hi);
    if (op != Op::None && p.keepOpaque)
        r = _mm_or_si128(r, _mm_andnot_si128(clear, _mm_set1_epi32(static_cast<int>(0xFF000000u))));
    if (clearMask != 0) // a clear texel leaves its pixel as it was
        r = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, r));
    _mm_storeu_si128(to, r);
}

// The last one to three pixels, padded with clear texels, which change nothing.
template <Op op, bool Neutral, bool Full>
inline void Sse2Tail(const Params& p, const Lanes& k, std::uint32_t* dst, const std::uint32_t* texels, int count)
{
    std::uint32_t t[4] = {texels[0], count > 1 ? texels[1] : 0u, count > 2 ? texels[2] : 0u, 0u};
    std::uint32_t d[4] = {dst[0], count > 1 ? dst[1] : 0u, count > 2 ? dst[2] : 0u, 0u};
    Sse2Four<op, Neutral, Full>(p, k, d, t);
    dst[0] = d[0];
    if (count > 1)
        dst[1] = d[1];
    if (count > 2)
        dst[2] = d[2];
}

template <Op op, bool Neutral, bool Full>
void Sse2Run(const Params& p, std::uint32_t* dst, const std::uint32_t* texels, int count)
{
    const Lanes k(p);
    int i = 0;
    for (; i + 4 <= count; i += 4)
        Sse2Four<op, Neutral, Full>(p, k, dst + i, texels + i);
    if (i < count)
        Sse2Tail<op, Neutral, Full>(p, k, dst + i, texels + i, count - i);
}

template <Op op>
SpanBlender::Run Sse2For(const Params& p)
{
    if (p.param == 255)
        return p.neutral ? &Sse2Run<op, true, true> : &Sse2Run<op, false, true>;
    return p.neutral ? &Sse2Run<op, true, false> : &Sse2Run<op, false, false>;
}

// Every mode but multiply (its rounding divides by 255 x 65025; it stays with the scalar loop).
SpanBlender::Run Sse2Kernel(const Params& p)
{
    switch (p.op) {
    case Op::None:
        return p.neutral ? &Sse2Run<Op::None, true, true> : &Sse2Run<Op::None, false, true>;
    case Op::Alpha:
        return Sse2For<Op::Alpha>(p);
    case Op::Add:
        return Sse2For<Op::Add>(p);
    case Op::Subtract:
        return Sse2For<Op::Subtract>(p);
    case Op::Inverse:
        return Sse2For<Op::Inverse>(p);
    default:
        return nullptr;
    }
}

// --- AVX2: the SSE2 steps on eight pixels -----------------------------------------------------
// The 256-bit unpack, shuffle and pack instructions work within each 128-bit half, which keeps
// every pixel's lanes together and the pixels in order.

#define SPAN_AVX2 __attribute__((target("avx2")))

SPAN_AVX2 inline __m256i Div255Lanes8(__m256i v)
{
    const __m256i one = _mm256_set1_epi16(1);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(v, one), _mm256_srli_epi16(v, 8)), 8);
}

SPAN_AVX2 inline __m256i SpreadAlpha8(__m256i unpacked)
{
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(unpacked, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

struct Lanes8
{
    __m256i bright;
    __m256i alphaLane;
    __m256i alpha255;
    __m256i c127;
    __m256i c255;
    __m256i c16225;
    __m256i param;

    SPAN_AVX2 explicit Lanes8(const Params& p)
        : bright(_mm256_broadcastsi128_si256(
              _mm_setr_epi16(static_cast<short>(p.bright[0]), static_cast<short>(p.bright[1]),
                             static_cast<short>(p.bright[2]), 255, static_cast<short>(p.bright[0]),
                             static_cast<short>(p.bright[1]), static_cast<short>(p.bright[2]), 255)))
        , alphaLane(_mm256_broadcastsi128_si256(_mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1)))
        , alpha255(_mm256_broadcastsi128_si256(_mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255)))
        , c127(_mm256_set1_epi16(127))
        , c255(_mm256_set1_epi16(255))
        , c16225(_mm256_set1_epi16(16225))
        , param(_mm256_set1_epi16(static_cast<short>(p.param)))
    {
    }
};

SPAN_AVX2 inline __m256i BrightenLanes8(__m256i t, const Lanes8& k, bool x4)
{
    __m256i m = _mm256_mullo_epi16(t, k.bright);
    if (!x4)
        return Div255Lanes8(_mm256_add_epi16(m, k.c127));
    m = _mm256_min_epu16(m, k.c16225);
    const __m256i c = Div255Lanes8(_mm256_add_epi16(_mm256_slli_epi16(m, 2), k.c127));
    return _mm256_blendv_epi8(c, t, k.alphaLane);
}

SPAN_AVX2 inline __m256i MixLanes8(__m256i d, __m256i s, __m256i a, const Lanes8& k)
{
    const __m256i v = _mm256_add_epi16(_mm256_mullo_epi16(d, _mm256_sub_epi16(k.c255, a)), _mm256_mullo_epi16(s, a));
    return Div255Lanes8(_mm256_add_epi16(v, k.c127));
}

SPAN_AVX2 inline __m256i Div65025Lanes8(__m256i x)
{
    const __m256i y = _mm256_add_epi32(x, _mm256_set1_epi32(static_cast<int>(kFull / 2)));
    __m256i q = _mm256_srli_epi32(y, 16);
    __m256i r = _mm256_sub_epi32(y, _mm256_add_epi32(_mm256_sub_epi32(_mm256_slli_epi32(q, 16), _mm256_slli_epi32(q, 9)), q));
    const __m256i below = _mm256_set1_epi32(static_cast<int>(kFull - 1));
    __m256i over = _mm256_cmpgt_epi32(r, below);
    q = _mm256_sub_epi32(q, over);
    r = _mm256_sub_epi32(r, _mm256_and_si256(over, _mm256_set1_epi32(static_cast<int>(kFull))));
    over = _mm256_cmpgt_epi32(r, below);
    return _mm256_sub_epi32(q, over);
}

SPAN_AVX2 inline __m256i MixWide8(__m256i x, __m256i y, __m256i z, __m256i w)
{
    const __m256i xyLo = _mm256_mullo_epi16(x, y);
    const __m256i xyHi = _mm256_mulhi_epu16(x, y);
    const __m256i zwLo = _mm256_mullo_epi16(z, w);
    const __m256i zwHi = _mm256_mulhi_epu16(z, w);
    const __m256i low = _mm256_add_epi32(_mm256_unpacklo_epi16(xyLo, xyHi), _mm256_unpacklo_epi16(zwLo, zwHi));
    const __m256i high = _mm256_add_epi32(_mm256_unpackhi_epi16(xyLo, xyHi), _mm256_unpackhi_epi16(zwLo, zwHi));
    return _mm256_packs_epi32(Div65025Lanes8(low), Div65025Lanes8(high));
}

template <Op op, bool Neutral, bool Full>
SPAN_AVX2 inline __m256i BlendLanes8(__m256i d, __m256i t, __m256i a, const Lanes8& k, bool x4)
{
    const __m256i c = Neutral ? t : BrightenLanes8(t, k, x4);
    if constexpr (op == Op::None) {
        return _mm256_or_si256(_mm256_andnot_si256(k.alphaLane, c), k.alpha255);
    } else {
        const __m256i ap = Full ? a : _mm256_mullo_epi16(a, k.param);
        const __m256i rest = _mm256_sub_epi16(_mm256_set1_epi16(static_cast<short>(kFull)), ap);
        if constexpr (op == Op::Alpha || op == Op::Inverse) {
            const __m256i colour = op == Op::Alpha ? c : _mm256_sub_epi16(k.c255, c);
            const __m256i s = _mm256_blendv_epi8(colour, k.alpha255, k.alphaLane);
            if constexpr (Full)
                return MixLanes8(d, s, a, k);
            return MixWide8(d, rest, s, ap);
        } else {
            const __m256i s = _mm256_blendv_epi8(c, _mm256_sub_epi16(k.c255, d), k.alphaLane);
            const __m256i e = Full ? Div255Lanes8(_mm256_add_epi16(_mm256_mullo_epi16(s, a), k.c127))
                                   : MixWide8(s, ap, _mm256_setzero_si256(), _mm256_setzero_si256());
            if constexpr (op == Op::Add)
                return _mm256_add_epi16(d, e);
            return _mm256_blendv_epi8(_mm256_subs_epu16(d, e), _mm256_add_epi16(d, e), k.alphaLane);
        }
    }
}

template <Op op, bool Neutral, bool Full>
SPAN_AVX2 inline void Avx2Eight(const Params& p, const Lanes8& k, std::uint32_t* out, const std::uint32_t* texels)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels));
    const __m256i alpha = _mm256_srli_epi32(t, 24);
    const __m256i clear = _mm256_cmpeq_epi32(alpha, zero);
    const unsigned clearMask = static_cast<unsigned>(_mm256_movemask_epi8(clear));
    if (clearMask == 0xFFFFFFFFu)
        return;
    __m256i* to = reinterpret_cast<__m256i*>(out);
    if constexpr (op == Op::Alpha && Full) {
        if (clearMask == 0
            && static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, _mm256_set1_epi32(255))))
                == 0xFFFFFFFFu) {
            // Opaque texels at full strength replace the pixels: only their brightness is left to
            // work out (the x4 modes' most of all, drawn so for most pictures).
            if constexpr (Neutral) {
                _mm256_storeu_si256(to, t);
            } else {
                const __m256i lo = BlendLanes8<Op::None, false, true>(zero, _mm256_unpacklo_epi8(t, zero), zero, k, p.x4);
                const __m256i hi = BlendLanes8<Op::None, false, true>(zero, _mm256_unpackhi_epi8(t, zero), zero, k, p.x4);
                _mm256_storeu_si256(to, _mm256_packus_epi16(lo, hi));
            }
            return;
        }
    }
    const __m256i d = _mm256_loadu_si256(to);
    const __m256i tLo = _mm256_unpacklo_epi8(t, zero);
    const __m256i tHi = _mm256_unpackhi_epi8(t, zero);
    const __m256i lo = BlendLanes8<op, Neutral, Full>(_mm256_unpacklo_epi8(d, zero), tLo, SpreadAlpha8(tLo), k, p.x4);
    const __m256i hi = BlendLanes8<op, Neutral, Full>(_mm256_unpackhi_epi8(d, zero), tHi, SpreadAlpha8(tHi), k, p.x4);
    __m256i r = _mm256_packus_epi16(lo, hi);
    if (op != Op::None && p.keepOpaque)
        r = _mm256_or_si256(r, _mm256_andnot_si256(clear, _mm256_set1_epi32(static_cast<int>(0xFF000000u))));
    if (clearMask != 0)
        r = _mm256_blendv_epi8(r, d, clear);
    _mm256_storeu_si256(to, r);
}

template <Op op, bool Neutral, bool Full>
SPAN_AVX2 void Avx2Run(const Params& p, std::uint32_t* dst, const std::uint32_t* texels, int count)
{
    const Lanes8 k(p);
    int i = 0;
    for (; i + 8 <= count; i += 8)
        Avx2Eight<op, Neutral, Full>(p, k, dst + i, texels + i);
    if (i < count) {
        // The last one to seven pixels, padded with clear texels, which change nothing.
        const __m256i lanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(count - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        alignas(32) std::uint32_t t[8];
        alignas(32) std::uint32_t d[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(t), _mm256_maskload_epi32(reinterpret_cast<const int*>(texels + i), lanes));
        _mm256_store_si256(reinterpret_cast<__m256i*>(d), _mm256_maskload_epi32(reinterpret_cast<const int*>(dst + i), lanes));
        Avx2Eight<op, Neutral, Full>(p, k, d, t);
        _mm256_maskstore_epi32(reinterpret_cast<int*>(dst + i), lanes, _mm256_load_si256(reinterpret_cast<const __m256i*>(d)));
    }
}

template <Op op>
SpanBlender::Run Avx2For(const Params& p)
{
    if (p.param == 255)
        return p.neutral ? &Avx2Run<op, true, true> : &Avx2Run<op, false, true>;
    return p.neutral ? &Avx2Run<op, true, false> : &Avx2Run<op, false, false>;
}

// The same cases as the SSE2 kernel.
SpanBlender::Run Avx2Kernel(const Params& p)
{
    switch (p.op) {
    case Op::None:
        return p.neutral ? &Avx2Run<Op::None, true, true> : &Avx2Run<Op::None, false, true>;
    case Op::Alpha:
        return Avx2For<Op::Alpha>(p);
    case Op::Add:
        return Avx2For<Op::Add>(p);
    case Op::Subtract:
        return Avx2For<Op::Subtract>(p);
    case Op::Inverse:
        return Avx2For<Op::Inverse>(p);
    default:
        return nullptr;
    }
}

#endif // SPAN_BLENDER_X86

// A parameter of 0 in a blending mode: no texel changes a pixel.
void NothingRun(const Params&, std::uint32_t*, const std::uint32_t*, int) {}

Op OpOf(int mode)
{
    switch (mode) {
    case BlendNone:
        return Op::None;
    case BlendAdd:
    case BlendAddX4:
        return Op::Add;
    case BlendSubtract:
        return Op::Subtract;
    case BlendMultiply:
        return Op::Multiply;
    case BlendInverse:
        return Op::Inverse;
    default: // alpha and the modes drawn as alpha
        return Op::Alpha;
    }
}

} // namespace

SpanBlender::SpanBlender(const DrawQuadRequest& request, bool keepOpaque, RasterKernel kernel)
{
    Params& p = m_Params;
    p.op = OpOf(request.blendMode);
    p.param = static_cast<std::uint32_t>(std::clamp(request.blendParam, 0, 255));
    p.x4 = request.blendMode == BlendAlphaX4 || request.blendMode == BlendAddX4;
    p.bright[0] = request.blue;
    p.bright[1] = request.green;
    p.bright[2] = request.red;
    // Only brightness 255 outside the x4 modes maps every channel value to itself.
    p.neutral = !p.x4 && request.red == 255 && request.green == 255 && request.blue == 255;
    p.keepOpaque = keepOpaque;
    m_Run = ScalarKernel(p);
#if SPAN_BLENDER_X86
    if (kernel == RasterKernel::Avx2) {
        if (const Run run = Avx2Kernel(p))
            m_Run = run;
    } else if (kernel == RasterKernel::Sse2) {
        if (const Run run = Sse2Kernel(p))
            m_Run = run;
    }
#else
    (void)kernel;
#endif
    if (DrawsNothing())
        m_Run = &NothingRun;
}

void SpanBlender::BrightenX4(std::uint32_t* texels, std::size_t count)
{
    constexpr std::uint32_t kNeutralX4 = 64;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t t = texels[i];
        std::uint32_t out = t & 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8)
            out |= Brighten((t >> shift) & 0xFFu, kNeutralX4, true) << shift;
        texels[i] = out;
    }
}

std::uint32_t SpanBlender::BlendOne(std::uint32_t dst, std::uint32_t texel) const
{
    const Params& p = m_Params;
    switch (p.op) {
    case Op::None:
        return p.neutral ? BlendTexel<Op::None, true>(p, dst, texel) : BlendTexel<Op::None, false>(p, dst, texel);
    case Op::Add:
        return p.neutral ? BlendTexel<Op::Add, true>(p, dst, texel) : BlendTexel<Op::Add, false>(p, dst, texel);
    case Op::Subtract:
        return p.neutral ? BlendTexel<Op::Subtract, true>(p, dst, texel)
                         : BlendTexel<Op::Subtract, false>(p, dst, texel);
    case Op::Multiply:
        return p.neutral ? BlendTexel<Op::Multiply, true>(p, dst, texel)
                         : BlendTexel<Op::Multiply, false>(p, dst, texel);
    case Op::Inverse:
        return p.neutral ? BlendTexel<Op::Inverse, true>(p, dst, texel)
                         : BlendTexel<Op::Inverse, false>(p, dst, texel);
    default:
        return p.neutral ? BlendTexel<Op::Alpha, true>(p, dst, texel) : BlendTexel<Op::Alpha, false>(p, dst, texel);
    }
}

} // namespace platform
