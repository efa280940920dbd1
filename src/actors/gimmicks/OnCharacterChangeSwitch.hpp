// The hold switch (kinds 236, 237; stored 116): while anything stands on one of them, every hold
// switch and hold block of the stage is switched (param 1); when the last one is left they all
// switch back. Standing means a body on the ground, or a free-standing map object, on its top.
#pragma once

#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class OnCharacterChangeSwitch : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = 21;
    static constexpr std::uint16_t kPriority = 40267;
    static constexpr std::int32_t kStoredKind = 116;
    static constexpr std::int32_t kBlockKind = 136;

    // option is this frame's "switched on here" mark that the other hold switches read.
    void Update() override;
    // Up (param 0) or pressed down (param 1).
    void Draw() override;

    std::uint8_t standing = 0;
    std::uint8_t lit = 0;

private:
    void Press();
    // Every hold switch and hold block to state p, each with the flash.
    static void SwitchAll(std::int32_t p);
};
