/*
 * Sorts the global draw queue stably by priority and turns each command into a platform quad
 * request. FlushDrawQueue first sorts with StableSortQueue. For each command that has a sheet, it
 * then updates the shared platform blend mode from kBlendTable, gets window-space corners and a
 * source rectangle from ComputeDrawQuad, and passes them to the platform's DrawQuad.
 * ComputeDrawQuad handles rectangle commands, cut from the sheet's first draw handle, and cell
 * commands, taken from the sheet's definition and optionally cropped. PlaceCorners mirrors,
 * scales, turns and moves the four corners into window pixels.
 */
#include "brimel/sprite/DrawQueue.hpp"

#include "brimel/core/ScreenTransform.hpp"
#include "brimel/math/Angle.hpp"
#include "brimel/math/SaturatingCast.hpp"
#include "brimel/sprite/CSpriteSheet.hpp"
#include "platform/Platform.hpp"

#include "brimel/EngineState.hpp"

#include <algorithm>

namespace {

// The platform's blend state persists between commands (EngineState::platformBlendMode): an
// engine mode outside the table leaves it as the previous command set it. The merge sort's
// scratch space (EngineState::drawSortBuffer) is kept between flushes so a flush does not
// allocate.

bool Before(const DrawCommand& a, const DrawCommand& b) { return a.priority > b.priority; }

// Sorts n commands in place using Before as the order. A value moves left only past elements it
// strictly precedes, so equal priorities keep their queue order. An n of 0 or 1 leaves the range
// unchanged.
void InsertionSort(DrawCommand* first, std::size_t n)
{
    for (std::size_t i = 1; i < n; ++i) {
        DrawCommand value = first[i];
        std::size_t j = i;
        while (j > 0 && Before(value, first[j - 1])) {
            first[j] = first[j - 1];
            --j;
        }
        first[j] = value;
    }
}

// Bottom-up merge sort on runs of 32 sorted by insertion; stable because a later element is
// taken only when it strictly precedes.
void StableSortQueue(std::vector<DrawCommand>& queue)
{
    const std::size_t n = queue.size();
    constexpr std::size_t kRun = 32;
    if (n <= kRun) {
        InsertionSort(queue.data(), n);
        return;
    }
    // Each block of 32 is sorted first; the last block may be shorter. This lets the merge passes
    // start from sorted runs of width kRun.
    for (std::size_t i = 0; i < n; i += kRun)
        InsertionSort(queue.data() + i, std::min(kRun, n - i));
    // The scratch buffer only grows, so a later flush with no more commands reuses it without
    // allocating.
    if (g_EngineState.drawSortBuffer.size() < n)
        g_EngineState.drawSortBuffer.resize(n);
    DrawCommand* from = queue.data();
    DrawCommand* to = g_EngineState.drawSortBuffer.data();
    // Each pass merges neighbouring sorted runs of width into runs of 2*width, reading from one
    // buffer and writing to the other. Example: n = 100 first merges [0,32)+[32,64) and
    // [64,96)+[96,100) at width 32, then [0,64)+[64,100) at width 64. That is two passes, so the
    // result ends back in the queue.
    for (std::size_t width = kRun; width < n; width *= 2) {
        for (std::size_t lo = 0; lo < n; lo += 2 * width) {
            // Clamping to n means a trailing run with no partner gets mid = hi = n. The loops
            // below then copy it across unchanged, so it is present in the destination buffer for
            // the next pass.
            const std::size_t mid = std::min(lo + width, n);
            const std::size_t hi = std::min(lo + 2 * width, n);
            std::size_t a = lo;
            std::size_t b = mid;
            std::size_t out = lo;
            while (a < mid && b < hi)
                to[out++] = Before(from[b], from[a]) ? from[b++] : from[a++];
            while (a < mid)
                to[out++] = from[a++];
            while (b < hi)
                to[out++] = from[b++];
        }
        std::swap(from, to);
    }
    // After an odd number of passes the sorted data sits in the scratch buffer and must be copied
    // back into the queue.
    if (from != queue.data())
        std::copy(from, from + n, queue.data());
}

// Turns (x, y) about the origin by angle, in the unit where 0x10000 is a full turn. An angle of
// zero returns without touching the trigonometry.
void Rotate(float& x, float& y, std::int32_t angle)
{
    if (angle == 0)
        return;
    const float s = Brimel::Sin16(angle);
    // The cosine is the sine a quarter turn (0x4000) later. The addition is done unsigned so a
    // large angle wraps instead of overflowing a signed int.
    const float c = Brimel::Sin16(static_cast<int>(static_cast<std::uint32_t>(angle) + 0x4000u));
    const float rx = x * c - y * s;
    const float ry = x * s + y * c;
    x = rx;
    y = ry;
}

// Corner offsets of a quad about its centre, in top-left, top-right, bottom-right, bottom-left
// order of the unmirrored picture, scaled, turned and moved to the window.
void PlaceCorners(float left, float right, float top, float bottom, int flip, float scaleX, float scaleY,
                  std::int32_t angle, float centreX, float centreY, DrawQuadGeometry& out)
{
    // Mirroring negates the edge offsets while keeping the corner order of the unmirrored picture.
    // Each source corner therefore lands on the opposite side, which flips the image across the
    // quad. Flip 3 does both axes.
    if (flip == 1 || flip == 3) {
        left = -left;
        right = -right;
    }
    if (flip == 2 || flip == 3) {
        top = -top;
        bottom = -bottom;
    }
    const float xs[4] = {left, right, right, left};
    const float ys[4] = {top, top, bottom, bottom};
    // Offsets are scaled and turned in logical units about the centre. Then s converts them to
    // window pixels, and the letterbox offset is added after that scaling.
    const double s = g_ContentScale * g_WindowScale;
    for (int i = 0; i < 4; ++i) {
        float x = xs[i] * scaleX;
        float y = ys[i] * scaleY;
        Rotate(x, y, angle);
        x += centreX;
        y += centreY;
        out.x[i] = static_cast<float>(x * s) + g_LetterboxX;
        out.y[i] = static_cast<float>(y * s) + g_LetterboxY;
    }
}

} // namespace

