// One cell of a sprite-sheet slot to queue, named field by field so that a call site states only
// what differs from the plain draw (unturned, unmirrored, scale 1, opaque white, the whole cell,
// placed by its centre). Write it with designated initialisers:
//   DrawCell({.slot = SheetSlot::kObjects, .cell = 3, .x = sx, .y = sy, .priority = p});
#pragma once

#include <cstdint>

struct CellDraw
{
    int slot = 0;
    int cell = 0;
    float x = 0.0f; // the cell's centre, or its top-left corner when not centred (logical units)
    float y = 0.0f;
    std::uint16_t priority = 0; // larger is further back
    std::int32_t angle = 0;     // 0x10000 a full turn
    int flip = 0;               // 1 left-right, 2 top-bottom, 3 both
    // Carried into the draw command as given; the drawing turns about the cell's centre whatever
    // they hold.
    float centreX = 0.5f;
    float centreY = 0.5f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    std::uint32_t colour = 0xFFFFFFFFu; // ARGB; alpha 0 queues nothing
    bool centred = true;
    // The part of the full cell drawn, as fractions of its width and height.
    float startX = 0.0f;
    float startY = 0.0f;
    float endX = 1.0f;
    float endY = 1.0f;
};
