// The door (kind 88): a solid square of one or more tiles that opens, and is gone, when the
// heroine touches it in view while a key follows her; the first following key is used up.
#pragma once

#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class KeyDoor : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = 21;
    static constexpr std::uint16_t kPriority = 40267;

    // The size setup once, the box, then the opening.
    void Update() override;
    void Draw() override;

private:
    // The door's size in tiles (at least 1).
    float Size() const;
};
