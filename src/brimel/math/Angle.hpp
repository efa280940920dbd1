// 16-bit angles (0x10000 a full turn, 0x4000 toward +y, which is down on screen) over constant
// sine and arctangent tables. Use these, never std::sin, so that replays stay deterministic.
#pragma once

#include <array>
#include <cstdint>

namespace Brimel {

constexpr int kAngleFullTurn = 0x10000;
constexpr int kAngleQuarterTurn = 0x4000;
constexpr int kAtanTableSize = 8193;

// 65536 floats, entry i = sin(2 pi i / 65536).
const std::array<float, 65536>& GetSinTable();
// 8193 ints, entry k = atan(k / 8192) * 32768 / pi in single precision, truncated.
const std::array<int, kAtanTableSize>& GetAtanTable();

// Only the low 16 bits of the angle count.
float Sin16(int angle);
float Cos16(int angle);

// Direction of (x, y) in 0..0x10000 (0x10000 just short of a full turn). (0, 0) gives 0x4000.
int Atan2Int(int x, int y);
// The same on floats; magnitudes are truncated to integers before they index the table,
// so magnitudes below 1 give index 0. NaN gives 0.
int Atan2Float(float x, float y);

} // namespace Brimel
