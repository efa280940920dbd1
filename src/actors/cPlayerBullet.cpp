/*
 * Gives the shot its End reset and empty Update, HitBlocks and Draw, plus SpawnHitSparks. That
 * function makes seven rounds of two effects, 2 px below the shot, each effect drawing its spread
 * and then its speed fraction.
 */
#include "actors/cPlayerBullet.hpp"

#include "brimel/math/Random.hpp"
#include "world/CharacterManager.hpp"

#include <cstdint>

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

void SpawnHitSparks(const cPlayerBullet& shot)
{
    // Each effect draws its own spread and then its own speed, in that order.
    const auto spread = [] { return static_cast<int>((Brimel::RandNext() / 2) % 8001u) - 4000; };
    // The fraction spans 0 to 1 inclusive, in steps of 1e-8.
    const auto fraction = [] { return static_cast<float>(Brimel::RandNext() % 100000001u) / 100000000.0f; };
    const auto heading = [&shot](int d) {
        return static_cast<int>(static_cast<std::uint32_t>(shot.flightAngle) + static_cast<std::uint32_t>(d));
    };
    for (int round = 0; round < 7; ++round) {
        const int d1 = spread();
        const float u1 = fraction();
        g_CharacterManager.CreateEffect(shot.x, shot.y + 2.0f, 1, 12.0f + 6.0f * u1, heading(d1), 4, 255, 0.0f, 1.0f,
                                        0.0f, 0, 0);
        const int d2 = spread();
        const float u2 = fraction();
        g_CharacterManager.CreateEffect(shot.x, shot.y + 2.0f, 2, 8.0f + 5.0f * u2, heading(d2), 0, 250, -5.0f, 0.4f,
                                        0.0f, 0, 0);
    }
}
