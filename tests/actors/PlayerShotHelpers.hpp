// Test helper that fires a player shot: nothing in the game fires one, so the tests take a free
// record of the world's shot pool and fill every field the shot and the objects' hit tests read,
// then place it as the pool places a shot.
#pragma once

#include "actors/bodies/cPlayerBullet.hpp"
#include "world/CharacterManager.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace shottest {

struct ShotSpec
{
    float x = 0.0f;
    float y = 0.0f;
    std::int32_t kind = 1;
    float speed = 0.0f;
    std::int32_t angle = 0;     // 16-bit flight angle
    std::int32_t spinFlag = 1;  // 0 turns the flight angle by 800 a frame
    std::int32_t life = 600;
    std::int32_t pierceCount = 1;
    float damage = 1.0f;
    std::int32_t style = 0;
    float scale = 1.0f;
    float power = 0.0f;
    std::int32_t alpha = 255;
    std::int32_t spinAngle = 0;
    std::uint8_t inPlay = 1;
    float radius = 4.0f;
    std::int32_t id = 9000;
    std::int32_t holdFrames = 0;
    std::int32_t invincibilityFrames = 0;
    float knockbackPower = 0.0f;
    std::int32_t knockbackFrames = 0;
    float knockbackAngleOverride = -1.0f;
};

// The first inactive record of the pool, filled from `s`, active and placed.
inline cPlayerBullet& FireShot(const ShotSpec& s)
{
    CharacterManager& m = g_CharacterManager;
    cPlayerBullet* shot = nullptr;
    for (std::size_t i = 0; i + 1 < m.playerShots.size() && !shot; ++i)
        if (!m.playerShots[i]->active)
            shot = m.playerShots[i].get();
    EXPECT_NE(shot, nullptr) << "the shot pool is full";
    cPlayerBullet& b = *shot;
    b.spinFlag = s.spinFlag;
    b.age = 0;
    b.pierceCount = s.pierceCount;
    b.life = s.life;
    b.damage = s.damage;
    b.kind = s.kind;
    b.speed = s.speed;
    b.flightAngle = s.angle;
    b.scale = s.scale;
    b.power = s.power;
    b.style = s.style;
    b.alpha = s.alpha;
    b.spinAngle = s.spinAngle;
    b.inPlay = s.inPlay;
    b.radius = s.radius;
    b.hitThisFrame = 0;
    b.passesBlocks = 0;
    b.objectDropped = 0;
    b.id = s.id;
    b.holdFrames = s.holdFrames;
    b.invincibilityFrames = s.invincibilityFrames;
    b.knockbackPower = s.knockbackPower;
    b.knockbackFrames = s.knockbackFrames;
    b.knockbackAngleOverride = s.knockbackAngleOverride;
    b.drawCounter = 0;
    b.active = 1;
    b.SetPosition(s.x, s.y);
    return b;
}

} // namespace shottest
