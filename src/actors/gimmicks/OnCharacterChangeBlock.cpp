#include "actors/gimmicks/OnCharacterChangeBlock.hpp"

#include "actors/gimmicks/AppearBlock.hpp"

#include <cstdint>

void OnCharacterChangeBlock::Update()
{
    const bool solid = Polarity() == 0 ? param == 0 : param != 0;
    SetBlockKind(solid ? 2 : 0);
}

void OnCharacterChangeBlock::Draw()
{
    // Each polarity has its solid and its open look in one column of the objects' picture.
    const float srcX = Polarity() == 0 ? 96.0f : 128.0f;
    // In 64 bits: `param` is the stage file's until a switch sets it, and may be any int32.
    const std::int64_t p = param;
    const float srcY = static_cast<float>(Polarity() == 0 ? (10 - p) * 32 : (p + 9) * 32);
    DrawSwitchedBlock(*this, srcX, srcY, blockKind == 2 ? 0xFFFFFFFFu : kOpenColour);
}
