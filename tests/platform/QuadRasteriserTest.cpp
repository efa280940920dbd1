// The software rasteriser: coverage of a quad (its diagonal blended exactly once, edges shared
// by neighbours drawn once), texture orientation, every blend mode against its formula, and
// every kernel against the rasteriser it replaced, pixel for pixel.
#include "platform/QuadRasteriser.hpp"
#include "support/ReferenceQuadRasteriser.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

namespace {

using platform::DrawQuadRequest;

// A row-major w x h target filled with one colour; Target passes true as the fourth field, the
// flag the reference cases below call keepOpaque.
struct Canvas
{
    explicit Canvas(int w, int h, std::uint32_t fill)
        : width(w)
        , height(h)
        , pixels(static_cast<std::size_t>(w) * h, fill)
    {
    }
    platform::RasterTarget Target() { return {pixels.data(), width, height, true}; }
    // Index is y * width + x with no bounds check, so callers keep x and y inside the canvas.
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
};

// The 2 x 2 default matches the source rectangle 0, 0, 2, 2 the tests pass, so the whole bitmap is
// sampled.
platform::Bitmap Solid(std::uint32_t argb, int w = 2, int h = 2)
{
    platform::Bitmap b;
    b.width = w;
    b.height = h;
    b.pixels.assign(static_cast<std::size_t>(w) * h, argb);
    return b;
}

// Corners go top-left, top-right, bottom-right, bottom-left; giving x0 greater than x1 mirrors the
// picture left to right.
DrawQuadRequest Rect(float x0, float y0, float x1, float y1, int srcW, int srcH)
{
    DrawQuadRequest q;
    const float xs[4] = {x0, x1, x1, x0};
    const float ys[4] = {y0, y0, y1, y1};
    std::copy(xs, xs + 4, q.x);
    std::copy(ys, ys + 4, q.y);
    q.srcWidth = srcW;
    q.srcHeight = srcH;
    return q;
}

TEST(QuadRasteriserTest, TranslucentQuadIsBlendedOncePerPixelAndNeighboursShareEdges)
{
    Canvas c(8, 8, 0xFF000000u);
    const platform::Bitmap white = Solid(0xFFFFFFFFu);
    // The two quads meet at x = 4: the pixel columns beside that edge must each be drawn by
    // exactly one of them, or a pixel would come out black or blended twice and brighter than
    // 0x80.
    DrawQuadRequest q = Rect(0, 0, 4, 8, 2, 2);
    q.blendParam = 128;
    platform::RasteriseQuad(c.Target(), white, 0, 0, 2, 2, q);
    DrawQuadRequest right = Rect(4, 0, 8, 8, 2, 2);
    right.blendParam = 128;
    platform::RasteriseQuad(c.Target(), white, 0, 0, 2, 2, right);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(c.At(x, y), 0xFF808080u) << x << "," << y;
}

TEST(QuadRasteriserTest, CornersMapTheSourceAndMirroringSwapsThem)
{
    // Solid only sizes the bitmap; its pixels are replaced row-major, so indices 0 and 1 are the
    // top row.
    platform::Bitmap b = Solid(0, 2, 2);
    b.pixels = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu}; // red green / blue white
    Canvas c(4, 4, 0xFF000000u);
    DrawQuadRequest q = Rect(0, 0, 4, 4, 2, 2);
    platform::RasteriseQuad(c.Target(), b, 0, 0, 2, 2, q);
    EXPECT_EQ(c.At(0, 0), 0xFFFF0000u);
    EXPECT_EQ(c.At(3, 0), 0xFF00FF00u);
    EXPECT_EQ(c.At(0, 3), 0xFF0000FFu);
    EXPECT_EQ(c.At(3, 3), 0xFFFFFFFFu);
    // Left and right corners swapped: mirrored left to right.
    DrawQuadRequest m = Rect(4, 0, 0, 4, 2, 2);
    platform::RasteriseQuad(c.Target(), b, 0, 0, 2, 2, m);
    EXPECT_EQ(c.At(0, 0), 0xFF00FF00u);
    EXPECT_EQ(c.At(3, 3), 0xFF0000FFu);
}

