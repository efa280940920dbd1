// Small helpers the map-object base's files share: wrapping angle arithmetic and the test for
// an object near the view. Internal to the base's own .cpp files.
#pragma once

#include "world/StagePlay.hpp"
#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

namespace enemy_base {

// 32-bit angle arithmetic wraps like the hardware's, without signed overflow.
inline std::int32_t WrapAdd(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// The committed box overlaps the view widened by `margin` on every side (strict).
inline bool BoxNearView(const cEnemyObjectBase& o, float margin)
{
    const StagePlay& view = g_StagePlay;
    return o.x + o.halfSizeX > view.ViewLeft - margin && view.ViewRight + margin > o.x - o.halfSizeX
        && o.y + o.halfSizeY > view.ViewTop - margin && view.ViewBottom + margin > o.y - o.halfSizeY;
}

} // namespace enemy_base
