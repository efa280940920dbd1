/*
 * Implements the talk image layer on the engine's sprite sheets. Images are either loaded in the
 * background or built around a platform screen image, and are handed out as raw pointers that
 * FreeImage later unloads and deletes. Every draw call ends in QueueRect, which turns the talk
 * depth into a queue priority and queues one rectangle on the sheet. The rotated calls also
 * convert their angle to 16-bit units.
 */
#include "talk/DrawPhysicalLayer.hpp"

#include "brimel/math/SaturatingCast.hpp"
#include "brimel/sprite/CSpriteSheet.hpp"
#include "brimel/sprite/SpriteSheetLoaders.hpp"
#include "brimel/text/Utf.hpp"
#include "platform/Platform.hpp"

#include <cmath>
#include <memory>
#include <numbers>

namespace {

void QueueRect(const CSpriteSheet* image, const CADVRect& destination, int depth, const CADVRect& source,
               std::uint32_t colour, std::int32_t angle, bool mirror)
{
    // A null image, such as the result of a failed load, queues nothing.
    if (!image)
        return;
    // Source and destination sizes both go to the queue, so a destination whose size differs from
    // the source's scales the picture.
    image->DrawRect({.srcX = source.p.Px,
                     .srcY = source.p.Py,
                     .srcWidth = source.Sx,
                     .srcHeight = source.Sy,
                     .dstX = destination.p.Px,
                     .dstY = destination.p.Py,
                     .dstWidth = destination.Sx,
                     .dstHeight = destination.Sy,
                     .priority = IDrawPhysicalLayer::DepthToPriority(depth),
                     .angle = angle,
                     .colour = colour,
                     .flip = mirror ? 1 : 0});
}

} // namespace

CSpriteSheet* DrawPhysicalLayer::CreateScreenImage(int width, int height)
{
    // With no installed platform, or when the platform returns -1, no sheet is made and the caller
    // gets null.
    const int handle = platform::IsInstalled() ? platform::Graphics().MakeScreenImage(width, height) : -1;
    if (handle == -1)
        return nullptr;
    auto sheet = std::make_unique<CSpriteSheet>();
    sheet->drawHandles = {handle};
    // The screen image is not in the image cache: the sheet deletes it itself on unload.
    sheet->imageHandles.clear();
    sheet->bilinear = true;
    sheet->blendMode = 1;
    sheet->imagesReleasedElsewhere = false;
    sheet->deleteDrawHandlesOnUnload = true;
    return sheet.release();
}

CSpriteSheet* DrawPhysicalLayer::LoadImage(const std::u16string& path)
{
    auto sheet = std::make_unique<CSpriteSheet>();
    // Talk pictures are loaded long before a talk draws them (most when the talk system starts),
    // so their decoding need not hold up the frame that loads them.
    LoadSpriteSheetInBackground(Brimel::Utf16ToUtf8(path), *sheet, true);
    // A sheet with no draw handle, or whose first handle is 0 or below, counts as a failed load.
    // It is unloaded here before the unique_ptr deletes it.
    if (sheet->drawHandles.empty() || sheet->drawHandles.front() <= 0) {
        sheet->Unload();
        return nullptr;
    }
    // Ownership passes to the caller, who gives the image back through FreeImage.
    return sheet.release();
}

void DrawPhysicalLayer::FreeImage(CSpriteSheet* image)
{
    if (!image)
        return;
    image->Unload();
    delete image;
}

void DrawPhysicalLayer::DrawImage(const CSpriteSheet* image, const CADVRect& destination, int depth,
                                  const CADVRect& source, std::uint32_t, bool mirror)
{
    // The unrotated path queues with angle 0 and opaque white 0xFFFFFFFF in place of the colour
    // argument.
    QueueRect(image, destination, depth, source, 0xFFFFFFFFu, 0, mirror);
}

void DrawPhysicalLayer::DrawImageAt(const CSpriteSheet* image, float x, float y, int depth, const CADVRect& source,
                                    std::uint32_t colour, bool mirror)
{
    // The destination takes the source rectangle's size, so the picture is drawn unscaled at (x,
    // y).
    DrawImage(image, CADVRect(x, y, source.Sx, source.Sy), depth, source, colour, mirror);
}

void DrawPhysicalLayer::DrawImageRotated(const CSpriteSheet* image, const CADVRect& destination, int depth,
                                         const CADVRect& source, std::uint32_t colour, double angle, bool mirror)
{
    QueueRect(image, destination, depth, source, colour, RadiansToAngle16(angle), mirror);
}

void DrawPhysicalLayer::DrawImageRotatedAt(const CSpriteSheet* image, float x, float y, int depth,
                                           const CADVRect& source, std::uint32_t colour, double angle, bool mirror)
{
    DrawImageRotated(image, CADVRect(x, y, source.Sx, source.Sy), depth, source, colour, angle, mirror);
}

std::int32_t DrawPhysicalLayer::RadiansToAngle16(double angle)
{
    if (!std::isfinite(angle))
        return 0;
    constexpr double kTurn = 2.0 * std::numbers::pi;
    // trunc keeps the sign. For example, -3 pi loses one negative turn to become -pi, which gives
    // -32767. Results stay strictly within plus or minus 65535.
    const double turns = std::trunc(angle / kTurn);
    return Brimel::SaturatingFloatToInt((angle - turns * kTurn) * 65535.0 / kTurn);
}