TEST(QuadRasteriserTest, EveryBlendModeGivesItsFormula)
{
    // Texel (200, 100, 50) at alpha 255, drawn with parameter p over (60, 120, 180).
    const std::uint32_t dst = 0xFF3C78B4u;
    const std::uint32_t texel = 0xFFC86432u;
    // Traced from dst and texel: Add at 255 gives 60+200 clamped to 255, 120+100 = 220, 180+50 =
    // 230, so 0xFFFFDCE6; Subtract clamps 60-200 to 0 and gives 20 and 130; Multiply gives
    // 60*200/255 = 47, 47 and 35; Inverse gives 255 minus each texel channel; Add at 128 adds
    // about half the texel: 160, 170, 205.
    const struct
    {
        int mode;
        int param;
        int bright;
        std::uint32_t expected;
    } cases[] = {
        {platform::BlendNone, 10, 255, 0xFFC86432u},
        {platform::BlendAlpha, 255, 255, 0xFFC86432u},
        {platform::BlendAlpha, 128, 255, 0xFF826E73u},   // (60+200)/2.. rounded
        {platform::BlendAdd, 255, 255, 0xFFFFDCE6u},
        {platform::BlendAdd, 128, 255, 0xFFA0AACDu},
        {platform::BlendSubtract, 255, 255, 0xFF001482u},
        {platform::BlendMultiply, 255, 255, 0xFF2F2F23u},
        {platform::BlendInverse, 255, 255, 0xFF379BCDu},
        {platform::BlendAlphaX4, 255, 64, 0xFFC96432u},  // 64 is neutral in the x4 modes
        {platform::BlendAlphaX4, 255, 128, 0xFFFFC964u}, // twice as bright, clamped at white
        {platform::BlendAddX4, 255, 64, 0xFFFFDCE6u},
        {platform::BlendAlphaA, 255, 255, 0xFFC86432u},  // drawn as alpha
        {platform::BlendAlpha, 255, 128, 0xFF643219u},   // brightness halves the colour
    };
    for (const auto& c : cases) {
        // Each case starts from a default request, so everything but mode, parameter and
        // brightness keeps its default.
        DrawQuadRequest q;
        q.blendMode = c.mode;
        q.blendParam = c.param;
        q.red = q.green = q.blue = static_cast<std::uint8_t>(c.bright);
        EXPECT_EQ(platform::BlendPixel(dst, texel, q, true), c.expected)
            << "mode " << c.mode << " param " << c.param << " bright " << c.bright;
    }
    // Transparent texels leave the destination alone in every mode; parameter 0 too.
    for (const int mode : {0, 1, 2, 3, 10, 11, 12, 13}) {
        DrawQuadRequest q;
        q.blendMode = mode;
        EXPECT_EQ(platform::BlendPixel(dst, 0x00FFFFFFu, q, true), dst) << mode;
        q.blendParam = 0;
        // Mode 0 is left out because BlendNone ignores the parameter, as its case at parameter 10
        // shows by copying the texel.
        if (mode != 0) {
            EXPECT_EQ(platform::BlendPixel(dst, texel, q, true), dst) << mode;
        }
    }
}

TEST(QuadRasteriserTest, FarOffOrNanCornersDrawNothing)
{
    Canvas c(4, 4, 0xFF000000u);
    const platform::Bitmap white = Solid(0xFFFFFFFFu);
    DrawQuadRequest q = Rect(0, 0, 4, 4, 2, 2);
    // A NaN in one corner alone must be enough for the whole quad to be dropped.
    q.x[2] = std::nanf("");
    platform::RasteriseQuad(c.Target(), white, 0, 0, 2, 2, q);
    // Two corners at x = -1e9 must also draw nothing at all, so the canvas stays black.
    q = Rect(-1e9f, 0, 4, 4, 2, 2);
    platform::RasteriseQuad(c.Target(), white, 0, 0, 2, 2, q);
    for (const std::uint32_t p : c.pixels)
        EXPECT_EQ(p, 0xFF000000u);
}

} // namespace

