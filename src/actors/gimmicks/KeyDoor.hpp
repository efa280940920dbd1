// The door (kind 88): a solid square of one or more tiles that opens, and is gone, when the
// heroine touches it in view while a key follows her; the first following key is used up.
#pragma once

#include "world/DrawPriority.hpp"
#include "world/SheetSlot.hpp"
#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class KeyDoor : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = SheetSlot::kObjects;
    static constexpr std::uint16_t kPriority = DrawPriority::kObjects;

    // The size setup once, the box, then the opening.
    void Update() override;
    void Draw() override;

    // The stage file's p4 (extra0) is also the mark of the one-time set-up: 0 until it has run.
    float& SetUpDone() { return extra0; }

private:
    // The door's size in tiles (at least 1).
    float Size() const;
};
