// The walking rabbit (kind 1): walks, and once the heroine comes near warns and dashes at her
// and back. Movement, collision, damage and defeat are the base's.
#pragma once

#include "world/cEnemyObjectBase.hpp"

class NormalUsagi : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = 107;

    void Action() override;
    void Draw() override;
};
