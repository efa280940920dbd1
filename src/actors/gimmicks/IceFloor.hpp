// The ice floor (kind 501, stored 143): a picture of ice laid behind the map; it does nothing
// else. Stage files cannot place it (their kinds end at `kHighestPlacedKind`); only code creates it.
#pragma once

#include "world/SheetSlot.hpp"
#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class IceFloor : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = SheetSlot::kObjects;
    static constexpr std::uint16_t kPriority = 40767;

    void Draw() override;
};
