// The colour switch (kinds 131-136, stored 131): standing on it flips the state (phase) of every
// colour switch and colour block of its colour (direction); it flips once per stay, however many
// bodies stand on it, and must be left for a frame before it flips again.
#pragma once

#include "world/DrawPriority.hpp"
#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class ColorSwitch : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = 241;
    static constexpr std::uint16_t kPriority = DrawPriority::kBlock;
    static constexpr std::int32_t kStoredKind = 131;
    static constexpr std::int32_t kBlockKind = 151;

    void Update() override;
    // Its cell: two per colour, the state picking one.
    void Draw() override;

    std::uint8_t touched = 0;
    std::uint8_t latched = 0;

private:
    void Toggle();
};

// A colour switch's or colour block's colour: the stage file's angle, which their rows' flag D
// puts in direction.
inline float ColourOf(const cEnemyObjectBase& o) { return o.direction; }
// A colour object's cell on its sheet: colour x 2 + state.
std::int32_t ColourCell(const cEnemyObjectBase& o);
