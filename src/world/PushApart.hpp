// Which objects push a map object apart from them: the test `SeparateOverlaps` runs on the circle
// grid's copies, one copy at a time for the full scan and a block of them at once for the grid.
// Both give the same answer for every copy, NaN and infinite values included.
#pragma once

#include "world/CircleGrid.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

class PushApart
{
public:
    using Circle = CircleGrid::Circle;
    using Lanes = CircleGrid::Lanes;

    explicit PushApart(const Circle& self)
        : m_Self(self)
    {
    }

    // Whether o pushes the object. Every part is worked out, whatever the others give: in a crowd
    // most pairs push, and a test without branches runs faster over hundreds of them than one
    // that stops early.
    bool Pushes(const Circle& o) const
    {
        const Parts parts = PartsOf(o.x, o.y, o.radius, o.mass, o.id, o.pushable, o.removed);
        bool touches = parts.inside;
        if (parts.unsure) [[unlikely]]
            touches = Touches(o.x, o.y, o.radius);
        return parts.candidate & touches;
    }

    // The same test of every lane of a block: bit n for lane n. The parts that need no root are
    // worked out four lanes at a time where the processor has SSE2 (every x86-64 has), each lane
    // with the same rounding as alone; the root is taken after, for the lanes near the edge only.
    std::uint32_t operator()(const Lanes& o) const
    {
        std::uint32_t taken = 0;
        std::uint32_t unsure = 0;
#if defined(__SSE2__)
        for (int half = 0; half < Lanes::kWidth; half += 4) {
            const Masks masks = FourLanes(o, half);
            taken |= masks.taken << half;
            unsure |= masks.unsure << half;
        }
#else
        for (int lane = 0; lane < Lanes::kWidth; ++lane) {
            const Parts parts
                = PartsOf(o.x[lane], o.y[lane], o.radius[lane], o.mass[lane], o.id[lane], o.pushable[lane], o.removed[lane]);
            taken |= static_cast<std::uint32_t>(parts.candidate & parts.inside) << lane;
            unsure |= static_cast<std::uint32_t>(parts.candidate & parts.unsure) << lane;
        }
#endif
        for (; unsure != 0; unsure &= unsure - 1) [[unlikely]] {
            const int lane = std::countr_zero(unsure);
            if (Touches(o.x[lane], o.y[lane], o.radius[lane]))
                taken |= 1u << lane;
        }
        return taken;
    }

#if defined(__x86_64__)
    // Whether the processor runs Avx2 below.
    static bool Avx2Runs()
    {
        static const bool runs = [] {
            __builtin_cpu_init();
            return __builtin_cpu_supports("avx2") != 0;
        }();
        return runs;
    }

