// The deployment house (kind 93): drops from the sky, waits, opens and lets one moving needle out
// through the factory, then is gone. It never moves on the ground; its damage and defeat are the
// base's, so the heroine may destroy it before it opens.
#pragma once

#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class CreateEnemyZone : public cEnemyObjectBase
{
public:
    static constexpr std::int32_t kStoredKind = 93;
    static constexpr int kSheet = 245;
    static constexpr std::int32_t kNeedleKind = 37;
    // No needle while more than this many live objects are counted.
    static constexpr int kCrowdLimit = 150;

    void Action() override;
    void Draw() override;
};