// --- The rasteriser against the one it replaced, which stays as the reference -------------------
namespace {

// Only kernels RasterKernelRuns reports for this machine are tried, so SIMD paths the processor
// lacks are skipped; an empty list would leave the comparison loops with nothing to run.
std::vector<platform::RasterKernel> KernelsHere()
{
    std::vector<platform::RasterKernel> kernels;
    for (const auto k : {platform::RasterKernel::Scalar, platform::RasterKernel::Sse2, platform::RasterKernel::Avx2})
        if (platform::RasterKernelRuns(k))
            kernels.push_back(k);
    return kernels;
}

// Random pictures and quads of every kind the game draws and then some: unturned sprites at whole,
// half and sixteenth pixels, mirrored and scaled; turned ones; any four corners, crossed or
// folded; rectangles at the image's edges; every mode, parameter and brightness; both filters.
class QuadCases
{
public:
    // A fixed seed makes every run draw the same cases, so a failing case number can be
    // reproduced.
    explicit QuadCases(std::uint32_t seed)
        : m_Random(seed)
    {
    }

    // Both bounds of Int are included; Real draws from lo up to but not including hi.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_Random); }
    float Real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(m_Random); }
    // Percent out of the 100 equally likely values 0 to 99.
    bool Chance(int percent) { return Int(0, 99) < percent; }

    std::uint32_t Pixel(int kind)
    {
        const std::uint32_t rgb = static_cast<std::uint32_t>(m_Random()) & 0x00FFFFFFu;
        // Kind 0 gives 50% opaque, 30% clear (60% of the rest) and 20% partial alpha, always with
        // random colour bits, so clear texels still carry colour.
        switch (kind) {
        case 0: // sprite-like: mostly opaque or clear
            return (Chance(50) ? 0xFF000000u : Chance(60) ? 0u : static_cast<std::uint32_t>(Int(1, 254)) << 24) | rgb;
        case 1:
            return 0xFF000000u | rgb;
        case 2:
            return 0x80000000u | rgb;
        default:
            return static_cast<std::uint32_t>(m_Random());
        }
    }

    platform::Bitmap Picture(int width, int height)
    {
        platform::Bitmap b;
        b.width = width;
        b.height = height;
        // One kind per picture, so a picture is all sprite-like, all opaque, all alpha 0x80 or all
        // random.
        const int kind = Int(0, 3);
        for (int i = 0; i < width * height; ++i)
            b.pixels.push_back(Pixel(kind));
        return b;
    }

