#include "brimel/math/Random.hpp"

#include "brimel/EngineState.hpp"

namespace Brimel {

RandomGenerator& GetRandomGenerator() { return g_EngineState.random; }

void SeedRandom(std::uint32_t seed) { g_EngineState.random.seed(seed); }

std::uint32_t RandNext() { return g_EngineState.random(); }

void RandSkip(std::uint64_t count) { g_EngineState.random.discard(count); }

int RandInt(int a, int b)
{
    const std::int64_t lo = a < b ? a : b;
    // In 64 bits: over the full int range the span is 2^32, which a 32-bit int cannot hold.
    const std::int64_t span = static_cast<std::int64_t>(b) - lo + 1;
    const std::int64_t pick = static_cast<std::int64_t>(RandNext() >> 1) % span;
    return static_cast<int>(lo + pick);
}

float RandFloat(float a, float b)
{
    const float lo = a < b ? a : b;
    const float fraction = static_cast<float>(RandNext() % 100000001u) / 100000000.0f;
    return lo + fraction * (b - lo);
}

} // namespace Brimel
