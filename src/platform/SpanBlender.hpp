// One quad's blending, decided once: the mode, parameter, brightness and kind of target turned
// into the loop that blends a run of texels over a run of pixels. Every loop writes exactly what
// BlendOne gives for each pixel, which is the definition. It knows nothing of geometry.
#pragma once

#include "platform/IGraphics.hpp"
#include "platform/QuadRasteriser.hpp"

#include <cstdint>

namespace platform {

class SpanBlender
{
public:
    // What a mode number does to a pixel (modes not named here blend as alpha).
    enum class Op : std::uint8_t
    {
        None,
        Alpha,
        Add,
        Subtract,
        Multiply,
        Inverse,
    };

    // Everything the loops read.
    struct Params
    {
        Op op = Op::Alpha;
        std::uint32_t param = 255; // 0..255
        bool x4 = false;           // brightness counts four times (64 is about neutral)
        bool neutral = true;       // brightness leaves every texel colour as it is
        bool keepOpaque = true;    // the target's alpha stays 255
        std::uint32_t bright[3] = {255, 255, 255}; // blue, green, red
    };

    using Run = void (*)(const Params& params, std::uint32_t* dst, const std::uint32_t* texels, int count);

    SpanBlender(const DrawQuadRequest& request, bool keepOpaque, RasterKernel kernel);

    // No texel can change a pixel: a parameter of 0 in a blending mode.
    bool DrawsNothing() const { return m_Params.op != Op::None && m_Params.param == 0; }
    // Blends texels[i] (as stored in the image, before brightness) over dst[i] for i < count.
    void Blend(std::uint32_t* dst, const std::uint32_t* texels, int count) const { m_Run(m_Params, dst, texels, count); }
    // One pixel by the formula.
    std::uint32_t BlendOne(std::uint32_t dst, std::uint32_t texel) const;

    // Texel colours as the x4 modes brighten them at brightness 64, their usual one, alpha kept.
    // From texels so brightened, BlendAlpha and BlendAdd at brightness 255 give exactly what
    // BlendAlphaX4 and BlendAddX4 at 64 give from the texels as stored: each texel is brightened
    // on its own before it is blended (nearest sampling; bilinear mixes texels first).
    static void BrightenX4(std::uint32_t* texels, std::size_t count);

private:
    Params m_Params;
    Run m_Run = nullptr;
};

} // namespace platform