    // Corners for a source rectangle of w x h.
    void Corners(DrawQuadRequest& q, int w, int h, int targetW, int targetH)
    {
        // Shapes 0 and 1 both fall to the unscaled case, so it comes up two times in six.
        const int shape = Int(0, 5);
        auto rect = [&](float x0, float y0, float x1, float y1) {
            const float xs[4] = {x0, x1, x1, x0};
            const float ys[4] = {y0, y0, y1, y1};
            std::copy(xs, xs + 4, q.x);
            std::copy(ys, ys + 4, q.y);
        };
        const float grid[] = {1.0f, 0.5f, 0.0625f, 0.0f};
        const float step = grid[Int(0, 3)];
        auto place = [&](float lo, float hi) {
            const float p = Real(lo, hi);
            // A step of 0 leaves the position as drawn; otherwise it is snapped to the grid, for
            // example 3.3 with step 0.5 becomes round(6.6) * 0.5 = 3.5.
            return step > 0 ? std::round(p / step) * step : p;
        };
        // The range starts at -w so a quad may begin off the left or top edge and still be partly
        // on screen.
        const float x = place(-w, static_cast<float>(targetW));
        const float y = place(-h, static_cast<float>(targetH));
        const bool mirrorX = Chance(30);
        const bool mirrorY = Chance(15);
        switch (shape) {
        case 0: // unscaled
        case 1: {
            const float x0 = mirrorX ? x + w : x;
            const float x1 = mirrorX ? x : x + w;
            const float y0 = mirrorY ? y + h : y;
            const float y1 = mirrorY ? y : y + h;
            rect(x0, y0, x1, y1);
            break;
        }
        case 2: { // scaled
            const float scales[] = {0.25f, 0.5f, 2.0f, 3.0f, 1.5f, Real(0.2f, 3.0f)};
            const float sx = scales[Int(0, 5)];
            const float sy = Chance(50) ? sx : scales[Int(0, 5)];
            // The far edge lands within a pixel of the exact scaled size and is then snapped, so
            // sizes are seldom exact multiples.
            const float x1 = place(x + w * sx - 1, x + w * sx + 1);
            const float y1 = place(y + h * sy - 1, y + h * sy + 1);
            rect(mirrorX ? x1 : x, mirrorY ? y1 : y, mirrorX ? x : x1, mirrorY ? y : y1);
            break;
        }
        case 3: { // turned about the centre, as the draw queue turns sprites
            // One case in five is a quarter turn, otherwise any angle within 7 radians either way,
            // more than a whole turn.
            const float angle = Chance(20) ? 3.14159265f * Int(0, 3) / 2 : Real(-7.0f, 7.0f);
            const float scale = Chance(60) ? 1.0f : Real(0.3f, 2.5f);
            const float cs = std::cos(angle) * scale;
            const float sn = std::sin(angle) * scale;
            // Here x, y is the centre; mirroring negates the half width, swapping left and right
            // corners before the turn.
            const float hx = w * 0.5f * (mirrorX ? -1.0f : 1.0f);
            const float hy = h * 0.5f;
            const float lx[4] = {-hx, hx, hx, -hx};
            const float ly[4] = {-hy, -hy, hy, hy};
            for (int i = 0; i < 4; ++i) {
                // Each local corner is turned by angle and scaled by scale about the centre.
                q.x[i] = x + lx[i] * cs - ly[i] * sn;
                q.y[i] = y + lx[i] * sn + ly[i] * cs;
            }
            break;
        }
        case 4: // any four corners: crossed, folded or flat ones too
            for (int i = 0; i < 4; ++i) {
                q.x[i] = place(-20.0f, targetW + 20.0f);
                q.y[i] = place(-20.0f, targetH + 20.0f);
            }
            if (Chance(20))
                q.x[2] = q.x[1]; // a flat side
            break;
        default: // larger than the target
            // Left and top are at most 0 and right and bottom at least the target size, even after
            // snapping, so this quad always covers the whole target.
            rect(place(-40, 0), place(-40, 0), place(static_cast<float>(targetW), targetW + 40.0f),
                 place(static_cast<float>(targetH), targetH + 40.0f));
            break;
        }
    }

    DrawQuadRequest Request(int w, int h, int targetW, int targetH)
    {
        DrawQuadRequest q;
        Corners(q, w, h, targetW, targetH);
        // Repeating 1, 2 and 12 draws them more often; -1, like parameters 300 and -4 below, also
        // puts values outside the usual ranges through both rasterisers.
        const int modes[] = {0, 1, 2, 3, 8, 9, 10, 11, 12, 13, 14, 15, 1, 1, 2, 12, 5, -1};
        q.blendMode = modes[Int(0, 17)];
        const int params[] = {255, 255, 255, 128, 0, 1, 254, 127, Int(0, 255), 300, -4};
        q.blendParam = params[Int(0, 10)];
        if (Chance(50)) {
            // Modes 12 and 13 get 64, the neutral brightness in the x4 modes, the others 255.
            q.red = q.green = q.blue = (q.blendMode == 12 || q.blendMode == 13) ? 64 : 255;
        } else if (Chance(50)) {
            q.red = q.green = q.blue = static_cast<std::uint8_t>(Int(0, 255));
        } else {
            q.red = static_cast<std::uint8_t>(Int(0, 255));
            q.green = static_cast<std::uint8_t>(Int(0, 255));
            q.blue = static_cast<std::uint8_t>(Int(0, 255));
        }
        q.bilinear = Chance(25);
        return q;
    }

private:
    std::mt19937 m_Random;
};

std::string Describe(const DrawQuadRequest& q, int srcX, int srcY, int srcW, int srcH)
{
    std::ostringstream s;
    // Nine significant digits print each float corner exactly enough to read back the same value;
    // int{} prints brightness as a number, not a character.
    s.precision(9);
    for (int i = 0; i < 4; ++i)
        s << "(" << q.x[i] << ", " << q.y[i] << ") ";
    s << "src " << srcX << "," << srcY << " " << srcW << "x" << srcH << " mode " << q.blendMode << " param "
      << q.blendParam << " bright " << int {q.red} << "/" << int {q.green} << "/" << int {q.blue}
      << (q.bilinear ? " bilinear" : " nearest");
    return s.str();
}

