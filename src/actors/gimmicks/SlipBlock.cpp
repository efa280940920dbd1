/*
 * Sets the heroine's slippery-floor flag when her hit-box bottom sits exactly on its top.
 */
#include "actors/gimmicks/SlipBlock.hpp"

#include "actors/bodies/cPlayer.hpp"
#include "actors/gimmicks/BodyContact.hpp"

void SlipBlock::Update()
{
    cPlayer& h = cPlayerObj;
    if (OverlapsHorizontally(*this, h) && h.HitBox.bottom == boxTop)
        h.onSlipperyFloor = 1;
}
