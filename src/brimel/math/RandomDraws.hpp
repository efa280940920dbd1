// The shapes of draw the game takes from the one generator, each written once. Callers that
// want a number below n, a masked draw or a fraction get exactly these bits from exactly one
// RandNext, so recorded replays keep playing the same.
#pragma once

#include "brimel/math/Random.hpp"

#include <cstdint>

namespace Brimel {

// (RandNext / 2) mod n, so 0..n-1 (n >= 1).
inline int RandBelow(std::uint32_t n) { return static_cast<int>((RandNext() >> 1) % n); }
// (RandNext / 2) & mask.
inline int RandMasked(std::uint32_t mask) { return static_cast<int>((RandNext() >> 1) & mask); }
// 0..1 in steps of 1e-8, in single precision.
inline float RandFraction() { return static_cast<float>(RandNext() % 100000001u) / 100000000.0f; }
// The same fraction in double precision, for sums that stay in double before they narrow.
inline double RandFractionDouble() { return static_cast<double>(RandNext() % 100000001u) / 1e8; }
// One draw thrown away, where the sequence must move on although nothing uses the number.
inline void RandDiscard() { static_cast<void>(RandNext()); }

} // namespace Brimel
