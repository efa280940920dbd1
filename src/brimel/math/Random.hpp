// The game's one random generator (MT19937). Main thread only. Replays depend on the exact
// order of draws, so every random number of the game comes from here.
#pragma once

#include <cstdint>
#include <random>

namespace Brimel {

std::mt19937& GetRandomGenerator();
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
