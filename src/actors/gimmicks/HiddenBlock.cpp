#include "actors/gimmicks/HiddenBlock.hpp"

#include "actors/gimmicks/AppearBlock.hpp"

void HiddenBlock::Update()
{
    // Its box is the one the factory placed: it never moves.
    SetBlockKind(param == 0 ? 2 : (param == 1 ? 0 : blockKind));
}

void HiddenBlock::Draw()
{
    DrawSwitchedBlock(*this, 160.0f, 160.0f, param == 1 ? AppearBlock::kAbsentColour : 0xFFFFFFFFu);
}
