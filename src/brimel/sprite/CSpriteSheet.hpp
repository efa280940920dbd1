// One sprite-sheet slot: the images a sheet draws from (one image, or one derived image per cell
// of a definition) and how it draws (filter, blend mode). Draw calls only queue commands; the
// draw queue executes them at the flush. A sheet never owns its definition.
#pragma once

#include "brimel/sprite/SpriteSheetDef.hpp"

#include <cstdint>
#include <vector>

class CSpriteSheet
{
public:
    // Gives back what the sheet holds and leaves it empty (flags, filter and blend mode stay).
    void Unload();
    // Empty sheets draw nothing and answer no size.
    bool IsEmpty() const { return drawHandles.empty(); }

    // Queues the source rectangle of the first draw handle drawn into the destination rectangle
    // (top-left and size, logical units). Nothing is queued for an empty sheet, alpha 0,
    // a source width or height not above 0 or a destination height not above 0. centreX and
    // centreY are carried along but not used by the drawing. True when queued.
    bool DrawRect(float srcX, float srcY, float srcWidth, float srcHeight, float dstX, float dstY, float dstWidth,
                  float dstHeight, std::uint16_t priority, std::int32_t angle, float centreX, float centreY,
                  std::uint32_t colour, int flip) const;
    // Queues a cell at (x, y) (its centre when centred, else its top-left), scaled, turned by
    // angle (0x10000 a full turn), mirrored by flip (1 left-right, 2 top-bottom, 3 both), and
    // cut to the fractions startX..endX, startY..endY of the full cell. True when queued.
    bool DrawCell(int cell, float x, float y, std::uint16_t priority, std::int32_t angle, int flip, float centreX,
                  float centreY, float scaleX, float scaleY, std::uint32_t colour, bool centred, float startX = 0.0f,
                  float startY = 0.0f, float endX = 1.0f, float endY = 1.0f) const;

    std::vector<int> drawHandles;
    std::vector<int> imageHandles {-1};
    const SpriteSheetDef* definition = nullptr;
    bool bilinear = false;
    int blendMode = 0; // engine blend mode 0..11
    bool imagesReleasedElsewhere = false;
    bool deleteDrawHandlesOnUnload = true;

    bool operator==(const CSpriteSheet&) const = default;
};
