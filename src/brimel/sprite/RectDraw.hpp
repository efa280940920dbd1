// A source rectangle of a sprite-sheet slot's first image drawn into a destination rectangle,
// named field by field; the defaults are the plain draw (unturned, opaque white, unmirrored).
//   DrawRect({.slot = s, .srcX = 0, .srcY = 32, .srcWidth = 32, .srcHeight = 32,
//             .dstX = x, .dstY = y, .dstWidth = 32, .dstHeight = 32, .priority = p});
#pragma once

#include <cstdint>

struct RectDraw
{
    int slot = 0;
    float srcX = 0.0f; // top-left and size, in the image's pixels
    float srcY = 0.0f;
    float srcWidth = 0.0f;
    float srcHeight = 0.0f;
    float dstX = 0.0f; // top-left and size, logical units
    float dstY = 0.0f;
    float dstWidth = 0.0f;
    float dstHeight = 0.0f;
    std::uint16_t priority = 0; // larger is further back
    std::int32_t angle = 0;     // 0x10000 a full turn
    // Carried into the draw command as given; not read by the drawing.
    float centreX = 0.5f;
    float centreY = 0.5f;
    std::uint32_t colour = 0xFFFFFFFFu; // ARGB; alpha 0 queues nothing
    int flip = 0;                       // 1 left-right, 2 top-bottom, 3 both
};
