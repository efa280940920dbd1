// The dashing rabbit (kind 3): wanders on a curving walk looking ahead through its vision cone,
// and once it sees the heroine runs straight at where she stood for 240 frames.
#pragma once

#include "world/cEnemyObjectBase.hpp"

class FindChaseUsagi : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = 108;

    void Action() override;
    void Draw() override;
};