    // The same as operator(), the eight lanes at once with AVX2.
    __attribute__((target("avx2"))) std::uint32_t Avx2(const Lanes& o) const
    {
        const __m256 x = _mm256_loadu_ps(o.x);
        const __m256 y = _mm256_loadu_ps(o.y);
        const __m256 radius = _mm256_loadu_ps(o.radius);
        const __m256 mass = _mm256_loadu_ps(o.mass);
        const __m256i id = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(o.id));
        const __m256i pushable = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(o.pushable)));
        const __m256i removed = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(o.removed)));
        const __m256i zero = _mm256_setzero_si256();
        const __m256 notOther = _mm256_castsi256_ps(_mm256_cmpeq_epi32(id, _mm256_set1_epi32(m_Self.id)));
        const __m256 notPushable = _mm256_castsi256_ps(_mm256_cmpeq_epi32(pushable, zero));
        const __m256 kept = _mm256_castsi256_ps(_mm256_cmpeq_epi32(removed, zero));
        const __m256 heavy = _mm256_cmp_ps(mass, _mm256_set1_ps(m_Self.mass), _CMP_NLT_UQ);
        const __m256 reach = _mm256_add_ps(_mm256_set1_ps(m_Self.radius), radius);
        const __m256 dx = _mm256_sub_ps(_mm256_set1_ps(m_Self.x), x);
        const __m256 dy = _mm256_sub_ps(_mm256_set1_ps(m_Self.y), y);
        const __m256 absDx = _mm256_andnot_ps(_mm256_set1_ps(-0.0f), dx);
        const __m256 sideways = _mm256_cmp_ps(
            absDx, _mm256_add_ps(_mm256_mul_ps(reach, _mm256_set1_ps(1.0001f)), _mm256_set1_ps(0.001f)), _CMP_NGT_UQ);
        const __m256 square = _mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy));
        const __m256 plain = _mm256_and_ps(_mm256_cmp_ps(reach, _mm256_set1_ps(0x1p-40f), _CMP_GE_OQ),
                                           _mm256_cmp_ps(reach, _mm256_set1_ps(0x1p60f), _CMP_LE_OQ));
        const __m256 reachSquare = _mm256_mul_ps(reach, reach);
        const __m256 inside = _mm256_blendv_ps(_mm256_set1_ps(-1.0f),
                                               _mm256_mul_ps(reachSquare, _mm256_set1_ps(1.0f - 0x1p-16f)), plain);
        const __m256 outside = _mm256_blendv_ps(_mm256_set1_ps(std::numeric_limits<float>::infinity()),
                                                _mm256_mul_ps(reachSquare, _mm256_set1_ps(1.0f + 0x1p-16f)), plain);
        const __m256 candidate
            = _mm256_andnot_ps(notOther, _mm256_andnot_ps(notPushable, _mm256_and_ps(_mm256_and_ps(heavy, kept), sideways)));
        const __m256 in = _mm256_cmp_ps(square, inside, _CMP_LE_OQ);
        const __m256 unsureLanes = _mm256_andnot_ps(in, _mm256_cmp_ps(square, outside, _CMP_NGT_UQ));
        std::uint32_t taken = static_cast<std::uint32_t>(_mm256_movemask_ps(_mm256_and_ps(candidate, in)));
        std::uint32_t unsure = static_cast<std::uint32_t>(_mm256_movemask_ps(_mm256_and_ps(candidate, unsureLanes)));
        for (; unsure != 0; unsure &= unsure - 1) [[unlikely]] {
            const int lane = std::countr_zero(unsure);
            if (Touches(o.x[lane], o.y[lane], o.radius[lane]))
                taken |= 1u << lane;
        }
        return taken;
    }
#endif

private:
    struct Parts
    {
        std::uint8_t candidate; // another object that may push and is not too far sideways
        std::uint8_t inside;    // surely within reach
        std::uint8_t unsure;    // neither surely within reach nor surely beyond: the root decides
    };

    Parts PartsOf(float x, float y, float radius, float mass, std::int32_t id, std::uint8_t pushable,
                  std::uint8_t removed) const
    {
        // Only an equal or heavier object pushes; a lighter one is pushed by this one in its own
        // turn.
        const bool other = id != m_Self.id;
        const bool may = (pushable != 0) & !(mass < m_Self.mass) & (removed == 0);
        const float reach = m_Self.radius + radius;
        // Further apart sideways than the reach: the margin keeps this from rejecting a pair the
        // rounded distance lets touch, but it does reject one whose other centre has a NaN y,
        // which the distance alone would let through.
        const bool sideways = !(std::fabs(m_Self.x - x) > reach * 1.0001f + 0.001f);
        // Within reach as the rounded distance says, sqrt(dx * dx + dy * dy) <= reach, but with
        // the root taken only near the edge: elsewhere the square compares with the reach's
        // square the same way, as the margin of 1 in 65,536 is far wider than the rounding of the
        // squares and of the root (for a reach neither tiny nor huge; any other reach, and a NaN,
        // takes the root).
        const float dx = m_Self.x - x;
        const float dy = m_Self.y - y;
        const float square = dx * dx + dy * dy;
        const bool plain = (reach >= 0x1p-40f) & (reach <= 0x1p60f);
        const float inside = plain ? reach * reach * (1.0f - 0x1p-16f) : -1.0f;
        const float outside = plain ? reach * reach * (1.0f + 0x1p-16f) : std::numeric_limits<float>::infinity();
        const bool in = square <= inside;
        return {.candidate = static_cast<std::uint8_t>(other & may & sideways),
                .inside = static_cast<std::uint8_t>(in),
                .unsure = static_cast<std::uint8_t>(!in & !(square > outside))};
    }

