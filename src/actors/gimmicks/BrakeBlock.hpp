// The breakable block (kind 74): a solid block that only a shot of kind 8 or 9 breaks; other
// shots and bullets only touch it. Broken, it leaves its cell of the collision grid empty.
#pragma once

#include "world/DrawPriority.hpp"
#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class BrakeBlock : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = 237;
    static constexpr std::uint16_t kPriority = DrawPriority::kFrontObjects;

    // The shot and bullet tests, then the break when the last shot was of kind 8 or 9.
    void Update() override;
    void Draw() override;
};
