// One sprite-sheet slot: the images a sheet draws from (one image, or one derived image per cell
// of a definition) and how it draws (filter, blend mode). Draw calls only queue commands; the
// draw queue executes them at the flush. A sheet never owns its definition.
#pragma once

#include "brimel/sprite/CellDraw.hpp"
#include "brimel/sprite/RectDraw.hpp"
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

    // Queues the request's source rectangle of the first draw handle drawn into its destination
    // rectangle. Nothing is queued for an empty sheet, alpha 0, a source width or height not above
    // 0 or a destination height not above 0. The request's slot is not read: the sheet is this one.
    // True when queued.
    bool DrawRect(const RectDraw& request) const;
    // Queues the request's cell at (x, y) (its centre when centred, else its top-left), scaled,
    // turned, mirrored and cut to the fractions startX..endX, startY..endY of the full cell. The
    // request's slot is not read: the sheet is this one. True when queued.
    bool DrawCell(const CellDraw& request) const;

    std::vector<int> drawHandles;
    std::vector<int> imageHandles {-1};
    const SpriteSheetDef* definition = nullptr;
    bool bilinear = false;
    int blendMode = 0; // engine blend mode 0..11
    bool imagesReleasedElsewhere = false;
    bool deleteDrawHandlesOnUnload = true;

    bool operator==(const CSpriteSheet&) const = default;
};
