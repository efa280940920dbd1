// The ice floor (kind 501, stored 143): a picture of ice laid behind the map; it does nothing
// else. Stage files cannot place it (their kinds end at 479); only code creates it.
#pragma once

#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class IceFloor : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = 21;
    static constexpr std::uint16_t kPriority = 40767;

    void Draw() override;
};
