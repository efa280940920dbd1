// Whether a quad can only sample opaque texels, so that drawing it without blending gives the
// same pixels as alpha blending at full strength (a texel of alpha 255 at parameter 255 replaces
// what is under it: dst x 0 + c x 1). Software GL pays most of a frame for blending, and most of
// the game's big pictures (backgrounds, panels) are opaque where they are drawn.
#pragma once

#include "platform/IGraphics.hpp"
#include "platform/PackedPixels.hpp"

namespace platform::sdl {

// The quad's corners are in target pixels; (viewX, viewY) is where the drawn image's source
// rectangle counts from in pixels. What the GPU samples:
// - nearest, an unturned quad with its corners on whole pixels, stretched at most 8 times: every
//   pixel centre lies half a pixel inside the quad, so only texels of the source rectangle;
// - otherwise (bilinear, turned, or edges between pixel centres, where rounding may step over
//   the edge): the source rectangle and one texel around it, clamped to the picture as the
//   GPU clamps to its edge.
// True when all of those are opaque (PackedPixels::Opaque, which errs towards false).
bool QuadSamplesOnlyOpaqueTexels(const DrawQuadRequest& quad, int viewX, int viewY, const PackedPixels& pixels);

} // namespace platform::sdl
