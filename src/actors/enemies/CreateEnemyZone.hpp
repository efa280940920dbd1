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

    // What it reads of its stage row: its look comes as p8 (0 or 1 the first, 1 also flashing as
    // it opens, 2 the second; 1 or more also has the factory start it active), and the heading
    // that turns its picture as the direction (0: the sign of its speed).
    float Look() const { return extra4; }
    float Heading() const { return direction; }
};
