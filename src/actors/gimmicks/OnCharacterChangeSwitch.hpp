// The hold switch (kinds 236, 237; stored 116): while anything stands on one of them, every hold
// switch and hold block of the stage is switched (param 1); when the last one is left they all
// switch back. Standing means a body on the ground, or a free-standing map object, on its top.
#pragma once

#include "world/DrawPriority.hpp"
#include "world/SheetSlot.hpp"
#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class OnCharacterChangeSwitch : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = SheetSlot::kObjects;
    static constexpr std::uint16_t kPriority = DrawPriority::kObjects;
    static constexpr std::int32_t kStoredKind = 116;
    static constexpr std::int32_t kBlockKind = 136;

    void Update() override;
    // Up (param 0) or pressed down (param 1).
    void Draw() override;

    // This frame's "switched on here" mark, which the other hold switches read, is kept in the
    // option (what the stage file gives there is overwritten on the first update).
    static float& PressedHere(cEnemyObjectBase& o) { return o.option; }

    std::uint8_t standing = 0;
    std::uint8_t lit = 0;

private:
    void Press();
    // Every hold switch and hold block to state p, each with the flash.
    static void SwitchAll(std::int32_t p);
};
