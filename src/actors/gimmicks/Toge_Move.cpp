#include "actors/gimmicks/Toge_Move.hpp"

#include "actors/gimmicks/BodyContact.hpp"
#include "actors/gimmicks/TogeBall.hpp"
#include "brimel/math/SaturatingCast.hpp"

#include <cstdint>

namespace {

constexpr float kDamage = 11.0f;
constexpr float kBigSize = 31.0f;
constexpr float kBigScale = 2.0f;
// It moves only while its box is this far inside the view.
constexpr float kViewInset = 5.0f;
// The roll: spin per frame per pixel of speed.
constexpr float kSpinPerSpeed = 500.0f;

} // namespace

void Toge_Move::Action()
{
    damage = kDamage;
    if (param == 3 || param == 4 || param == 5) {
        radius = kBigSize;
        halfSizeX = kBigSize;
        halfSizeY = kBigSize;
        scale = kBigScale;
    }
    if (BoxOverlapsViewInset(*this, kViewInset))
        MoveWithGravity();
}

void Toge_Move::Update()
{
    if (height <= 0.0f)
        CollideWorld();
}

void Toge_Move::Draw()
{
    // Wrapping arithmetic: the spin only ever turns the picture.
    const auto step = static_cast<std::uint32_t>(Brimel::SaturatingFloatToInt(speed * kSpinPerSpeed));
    spin = static_cast<std::int32_t>(static_cast<std::uint32_t>(spin) + step);
    if (spin > 0xFFFF)
        spin -= 0x10000;
    wellInView = 1;
    DrawSpikeBall(*this, height, spin);
}
