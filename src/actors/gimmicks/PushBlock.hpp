// The push block (kind 145): a solid block, one or two tiles wide, that falls under gravity and
// slides at the speed of a body walking into it, then comes to rest. It carries the decoy
// standing on it; it moves nothing else.
#pragma once

#include "world/DrawPriority.hpp"
#include "world/SheetSlot.hpp"
#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class cPlayer;

class PushBlock : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = SheetSlot::kObjects;
    static constexpr std::uint16_t kPriority = DrawPriority::kObjects;

    // The size and place setup once; carrying the decoy, gravity, the push of the heroine and
    // of the mirrored body, the slide dying out.
    void Action() override;
    // The world collision, then whether the decoy stands on it.
    void Update() override;
    void Draw() override;

    // The stage file's p4 (extra0) is also the mark of the one-time set-up: 0 until it has run.
    float& SetUpDone() { return extra0; }

    std::uint8_t decoyRiding = 0;

private:
    void SetUp();
    // The body's horizontal motion when it walks into the block, else 0.
    float PushFrom(const cPlayer& body, float motion) const;
};
