// The quads of a frame drawn again into a picture of another size: the full-screen overlays and
// the talk are laid out in 1920 x 1080 units and drawn as logical units, so on the 640 x 480
// screen most of them fall outside it; their pictures are drawn at their own layout instead.
// Header-only; for tests on the headless backend.
#pragma once

#include "platform/ImageDecoder.hpp"
#include "platform/QuadRasteriser.hpp"
#include "platform/headless/HeadlessGraphics.hpp"

#include <cstdint>
#include <vector>

namespace testsupport {

inline platform::Bitmap RasteriseAtLayout(platform::headless::HeadlessGraphics& graphics,
                                          const std::vector<platform::DrawQuadRequest>& quads, int width = 1920,
                                          int height = 1080, std::uint32_t background = 0xFF000000u)
{
    platform::Bitmap picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), background);
    const platform::RasterTarget target {picture.pixels.data(), width, height, true};
    for (const platform::DrawQuadRequest& quad : quads) {
        platform::ImageBank::View view;
        if (!graphics.Images().Resolve(quad.image, view))
            continue;
        if (quad.srcWidth <= 0 || quad.srcHeight <= 0 || quad.srcX < 0 || quad.srcY < 0
            || quad.srcX > view.width - quad.srcWidth || quad.srcY > view.height - quad.srcHeight)
            continue;
        platform::RasteriseQuad(target, view.surface->bitmap, view.x + quad.srcX, view.y + quad.srcY, quad.srcWidth,
                                quad.srcHeight, quad);
    }
    return picture;
}

} // namespace testsupport
