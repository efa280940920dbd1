// A teleport point (kinds 31 and 32, stored kind 31): points share a channel (`param`); a body
// that steps on an open point is carried to each visible partner of its channel in list order.
// A point that received a body stays closed until every body present has left it.
#pragma once

#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class WarpPoint : public cEnemyObjectBase
{
public:
    static constexpr std::int32_t kStoredKind = 31;
    // A partner counts only while its box lies this far inside the view on some part.
    static constexpr float kViewInset = 12.0f;

    // `phase`: 0 open, 1 closed (a body arrived on it).
    void Update() override;
    void Draw() override;
};
