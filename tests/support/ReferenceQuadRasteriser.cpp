/*
 * Draws a quad as two textured triangles on a 1/16-pixel grid and blends each covered pixel into
 * the target. RasteriseQuad snaps the four corners and builds one Sampler for the source rectangle
 * and one BlendState for the request. It then hands both triangles to RasteriseTriangle, which
 * walks the pixel centres inside each one and passes Sampler::Sample's texel to BlendState::Blend.
 * BlendPixel and BlendPixels use the same BlendState arithmetic without any geometry.
 */
#include "support/ReferenceQuadRasteriser.hpp"

#include <algorithm>
#include <cmath>

namespace testsupport::reference {

using platform::Bitmap;
using platform::DrawQuadRequest;
using platform::RasterTarget;
using namespace platform; // the blend mode names

namespace {

// Sub-pixel precision of the edge functions: corners snap to 1/16 pixel, so the two triangles
// of a quad share their diagonal exactly and no pixel is blended twice or skipped.
constexpr int kSubBits = 4;
// One pixel in sub-pixel units; Snap multiplies by this, so a corner at 2.5 pixels becomes 40.
constexpr std::int64_t kSub = 1 << kSubBits;
// Corners at or beyond a million pixels are refused. Once snapped, the rest stay below 1.6e7, so
// the edge products stay far inside 64 bits.
constexpr float kCoordinateLimit = 1.0e6f;

struct Vertex
{
    std::int64_t x;
    std::int64_t y;
    float u;
    float v;
};

// Twice the signed area of a, b and p. With a=(0,0), b=(16,0) and p one pixel below at (0,16), it
// is 256, so it is positive for points on the clockwise side of a->b.
std::int64_t Edge(const Vertex& a, const Vertex& b, std::int64_t px, std::int64_t py)
{
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// Top-left fill rule for triangles wound clockwise on a y-down screen.
bool IsTopLeft(const Vertex& a, const Vertex& b)
{
    const std::int64_t dx = b.x - a.x;
    const std::int64_t dy = b.y - a.y;
    // This is true for a horizontal edge running right or for any edge running up. Pixel centres
    // exactly on such an edge count as inside; on any other edge they do not.
    return (dy == 0 && dx > 0) || dy < 0;
}

std::uint32_t Channel(std::uint32_t argb, int shift) { return (argb >> shift) & 0xFFu; }

// Bilinear mix of the four texels for each of the four bytes, alpha included, with weights fx and
// fy in 0..256. For example, c00=0, c10=255, fx=128 and fy=0 give (32640*256+32768)>>16 = 128,
// where half of 65536 is added before the shift for rounding.
std::uint32_t Lerp4(std::uint32_t c00, std::uint32_t c10, std::uint32_t c01, std::uint32_t c11, std::uint32_t fx,
                    std::uint32_t fy)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t top = Channel(c00, shift) * (256 - fx) + Channel(c10, shift) * fx;
        const std::uint32_t bottom = Channel(c01, shift) * (256 - fx) + Channel(c11, shift) * fx;
        const std::uint32_t value = (top * (256 - fy) + bottom * fy + 32768) >> 16;
        out |= std::min<std::uint32_t>(value, 255) << shift;
    }
    return out;
}

// Everything a quad's blending needs that does not change per pixel: the brightness applied to
// each texel channel as a table, the mode and the parameter.
struct BlendState
{
    // The blend parameter is clamped to 0..255. Each table entry scales a texel channel by
    // brightness/255, rounded, so t=255 with brightness 128 gives 32767/255 = 128. The X4 modes
    // scale four times as much and saturate, so the same inputs give 512, capped to 255.
    BlendState(const DrawQuadRequest& request, bool keepOpaqueTarget)
        : mode(request.blendMode)
        , param(static_cast<std::uint32_t>(std::clamp(request.blendParam, 0, 255)))
        , keepOpaque(keepOpaqueTarget)
    {
        const bool x4 = mode == BlendAlphaX4 || mode == BlendAddX4;
        const std::uint32_t bright[3] = {request.blue, request.green, request.red};
        for (int i = 0; i < 3; ++i)
            for (std::uint32_t t = 0; t < 256; ++t)
                lut[i][t] = static_cast<std::uint8_t>(x4 ? std::min<std::uint32_t>(255, (t * bright[i] * 4 + 127) / 255)
                                                         : (t * bright[i] + 127) / 255);
    }

