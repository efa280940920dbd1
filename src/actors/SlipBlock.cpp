/*
 * Each frame, marks the heroine as on a slippery floor while her feet rest exactly on this block's
 * top.
 */
#include "actors/SlipBlock.hpp"

#include "actors/BodyContact.hpp"
#include "actors/cPlayer.hpp"

void SlipBlock::Update()
{
    cPlayer& h = cPlayerObj;
    if (OverlapsHorizontally(*this, h) && h.HitBox.bottom == boxTop)
        h.onSlipperyFloor = 1;
}
