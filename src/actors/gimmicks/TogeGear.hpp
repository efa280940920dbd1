// The saw (kind 142): after its delay (option, in frames) it runs along its heading; every map
// object it reaches is cut away (a saw of its own kind takes it along), and so is every solid or
// platform chip, deleted at the end of the frame. A body that touches it is hurt through the
// contact rules (it is charging). Bodies, moon pieces and a few event kinds are never cut.
#pragma once

#include "world/DrawPriority.hpp"
#include "world/SheetSlot.hpp"
#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class TogeGear : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = SheetSlot::kObjects;
    static constexpr std::uint16_t kPriority = DrawPriority::kObjects;
    static constexpr float kSize = 64.0f;

    void Action() override;
    // The cut: objects in list order, then the chips.
    void Update() override;
    // The spinning blade.
    void Draw() override;

    // What it reads of its stage row: the frames it waits before it runs come as the option.
    float StartDelay() const { return option; }

protected:
    // The blade at the source's top-left corner, turned by its spin, which grows every frame.
    void DrawBlade(float srcX, float srcY);
};