    std::uint32_t Blend(std::uint32_t dst, std::uint32_t texel) const
    {
        // Texel bytes are blue in the low byte, then green, red and alpha in the high byte. lut[0]
        // holds the blue brightness, so c[0] is blue and c[2] is red.
        const std::uint32_t a = texel >> 24;
        const std::uint32_t c[3] = {lut[0][texel & 0xFF], lut[1][(texel >> 8) & 0xFF], lut[2][(texel >> 16) & 0xFF]};
        // Without blending, a fully transparent texel leaves the pixel as it is. Any other texel
        // writes its brightened colour as opaque, ignoring the parameter and the target's alpha.
        if (mode == BlendNone) {
            if (a == 0)
                return dst;
            return 0xFF000000u | (c[2] << 16) | (c[1] << 8) | c[0];
        }
        // Effective opacity is the texel alpha times the parameter, out of 65025. Zero from either
        // one leaves the pixel unchanged.
        const std::uint64_t ap = std::uint64_t {a} * param; // 0 .. 65025
        if (ap == 0)
            return dst;
        constexpr std::uint64_t kFull = 65025;
        std::uint32_t out = 0;
        for (int i = 0; i < 3; ++i) {
            const std::uint64_t d = Channel(dst, i * 8);
            const std::uint64_t s = c[i];
            std::uint64_t r = 0;
            switch (mode) {
            case BlendAdd:
            case BlendAddX4:
                r = std::min<std::uint64_t>(255, d + (s * ap + kFull / 2) / kFull);
                break;
            case BlendSubtract: {
                const std::uint64_t sub = (s * ap + kFull / 2) / kFull;
                r = d > sub ? d - sub : 0;
                break;
            }
            case BlendMultiply:
                // d*(1 - ap/kFull) + d*s/255*ap/kFull, put over the common denominator kFull*255,
                // with half of it added for rounding.
                r = (d * (kFull - ap) * 255 + d * s * ap + kFull * 255 / 2) / (kFull * 255);
                break;
            case BlendInverse:
                // Like alpha, but mixes in the inverted source channel 255 - s.
                r = (d * (kFull - ap) + (255 - s) * ap + kFull / 2) / kFull;
                break;
            default: // alpha and the modes drawn as alpha
                // At full opacity the source channel is copied exactly; otherwise the result is a
                // rounded mix. For example, d=0, s=255, a=128 and param=255 give ap=32640 and
                // (8323200+32512)/65025 = 128.
                r = ap == kFull ? s : (d * (kFull - ap) + s * ap + kFull / 2) / kFull;
                break;
            }
            out |= static_cast<std::uint32_t>(std::min<std::uint64_t>(r, 255)) << (i * 8);
        }
        // A target that keeps opacity always gets 255. Otherwise the alpha is the destination
        // alpha plus the uncovered part times the opacity, so da=0 with ap=32640 gives 128.
        std::uint32_t outAlpha = 255;
        if (!keepOpaque) {
            const std::uint64_t da = dst >> 24;
            outAlpha =
                static_cast<std::uint32_t>(std::min<std::uint64_t>(255, da + ((255 - da) * ap + kFull / 2) / kFull));
        }
        return (outAlpha << 24) | out;
    }

    int mode;
    std::uint32_t param;
    bool keepOpaque;
    std::uint8_t lut[3][256];
};

// Reads the texel at normalised (u, v) inside the rectangle x, y, width, height of the bitmap,
// clamping to the rectangle's edges.
struct Sampler
{
    const Bitmap& bitmap;
    int x;
    int y;
    int width;
    int height;
    bool bilinear;

