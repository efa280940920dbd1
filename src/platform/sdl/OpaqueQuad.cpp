#include "platform/sdl/OpaqueQuad.hpp"

#include <cmath>

namespace platform::sdl {
namespace {

bool OnWholePixels(const float (&v)[4])
{
    for (const float f : v)
        if (!std::isfinite(f) || std::floor(f) != f)
            return false;
    return true;
}

// Corners top-left, top-right, bottom-right, bottom-left (mirrored or not) on two vertical and two
// horizontal edges, stretched at most kMaxStretch times: the outermost pixel centres then sample at
// least 1/16 texel inside the source rectangle, far more than the GPU's rounding of texture
// coordinates can move them.
constexpr float kMaxStretch = 8.0f;

bool Unturned(const DrawQuadRequest& q)
{
    return q.x[0] == q.x[3] && q.x[1] == q.x[2] && q.y[0] == q.y[1] && q.y[2] == q.y[3]
        && std::fabs(q.x[1] - q.x[0]) <= kMaxStretch * static_cast<float>(q.srcWidth)
        && std::fabs(q.y[3] - q.y[0]) <= kMaxStretch * static_cast<float>(q.srcHeight);
}

} // namespace

bool QuadSamplesOnlyOpaqueTexels(const DrawQuadRequest& q, int viewX, int viewY, const PackedPixels& pixels)
{
    if (pixels.Empty())
        return false;
    const int x = viewX + q.srcX;
    const int y = viewY + q.srcY;
    if (!q.bilinear && Unturned(q) && OnWholePixels(q.x) && OnWholePixels(q.y))
        return pixels.Opaque(x, y, q.srcWidth, q.srcHeight);
    return pixels.Opaque(x - 1, y - 1, q.srcWidth + 2, q.srcHeight + 2);
}

} // namespace platform::sdl
