// A coin: a map object of stored kind 17 handed out from the coin pool by
// CharacterManager::SpawnCoin (stage files and defeat drops ask for one): its four kinds of
// flight, the pick-up by any body present and its drawing. A coin never leaves the pool; a
// collected one only goes inactive.
#pragma once

#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class Coin : public cEnemyObjectBase
{
public:
    static constexpr std::int32_t kStoredKind = 17;
    // A coin cannot be picked up before this many of its own updates.
    static constexpr std::int32_t kFirstCollectableUpdate = 20;

    Coin() { kind = kStoredKind; }

    // The flight by `param`: 0 hops and slows, then homes on the heroine; 3 drifts out, slows,
    // then homes; 1 and 2 rest.
    void Action() override;
    // Its own frame count, the pick-up, the sparkle of a flying coin, the world collision.
    void Update() override;
    void Draw() override;

    // One coin into the purse and the slot's total, sparkles and sound; the coin goes back to
    // the pool.
    void Collect();
};