    // In nearest mode, u=0.5 on a width of 4 picks column 2, while u=1.0 gives 4, which is clamped
    // to 3.
    std::uint32_t Sample(float u, float v) const
    {
        if (!bilinear) {
            // Truncation equals the floor here: anything below 0 is clamped to 0 anyway.
            const int tx = std::clamp(static_cast<int>(u * static_cast<float>(width)), 0, width - 1);
            const int ty = std::clamp(static_cast<int>(v * static_cast<float>(height)), 0, height - 1);
            return bitmap.At(x + tx, y + ty);
        }
        // Texel centres sit at half-integers, so u=0.5 on a width of 4 gives fx=1.5 and mixes
        // columns 1 and 2 at weight 128. At fx=-0.5 both columns clamp to 0, which repeats the
        // edge texel.
        const float fx = u * static_cast<float>(width) - 0.5f;
        const float fy = v * static_cast<float>(height) - 0.5f;
        const float flx = std::floor(fx);
        const float fly = std::floor(fy);
        const auto wx = static_cast<std::uint32_t>(std::clamp((fx - flx) * 256.0f, 0.0f, 256.0f));
        const auto wy = static_cast<std::uint32_t>(std::clamp((fy - fly) * 256.0f, 0.0f, 256.0f));
        const int x0 = std::clamp(static_cast<int>(flx), 0, width - 1);
        const int y0 = std::clamp(static_cast<int>(fly), 0, height - 1);
        const int x1 = std::clamp(static_cast<int>(flx) + 1, 0, width - 1);
        const int y1 = std::clamp(static_cast<int>(fly) + 1, 0, height - 1);
        return Lerp4(bitmap.At(x + x0, y + y0), bitmap.At(x + x1, y + y0), bitmap.At(x + x0, y + y1),
                     bitmap.At(x + x1, y + y1), wx, wy);
    }
};

// Fills the pixels whose centres lie inside the triangle, interpolating u and v across it.
void RasteriseTriangle(const RasterTarget& target, Vertex a, Vertex b, Vertex c, const Sampler& sampler,
                       const BlendState& blend)
{
    // A degenerate triangle draws nothing. A counter-clockwise triangle has b and c swapped, so
    // that the inside test and the barycentric weights below have positive signs.
    std::int64_t area = Edge(a, b, c.x, c.y);
    if (area == 0)
        return;
    if (area < 0) {
        std::swap(b, c);
        area = -area;
    }
    const std::int64_t minX = std::min({a.x, b.x, c.x});
    const std::int64_t maxX = std::max({a.x, b.x, c.x});
    const std::int64_t minY = std::min({a.y, b.y, c.y});
    const std::int64_t maxY = std::max({a.y, b.y, c.y});
    // Pixels whose centre (p + 0.5) can lie inside the triangle.
    const int x0 = static_cast<int>(std::max<std::int64_t>(0, (minX - kSub / 2 + kSub - 1) >> kSubBits));
    // The last pixel whose centre is at or left of the largest x, clamped to the target. maxX=40
    // (2.5 px) gives (40-8)>>4 = 2, and minX=40 gives the first pixel as (40-8+15)>>4 = 2 as well;
    // rows use the same rounding.
    const int x1 = static_cast<int>(std::min<std::int64_t>(target.width - 1, (maxX - kSub / 2) >> kSubBits));
    const int y0 = static_cast<int>(std::max<std::int64_t>(0, (minY - kSub / 2 + kSub - 1) >> kSubBits));
    const int y1 = static_cast<int>(std::min<std::int64_t>(target.height - 1, (maxY - kSub / 2) >> kSubBits));
    if (x0 > x1 || y0 > y1)
        return;
    // Each edge is named by the vertex opposite it, so wa and tlA belong to b->c.
    const bool tlA = IsTopLeft(b, c);
    const bool tlB = IsTopLeft(c, a);
    const bool tlC = IsTopLeft(a, b);
    const double invArea = 1.0 / static_cast<double>(area);
    // Edge values step by a constant per pixel along a row; a triangle's row is one run of
    // inside pixels, so the walk ends at the first pixel past it.
    const std::int64_t stepA = -(c.y - b.y) * kSub;
    // Each step is that edge's change for one pixel to the right. px grows by kSub, so Edge(a, b)
    // changes by -(b.y - a.y) * kSub.
    const std::int64_t stepB = -(a.y - c.y) * kSub;
    const std::int64_t stepC = -(b.y - a.y) * kSub;
    // The row's first pixel centre in sub-pixel units; pixel 2 gives 40.
    const std::int64_t sx0 = (static_cast<std::int64_t>(x0) << kSubBits) + kSub / 2;
    for (int py = y0; py <= y1; ++py) {
        const std::int64_t sy = (static_cast<std::int64_t>(py) << kSubBits) + kSub / 2;
        std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(py) * target.width;
        std::int64_t wa = Edge(b, c, sx0, sy);
        std::int64_t wb = Edge(c, a, sx0, sy);
        std::int64_t wc = Edge(a, b, sx0, sy);
        bool entered = false;
        for (int px = x0; px <= x1; ++px, wa += stepA, wb += stepB, wc += stepC) {
            // A centre with a zero edge value is kept only when that edge is top-left.
            const bool inside = wa >= 0 && wb >= 0 && wc >= 0 && (wa != 0 || tlA) && (wb != 0 || tlB)
                && (wc != 0 || tlC);
            if (!inside) {
                if (entered)
                    break;
                continue;
            }
            entered = true;
            // The edge values divided by the area are the weights of the opposite vertices and sum
            // to one. They give u and v at the pixel centre.
            const double la = static_cast<double>(wa) * invArea;
            const double lb = static_cast<double>(wb) * invArea;
            const double lc = static_cast<double>(wc) * invArea;
            const auto u = static_cast<float>(la * a.u + lb * b.u + lc * c.u);
            const auto v = static_cast<float>(la * a.v + lb * b.v + lc * c.v);
            row[px] = blend.Blend(row[px], sampler.Sample(u, v));
        }
    }
}

// Converts to sub-pixel units, rounded to nearest, so 2.5 becomes 40 and -0.03 becomes 0.
std::int64_t Snap(float value) { return static_cast<std::int64_t>(std::lround(value * static_cast<float>(kSub))); }

} // namespace

