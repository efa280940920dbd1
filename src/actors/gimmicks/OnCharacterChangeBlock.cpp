#include "actors/gimmicks/OnCharacterChangeBlock.hpp"

#include "actors/gimmicks/AppearBlock.hpp"

void OnCharacterChangeBlock::Update()
{
    const bool solid = Polarity() == 0 ? param == 0 : param != 0;
    SetBlockKind(solid ? 2 : 0);
}

void OnCharacterChangeBlock::Draw()
{
    // Each polarity has its solid and its open look in one column of the objects' picture.
    const float srcX = Polarity() == 0 ? 96.0f : 128.0f;
    const float srcY = static_cast<float>(Polarity() == 0 ? (10 - param) * 32 : (param + 9) * 32);
    DrawSwitchedBlock(*this, srcX, srcY, blockKind == 2 ? 0xFFFFFFFFu : kOpenColour);
}
