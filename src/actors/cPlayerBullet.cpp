#include "actors/cPlayerBullet.hpp"

void cPlayerBullet::End()
{
    speed = 0.0f;
    spinFlag = 0;
    age = 0;
    style = 0;
    alpha = 0;
    active = 0;
}

void cPlayerBullet::Update() {}

void cPlayerBullet::HitBlocks() {}

void cPlayerBullet::Draw() {}
