#include "brimel/math/Angle.hpp"

#include "brimel/math/SaturatingCast.hpp"

#include <cmath>
#include <cstdlib>

namespace Brimel {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kAtanScale = 8192;

std::array<float, 65536> BuildSinTable()
{
    std::array<float, 65536> table {};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<float>(std::sin(2.0 * kPi * static_cast<double>(i) / 65536.0));
    return table;
}

// Pi is taken in single precision on purpose: the slightly larger constant puts three entries
// (1269, 6638 and 8192) one below the exact value, and those stored values are part of the
// game's behaviour.
std::array<int, kAtanTableSize> BuildAtanTable()
{
    std::array<int, kAtanTableSize> table {};
    const double pi = static_cast<double>(static_cast<float>(kPi));
    for (int k = 0; k < kAtanTableSize; ++k)
        table[static_cast<std::size_t>(k)] = static_cast<int>(std::atan(k / 8192.0) * 32768.0 / pi);
    return table;
}

int Atan(std::int64_t index)
{
    // The index is n * 8192 / d with n <= d, so it lies in 0..8192; the clamp only guards
    // against a caller's arithmetic slip.
    if (index < 0)
        index = 0;
    if (index > kAtanScale)
        index = kAtanScale;
    return GetAtanTable()[static_cast<std::size_t>(index)];
}

} // namespace

const std::array<float, 65536>& GetSinTable()
{
    static const std::array<float, 65536> table = BuildSinTable();
    return table;
}

const std::array<int, kAtanTableSize>& GetAtanTable()
{
    static const std::array<int, kAtanTableSize> table = BuildAtanTable();
    return table;
}

float Sin16(int angle) { return GetSinTable()[static_cast<unsigned>(angle) & 0xFFFFu]; }

float Cos16(int angle) { return GetSinTable()[(static_cast<unsigned>(angle) + 0x4000u) & 0xFFFFu]; }

int Atan2Int(int xIn, int yIn)
{
    // 64 bits so that x * 8192 cannot overflow for any int; results in range are unchanged.
    const std::int64_t x = xIn;
    const std::int64_t y = yIn;
    if (x == 0)
        return y < 0 ? 0xC000 : 0x4000;
    if (y == 0)
        return x < 0 ? 0x8000 : 0;
    const std::int64_t ax = x < 0 ? -x : x;
    const std::int64_t ay = y < 0 ? -y : y;
    if (x > 0 && y > 0)
        return ax < ay ? 0x4000 - Atan(ax * kAtanScale / ay) : Atan(ay * kAtanScale / ax);
    if (x < 0 && y > 0)
        return ax < ay ? 0x4000 + Atan(ax * kAtanScale / ay) : 0x8000 - Atan(ay * kAtanScale / ax);
    if (x < 0 && y < 0)
        return ax < ay ? 0xC000 - Atan(ax * kAtanScale / ay) : 0x8000 + Atan(ay * kAtanScale / ax);
    return ax < ay ? 0xC000 + Atan(ax * kAtanScale / ay) : 0x10000 - Atan(ay * kAtanScale / ax);
}

int Atan2Float(float x, float y)
{
    if (std::isnan(x) || std::isnan(y))
        return 0;
    if (x == 0.0f)
        return y < 0.0f ? 0xC000 : 0x4000;
    if (y == 0.0f)
        return x < 0.0f ? 0x8000 : 0;
    const float ax = std::fabs(x);
    const float ay = std::fabs(y);
    // truncate(truncate(truncate(n) * 8192) / d): the numerator loses its fraction before it
    // is scaled, so magnitudes below 1 index entry 0. The product is formed in double (exact,
    // where an int product would overflow for large magnitudes) and divided in single
    // precision as before; the index is clamped by Atan.
    auto index = [](float n, float d) -> std::int64_t {
        const auto numerator = static_cast<float>(std::trunc(static_cast<double>(n)) * kAtanScale);
        return SaturatingFloatToInt(static_cast<double>(numerator / d));
    };
    if (x > 0.0f && y > 0.0f)
        return ax < ay ? 0x4000 - Atan(index(ax, ay)) : Atan(index(ay, ax));
    if (x < 0.0f && y > 0.0f)
        return ax < ay ? 0x4000 + Atan(index(ax, ay)) : 0x8000 - Atan(index(ay, ax));
    if (x < 0.0f && y < 0.0f)
        return ax < ay ? 0xC000 - Atan(index(ax, ay)) : 0x8000 + Atan(index(ay, ax));
    return ax < ay ? 0xC000 + Atan(index(ax, ay)) : 0x10000 - Atan(index(ay, ax));
}

} // namespace Brimel
