#include "actors/cDecoi.hpp"

cDecoi cDecoiObj;

cDecoi::cDecoi()
{
    active = 0;
    kind = CharacterKind::Decoy;
    maxHp = 10;
    refilledHp = 10;
    hp = 10;
    maxRunSpeed = 3.0f;
    defaultMaxRunSpeed = 3.0f;
    runAcceleration = 1.5f;
    jumpPower = 12.0f;
    maxFallSpeed = 9.0f;
    defaultMaxFallSpeed = 9.0f;
    apexGravity = 0.55f;
    normalGravity = 1.05f;
    defaultApexGravity = 0.55f;
    defaultNormalGravity = 1.05f;
    friction = 3.0f;
    defaultFriction = 3.0f;
    radius = 12;
    defaultRadius = 12;
}

void cDecoi::ClampToScreen() {}

void cDecoi::Die(std::int32_t damage, std::int32_t sourceId) {}

void cDecoi::Draw() {}

void UpdateDecoyControl() {}
