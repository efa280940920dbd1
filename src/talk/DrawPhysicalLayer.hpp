// The talk system's images on the engine: sprite sheets loaded or made on request, drawn by
// queuing rectangles on the draw queue. Holds no data; the caller owns every image it returns.
#pragma once

#include "talk/IDrawPhysicalLayer.hpp"

class DrawPhysicalLayer final : public IDrawPhysicalLayer
{
public:
    CSpriteSheet* CreateScreenImage(int width, int height) override;
    CSpriteSheet* LoadImage(const std::u16string& path) override;
    void FreeImage(CSpriteSheet* image) override;
    void DrawImage(const CSpriteSheet* image, const CADVRect& destination, int depth, const CADVRect& source,
                   std::uint32_t colour, bool mirror) override;
    void DrawImageAt(const CSpriteSheet* image, float x, float y, int depth, const CADVRect& source,
                     std::uint32_t colour, bool mirror) override;
    void DrawImageRotated(const CSpriteSheet* image, const CADVRect& destination, int depth, const CADVRect& source,
                          std::uint32_t colour, double angle, bool mirror) override;
    void DrawImageRotatedAt(const CSpriteSheet* image, float x, float y, int depth, const CADVRect& source,
                            std::uint32_t colour, double angle, bool mirror) override;

    // Radians to 16-bit angle units: whole turns dropped, then x 65535 / 2 pi, truncated toward
    // zero (pi gives 32767). NaN and infinities give 0.
    static std::int32_t RadiansToAngle16(double angle);
};