void ReserveDrawQueue(std::size_t count)
{
    if (g_DrawQueue.capacity() < count)
        g_DrawQueue.reserve(count);
}

void ClearDrawQueue() { g_DrawQueue.clear(); }

// Returns false, leaving out partly filled, in these cases: a missing or empty sheet, a rectangle
// whose saturated size is not positive, a kind other than rect or cell, a cell index outside the
// definition, a cell whose image index is past the sheet's image handles, or a crop that leaves no
// pixels.
bool ComputeDrawQuad(const DrawCommand& command, DrawQuadGeometry& out)
{
    const CSpriteSheet* sheet = command.sheet;
    if (!sheet || sheet->IsEmpty())
        return false;

    if (command.kind == DrawCommand::KindRect) {
        out.image = sheet->drawHandles.front();
        // Source rectangles come from stage numbers too, at any size: saturated, not cast.
        out.srcX = Brimel::SaturatingFloatToInt(command.srcX);
        out.srcY = Brimel::SaturatingFloatToInt(command.srcY);
        out.srcWidth = Brimel::SaturatingFloatToInt(command.srcWidth);
        out.srcHeight = Brimel::SaturatingFloatToInt(command.srcHeight);
        if (out.srcWidth <= 0 || out.srcHeight <= 0)
            return false;
        // Corner offsets use the float source size, and the scale stretches it to the destination
        // size about the destination's centre. Example: source 32x32 into destination (10, 20, 64,
        // 32) gives offsets ±16, scale 2 and 1, and centre (42, 36). The corners span x 10..74 and
        // y 20..52.
        const float w = command.srcWidth;
        const float h = command.srcHeight;
        const float left = -w / 2.0f;
        const float top = -h / 2.0f;
        PlaceCorners(left, w - w / 2.0f, top, h - h / 2.0f, command.flip, command.dstWidth / w,
                     command.dstHeight / h, command.angle, command.dstX + command.dstWidth / 2.0f,
                     command.dstY + command.dstHeight / 2.0f, out);
        return true;
    }

    const SpriteSheetDef* def = sheet->definition;
    if (command.kind != DrawCommand::KindCell || !def || command.cell < 0
        || static_cast<std::size_t>(command.cell) >= def->cells.size())
        return false;
    const SpriteCell& c = def->cells[static_cast<std::size_t>(command.cell)];
    if (c.imageIndex >= sheet->imageHandles.size())
        return false;
    const float fw = c.fullWidth;
    const float fh = c.fullHeight;
    int srcX = c.sourceX;
    int srcY = c.sourceY;
    int width = c.width;
    int height = c.height;
    int placeX = c.trimX;
    int placeY = c.trimY;
    // start and end are fractions of the full cell. A crop is applied only when a start is above 0
    // or an end below 1. Example: trimX 4, width 20, fw 32, startX 0.25, endX 1 gives a = 4 - 8 =
    // -4, so width = min(16, 32) = 16, srcX = sourceX + 4 and placeX = 0.
    if (command.startX > 0.0f || command.startY > 0.0f || command.endX < 1.0f || command.endY < 1.0f) {
        const int a = c.trimX - static_cast<int>(fw * command.startX);
        const int b = c.trimY - static_cast<int>(fh * command.startY);
        width = std::min(a < 0 ? c.width + a : static_cast<int>(c.width), static_cast<int>(fw * command.endX));
        height = std::min(b < 0 ? c.height + b : static_cast<int>(c.height), static_cast<int>(fh * command.endY));
        srcX = a < 0 ? c.sourceX - a : c.sourceX;
        srcY = b < 0 ? c.sourceY - b : c.sourceY;
        placeX = std::max(a, 0);
        placeY = std::max(b, 0);
    }
    if (width <= 0 || height <= 0)
        return false;
    out.image = sheet->imageHandles[c.imageIndex];
    out.srcX = srcX;
    out.srcY = srcY;
    out.srcWidth = width;
    out.srcHeight = height;
    // Offsets are measured from the full cell's centre, so trimmed pixels are placed where they
    // sit inside the untrimmed cell.
    const float left = static_cast<float>(placeX) - fw / 2.0f;
    const float top = static_cast<float>(placeY) - fh / 2.0f;
    float centreX = command.x;
    float centreY = command.y;
    // When not centred, (x, y) is the top-left of the scaled full cell, so the centre is half the
    // scaled full size further on.
    if (!command.centred) {
        centreX += command.scaleX * fw / 2.0f;
        centreY += command.scaleY * fh / 2.0f;
    }
    PlaceCorners(left, left + static_cast<float>(width), top, top + static_cast<float>(height), command.flip,
                 command.scaleX, command.scaleY, command.angle, centreX, centreY, out);
    return true;
}

