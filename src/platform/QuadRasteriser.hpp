// The software rasteriser: one textured quad into an ARGB buffer with the platform's blend modes.
// Deterministic (fixed-point edges, integer blending), so tests can compare pixels exactly; every
// kernel (scalar, SSE2, AVX2) writes the same pixels. It draws; it knows nothing of handles,
// files or windows.
#pragma once

#include "platform/IGraphics.hpp"
#include "platform/ImageDecoder.hpp"

#include <cstdint>

namespace platform {

struct RasterTarget
{
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    // Back buffers stay opaque; screen images keep an alpha channel that drawing fills in.
    bool keepOpaque = true;
};

// A picture's pixels to draw from, row after row (a bitmap's, or pixels kept elsewhere).
struct RasterSource
{
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
};

// The instruction sets the pixel loops can use. The widest one the machine runs is chosen once;
// tests and benchmarks may ask for a narrower one.
enum class RasterKernel
{
    Scalar,
    Sse2,
    Avx2,
};

RasterKernel BestRasterKernel();
bool RasterKernelRuns(RasterKernel kernel);

// The source rectangle (srcX, srcY, srcWidth, srcHeight) is in source's own pixels and must lie
// inside it; no texel outside it is read. Corners, blend, brightness and filter come from the
// request.
void RasteriseQuad(const RasterTarget& target, const RasterSource& source, int srcX, int srcY, int srcWidth,
                   int srcHeight, const DrawQuadRequest& request);
void RasteriseQuad(const RasterTarget& target, const Bitmap& source, int srcX, int srcY, int srcWidth,
                   int srcHeight, const DrawQuadRequest& request);
// The same with the given kernel, which must run here (RasterKernelRuns).
void RasteriseQuad(const RasterTarget& target, const RasterSource& source, int srcX, int srcY, int srcWidth,
                   int srcHeight, const DrawQuadRequest& request, RasterKernel kernel);
void RasteriseQuad(const RasterTarget& target, const Bitmap& source, int srcX, int srcY, int srcWidth,
                   int srcHeight, const DrawQuadRequest& request, RasterKernel kernel);

// Fills the box from (x1, y1) inclusive to (x2, y2) exclusive, corners in either order and
// clipped to the target, with the colour made opaque.
void FillRectangle(const RasterTarget& target, int x1, int y1, int x2, int y2, std::uint32_t argb);

// One destination pixel blended with one source texel, exposed for the tests of the blend table.
std::uint32_t BlendPixel(std::uint32_t dst, std::uint32_t texel, const DrawQuadRequest& request, bool keepOpaque);

} // namespace platform
