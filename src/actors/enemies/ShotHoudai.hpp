// The turret (kinds 180-183): fires one enemy bullet every interval while it stands well inside
// the view, along its heading, aimed at the heroine, or as a flame shot. It only shoots and
// draws; its collision and damage are the base's.
#pragma once

#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class ShotHoudai : public cEnemyObjectBase
{
public:
    static constexpr std::int32_t kStoredKind = 180;
    static constexpr int kSheet = 244;

    void Action() override;
    void Draw() override;

    std::int32_t shotsFired = 0;
};
