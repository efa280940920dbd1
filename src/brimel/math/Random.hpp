// The game's one random generator (MT19937). Main thread only. Replays depend on the exact
// order of draws, so every random number of the game comes from here.
#pragma once

#include <cstdint>
#include <random>

namespace Brimel {

// The standard MT19937 engine, draw for draw std::mt19937, but in 32-bit words where
// std::mt19937 keeps 64-bit ones: in 32-bit words the compiler renews the state in vector lanes,
// about ten times faster, which the skips over a crowd's unread draws need.
using RandomGenerator = std::mersenne_twister_engine<std::uint32_t, 32, 624, 397, 31, 0x9908b0dfu, 11, 0xffffffffu, 7,
                                                     0x9d2c5680u, 15, 0xefc60000u, 18, 1812433253u>;

RandomGenerator& GetRandomGenerator();
// Seeds once at engine start (from the calendar clock).
void SeedRandom(std::uint32_t seed);

std::uint32_t RandNext();
// Moves the generator on as `count` calls of RandNext would, for draws whose numbers nobody
// reads; much cheaper than drawing them.
void RandSkip(std::uint64_t count);
// In [min(a, b), b]; a > b gives b. Works over the full int range.
int RandInt(int a, int b);
// In [min(a, b), b]; a > b gives b.
float RandFloat(float a, float b);

} // namespace Brimel
