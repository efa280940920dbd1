// A standing talk figure (kinds 203, 204 and 270): solid, breathing through a four-step idle
// animation, with the icon balloon of the map-object base over it. A param of 20 or more makes
// it an unseen solid figure. It neither acts nor talks on its own.
#pragma once

#include "world/cEnemyObjectBase.hpp"

class ADVTalkObj : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = 29;
    static constexpr std::int32_t kFrameWidth = 32;
    static constexpr std::int32_t kFrameHeight = 53;
    static constexpr std::int32_t kInvisibleFrom = 20;

    void Action() override {}
    // The figure (while param is below 20), then the icon balloon.
    void Draw() override;
};
