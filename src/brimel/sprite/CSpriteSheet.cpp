#include "brimel/sprite/CSpriteSheet.hpp"

#include "brimel/resource/ImageCache.hpp"
#include "brimel/sprite/DrawQueue.hpp"
#include "platform/Platform.hpp"

namespace {

bool AlphaZero(std::uint32_t colour) { return (colour >> 24) == 0; }

} // namespace

void CSpriteSheet::Unload()
{
    if (!drawHandles.empty()) {
        if (deleteDrawHandlesOnUnload && platform::IsInstalled())
            for (const int handle : drawHandles)
                if (handle > 0)
                    platform::Graphics().DeleteImage(handle);
        if (!imagesReleasedElsewhere)
            for (const int handle : imageHandles)
                if (handle != -1)
                    Brimel::Resource::ReleaseCachedHandle(handle);
        drawHandles.clear();
    }
    imageHandles.clear();
    definition = nullptr;
}

bool CSpriteSheet::DrawRect(float srcX, float srcY, float srcWidth, float srcHeight, float dstX, float dstY,
                            float dstWidth, float dstHeight, std::uint16_t priority, std::int32_t angle,
                            float centreX, float centreY, std::uint32_t colour, int flip) const
{
    // The negated tests also refuse NaN sizes.
    if (IsEmpty() || AlphaZero(colour) || !(srcWidth > 0.0f) || !(srcHeight > 0.0f) || !(dstHeight > 0.0f))
        return false;
    DrawCommand command;
    command.kind = DrawCommand::KindRect;
    command.sheet = this;
    command.priority = priority;
    command.colour = colour;
    command.srcX = srcX;
    command.srcY = srcY;
    command.srcWidth = srcWidth;
    command.srcHeight = srcHeight;
    command.dstX = dstX;
    command.dstY = dstY;
    command.dstWidth = dstWidth;
    command.dstHeight = dstHeight;
    command.angle = angle;
    command.centreX = centreX;
    command.centreY = centreY;
    command.flip = flip;
    g_DrawQueue.push_back(command);
    return true;
}

bool CSpriteSheet::DrawCell(int cell, float x, float y, std::uint16_t priority, std::int32_t angle, int flip,
                            float centreX, float centreY, float scaleX, float scaleY, std::uint32_t colour,
                            bool centred, float startX, float startY, float endX, float endY) const
{
    if (IsEmpty() || AlphaZero(colour) || cell < 0 || static_cast<std::size_t>(cell) >= drawHandles.size())
        return false;
    if (definition) {
        if (static_cast<std::size_t>(cell) >= definition->cells.size())
            return false;
        DrawCommand command;
        command.kind = DrawCommand::KindCell;
        command.sheet = this;
        command.priority = priority;
        command.colour = colour;
        command.cell = cell;
        command.x = x;
        command.y = y;
        command.scaleX = scaleX;
        command.scaleY = scaleY;
        command.angle = angle;
        command.centreX = centreX;
        command.centreY = centreY;
        command.flip = flip;
        command.centred = centred;
        command.startX = startX;
        command.startY = startY;
        command.endX = endX;
        command.endY = endY;
        g_DrawQueue.push_back(command);
        return true;
    }

    // A sheet made from one image draws that whole image as a rectangle: placed like a cell
    // (centred or by its top-left, scaled), and cut to the fractions like a cell's full box.
    int width = 0;
    int height = 0;
    if (!platform::IsInstalled()
        || !platform::Graphics().GetImageSize(drawHandles[static_cast<std::size_t>(cell)], width, height))
        return false;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float x0 = static_cast<float>(static_cast<int>(w * startX));
    const float y0 = static_cast<float>(static_cast<int>(h * startY));
    const float x1 = static_cast<float>(static_cast<int>(w * endX));
    const float y1 = static_cast<float>(static_cast<int>(h * endY));
    const float left = centred ? x - w * scaleX * 0.5f : x;
    const float top = centred ? y - h * scaleY * 0.5f : y;
    DrawCommand command;
    command.kind = DrawCommand::KindRect;
    command.sheet = this;
    command.priority = priority;
    command.colour = colour;
    command.srcX = x0;
    command.srcY = y0;
    command.srcWidth = x1 - x0;
    command.srcHeight = y1 - y0;
    command.dstX = left + x0 * scaleX;
    command.dstY = top + y0 * scaleY;
    command.dstWidth = (x1 - x0) * scaleX;
    command.dstHeight = (y1 - y0) * scaleY;
    command.angle = angle;
    command.centreX = centreX;
    command.centreY = centreY;
    command.flip = flip;
    if (!(command.srcWidth > 0.0f) || !(command.srcHeight > 0.0f))
        return false;
    g_DrawQueue.push_back(command);
    return true;
}
