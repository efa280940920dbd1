// The software rasteriser against SDL2's own software renderer, drawing the same 3,000 sprite
// requests in the same run: 32x32 cells of one 256x32 sheet into a 640x480 frame, placed as the
// draw-queue benchmark places them, with opaque texels or texels at alpha 128, all unturned or
// the draw-queue mix (half of them turned, every mirroring). Ours gets the corners the draw queue
// computes; SDL gets the same source and destination rectangles, angle and mirroring through
// SDL_RenderCopy / SDL_RenderCopyEx with alpha blending onto an RGB surface. Ours runs with the
// widest kernel here, then with SSE2 and scalar only; the rasteriser it replaced (kept for the
// tests) runs the same requests too. "per_pixel" is the time over 3,000 x 1,024 pixels.
#include "brimel/sprite/CSpriteSheet.hpp"
#include "brimel/sprite/DrawQueue.hpp"
#include "brimel/sprite/SpriteSheetDef.hpp"
#include "platform/QuadRasteriser.hpp"
#include "support/ReferenceQuadRasteriser.hpp"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kSprites = 3000;
constexpr int kCell = 32;
constexpr int kWidth = 640;
constexpr int kHeight = 480;
// Opaque background; the SDL run clears to the same red, green and blue bytes, so both renderers
// blend onto the same colour.
constexpr std::uint32_t kBackground = 0xFF203040u;

// The four combinations are the constants near the end, and each benchmark runs all four.
struct Case
{
    bool translucent; // texels at alpha 128, else 255
    bool mixed;       // the draw-queue mix, else all unturned and unmirrored
};

// One SDL_RenderCopy or SDL_RenderCopyEx call's arguments, built from the same draw command as the
// matching quad.
struct SdlCopy
{
    SDL_Rect src;
    SDL_Rect dst;
    double degrees;
    SDL_RendererFlip flip;
};

struct Scene
{
    platform::Bitmap sheet;
    std::vector<platform::DrawQuadRequest> quads;
    std::vector<SdlCopy> copies;
};

// Builds the eight-cell 256x32 sheet and both forms of the 3,000 requests; a command that
// ComputeDrawQuad rejects is left out of both lists, so both renderers draw the same sprites.
Scene MakeScene(const Case& c)
{
    Scene scene;
    scene.sheet.width = kCell * 8;
    scene.sheet.height = kCell;
    const std::uint32_t alpha = c.translucent ? 0x80000000u : 0xFF000000u;
    // Each texel keeps the case's alpha in its top byte; only the low 24 colour bits vary with the
    // index.
    for (int i = 0; i < scene.sheet.width * scene.sheet.height; ++i)
        scene.sheet.pixels.push_back(alpha | (static_cast<std::uint32_t>(i * 2654435761u >> 8) & 0x00FFFFFFu));

    SpriteSheetDef def;
    for (int i = 0; i < 8; ++i) {
        SpriteCell cell;
        cell.sourceX = static_cast<std::uint16_t>(i * kCell);
        cell.width = cell.height = cell.fullWidth = cell.fullHeight = kCell;
        def.cells.push_back(cell);
    }
    // The sheet and its definition live only in this call; only the computed geometry leaves it,
    // and the definition pointer is cleared before both go.
    CSpriteSheet sheet;
    sheet.imageHandles = {1};
    sheet.drawHandles.assign(def.cells.size(), 1);
    sheet.definition = &def;
    for (int i = 0; i < kSprites; ++i) {
        DrawCommand command;
        command.kind = DrawCommand::KindCell;
        command.sheet = &sheet;
        command.cell = i % 8;
        // x runs 0 to 619 and y 0 to 459; for i = 20, x = 740 % 620 = 120 and y = 1060 % 460 =
        // 140, so a centred sprite there spans 104 to 135 across.
        command.x = static_cast<float>((i * 37) % 620);
        command.y = static_cast<float>((i * 53) % 460);
        command.centred = true;
        // Only odd requests turn in the mixed case; angles count 65536 to a full turn, so i = 1
        // gives 311 x 360 / 65536, about 1.71 degrees.
        command.angle = c.mixed && i % 2 ? i * 311 : 0;
        // i % 4 cycles through no mirroring, horizontal (bit 1), vertical (bit 2) and both, mapped
        // to SDL's flags below.
        command.flip = c.mixed ? i % 4 : 0;
        DrawQuadGeometry g;
        if (!ComputeDrawQuad(command, g))
            continue;
        platform::DrawQuadRequest q;
        std::copy(g.x, g.x + 4, q.x);
        std::copy(g.y, g.y + 4, q.y);
        q.srcX = g.srcX;
        q.srcY = g.srcY;
        q.srcWidth = g.srcWidth;
        q.srcHeight = g.srcHeight;
        q.blendMode = platform::BlendAlpha;
        q.blendParam = 255;
        scene.quads.push_back(q);
        // Both turn clockwise on the screen about the sprite's centre.
        const int x = static_cast<int>(command.x) - kCell / 2;
        const int y = static_cast<int>(command.y) - kCell / 2;
        const int flip = (command.flip & 1 ? SDL_FLIP_HORIZONTAL : 0) | (command.flip & 2 ? SDL_FLIP_VERTICAL : 0);
        scene.copies.push_back({{g.srcX, g.srcY, g.srcWidth, g.srcHeight}, {x, y, kCell, kCell},
                                command.angle * 360.0 / 65536.0, static_cast<SDL_RendererFlip>(flip)});
    }
    sheet.definition = nullptr;
    return scene;
}

