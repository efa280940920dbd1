// The span blender against the reference blend of the rasteriser it replaced, for every mode,
// parameter, brightness and target kind, in every kernel this machine runs: whole runs of pixels
// covering each texel alpha and colour value, so the fast paths (clear, opaque, neutral
// brightness) and the vector lanes are all crossed.
#include "platform/QuadRasteriser.hpp"
#include "platform/SpanBlender.hpp"
#include "support/ReferenceQuadRasteriser.hpp"

#include <gtest/gtest.h>

#include <random>

namespace {

using platform::DrawQuadRequest;

TEST(SpanBlenderTest, EveryModeBlendsRunsExactlyAsTheReference)
{
    // Every texel alpha against every colour value (65,536 texels), over a few target pixels
    // with and without alpha; runs of odd lengths leave tails for the scalar loop.
    std::vector<std::uint32_t> texels;
    // Alpha goes in the top byte and s in the next; the two lower bytes are 255 - s and s * 7
    // masked to a byte, so the colour channels differ.
    for (std::uint32_t a = 0; a < 256; ++a)
        for (std::uint32_t s = 0; s < 256; ++s)
            texels.push_back((a << 24) | (s << 16) | ((255 - s) << 8) | (s * 7 & 0xFF));
    // A fixed seed keeps the targets the same every run.
    std::mt19937 random(99);
    std::vector<std::uint32_t> targets(texels.size());
    for (std::size_t i = 0; i < targets.size(); ++i)
        targets[i] = i % 3 == 0 ? 0xFF000000u | static_cast<std::uint32_t>(random()) : static_cast<std::uint32_t>(random());

    const int modes[] = {0, 1, 2, 3, 8, 10, 11, 12, 13, 15, 6};
    // Parameters run from full down to none.
    const int params[] = {255, 128, 1, 0};
    // Neutral brightness (all 255) hits the fast path, and the others include uneven per-channel
    // values and a zero channel.
    const std::uint8_t brights[][3] = {{255, 255, 255}, {64, 64, 64}, {128, 200, 0}, {255, 17, 255}};
    for (const int mode : modes) {
        for (const int param : params) {
            for (const auto& bright : brights) {
                for (const bool keepOpaque : {true, false}) {
                    DrawQuadRequest q;
                    q.blendMode = mode;
                    q.blendParam = param;
                    q.red = bright[0];
                    q.green = bright[1];
                    q.blue = bright[2];
                    // The reference result is computed once per combination and shared by every
                    // kernel.
                    std::vector<std::uint32_t> expected = targets;
                    testsupport::reference::BlendPixels(expected.data(), texels.data(), static_cast<int>(texels.size()),
                                                        q, keepOpaque);
                    for (const auto kernel : {platform::RasterKernel::Scalar, platform::RasterKernel::Sse2,
                                              platform::RasterKernel::Avx2}) {
                        // Kernels this CPU cannot run are skipped, so only the scalar kernel is
                        // sure to be tested.
                        if (!platform::RasterKernelRuns(kernel))
                            continue;
                        const platform::SpanBlender blender(q, keepOpaque, kernel);
                        std::vector<std::uint32_t> got = targets;
                        for (std::size_t at = 0; at < got.size();) {
                            // Each run is 1 + at % 37 pixels long, capped by what remains. From at
                            // = 0 the lengths are 1, 2, 4, 8, 16, 32, then 27 at at = 63, so runs
                            // start at shifting offsets and end with tails of many lengths.
                            const int n = std::min<int>(static_cast<int>(got.size() - at), 1 + static_cast<int>(at % 37));
                            blender.Blend(got.data() + at, texels.data() + at, n);
                            at += static_cast<std::size_t>(n);
                        }
                        // The cheap equality test comes first, so the failure message is built
                        // only on a mismatch.
                        for (std::size_t i = 0; i < got.size(); ++i) {
                            if (got[i] == expected[i])
                                continue;
                            ASSERT_EQ(got[i], expected[i])
                                << "mode " << mode << " param " << param << " brightness " << int {bright[0]} << "/"
                                << int {bright[1]} << "/" << int {bright[2]} << (keepOpaque ? " opaque" : " alpha")
                                << " kernel " << static_cast<int>(kernel) << std::hex << " texel " << texels[i]
                                << " over " << targets[i];
                        }
                        // Every 97th pixel, BlendOne on the original target must give the same
                        // result as the span path.
                        for (std::size_t i = 0; i < got.size(); i += 97)
                            ASSERT_EQ(blender.BlendOne(targets[i], texels[i]), expected[i]);
                    }
                }
            }
        }
    }
}

TEST(SpanBlenderTest, TexelsBrightenedAsTheX4ModesDoBlendAsThoseModes)
{
    std::vector<std::uint32_t> texels;
    // Alpha steps by 5 (0 to 255, 52 values) to keep the pixel count down.
    for (std::uint32_t a = 0; a < 256; a += 5)
        for (std::uint32_t s = 0; s < 256; ++s)
            texels.push_back((a << 24) | (s << 16) | ((255 - s) << 8) | (s * 7 & 0xFF));
    std::vector<std::uint32_t> brightened = texels;
    // Brightens the copy in place; the X4 side below keeps the untouched texels.
    platform::SpanBlender::BrightenX4(brightened.data(), brightened.size());
    const struct
    {
        int x4;
        int plain;
    } modes[] = {{platform::BlendAlphaX4, platform::BlendAlpha}, {platform::BlendAddX4, platform::BlendAdd}};
    std::mt19937 random(7);
    for (const auto& m : modes) {
        for (const int param : {255, 200, 1}) {
            for (const bool keepOpaque : {true, false}) {
                DrawQuadRequest x4;
                x4.blendMode = m.x4;
                x4.blendParam = param;
                // The X4 mode runs at brightness 64 on raw texels, and the plain mode runs at 255
                // on brightened texels; both must match bit for bit.
                x4.red = x4.green = x4.blue = 64;
                DrawQuadRequest plain = x4;
                plain.blendMode = m.plain;
                plain.red = plain.green = plain.blue = 255;
                for (std::size_t i = 0; i < texels.size(); ++i) {
                    // With keepOpaque, the target's alpha is forced to 0xFF.
                    const auto dst = static_cast<std::uint32_t>(random()) | (keepOpaque ? 0xFF000000u : 0u);
                    ASSERT_EQ(platform::BlendPixel(dst, brightened[i], plain, keepOpaque),
                              platform::BlendPixel(dst, texels[i], x4, keepOpaque))
                        << "mode " << m.x4 << " param " << param << std::hex << " texel " << texels[i] << " over " << dst;
                }
            }
        }
    }
}

} // namespace