void FlushDrawQueue()
{
    // The queue is sorted even when no platform is installed. It is left in sorted order and is
    // not emptied.
    StableSortQueue(g_DrawQueue);
    if (!platform::IsInstalled())
        return;
    platform::IGraphics& graphics = platform::Graphics();
    for (const DrawCommand& command : g_DrawQueue) {
        const CSpriteSheet* sheet = command.sheet;
        if (!sheet)
            continue;
        // The blend mode is updated before the geometry check, so a command that draws nothing
        // still sets the blend used by later commands.
        if (sheet->blendMode >= 0 && sheet->blendMode < static_cast<int>(kBlendTable.size()))
            g_EngineState.platformBlendMode = kBlendTable[static_cast<std::size_t>(sheet->blendMode)].platformMode;
        DrawQuadGeometry geometry;
        if (!ComputeDrawQuad(command, geometry))
            continue;
        platform::DrawQuadRequest request;
        for (int i = 0; i < 4; ++i) {
            request.x[i] = geometry.x[i];
            request.y[i] = geometry.y[i];
        }
        request.image = geometry.image;
        request.srcX = geometry.srcX;
        request.srcY = geometry.srcY;
        request.srcWidth = geometry.srcWidth;
        request.srcHeight = geometry.srcHeight;
        request.blendMode = g_EngineState.platformBlendMode;
        // colour is ARGB. Its top byte is passed as the blend parameter and the lower three bytes
        // as the tint.
        request.blendParam = static_cast<int>(command.colour >> 24);
        request.red = static_cast<std::uint8_t>(command.colour >> 16);
        request.green = static_cast<std::uint8_t>(command.colour >> 8);
        request.blue = static_cast<std::uint8_t>(command.colour);
        request.bilinear = sheet->bilinear;
        graphics.DrawQuad(request);
    }
}
