// The deadly spikes (kinds 69-72, stored 64): a solid block whose points (angle: 0xC000 up,
// 0x4000 down, 0x8000 left, 0 right) kill any body pressing on that face: the decoy and the
// mirrored body vanish at once, the heroine last, after the others.
#pragma once

#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class cPlayer;

class Toge_Death : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = 21;
    static constexpr std::uint16_t kPriority = 40267;

    void Update() override;
    // Its look by heading, kept in srcRect and dstRect.
    void Draw() override;

private:
    bool Meets(const cPlayer& body) const;
};