#if defined(__SSE2__)
    struct Masks
    {
        std::uint32_t taken;
        std::uint32_t unsure;
    };
    // PartsOf for lanes first to first + 3, as bits.
    Masks FourLanes(const Lanes& o, int first) const
    {
        const __m128 x = _mm_loadu_ps(o.x + first);
        const __m128 y = _mm_loadu_ps(o.y + first);
        const __m128 radius = _mm_loadu_ps(o.radius + first);
        const __m128 mass = _mm_loadu_ps(o.mass + first);
        const __m128i id = _mm_loadu_si128(reinterpret_cast<const __m128i*>(o.id + first));
        const auto widen = [](const std::uint8_t* bytes) {
            std::int32_t four = 0;
            std::memcpy(&four, bytes, sizeof four);
            const __m128i zero = _mm_setzero_si128();
            return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero), zero);
        };
        const __m128i zero = _mm_setzero_si128();
        const __m128 notOther = _mm_castsi128_ps(_mm_cmpeq_epi32(id, _mm_set1_epi32(m_Self.id)));
        const __m128 notPushable = _mm_castsi128_ps(_mm_cmpeq_epi32(widen(o.pushable + first), zero));
        const __m128 kept = _mm_castsi128_ps(_mm_cmpeq_epi32(widen(o.removed + first), zero));
        const __m128 heavy = _mm_cmpnlt_ps(mass, _mm_set1_ps(m_Self.mass));
        const __m128 reach = _mm_add_ps(_mm_set1_ps(m_Self.radius), radius);
        const __m128 dx = _mm_sub_ps(_mm_set1_ps(m_Self.x), x);
        const __m128 dy = _mm_sub_ps(_mm_set1_ps(m_Self.y), y);
        const __m128 absDx = _mm_andnot_ps(_mm_set1_ps(-0.0f), dx);
        const __m128 sideways = _mm_cmpngt_ps(
            absDx, _mm_add_ps(_mm_mul_ps(reach, _mm_set1_ps(1.0001f)), _mm_set1_ps(0.001f)));
        const __m128 square = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
        const __m128 plain = _mm_and_ps(_mm_cmpge_ps(reach, _mm_set1_ps(0x1p-40f)), _mm_cmple_ps(reach, _mm_set1_ps(0x1p60f)));
        const __m128 reachSquare = _mm_mul_ps(reach, reach);
        const __m128 inside = _mm_or_ps(_mm_and_ps(plain, _mm_mul_ps(reachSquare, _mm_set1_ps(1.0f - 0x1p-16f))),
                                        _mm_andnot_ps(plain, _mm_set1_ps(-1.0f)));
        const __m128 outside
            = _mm_or_ps(_mm_and_ps(plain, _mm_mul_ps(reachSquare, _mm_set1_ps(1.0f + 0x1p-16f))),
                        _mm_andnot_ps(plain, _mm_set1_ps(std::numeric_limits<float>::infinity())));
        const __m128 candidate
            = _mm_andnot_ps(notOther, _mm_andnot_ps(notPushable, _mm_and_ps(_mm_and_ps(heavy, kept), sideways)));
        const __m128 in = _mm_cmple_ps(square, inside);
        const __m128 unsure = _mm_andnot_ps(in, _mm_cmpngt_ps(square, outside));
        return {.taken = static_cast<std::uint32_t>(_mm_movemask_ps(_mm_and_ps(candidate, in))),
                .unsure = static_cast<std::uint32_t>(_mm_movemask_ps(_mm_and_ps(candidate, unsure)))};
    }
#endif

    // The rounded distance within reach.
    bool Touches(float x, float y, float radius) const
    {
        const float dx = m_Self.x - x;
        const float dy = m_Self.y - y;
        return !(std::sqrt(dx * dx + dy * dy) > m_Self.radius + radius);
    }

    Circle m_Self;
};
