// A town scenery tile (kinds 8 to 10): a map-chip cell drawn as an object, behind the characters
// or, for the front ids, in front of them; some ids are solid and mark their grid cell solid.
// It places itself on its first draw; it changes nothing beyond itself and its grid cell.
#pragma once

#include "world/DrawPriority.hpp"
#include "world/cEnemyObjectBase.hpp"

#include <array>
#include <cstdint>

class cMapFrontObject_Town : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = 8; // the map chips
    static constexpr std::uint16_t kBackPriority = DrawPriority::kBackScenery;
    static constexpr std::uint16_t kFrontPriority = 39717;
    // Chip ids from this one on have no cell on the map-chip sheet: they are never drawn.
    static constexpr std::int32_t kFirstUndrawnId = 992;

    // Solid chip ids: the tile blocks bodies and objects.
    static constexpr std::array<std::int16_t, 291> kSolidIds {
        42, 98, 99, 104, 105, 106, 109, 110, 113, 114, 115, 120, 122, 140, 141, 162, 163, 171, 173, 174, 177, 178, 179,
        184, 185, 186, 209, 218, 233, 234, 237, 238, 270, 280, 282, 292, 294, 295, 335, 352, 353, 356, 357, 358, 359,
        381, 442, 468, 494, 504, 505, 528, 557, 571, 572, 592, 608, 609, 672, 673, 674, 675, 676, 694, 699, 700, 701,
        725, 727, 737, 738, 739, 760, 761, 762, 763, 764, 765, 800, 801, 808, 809, 888, 889, 890, 930, 931, 932, 933,
        934, 952, 957, 1065, 1131, 1132, 1133, 1184, 1185, 1186, 1190, 1234, 1254, 1256, 1258, 1321, 1322, 1323, 1324,
        1364, 1365, 1377, 1378, 1382, 1387, 1388, 1389, 1423, 1440, 1441, 1442, 1451, 1452, 1453, 1459, 1460, 1487, 1504,
        1505, 1506, 1510, 1512, 1513, 1515, 1545, 1546, 1579, 1580, 1643, 1656, 1707, 1725, 1764, 1765, 1767, 1771, 1790,
        1791, 1821, 1822, 1851, 1853, 1854, 1855, 1856, 1857, 1858, 1881, 1882, 1883, 1921, 1922, 1928, 1930, 1931, 1932,
        1944, 1948, 1965, 1966, 1967, 1977, 1978, 1984, 1992, 1997, 2029, 2030, 2031, 2041, 2042, 2048, 2104, 2105, 2106,
        2112, 2113, 2123, 2187, 2205, 2207, 2221, 2222, 2230, 2251, 2298, 2299, 2322, 2324, 2326, 2329, 2386, 2445, 2450,
        2451, 2452, 2456, 2457, 2458, 2459, 2578, 2579, 2580, 2703, 2709, 2749, 2751, 2773, 2775, 2791, 2792, 2793, 2808,
        2813, 2815, 2816, 2818, 2838, 2839, 2858, 2859, 2872, 2918, 2936, 2963, 2964, 2966, 2967, 2984, 2985, 3029, 3032,
        3033, 3046, 3047, 3049, 3112, 3113, 3174, 3175, 3210, 3214, 3274, 3275, 3278, 3335, 3337, 3399, 3401, 3464, 3503,
        3504, 3505, 3527, 3528, 3529, 3565, 3567, 3569, 3625, 3626, 3627, 3631, 3633, 3695, 3697, 3710, 3711, 3753, 3754,
        3755, 3759, 3761, 3774, 3775, 3825, 3897, 3898, 3959, 3963, 4007, 4011,    };
    // Front chip ids: drawn in front of the characters.
    static constexpr std::array<std::int16_t, 89> kFrontIds {
        41, 45, 46, 47, 49, 50, 51, 56, 57, 58, 169, 170, 224, 225, 230, 231, 288, 289, 340, 404, 430, 493, 545, 548,
        549, 551, 614, 661, 662, 663, 992, 993, 1069, 1120, 1121, 1122, 1123, 1124, 1125, 1129, 1257, 1592, 1664, 1665,
        1666, 1699, 1700, 1701, 1703, 1726, 1727, 1728, 1729, 1730, 1731, 1756, 1757, 1758, 1792, 1793, 1794, 1795, 1826,
        1856, 1857, 1858, 1859, 1869, 1880, 1913, 1914, 1933, 2170, 2171, 2172, 2409, 2727, 2728, 2729, 2854, 2982, 2983,
        3708, 3709, 3833, 3834, 3883, 3946, 3947,    };

    static bool IsSolidId(std::int32_t id);
    static bool IsFrontId(std::int32_t id);

    // The first draw places the tile and makes a solid one solid; then the chip's cell.
    void Draw() override;

    // What it reads of its stage row: its chip id comes as the parameter, its place in 64-px
    // steps as the direction less the option (x) and p0 less p1 (y), and a pixel offset as p4 (x)
    // and p5 (y).
    float StepsX() const { return direction - option; }
    float StepsY() const { return range - static_cast<float>(p1Int); }
    float OffsetX() const { return extra0; }
    float OffsetY() const { return extra1; }

    std::uint8_t placed = 0;
    std::uint16_t drawPriority = 0;
};
