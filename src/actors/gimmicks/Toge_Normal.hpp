// The normal spikes (kinds 65-68, stored 64): a solid block whose points (param: 8 up, 2 down,
// 4 left, 6 right) hurt the heroine when she presses on that face. Only the heroine: the decoy
// and the mirrored body walk on them unharmed.
#pragma once

#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class Toge_Normal : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = 21;
    static constexpr std::uint16_t kPriority = 40267;

    // A 32-px box for the four directions; the heroine on the pointed face (not while a gimmick
    // holds her facing or she flies home) gets the burst and the hurt.
    void Update() override;
    void Draw() override;
};