// An invariant rate multiplies 3,072,000 pixels by the iteration count and divides by the time;
// kInvert turns that into seconds per pixel.
void CountPixels(benchmark::State& state)
{
    state.counters["per_pixel"] = benchmark::Counter(static_cast<double>(kSprites) * kCell * kCell,
                                                     benchmark::Counter::kIsIterationInvariantRate
                                                         | benchmark::Counter::kInvert);
}

// Every software row shares this loop; only the lambda differs, choosing the rasteriser and its
// kernel.
template <typename Draw>
void RunSoftware(benchmark::State& state, const Case& c, Draw draw)
{
    const Scene scene = MakeScene(c);
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(kWidth) * kHeight);
    const platform::RasterTarget target {frame.data(), kWidth, kHeight, true};
    for (auto _ : state) {
        // Refilling each iteration makes every pass blend onto the same frame, as the SDL row's
        // clear does.
        std::fill(frame.begin(), frame.end(), kBackground);
        for (const platform::DrawQuadRequest& q : scene.quads)
            draw(target, scene.sheet, q);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
    CountPixels(state);
}

void BM_Rasterise(benchmark::State& state, Case c)
{
    // With no kernel argument the rasteriser picks its own.
    RunSoftware(state, c, [](const platform::RasterTarget& t, const platform::Bitmap& b, const platform::DrawQuadRequest& q) {
        platform::RasteriseQuad(t, b, q.srcX, q.srcY, q.srcWidth, q.srcHeight, q);
    });
}

void BM_RasteriseSse2(benchmark::State& state, Case c)
{
    // A machine without the kernel reports an error instead of timing a different kernel under
    // this name.
    if (!platform::RasterKernelRuns(platform::RasterKernel::Sse2)) {
        state.SkipWithError("no SSE2 on this machine");
        return;
    }
    RunSoftware(state, c, [](const platform::RasterTarget& t, const platform::Bitmap& b, const platform::DrawQuadRequest& q) {
        platform::RasteriseQuad(t, b, q.srcX, q.srcY, q.srcWidth, q.srcHeight, q, platform::RasterKernel::Sse2);
    });
}

void BM_RasteriseScalar(benchmark::State& state, Case c)
{
    RunSoftware(state, c, [](const platform::RasterTarget& t, const platform::Bitmap& b, const platform::DrawQuadRequest& q) {
        platform::RasteriseQuad(t, b, q.srcX, q.srcY, q.srcWidth, q.srcHeight, q, platform::RasterKernel::Scalar);
    });
}

