// A coin: a map object of stored kind 17 handed out from the coin pool by
// CharacterManager::SpawnCoin (stage files and defeat drops ask for one). Its flight, pick-up and
// drawing belong with the collectibles' own code.
#pragma once

#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class Coin : public cEnemyObjectBase
{
public:
    static constexpr std::int32_t kStoredKind = 17;

    Coin() { kind = kStoredKind; }
};
