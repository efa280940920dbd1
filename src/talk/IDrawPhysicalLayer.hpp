// What the talk system draws images through: images are sprite-sheet records owned by whoever
// created or loaded them and given back through FreeImage. Depths, not engine priorities, are
// passed in; the layer turns them into draw-queue priorities. No data.
#pragma once

#include "talk/CADVRect.hpp"

#include <cstdint>
#include <string>

class CSpriteSheet;

class IDrawPhysicalLayer
{
public:
    virtual ~IDrawPhysicalLayer() = default;

    // The draw-queue priority of a talk depth: depth x 10 - 32569 wrapped to 16 bits, so depth 0
    // lies at 32967 and a larger depth further back. Summed in 64 bits: no depth overflows.
    static std::uint16_t DepthToPriority(int depth)
    {
        return static_cast<std::uint16_t>(static_cast<std::int64_t>(depth) * 10 - 32569);
    }

    // An off-screen drawable image with alpha; null when the platform cannot make it.
    virtual CSpriteSheet* CreateScreenImage(int width, int height) = 0;
    // An image file loaded at once; null when it cannot be loaded.
    virtual CSpriteSheet* LoadImage(const std::u16string& path) = 0;
    virtual void FreeImage(CSpriteSheet* image) = 0;
    // The colour argument is not used: images drawn this way are opaque white.
    virtual void DrawImage(const CSpriteSheet* image, const CADVRect& destination, int depth, const CADVRect& source,
                           std::uint32_t colour, bool mirror) = 0;
    virtual void DrawImageAt(const CSpriteSheet* image, float x, float y, int depth, const CADVRect& source,
                             std::uint32_t colour, bool mirror) = 0;
    // angle in radians.
    virtual void DrawImageRotated(const CSpriteSheet* image, const CADVRect& destination, int depth,
                                  const CADVRect& source, std::uint32_t colour, double angle, bool mirror) = 0;
    virtual void DrawImageRotatedAt(const CSpriteSheet* image, float x, float y, int depth, const CADVRect& source,
                                    std::uint32_t colour, double angle, bool mirror) = 0;
};
