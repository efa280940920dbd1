// The yardstick of scripts/fuzz_speed.sh, never fuzzed: a target that does nothing with its
// input, linked with the whole game library and its coverage counters. What it runs in a second
// is libFuzzer's own work for a binary of the targets' size, on this machine at this minute, so
// a target's speed over it holds from one machine, and one minute of a busy one, to the next.
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }
