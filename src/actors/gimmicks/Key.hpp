// The key (kind 89): lies until the heroine touches it, then follows her, bobbing, 30 px behind
// her facing on her older trail positions until a door uses it up. It moves only itself.
#pragma once

#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class Key : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = 21;
    static constexpr std::uint16_t kPriority = 40267;
    // phase: lying, following.
    static constexpr std::int32_t kLying = 0;
    static constexpr std::int32_t kFollowing = 1;

    // The pick-up while lying; the follow, in the same frame once picked up.
    void Update() override;
    void Draw() override;

private:
    void Follow();
};
