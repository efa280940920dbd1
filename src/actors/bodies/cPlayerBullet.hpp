// A pooled player shot: a plain record that flies along its angle, ages, may leave an object
// behind, is stopped by blocks and solid objects with a spray of sparks, and is drawn in one of
// its styles. Lives in CharacterManager's pool for the whole run ("free" is inactive); map objects
// test the pool themselves to take damage, so nothing here hurts an object.
#pragma once

#include "world/DrawPriority.hpp"

#include <cstdint>

class cPlayerBullet
{
public:
    // Draw priorities of the shot and of its glow (larger is further back).
    static constexpr std::uint16_t kPriority = 39769;
    static constexpr std::uint16_t kGlowPriority = DrawPriority::kShadow;

    virtual ~cPlayerBullet() = default;

    // Places the shot: position, previous position and start point at (px, py), and its box the
    // square of its radius around that point.
    virtual void SetPosition(const float& px, const float& py);

    // Ends the shot: speed, spin flag, age, style, alpha and the active flag back to 0. (The
    // object manager ends shots too, so this stays a plain record's own reset.)
    void End()
    {
        speed = 0.0f;
        spinFlag = 0;
        age = 0;
        style = 0;
        alpha = 0;
        active = 0;
    }
    // One frame of flight, after the map objects' actions (not during a hit-stop): ageing, the
    // objects some kinds leave, and the end by age or by pierce count.
    void Update();
    // The block test, after the enemy bullets' update: a solid object or a solid chip on screen
    // stops the shot. Enemies are not blocks; they take shots through their own hit test.
    void HitBlocks();
    // Once per drawn frame while active and near the view: the style's sprite, then the glow.
    void Draw();

    std::int32_t spinFlag = 0; // 0: the flight angle turns by 800 a frame
    std::int32_t age = 0;
    std::int32_t pierceCount = 0; // ends at 0 or less; each object it hurts lowers it
    std::uint8_t active = 0;
    std::int32_t life = 0;
    float x = 0.0f;
    float y = 0.0f;
    float damage = 0.0f;
    std::int32_t kind = 0; // also what objects remember as the last shot that hit them
    float speed = 0.0f;
    std::int32_t flightAngle = 0;
    float scale = 0.0f;
    float power = 0.0f; // draw size factor
    std::int32_t style = 0; // look of the shot; 0 draws nothing
    std::int32_t alpha = 0;
    std::int32_t spinAngle = 0;
    std::uint8_t inPlay = 0; // kinds 5 and 7 act only while it is set
    float radius = 0.0f;
    std::uint8_t hitThisFrame = 0;
    std::uint8_t passesBlocks = 0;
    std::uint8_t objectDropped = 0;

    // What the shot hands to the objects it hits.
    std::int32_t id = 0; // unique per shot
    std::int32_t holdFrames = 0;
    std::int32_t invincibilityFrames = 0; // what the hit object's invincibility becomes
    float knockbackPower = 0.0f;
    std::int32_t knockbackFrames = 0;
    float knockbackAngleOverride = -1.0f; // negative: none

    // Placement: previous position, start point and box (the square of its radius).
    float previousX = 0.0f;
    float previousY = 0.0f;
    float startX = 0.0f;
    float startY = 0.0f;
    float boxTop = 0.0f;
    float boxLeft = 0.0f;
    float boxRight = 0.0f;
    float boxBottom = 0.0f;
    std::int32_t drawCounter = 0;

private:
    // The draw size factor of the shot's power.
    float SizeFactor() const;
};

// The sparks of a shot stopped by a block, at the shot; the shot ends. (Those of a shot hitting
// a map object are the object's: SpawnHitSparks, world/cEnemyObjectBase.hpp.)
void SpawnShotHitSparks(cPlayerBullet& shot);