void BM_RasteriseBefore(benchmark::State& state, Case c)
{
    RunSoftware(state, c, [](const platform::RasterTarget& t, const platform::Bitmap& b, const platform::DrawQuadRequest& q) {
        testsupport::reference::RasteriseQuad(t, b, q.srcX, q.srcY, q.srcWidth, q.srcHeight, q);
    });
}

void BM_SdlSoftwareRenderer(benchmark::State& state, Case c)
{
    const Scene scene = MakeScene(c);
    auto freeSurface = [](SDL_Surface* s) { SDL_FreeSurface(s); };
    // The frame is a 640x480 RGB888 surface; the picture wraps the sheet's pixels in place as
    // ARGB8888 with a 1,024-byte pitch, and the scene outlives it.
    std::unique_ptr<SDL_Surface, decltype(freeSurface)> frame(
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888), freeSurface);
    std::unique_ptr<SDL_Surface, decltype(freeSurface)> picture(
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(scene.sheet.pixels.data()), scene.sheet.width,
                                           scene.sheet.height, 32, scene.sheet.width * 4, SDL_PIXELFORMAT_ARGB8888),
        freeSurface);
    // Each step runs only if the one before succeeded, so a null texture covers all three
    // failures; the surfaces free themselves and only the renderer needs destroying.
    SDL_Renderer* renderer = frame ? SDL_CreateSoftwareRenderer(frame.get()) : nullptr;
    SDL_Texture* texture = renderer && picture ? SDL_CreateTextureFromSurface(renderer, picture.get()) : nullptr;
    if (!texture) {
        state.SkipWithError(SDL_GetError());
        if (renderer)
            SDL_DestroyRenderer(renderer);
        return;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    for (auto _ : state) {
        // The shifts take the background's red, green and blue bytes.
        SDL_SetRenderDrawColor(renderer, (kBackground >> 16) & 0xFF, (kBackground >> 8) & 0xFF, kBackground & 0xFF, 255);
        SDL_RenderClear(renderer);
        for (const SdlCopy& copy : scene.copies) {
            // Only the mixed case needs SDL_RenderCopyEx; a null centre turns each sprite about
            // its destination's centre, matching the quads.
            if (c.mixed)
                SDL_RenderCopyEx(renderer, texture, &copy.src, &copy.dst, copy.degrees, nullptr, copy.flip);
            else
                SDL_RenderCopy(renderer, texture, &copy.src, &copy.dst);
        }
        // The renderer queues its work; this runs it.
        SDL_RenderFlush(renderer);
        benchmark::DoNotOptimize(frame->pixels);
        benchmark::ClobberMemory();
    }
    // The texture belongs to the renderer, so it goes first.
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    CountPixels(state);
}

constexpr Case kUnturnedOpaque {false, false};
constexpr Case kUnturnedAlpha128 {true, false};
constexpr Case kMixedOpaque {false, true};
constexpr Case kMixedAlpha128 {true, true};

// Registers one benchmark per case, named after it, all reported in milliseconds.
#define RASTERISER_CASES(fn)                                                                                           \
    BENCHMARK_CAPTURE(fn, unturned_opaque, kUnturnedOpaque)->Unit(benchmark::kMillisecond);                            \
    BENCHMARK_CAPTURE(fn, unturned_alpha128, kUnturnedAlpha128)->Unit(benchmark::kMillisecond);                        \
    BENCHMARK_CAPTURE(fn, mixed_opaque, kMixedOpaque)->Unit(benchmark::kMillisecond);                                  \
    BENCHMARK_CAPTURE(fn, mixed_alpha128, kMixedAlpha128)->Unit(benchmark::kMillisecond)

// Rows run in registration order, so each case's SDL figure sits beside the default kernel's.
RASTERISER_CASES(BM_Rasterise);
RASTERISER_CASES(BM_SdlSoftwareRenderer);
RASTERISER_CASES(BM_RasteriseSse2);
RASTERISER_CASES(BM_RasteriseScalar);
RASTERISER_CASES(BM_RasteriseBefore);

} // namespace
