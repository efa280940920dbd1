// The lantern (kind 235): a solid stone lantern that a shot of kind 4 lights and one of kind 5
// or 6 puts out. Lit, it gives off flames and, once it has burnt for 40 frames, passes the
// lighting tag to whatever touches it. It changes only itself.
#pragma once

#include "world/DrawPriority.hpp"
#include "world/SheetSlot.hpp"
#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class Tourou : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = SheetSlot::kObjects;
    static constexpr std::uint16_t kPriority = DrawPriority::kBackScenery;
    // phase: dark, lit.
    static constexpr std::int32_t kDark = 0;
    static constexpr std::int32_t kLit = 1;

    // While lit: the tag it passes on, its flames, going out, its colour; then its tall box.
    void Action() override;
    // The shot, bullet and world tests, then lighting by a kind-4 shot.
    void Update() override;
    void Draw() override;
};
