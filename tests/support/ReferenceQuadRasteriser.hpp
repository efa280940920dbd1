// The software rasteriser as it stood before it was rebuilt for speed, kept unchanged as the
// reference the fast one must match pixel for pixel (tests and the rasteriser benchmark).
// Slow by design; never used by the game.
#pragma once

#include "platform/IGraphics.hpp"
#include "platform/ImageDecoder.hpp"
#include "platform/QuadRasteriser.hpp"

#include <cstdint>

namespace testsupport::reference {

void RasteriseQuad(const platform::RasterTarget& target, const platform::Bitmap& source, int srcX, int srcY,
                   int srcWidth, int srcHeight, const platform::DrawQuadRequest& request);

std::uint32_t BlendPixel(std::uint32_t dst, std::uint32_t texel, const platform::DrawQuadRequest& request,
                         bool keepOpaque);

// Blends texels[i] over dst[i] with one set-up for all (BlendPixel rebuilds its tables per call).
void BlendPixels(std::uint32_t* dst, const std::uint32_t* texels, int count, const platform::DrawQuadRequest& request,
                 bool keepOpaque);

} // namespace testsupport::reference