TEST(QuadRasteriserTest, WritesTheSamePixelsAsTheReferenceRasteriser)
{
    QuadCases cases(20240614);
    const auto kernels = KernelsHere();
    for (int n = 0; n < 6000; ++n) {
        // Now and then a frame large enough for long rows and scaled-up pictures.
        const bool large = n % 50 == 0;
        const int targetW = large ? cases.Int(300, 640) : cases.Int(1, 72);
        const int targetH = large ? cases.Int(200, 360) : cases.Int(1, 56);
        // Even in opaque targets a tenth of the background keeps random alpha, so keepOpaque is
        // tried on pixels that are not opaque.
        const bool keepOpaque = cases.Chance(70);
        std::vector<std::uint32_t> background;
        for (int i = 0; i < targetW * targetH; ++i)
            background.push_back(keepOpaque && cases.Chance(90) ? (0xFF000000u | cases.Pixel(3)) : cases.Pixel(3));
        const platform::Bitmap picture = cases.Picture(cases.Int(1, 40), cases.Int(1, 40));
        // Source rectangles anywhere in the picture, often touching its edges.
        const int srcW = cases.Chance(40) ? picture.width : cases.Int(1, picture.width);
        const int srcH = cases.Chance(40) ? picture.height : cases.Int(1, picture.height);
        const int srcX = cases.Chance(30) ? picture.width - srcW : cases.Int(0, picture.width - srcW);
        const int srcY = cases.Chance(30) ? picture.height - srcH : cases.Int(0, picture.height - srcH);
        const DrawQuadRequest q = cases.Request(srcW, srcH, targetW, targetH);

        // The reference and each kernel start from their own copy of the same background.
        std::vector<std::uint32_t> expected = background;
        testsupport::reference::RasteriseQuad({expected.data(), targetW, targetH, keepOpaque}, picture, srcX, srcY,
                                              srcW, srcH, q);
        for (const auto kernel : kernels) {
            std::vector<std::uint32_t> got = background;
            platform::RasteriseQuad({got.data(), targetW, targetH, keepOpaque}, picture, srcX, srcY, srcW, srcH, q,
                                    kernel);
            if (got != expected) {
                // The vectors are the same size and differ, so the loop stops at the first
                // mismatch; at % targetW and at / targetW turn it into x and y. FAIL returns, so
                // only the first failing kernel is reported.
                int at = 0;
                while (got[at] == expected[at])
                    ++at;
                FAIL() << "case " << n << " kernel " << static_cast<int>(kernel) << ": " << Describe(q, srcX, srcY, srcW, srcH)
                       << " target " << targetW << "x" << targetH << (keepOpaque ? " opaque" : " with alpha")
                       << "; first difference at (" << at % targetW << ", " << at / targetW << "): " << std::hex
                       << got[at] << " instead of " << expected[at];
            }
        }
    }
}

TEST(QuadRasteriserTest, PictureDrawnIntoItselfMatchesTheReference)
{
    // Texels are read as the pixels are written, so the order of both matters.
    QuadCases cases(7);
    for (int n = 0; n < 300; ++n) {
        const platform::Bitmap start = cases.Picture(cases.Int(4, 40), cases.Int(4, 40));
        const int srcW = cases.Int(1, start.width);
        const int srcH = cases.Int(1, start.height);
        const int srcX = cases.Int(0, start.width - srcW);
        const int srcY = cases.Int(0, start.height - srcH);
        const DrawQuadRequest q = cases.Request(srcW, srcH, start.width, start.height);
        platform::Bitmap expected = start;
        // The same bitmap is both target and source, so a kernel that writes in a different order
        // than the reference reads different texels; keepOpaque is false.
        testsupport::reference::RasteriseQuad({expected.pixels.data(), expected.width, expected.height, false}, expected,
                                              srcX, srcY, srcW, srcH, q);
        for (const auto kernel : KernelsHere()) {
            platform::Bitmap got = start;
            platform::RasteriseQuad({got.pixels.data(), got.width, got.height, false}, got, srcX, srcY, srcW, srcH, q,
                                    kernel);
            ASSERT_EQ(got.pixels, expected.pixels) << "case " << n << ": " << Describe(q, srcX, srcY, srcW, srcH);
        }
    }
}

} // namespace
