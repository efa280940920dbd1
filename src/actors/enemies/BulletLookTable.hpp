// How each enemy-bullet pattern looks: one row a pattern group, giving the picture (a cell of a
// sheet, or a rectangle of the bullet picture placed by the pattern number), how it turns, its
// colour, and the radius and tag its drawing hands the bullet. Data only: the bullet's drawing
// reads it, and the object manager sizes a bullet it starts by it.
#pragma once

#include <array>
#include <cstdint>

namespace bullet_looks {

// Cell: a cell of `sheet` (cell column; -1 when the pattern picks it) at `size` times scale.
// Rect: a rectangle of the bullet picture (slot 22) at x = ax n + bx, y = ay n + by for pattern n,
// drawn `width` x `height` with its top-left half that size above and left of the bullet.
enum class Picture : std::uint8_t
{
    Cell,
    Rect
};
enum class Turn : std::uint8_t
{
    None,     // unturned
    Movement, // the flight angle
    Spin,     // the bullet's spin
    MovementOrSpinWhileFalling,
};
// A colour whose alpha byte is 0 takes the bullet's own alpha.
inline constexpr std::uint32_t kGrey = 0x00404040u;
inline constexpr std::uint32_t kWhite = 0x00FFFFFFu;
inline constexpr std::uint32_t kDarkGrey = 0xFF404040u;

struct BulletLook
{
    int first;
    int last;
    Picture picture;
    int sheet;
    int cell;
    int ax, bx, ay, by; // source rectangle origin by pattern (Rect)
    int srcWidth, srcHeight;
    float width, height; // destination size (Rect) or scale in `width` (Cell)
    Turn turn;
    std::uint32_t colour;
    float radius;
    std::int32_t touchTag;
};

using enum Picture;
using enum Turn;

inline constexpr std::array<BulletLook, 25> kBulletLooks {{
    {36, 36, Cell, 48, 1, 0, 0, 0, 0, 0, 0, 0.3f, 0.0f, Movement, kGrey, 10.0f, 0},
    {41, 41, Rect, 22, 0, 0, 457, 0, 216, 78, 52, 78.0f, 52.0f, Movement, 0x00FAE6E6u, 20.0f, 4},
    {42, 42, Rect, 22, 0, 0, 457, 0, 216, 78, 52, 156.0f, 104.0f, Movement, kWhite, 40.0f, 4},
    {4, 7, Rect, 22, 0, 49, -196, 0, 0, 49, 49, 49.0f, 49.0f, Spin, kWhite, 19.0f, 0},
    {8, 11, Rect, 22, 0, 50, -400, 0, 49, 50, 28, 50.0f, 28.0f, MovementOrSpinWhileFalling, kWhite, 12.0f, 0},
    {12, 15, Rect, 22, 0, 50, -528, 0, 78, 50, 50, 50.0f, 50.0f, Spin, kWhite, 22.0f, 0},
    {16, 19, Rect, 22, 0, 52, -760, 0, 129, 52, 52, 52.0f, 52.0f, Spin, kWhite, 23.0f, 0},
    {20, 23, Rect, 22, 0, 57, -859, 0, 76, 57, 60, 57.0f, 60.0f, Movement, kWhite, 23.0f, 0},
    {24, 27, Rect, 22, 0, 74, -1576, 0, 1, 74, 74, 74.0f, 74.0f, Spin, kWhite, 23.0f, 0},
    {28, 31, Rect, 22, 0, 114, -3192, 0, 182, 114, 114, 114.0f, 114.0f, Spin, kWhite, 50.0f, 0},
    {32, 35, Rect, 22, 0, 114, -3151, 0, 1, 58, 58, 58.0f, 58.0f, Spin, kWhite, 24.0f, 0},
    {37, 37, Cell, 23, 1, 0, 0, 0, 0, 0, 0, 0.5f, 0.0f, Spin, kDarkGrey, 22.0f, 8},
    {38, 39, Cell, 49, 0, 0, 0, 0, 0, 0, 0, 1.0f, 0.0f, Movement, kDarkGrey, 9.0f, 0},
    {40, 40, Cell, 53, -1, 0, 0, 0, 0, 0, 0, 0.7f, 0.0f, Movement, 0x00505019u, 20.0f, 7},
    {43, 45, Rect, 22, 0, 0, 459, 54, -2044, 110, 36, 110.0f, 36.0f, Movement, kWhite, 10.0f, 0},
    {55, 58, Cell, 27, -1, 0, 0, 0, 0, 0, 0, 1.0f, 0.0f, Movement, kGrey, 10.0f, 0},
    {46, 46, Cell, 47, -1, 0, 0, 0, 0, 0, 0, 1.0f, 0.0f, Spin, kDarkGrey, 15.0f, 6},
    {47, 47, Cell, 54, 0, 0, 0, 0, 0, 0, 0, 0.5f, 0.0f, Spin, kGrey, 15.0f, 3},
    {48, 48, Cell, 71, -1, 0, 0, 0, 0, 0, 0, 2.0f, 0.0f, None, kDarkGrey, 15.0f, 6},
    {49, 49, Cell, 68, 0, 0, 0, 0, 0, 0, 0, 1.0f, 0.0f, None, 0x00464680u, 15.0f, 6},
    {50, 50, Cell, 48, 2, 0, 0, 0, 0, 0, 0, 1.2f, 0.0f, None, kGrey, 20.0f, 3},
    {51, 51, Cell, 50, 1, 0, 0, 0, 0, 0, 0, 1.0f, 0.0f, None, 0xDC403216u, 15.0f, 0},
    {52, 52, Cell, 50, 1, 0, 0, 0, 0, 0, 0, 1.0f, 0.0f, None, 0xE62D2858u, 30.0f, 0},
    {1, 1, Cell, 78, 0, 0, 0, 0, 0, 0, 0, 1.0f, 0.0f, Spin, 0xBE404040u, 20.0f, 5},
    {54, 54, Cell, 48, 4, 0, 0, 0, 0, 0, 0, 1.0f, 0.0f, Movement, 0xF07C3636u, 20.0f, 5},
}};

// The look of a pattern, or null for a pattern that draws nothing.
constexpr const BulletLook* FindLook(int pattern)
{
    for (const BulletLook& look : kBulletLooks)
        if (pattern >= look.first && pattern <= look.last)
            return &look;
    return nullptr;
}

// The radius of a bullet that draws nothing, and of one not yet drawn.
inline constexpr float kDefaultRadius = 10.0f;

// The radius a pattern's drawing gives a bullet (what the damage test uses), so a record handed
// out again never hurts with its last occupant's size.
constexpr float RadiusOfPattern(int pattern)
{
    const BulletLook* look = FindLook(pattern);
    return look ? look->radius : kDefaultRadius;
}

} // namespace bullet_looks
