// The chasing rabbit (kind 2): homes on the heroine, and once near warns and dashes at her and
// back. Movement, collision, damage and defeat are the base's.
#pragma once

#include "world/cEnemyObjectBase.hpp"

class ChaseUsagi : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = 109;

    void Action() override;
    void Draw() override;
};
