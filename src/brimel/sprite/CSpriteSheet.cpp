/*
 * Releases a sprite sheet's images and turns its draw requests into DrawCommand entries appended
 * to g_DrawQueue. Both draw methods reject invisible or out-of-range requests before building a
 * command, and store a pointer to this sheet rather than its images, so the sheet must keep its
 * handles until the queue is flushed. A sheet with a definition queues cell commands; a sheet
 * without one turns a cell request into a rectangle command sized from the platform's image size.
 */
#include "brimel/sprite/CSpriteSheet.hpp"

#include "brimel/resource/ImageCache.hpp"
#include "brimel/sprite/DrawQueue.hpp"
#include "platform/Platform.hpp"

namespace {

// Alpha is the top byte of ARGB, so 0x00FFFFFF draws nothing.
bool AlphaZero(std::uint32_t colour) { return (colour >> 24) == 0; }

} // namespace

void CSpriteSheet::Unload()
{
    if (!drawHandles.empty()) {
        // Draw handles not above 0 are skipped, and nothing is deleted once the platform is gone.
        if (deleteDrawHandlesOnUnload && platform::IsInstalled())
            for (const int handle : drawHandles)
                if (handle > 0)
                    platform::Graphics().DeleteImage(handle);
        // Image handles go back to the cache only while draw handles were held; imageHandles is
        // cleared either way, leaving it empty rather than {-1}.
        if (!imagesReleasedElsewhere)
            for (const int handle : imageHandles)
                if (handle != -1)
                    Brimel::Resource::ReleaseCachedHandle(handle);
        drawHandles.clear();
    }
    imageHandles.clear();
    definition = nullptr;
}

bool CSpriteSheet::DrawRect(const RectDraw& r) const
{
    // The negated tests also refuse NaN sizes.
    if (IsEmpty() || AlphaZero(r.colour) || !(r.srcWidth > 0.0f) || !(r.srcHeight > 0.0f) || !(r.dstHeight > 0.0f))
        return false;
    DrawCommand command;
    command.kind = DrawCommand::KindRect;
    command.sheet = this;
    command.priority = r.priority;
    command.colour = r.colour;
    command.srcX = r.srcX;
    command.srcY = r.srcY;
    command.srcWidth = r.srcWidth;
    command.srcHeight = r.srcHeight;
    command.dstX = r.dstX;
    command.dstY = r.dstY;
    command.dstWidth = r.dstWidth;
    command.dstHeight = r.dstHeight;
    command.angle = r.angle;
    command.centreX = r.centreX;
    command.centreY = r.centreY;
    command.flip = r.flip;
    g_DrawQueue.push_back(command);
    return true;
}

bool CSpriteSheet::DrawCell(const CellDraw& r) const
{
    // The cell must index drawHandles even when a definition supplies the cells.
    if (IsEmpty() || AlphaZero(r.colour) || r.cell < 0 || static_cast<std::size_t>(r.cell) >= drawHandles.size())
        return false;
    if (definition) {
        if (static_cast<std::size_t>(r.cell) >= definition->cells.size())
            return false;
        DrawCommand command;
        command.kind = DrawCommand::KindCell;
        command.sheet = this;
        command.priority = r.priority;
        command.colour = r.colour;
        command.cell = r.cell;
        command.x = r.x;
        command.y = r.y;
        command.scaleX = r.scaleX;
        command.scaleY = r.scaleY;
        command.angle = r.angle;
        command.centreX = r.centreX;
        command.centreY = r.centreY;
        command.flip = r.flip;
        command.centred = r.centred;
        command.startX = r.startX;
        command.startY = r.startY;
        command.endX = r.endX;
        command.endY = r.endY;
        g_DrawQueue.push_back(command);
        return true;
    }

    // A sheet made from one image draws that whole image as a rectangle: placed like a cell
    // (centred or by its top-left, scaled), and cut to the fractions like a cell's full box.
    int width = 0;
    int height = 0;
    if (!platform::IsInstalled()
        || !platform::Graphics().GetImageSize(drawHandles[static_cast<std::size_t>(r.cell)], width, height))
        return false;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // Fractions become whole pixels by truncation: width 10 with startX 0.33 starts at pixel 3.
    const float x0 = static_cast<float>(static_cast<int>(w * r.startX));
    const float y0 = static_cast<float>(static_cast<int>(h * r.startY));
    const float x1 = static_cast<float>(static_cast<int>(w * r.endX));
    const float y1 = static_cast<float>(static_cast<int>(h * r.endY));
    // For a 100x60 image drawn centred at x 200 with scaleX 2, startX 0.25 and endX 0.75: x0 25,
    // x1 75, left 100, dstX 150, and srcWidth 50 gives dstWidth 100.
    const float left = r.centred ? r.x - w * r.scaleX * 0.5f : r.x;
    const float top = r.centred ? r.y - h * r.scaleY * 0.5f : r.y;
    DrawCommand command;
    command.kind = DrawCommand::KindRect;
    command.sheet = this;
    command.priority = r.priority;
    command.colour = r.colour;
    command.srcX = x0;
    command.srcY = y0;
    command.srcWidth = x1 - x0;
    command.srcHeight = y1 - y0;
    command.dstX = left + x0 * r.scaleX;
    command.dstY = top + y0 * r.scaleY;
    command.dstWidth = (x1 - x0) * r.scaleX;
    command.dstHeight = (y1 - y0) * r.scaleY;
    command.angle = r.angle;
    command.centreX = r.centreX;
    command.centreY = r.centreY;
    command.flip = r.flip;
    // Checked after truncation, so fractions that collapse to the same pixel, or an end before the
    // start, queue nothing.
    if (!(command.srcWidth > 0.0f) || !(command.srcHeight > 0.0f))
        return false;
    g_DrawQueue.push_back(command);
    return true;
}