// Builds the full brightness tables for this one pixel.
std::uint32_t BlendPixel(std::uint32_t dst, std::uint32_t texel, const DrawQuadRequest& request, bool keepOpaque)
{
    const BlendState state(request, keepOpaque);
    return state.Blend(dst, texel);
}

void RasteriseQuad(const RasterTarget& target, const Bitmap& source, int srcX, int srcY, int srcWidth,
                   int srcHeight, const DrawQuadRequest& request)
{
    // Nothing is drawn for a missing or empty target or for an empty source rectangle.
    if (!target.pixels || target.width <= 0 || target.height <= 0 || srcWidth <= 0 || srcHeight <= 0)
        return;
    for (int i = 0; i < 4; ++i) {
        // NaN fails both comparisons and is refused with the far-off corners.
        if (!(std::fabs(request.x[i]) < kCoordinateLimit) || !(std::fabs(request.y[i]) < kCoordinateLimit))
            return;
    }
    // Source-rectangle positions of the request's corners: 0 is top-left, 1 top-right, 2
    // bottom-right and 3 bottom-left.
    static constexpr float kU[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    static constexpr float kV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    Vertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = {Snap(request.x[i]), Snap(request.y[i]), kU[i], kV[i]};
    const Sampler sampler {source, srcX, srcY, srcWidth, srcHeight, request.bilinear};
    const BlendState blend(request, target.keepOpaque);
    // The quad is split along the diagonal from corner 0 to corner 2. Each triangle fixes its own
    // winding, so the corners may come in either turning direction.
    RasteriseTriangle(target, v[0], v[1], v[2], sampler, blend);
    RasteriseTriangle(target, v[0], v[2], v[3], sampler, blend);
}


// Builds one BlendState for the whole run. A count of zero or less writes nothing.
void BlendPixels(std::uint32_t* dst, const std::uint32_t* texels, int count, const DrawQuadRequest& request,
                 bool keepOpaque)
{
    const BlendState state(request, keepOpaque);
    for (int i = 0; i < count; ++i)
        dst[i] = state.Blend(dst[i], texels[i]);
}

} // namespace testsupport::reference
