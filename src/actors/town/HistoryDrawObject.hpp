// The chronicle keeper (kind 14): a figure turning through five pictures, with a tall empty
// panel that opens while the decoy stands near. It keeps no talk counter, shows no text and
// leaves the world alone: no world collision, no hit box of its own.
#pragma once

#include "actors/town/ShortMessageObjectBase.hpp"

class HistoryDrawObject : public ShortMessageObjectBase
{
public:
    static constexpr int kFigureSheet = 256;
    static constexpr int kFigureCells = 5;
    static constexpr std::int32_t kFramesPerCell = 50;

    void Action() override {}
    // Opens the panel within 80 of the decoy, closes it beyond 110.
    void Update() override;
    // The fade, the icon balloon, the figure and the panel.
    void Draw() override;
};
