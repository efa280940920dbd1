// One queued draw: a rectangle of a sheet's first image or a cell of its definition. Plain data,
// copied into the draw queue; the sheet must stay loaded until the flush.
#pragma once

#include <cstdint>

class CSpriteSheet;

struct DrawCommand
{
    enum Kind : std::int32_t
    {
        KindRect = 0,
        KindCell = 1,
    };

    std::int32_t kind = KindRect;
    const CSpriteSheet* sheet = nullptr;
    std::uint16_t priority = 0;
    std::uint32_t colour = 0; // ARGB; alpha is the blend parameter, red/green/blue the brightness

    // Rectangle
    float srcX = 0.0f, srcY = 0.0f, srcWidth = 0.0f, srcHeight = 0.0f;
    float dstX = 0.0f, dstY = 0.0f, dstWidth = 0.0f, dstHeight = 0.0f;

    // Cell
    std::int32_t cell = 0;
    float x = 0.0f, y = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f;
    bool centred = false;
    float startX = 0.0f, startY = 0.0f, endX = 1.0f, endY = 1.0f;

    // Both
    std::int32_t angle = 0;  // 16-bit angle units, 0x10000 a full turn
    float centreX = 0.0f;    // carried along, not read by the drawing
    float centreY = 0.0f;
    std::int32_t flip = 0;   // 1 left-right, 2 top-bottom, 3 both

    bool operator==(const DrawCommand&) const = default;
};
