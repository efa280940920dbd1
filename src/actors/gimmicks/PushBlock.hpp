// The push block (kind 145): a solid block, one or two tiles wide, that falls under gravity and
// slides at the speed of a body walking into it, then comes to rest. It carries the decoy
// standing on it; it moves nothing else.
#pragma once

#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class cPlayer;

class PushBlock : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = 21;
    static constexpr std::uint16_t kPriority = 40267;

    // The size and place setup once; carrying the decoy, gravity, the push of the heroine and
    // of the mirrored body, the slide dying out.
    void Action() override;
    // The world collision, then whether the decoy stands on it.
    void Update() override;
    void Draw() override;

    std::uint8_t decoyRiding = 0;

private:
    void SetUp();
    // The body's horizontal motion when it walks into the block, else 0.
    float PushFrom(const cPlayer& body, float motion) const;
};
