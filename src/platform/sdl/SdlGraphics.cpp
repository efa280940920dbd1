#include "platform/sdl/SdlGraphics.hpp"

#include "platform/AsyncLoad.hpp"
#include "platform/Log.hpp"
#include "platform/SpanBlender.hpp"
#include "platform/UnpackedRows.hpp"
#include "platform/sdl/OpaqueQuad.hpp"
#include "platform/sdl/SdlSystem.hpp"
#include "platform/sdl/SoftwareRenderer.hpp"

#include <SDL.h>
#include <algorithm>
#include <malloc.h>
#include <mutex>
#include <cstring>
#include <cstdlib>
#include <utility>

namespace platform::sdl {

// What the backend made from one surface's pixels to draw it: the textures, each variant made the
// first time a blend mode needs it, or the pixels unpacked for the own rasteriser. The textures
// belong to the renderer that made them: once that renderer is gone (the window was closed) they
// were freed with it and must not be freed again.
struct SdlGraphics::Copies
{
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* variants[5] {};
    std::uint64_t version = 0;
    UnpackedRows pixels;
    // Brightened as the x4 modes brighten at 64 (see RasteriseInto).
    UnpackedRows brightX4 {&SpanBlender::BrightenX4};
};

namespace {

std::uint32_t VariantPixel(std::uint32_t p, int variant)
{
    const std::uint32_t a = p >> 24;
    switch (variant) {
    case 1: // mask
        return a ? (0xFF000000u | (p & 0x00FFFFFFu)) : (p & 0x00FFFFFFu);
    case 2: { // premultiplied
        const std::uint32_t r = (((p >> 16) & 0xFF) * a + 127) / 255;
        const std::uint32_t g = (((p >> 8) & 0xFF) * a + 127) / 255;
        const std::uint32_t b = ((p & 0xFF) * a + 127) / 255;
        return (a << 24) | (r << 16) | (g << 8) | b;
    }
    case 3: // white
        return (a << 24) | 0x00FFFFFFu;
    case 4: { // brightness x4 at 64, per channel as the software rasteriser computes it
        std::uint32_t out = p & 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            const std::uint32_t m = ((p >> shift) & 0xFF) * 64;
            out |= (m >= 16225 ? 255u : (4 * m + 127) / 255) << shift;
        }
        return out;
    }
    default:
        return p;
    }
}

SDL_BlendMode SubtractMode()
{
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_REV_SUBTRACT,
                                      SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
}

SDL_BlendMode SubtractPremultipliedMode()
{
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_REV_SUBTRACT,
                                      SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
}

SDL_BlendMode MultiplyMode()
{
    // dst x (src colour, premultiplied by alpha and parameter) + dst x (1 - src alpha)
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_DST_COLOR, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDOPERATION_ADD);
}

std::uint8_t Scale(std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>((a * b + 127) / 255); }

// The frame texture is scaled up to the window pixel for pixel: each logical pixel becomes a
// block of window pixels, as the window showed a frame drawn at its own size where pictures are
// drawn with nearest sampling.
constexpr SDL_ScaleMode kFrameScaleMode = SDL_ScaleModeNearest;

// The brightness of the x4 modes that leaves colours (nearly) as they are.
constexpr std::uint8_t kNeutralX4 = 64;

// Window events after which the window no longer shows what was presented last.
bool LosesWindowContents(const SDL_Event& event)
{
    if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET)
        return true;
    if (event.type != SDL_WINDOWEVENT)
        return false;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        return true;
    default:
        return false;
    }
}

} // namespace

SdlGraphics::SdlGraphics(SdlSystem& system)
    : m_System(system)
{
}

void SdlGraphics::ChooseFramePath(FramePath path)
{
    m_ChosenPath = path;
    // Left to itself the renderer would draw nothing where it draws in software.
    m_System.WarmUpEvenInSoftware(path == FramePath::Renderer);
}

SdlGraphics::~SdlGraphics()
{
    SDL_DelEventWatch(&SdlGraphics::WatchWindow, this);
    if (m_Frame && m_System.Renderer() == m_FrameRenderer)
        SDL_DestroyTexture(m_Frame);
    if (m_Upload && m_System.Renderer() == m_UploadRenderer)
        SDL_DestroyTexture(m_Upload);
}

int SdlGraphics::WatchWindow(void* self, SDL_Event* event)
{
    // Called by whichever thread queues the event.
    if (LosesWindowContents(*event))
        static_cast<SdlGraphics*>(self)->m_ShowAgain = true;
    return 1;
}

int SdlGraphics::FrameScale() const
{
    const WindowSettings& s = m_System.Settings();
    if (s.logicalWidth <= 0 || s.logicalHeight <= 0 || s.width % s.logicalWidth != 0)
        return 1;
    const int scale = s.width / s.logicalWidth;
    return scale > 1 && s.height == scale * s.logicalHeight ? scale : 1;
}

void SdlGraphics::SelectWindow(SDL_Renderer* renderer)
{
    if (SDL_GetRenderTarget(renderer))
        SDL_SetRenderTarget(renderer, nullptr);
    // A layout set while a texture was the target went with that target: set it again.
    const WindowSettings& s = m_System.Settings();
    int w = 0;
    int h = 0;
    SDL_RenderGetLogicalSize(renderer, &w, &h);
    if (w != s.width || h != s.height)
        SDL_RenderSetLogicalSize(renderer, s.width, s.height);
}

SDL_Renderer* SdlGraphics::Attach()
{
    SDL_Renderer* r = m_System.Renderer();
    if (!r)
        return nullptr;
    if (r != m_WatchedRenderer) {
        // SDL forgets its event watches when its events stop (the window closed), so a new
        // renderer means a new watch; a new window shows nothing yet.
        SDL_DelEventWatch(&SdlGraphics::WatchWindow, this);
        SDL_AddEventWatch(&SdlGraphics::WatchWindow, this);
        m_WatchedRenderer = r;
        m_ShowAgain = true;
        m_OwnRasteriser = m_ChosenPath == FramePath::OwnRasteriser
            || (m_ChosenPath == FramePath::Detect && m_System.RendererDrawsInSoftware());
        m_UseFramebuffer = m_OwnRasteriser && FramesGoIntoFramebuffer(r);
        m_Put.clear();
        m_ChangedRows.clear();
        Log::Printf("frames drawn by %s", !m_OwnRasteriser ? "the renderer"
                                          : m_UseFramebuffer ? "the own rasteriser into the window's framebuffer"
                                                             : "the own rasteriser, scaled by the renderer");
    }
    return r;
}

SDL_Renderer* SdlGraphics::BeginDraw()
{
    SDL_Renderer* r = Attach();
    if (!r || m_OwnRasteriser)
        return r;
    SDL_Texture* wanted = nullptr;
    m_CoordScale = 1.0f;
    ImageBank::View view;
    if (m_Target != -1 && m_Images.Resolve(m_Target, view)) {
        wanted = TextureOf(*view.surface, Variant::Straight);
    } else if (const int scale = FrameScale(); scale > 1) {
        const WindowSettings& s = m_System.Settings();
        if (m_Frame && (m_FrameRenderer != r || m_FrameWidth != s.logicalWidth || m_FrameHeight != s.logicalHeight)) {
            if (m_FrameRenderer == r)
                SDL_DestroyTexture(m_Frame);
            m_Frame = nullptr;
        }
        if (!m_Frame) {
            m_Frame = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, s.logicalWidth,
                                        s.logicalHeight);
            m_FrameRenderer = r;
            m_FrameWidth = s.logicalWidth;
            m_FrameHeight = s.logicalHeight;
            m_ShowAgain = true;
            if (!m_Frame)
                Log::Printf("frame texture of %dx%d could not be made, drawing at the window's size: %s",
                            s.logicalWidth, s.logicalHeight, SDL_GetError());
        }
        // No frame texture to be had: the frame goes straight into the window.
        if (m_Frame && m_FrameRenderer == r) {
            wanted = m_Frame;
            m_CoordScale = 1.0f / static_cast<float>(scale);
        }
    }
    if (!wanted)
        SelectWindow(r);
    else if (SDL_GetRenderTarget(r) != wanted)
        SDL_SetRenderTarget(r, wanted);
    return r;
}

bool SdlGraphics::RecordingFrame()
{
    SDL_Renderer* r = BeginDraw();
    if (m_OwnRasteriser)
        return r && m_Target == -1;
    return m_Frame && m_Target == -1 && m_CoordScale != 1.0f;
}

void SdlGraphics::Carry(const FrameOp& op)
{
    if (m_OwnRasteriser) {
        const RasterTarget canvas = Canvas();
        const int scale = FrameScale();
        switch (op.kind) {
        case FrameOp::Kind::Clear:
            FillRectangle(canvas, 0, 0, canvas.width, canvas.height, op.colour);
            break;
        case FrameOp::Kind::Box:
            FillBoxInto(canvas, op.box, op.colour, scale);
            break;
        case FrameOp::Kind::Quad: {
            const ImageBank::View view {op.surface.get(), op.viewX, op.viewY, op.quad.srcWidth, op.quad.srcHeight};
            RasteriseInto(canvas, op.quad, view, scale);
            break;
        }
        }
        return;
    }
    switch (op.kind) {
    case FrameOp::Kind::Clear:
        ClearNow(op.colour);
        break;
    case FrameOp::Kind::Box:
        FillBoxNow(op.box, op.colour);
        break;
    case FrameOp::Kind::Quad: {
        const ImageBank::View view {op.surface.get(), op.viewX, op.viewY, op.quad.srcWidth, op.quad.srcHeight};
        DrawQuadNow(op.quad, view);
        break;
    }
    }
}

void SdlGraphics::CarryRecorded()
{
    if (m_Carried >= m_Recorded.size())
        return;
    if (!BeginDraw() && !m_OwnRasteriser)
        return;
    for (; m_Carried < m_Recorded.size(); ++m_Carried)
        Carry(m_Recorded[m_Carried]);
}

RasterTarget SdlGraphics::Canvas()
{
    const WindowSettings& s = m_System.Settings();
    const int scale = FrameScale();
    const int width = std::max(0, s.width / scale);
    const int height = std::max(0, s.height / scale);
    if (width != m_CanvasWidth || height != m_CanvasHeight) {
        m_CanvasWidth = width;
        m_CanvasHeight = height;
        m_Canvas.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFF000000u);
    }
    return {m_Canvas.data(), width, height, true};
}

void SdlGraphics::FillBoxInto(const RasterTarget& target, const int (&box)[4], std::uint32_t argb, int scale)
{
    // The pixels whose centres lie in the box, as the renderer fills a box.
    const auto edge = [scale](int v) {
        return v <= 0 ? 0 : static_cast<int>((2 * static_cast<std::int64_t>(v) + scale - 1) / (2 * scale));
    };
    FillRectangle(target, edge(box[0]), edge(box[1]), edge(box[2]), edge(box[3]), argb);
}

const std::uint32_t* SdlGraphics::PixelsOf(ImageBank::Surface& surface, int firstRow, int rowCount, bool brightX4)
{
    Bitmap& bitmap = surface.bitmap;
    const std::size_t count = static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height);
    if (bitmap.pixels.size() == count)
        return bitmap.pixels.data();
    // Drawn into here, on the CPU: blank until then.
    if (surface.screen) {
        bitmap.pixels.assign(count, 0u);
        return bitmap.pixels.data();
    }
    Copies* copies = CopiesFor(surface);
    return (brightX4 ? copies->brightX4 : copies->pixels).Rows(surface.packed, firstRow, rowCount);
}

ImageBank::Surface* SdlGraphics::ScreenTarget(RasterTarget& target)
{
    ImageBank::View view;
    if (m_Target == -1 || !m_Images.Resolve(m_Target, view) || !PixelsOf(*view.surface, 0, view.height, false))
        return nullptr;
    Bitmap& pixels = view.surface->bitmap;
    target = {pixels.pixels.data(), pixels.width, pixels.height, false};
    return view.surface;
}

void SdlGraphics::RasteriseInto(const RasterTarget& target, const DrawQuadRequest& q, const ImageBank::View& view,
                                int scale)
{
    // Most pictures are drawn in the x4 modes at brightness 64: from texels brightened once, as
    // their rows are unpacked, those draws are plain alpha or add ones, which the blender does at
    // memory speed where the texels are opaque. Nearest sampling only (bilinear mixes texels
    // before they are brightened); a screen image's pixels change and are used as they are.
    const bool brightX4 = !q.bilinear && !view.surface->screen
        && (q.blendMode == BlendAlphaX4 || q.blendMode == BlendAddX4) && q.red == kNeutralX4 && q.green == kNeutralX4
        && q.blue == kNeutralX4;
    const std::uint32_t* pixels = PixelsOf(*view.surface, view.y + q.srcY, q.srcHeight, brightX4);
    if (!pixels)
        return;
    DrawQuadRequest placed = q;
    if (brightX4) {
        placed.blendMode = q.blendMode == BlendAlphaX4 ? BlendAlpha : BlendAdd;
        placed.red = placed.green = placed.blue = 255;
    }
    if (scale > 1) {
        const float k = 1.0f / static_cast<float>(scale);
        for (int i = 0; i < 4; ++i) {
            placed.x[i] *= k;
            placed.y[i] *= k;
        }
    }
    const RasterSource source {pixels, view.surface->bitmap.width, view.surface->bitmap.height};
    RasteriseQuad(target, source, view.x + q.srcX, view.y + q.srcY, q.srcWidth, q.srcHeight, placed);
}

SDL_Surface* SdlGraphics::Framebuffer()
{
    SDL_Window* window = m_System.FramebufferWindow();
    if (!m_UseFramebuffer || !window)
        return nullptr;
    // Made again by SDL after the window's size changed.
    SDL_Surface* surface = WindowFramebuffer(window);
    if (surface && surface->pixels && !SDL_MUSTLOCK(surface)
        && (surface->format->format == SDL_PIXELFORMAT_RGB888 || surface->format->format == SDL_PIXELFORMAT_ARGB8888))
        return surface;
    Log::Printf("the window's framebuffer cannot be drawn into (%s): the renderer shows the frames",
                surface ? SDL_GetPixelFormatName(surface->format->format) : SDL_GetError());
    m_UseFramebuffer = false;
    return nullptr;
}

void SdlGraphics::PutIntoFramebuffer(SDL_Surface* framebuffer, const RasterTarget& canvas, bool whole)
{
    auto* pixels = static_cast<std::uint32_t*>(framebuffer->pixels);
    const std::ptrdiff_t stride = framebuffer->pitch / 4;
    const std::size_t count = m_Canvas.size();
    if (whole || m_Put.size() != count || pixels != m_PutPixels || framebuffer->w != m_PutWidth
        || framebuffer->h != m_PutHeight) {
        ScaleNearest(canvas.pixels, canvas.width, canvas.height, pixels, framebuffer->w, framebuffer->h, stride);
        m_Put = m_Canvas;
        m_PutPixels = pixels;
        m_PutWidth = framebuffer->w;
        m_PutHeight = framebuffer->h;
        m_ChangedRows.assign(1, WindowRows {0, framebuffer->h});
        return;
    }
    // Each run of rows that differ from what was put last.
    const std::size_t width = static_cast<std::size_t>(canvas.width);
    const auto differs = [&](int y) {
        const std::size_t at = static_cast<std::size_t>(y) * width;
        return std::memcmp(m_Canvas.data() + at, m_Put.data() + at, width * sizeof(std::uint32_t)) != 0;
    };
    for (int y = 0; y < canvas.height;) {
        if (!differs(y)) {
            ++y;
            continue;
        }
        int end = y + 1;
        while (end < canvas.height && differs(end))
            ++end;
        const WindowRows rows = ScaleNearestRows(canvas.pixels, canvas.width, canvas.height, pixels, framebuffer->w,
                                                 framebuffer->h, stride, y, end - y);
        std::copy(m_Canvas.begin() + static_cast<std::ptrdiff_t>(y * width),
                  m_Canvas.begin() + static_cast<std::ptrdiff_t>(end * width),
                  m_Put.begin() + static_cast<std::ptrdiff_t>(y * width));
        if (rows.end > rows.first)
            m_ChangedRows.push_back(rows);
        y = end;
    }
}

void SdlGraphics::ComposeFrame(SDL_Renderer* r, bool whole)
{
    if (m_OwnRasteriser) {
        const RasterTarget canvas = Canvas();
        if (SDL_Surface* framebuffer = Framebuffer()) {
            PutIntoFramebuffer(framebuffer, canvas, whole);
            return;
        }
        // No window (the display is gone): nothing to show the frame in.
        if (m_UseFramebuffer)
            return;
        if (m_Upload && (m_UploadRenderer != r || m_UploadWidth != canvas.width || m_UploadHeight != canvas.height)) {
            if (m_UploadRenderer == r)
                SDL_DestroyTexture(m_Upload);
            m_Upload = nullptr;
        }
        if (!m_Upload && canvas.width > 0 && canvas.height > 0) {
            m_Upload = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, canvas.width,
                                         canvas.height);
            m_UploadRenderer = r;
            m_UploadWidth = canvas.width;
            m_UploadHeight = canvas.height;
            if (!m_Upload && !m_UploadFailedLogged) {
                Log::Printf("frame texture of %dx%d could not be made: %s", canvas.width, canvas.height, SDL_GetError());
                m_UploadFailedLogged = true;
            }
        }
        if (!m_Upload || SDL_UpdateTexture(m_Upload, nullptr, canvas.pixels, canvas.width * 4) != 0)
            return;
    } else if (!m_Frame || m_FrameRenderer != r || FrameScale() == 1) {
        return;
    }
    SDL_Texture* frame = m_OwnRasteriser ? m_Upload : m_Frame;
    SelectWindow(r);
    // Full screen, the layout leaves bars beside the frame, which nothing else draws.
    int outputWidth = 0;
    int outputHeight = 0;
    const WindowSettings& s = m_System.Settings();
    if (SDL_GetRendererOutputSize(r, &outputWidth, &outputHeight) != 0 || outputWidth != s.width
        || outputHeight != s.height) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 0xFF);
        SDL_RenderClear(r);
    }
    SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(frame, kFrameScaleMode);
    SDL_RenderCopy(r, frame, nullptr, nullptr);
}

void SdlGraphics::ClearScreen()
{
    const std::uint32_t colour = m_System.Settings().backgroundColor;
    // The own rasteriser clears the back buffer whatever the draw target.
    if (RecordingFrame() || (m_OwnRasteriser && Attach())) {
        FrameOp op;
        op.kind = FrameOp::Kind::Clear;
        op.colour = colour;
        m_Recorded.push_back(op);
        return;
    }
    ClearNow(colour);
}

void SdlGraphics::ClearNow(std::uint32_t c)
{
    SDL_Renderer* r = BeginDraw();
    if (!r)
        return;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, 0xFF);
    SDL_RenderClear(r);
}

namespace {

// From the first frame on, blocks of 128 KiB and more (decoded pictures and sounds, the loading
// threads' buffers) go back to the system when they are freed. By default glibc raises that bound
// to the largest block freed so far, up to 32 MiB, after which such blocks stay with its arenas:
// each stage's loading left about 25 MiB resident that nothing used again. Not before: the GL
// driver allocates and frees many such blocks while the window is made, and mapping each afresh
// made the start-up several milliseconds slower. What the start-up freed goes back here, at once.
void ReturnBigBlocksFromNowOn()
{
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        malloc_trim(0);
    });
}

} // namespace

bool SdlGraphics::Flip()
{
    SDL_Renderer* r = Attach();
    if (!r)
        return false;
    if (m_OwnRasteriser || (m_Frame && m_FrameRenderer == r && FrameScale() > 1)) {
        // The window still shows the same draws: nothing to draw, nothing to present.
        const bool showAgain = m_ShowAgain.exchange(false);
        if (!showAgain && m_Recorded == m_Shown) {
            m_Recorded.clear();
            m_Carried = 0;
            ++m_UnchangedFrames;
            // Between frames the window is the target, whoever ends the renderer next.
            if (!m_UseFramebuffer)
                SelectWindow(r);
            return true;
        }
        CarryRecorded();
        ComposeFrame(r, showAgain);
        m_Shown.swap(m_Recorded);
    } else {
        // Drawn straight into the window: nothing is kept to compare.
        m_Shown.clear();
    }
    m_Recorded.clear();
    m_Carried = 0;
    if (m_UseFramebuffer) {
        // The rows whose pixels changed, only: the window keeps the others.
        SDL_Window* window = m_System.FramebufferWindow();
        if (!window)
            return false;
        std::vector<SDL_Rect> rects;
        m_RowsPut = 0;
        for (const WindowRows& rows : m_ChangedRows) {
            rects.push_back(SDL_Rect {0, rows.first, m_PutWidth, rows.end - rows.first});
            m_RowsPut += rows.end - rows.first;
        }
        const bool put = rects.empty() || SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size())) == 0;
        m_ChangedRows.clear();
        if (!put)
            return false;
    } else {
        // Presenting needs the window as the target; the next draw selects its own again.
        SelectWindow(r);
        SDL_RenderPresent(r);
    }
    ++m_PresentedFrames;
    ReturnBigBlocksFromNowOn();
    return true;
}

void SdlGraphics::FillBox(int x1, int y1, int x2, int y2, std::uint32_t argb)
{
    const int box[4] {x1, y1, x2, y2};
    if (RecordingFrame()) {
        FrameOp op;
        op.kind = FrameOp::Kind::Box;
        std::copy(std::begin(box), std::end(box), op.box);
        op.colour = argb;
        m_Recorded.push_back(op);
        return;
    }
    if (m_OwnRasteriser) {
        RasterTarget target;
        if (ImageBank::Surface* screen = ScreenTarget(target)) {
            FillBoxInto(target, box, argb, 1);
            ++screen->version;
        }
        return;
    }
    FillBoxNow(box, argb);
}

void SdlGraphics::FillBoxNow(const int (&box)[4], std::uint32_t argb)
{
    SDL_Renderer* r = BeginDraw();
    if (!r)
        return;
    const float k = m_CoordScale;
    const SDL_FRect rect {static_cast<float>(std::min(box[0], box[2])) * k, static_cast<float>(std::min(box[1], box[3])) * k,
                          static_cast<float>(std::abs(box[2] - box[0])) * k,
                          static_cast<float>(std::abs(box[3] - box[1])) * k};
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, 0xFF);
    SDL_RenderFillRectF(r, &rect);
}

void SdlGraphics::DecodeImagesAhead(const std::vector<std::string>& paths)
{
    if (!paths.empty() && !m_System.IsStarted()) {
        m_DecodesHeldBack = paths;
        return;
    }
    m_DecodesHeldBack.clear();
    m_Images.DecodeAhead(paths);
}

void SdlGraphics::StartDecodesHeldBack()
{
    if (!m_DecodesHeldBack.empty())
        m_Images.DecodeAhead(std::exchange(m_DecodesHeldBack, {}));
}

bool SdlGraphics::StopBackgroundReads(int timeoutMilliseconds)
{
    // A window that never opened leaves none to start later.
    m_DecodesHeldBack.clear();
    return m_Images.StopReads(timeoutMilliseconds);
}

int SdlGraphics::LoadImage(const std::string& path) { return m_Images.Load(path, GetUseASyncLoadFlag()); }

bool SdlGraphics::DeleteImage(int handle)
{
    if (handle == m_Target && handle != -1)
        SetDrawTarget(-1);
    return m_Images.Delete(handle);
}

bool SdlGraphics::GetImageSize(int handle, int& width, int& height) { return m_Images.Size(handle, width, height); }

int SdlGraphics::DeriveImage(int x, int y, int width, int height, int source)
{
    return m_Images.Derive(x, y, width, height, source);
}

int SdlGraphics::MakeScreenImage(int width, int height) { return m_Images.MakeScreen(width, height); }

bool SdlGraphics::SetDrawTarget(int image)
{
    if (image != -1 && !m_Images.IsScreen(image))
        return false;
    // A draw recorded onto the back buffer may show the screen image as it is now.
    if (image != -1)
        CarryRecorded();
    m_Target = image;
    BeginDraw();
    return true;
}

SdlGraphics::Copies* SdlGraphics::CopiesFor(ImageBank::Surface& surface)
{
    SDL_Renderer* renderer = m_System.Renderer();
    auto* textures = static_cast<Copies*>(surface.backendData.get());
    if (textures && textures->renderer == renderer)
        return textures;
    SdlSystem* system = &m_System;
    auto fresh = std::shared_ptr<Copies>(new Copies, [system](Copies* t) {
        if (system->Renderer() == t->renderer)
            for (SDL_Texture* texture : t->variants)
                if (texture)
                    SDL_DestroyTexture(texture);
        delete t;
    });
    fresh->renderer = renderer;
    fresh->version = surface.version;
    surface.backendData = fresh;
    return fresh.get();
}

SDL_Texture* SdlGraphics::TextureOf(ImageBank::Surface& surface, Variant variant)
{
    SDL_Renderer* renderer = m_System.Renderer();
    if (!renderer)
        return nullptr;
    Copies* textures = CopiesFor(surface);
    // A screen image is drawn into on the GPU: its only texture is the render target itself.
    if (surface.screen)
        variant = Variant::Straight;
    const int index = static_cast<int>(variant);
    if (textures->variants[index])
        return textures->variants[index];
    const Bitmap& bitmap = surface.bitmap;
    // The pixels are unpacked only for the upload, and let go after it.
    std::vector<std::uint32_t> unpacked;
    const std::uint32_t* pixels = bitmap.pixels.data();
    if (!surface.screen && bitmap.pixels.empty()) {
        surface.packed.Unpack(unpacked);
        pixels = unpacked.data();
    }
    if (!surface.screen
        && (!pixels || (bitmap.pixels.empty() ? unpacked.size() : bitmap.pixels.size())
                           != static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height)))
        return nullptr;
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             surface.screen ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC,
                                             bitmap.width, bitmap.height);
    if (!texture) {
        Log::Printf("texture of %dx%d could not be made: %s", bitmap.width, bitmap.height, SDL_GetError());
        return nullptr;
    }
    if (surface.screen) {
        SDL_Texture* previous = SDL_GetRenderTarget(renderer);
        SDL_SetRenderTarget(renderer, texture);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_RenderClear(renderer);
        if (previous)
            SDL_SetRenderTarget(renderer, previous);
        else
            SelectWindow(renderer);
    } else if (variant == Variant::Straight) {
        SDL_UpdateTexture(texture, nullptr, pixels, bitmap.width * 4);
    } else {
        const std::size_t count = static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height);
        std::vector<std::uint32_t> made(count);
        std::transform(pixels, pixels + count, made.begin(), [index](std::uint32_t p) { return VariantPixel(p, index); });
        SDL_UpdateTexture(texture, nullptr, made.data(), bitmap.width * 4);
    }
    textures->variants[index] = texture;
    return texture;
}

void SdlGraphics::Render(SDL_Texture* texture, const DrawQuadRequest& q, const ImageBank::View& view, Blend blend,
                         std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    SDL_Renderer* renderer = m_System.Renderer();
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    switch (blend) {
    case Blend::Replace: mode = SDL_BLENDMODE_NONE; break;
    case Blend::Alpha: mode = SDL_BLENDMODE_BLEND; break;
    case Blend::Add: mode = SDL_BLENDMODE_ADD; break;
    case Blend::Subtract: mode = SubtractMode(); break;
    case Blend::Multiply: mode = MultiplyMode(); break;
    case Blend::SubtractPremultiplied: mode = SubtractPremultipliedMode(); break;
    }
    if (SDL_SetTextureBlendMode(texture, mode) != 0) {
        if (!m_SubtractRefusedLogged) {
            Log::Printf("the renderer refuses a blend mode: %s", SDL_GetError());
            m_SubtractRefusedLogged = true;
        }
        return;
    }
    SDL_SetTextureScaleMode(texture, q.bilinear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    const float tw = static_cast<float>(view.surface->bitmap.width);
    const float th = static_cast<float>(view.surface->bitmap.height);
    const float u0 = static_cast<float>(view.x + q.srcX) / tw;
    const float v0 = static_cast<float>(view.y + q.srcY) / th;
    const float u1 = static_cast<float>(view.x + q.srcX + q.srcWidth) / tw;
    const float v1 = static_cast<float>(view.y + q.srcY + q.srcHeight) / th;
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v0, v0, v1, v1};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i].position = {q.x[i] * m_CoordScale, q.y[i] * m_CoordScale};
        vertices[i].color = {r, g, b, a};
        vertices[i].tex_coord = {us[i], vs[i]};
    }
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, texture, vertices, 4, kIndices, 6);
}

void SdlGraphics::DrawQuad(const DrawQuadRequest& q)
{
    if (!Attach())
        return;
    ImageBank::View view;
    std::shared_ptr<ImageBank::Surface> surface;
    if (!m_Images.Resolve(q.image, view, &surface))
        return;
    if (q.srcWidth <= 0 || q.srcHeight <= 0 || q.srcX < 0 || q.srcY < 0 || q.srcX > view.width - q.srcWidth
        || q.srcY > view.height - q.srcHeight)
        return;
    if (m_Target != -1 && q.image == m_Target)
        return;
    if (RecordingFrame()) {
        FrameOp op;
        op.kind = FrameOp::Kind::Quad;
        op.quad = q;
        // The engine deletes the image right after the draw: the op keeps its pixels, not its handle.
        op.quad.image = 0;
        op.surface = std::move(surface);
        op.viewX = view.x;
        op.viewY = view.y;
        op.version = op.surface->version;
        m_Recorded.push_back(std::move(op));
        return;
    }
    if (m_OwnRasteriser) {
        RasterTarget target;
        if (ImageBank::Surface* screen = ScreenTarget(target)) {
            RasteriseInto(target, q, view, 1);
            ++screen->version;
        }
        return;
    }
    if (!BeginDraw())
        return;
    DrawQuadNow(q, view);
    if (m_Target != -1 && m_Images.Resolve(m_Target, view))
        ++view.surface->version;
}

void SdlGraphics::DrawQuadNow(const DrawQuadRequest& q, const ImageBank::View& view)
{
    const auto p = static_cast<std::uint8_t>(std::clamp(q.blendParam, 0, 255));
    // Where every texel the quad samples is opaque, full-strength alpha blending and the opaque
    // copy both just replace the pixels under it: drawn so without blending, whose cost is most
    // of a frame under software GL. The positions are those of the target the quad lands on.
    const auto opaque = [&] {
        DrawQuadRequest placed = q;
        for (int i = 0; i < 4; ++i) {
            placed.x[i] *= m_CoordScale;
            placed.y[i] *= m_CoordScale;
        }
        if (!QuadSamplesOnlyOpaqueTexels(placed, view.x, view.y, view.surface->packed))
            return false;
        ++m_OpaqueQuads;
        return true;
    };
    switch (q.blendMode) {
    case BlendNone:
        if (opaque()) {
            if (SDL_Texture* t = TextureOf(*view.surface, Variant::Straight))
                Render(t, q, view, Blend::Replace, q.red, q.green, q.blue, 255);
        } else if (SDL_Texture* t = TextureOf(*view.surface, Variant::Mask)) {
            Render(t, q, view, Blend::Alpha, q.red, q.green, q.blue, 255);
        }
        break;
    case BlendAdd:
        if (SDL_Texture* t = TextureOf(*view.surface, Variant::Straight))
            Render(t, q, view, Blend::Add, q.red, q.green, q.blue, p);
        break;
    case BlendSubtract:
        if (SDL_Texture* t = TextureOf(*view.surface, Variant::Straight))
            Render(t, q, view, Blend::Subtract, q.red, q.green, q.blue, p);
        break;
    case BlendMultiply:
        if (SDL_Texture* t = TextureOf(*view.surface, Variant::Premultiplied))
            Render(t, q, view, Blend::Multiply, Scale(q.red, p), Scale(q.green, p), Scale(q.blue, p), p);
        break;
    case BlendInverse: {
        // dst (1 - ap) + ap first, then - c ap: together dst (1 - ap) + (1 - c) ap.
        SDL_Texture* white = TextureOf(*view.surface, Variant::White);
        SDL_Texture* pre = TextureOf(*view.surface, Variant::Premultiplied);
        if (white && pre) {
            Render(white, q, view, Blend::Alpha, 255, 255, 255, p);
            Render(pre, q, view, Blend::SubtractPremultiplied, Scale(q.red, p), Scale(q.green, p), Scale(q.blue, p), p);
        }
        break;
    }
    case BlendAlphaX4:
    case BlendAddX4: {
        const bool alpha = q.blendMode == BlendAlphaX4;
        if (q.red == kNeutralX4 && q.green == kNeutralX4 && q.blue == kNeutralX4) {
            // The brightness most draws use, brightened in the texture: one pass.
            if (SDL_Texture* t = TextureOf(*view.surface, Variant::BrightX4))
                Render(t, q, view, !alpha ? Blend::Add : p == 255 && opaque() ? Blend::Replace : Blend::Alpha, 255, 255,
                       255, p);
            break;
        }
        // Colour modulation stops at 1.0: the brightness x4 is spread over further additive passes.
        SDL_Texture* t = TextureOf(*view.surface, Variant::Straight);
        if (!t)
            break;
        Blend first = alpha ? Blend::Alpha : Blend::Add;
        if (first == Blend::Alpha && p == 255 && opaque())
            first = Blend::Replace;
        int rest[3] = {q.red * 4, q.green * 4, q.blue * 4};
        bool isFirst = true;
        while (isFirst || rest[0] > 0 || rest[1] > 0 || rest[2] > 0) {
            const auto take = [](int& v) {
                const int part = std::min(v, 255);
                v -= part;
                return static_cast<std::uint8_t>(std::max(part, 0));
            };
            const std::uint8_t r = take(rest[0]);
            const std::uint8_t g = take(rest[1]);
            const std::uint8_t b = take(rest[2]);
            Render(t, q, view, isFirst ? first : Blend::Add, r, g, b, p);
            isFirst = false;
        }
        break;
    }
    default: // alpha and the modes drawn as alpha
        if (SDL_Texture* t = TextureOf(*view.surface, Variant::Straight))
            Render(t, q, view, p == 255 && opaque() ? Blend::Replace : Blend::Alpha, q.red, q.green, q.blue, p);
        break;
    }
}

bool SdlGraphics::ReadBackBuffer(Bitmap& out)
{
    SDL_Renderer* r = Attach();
    if (!r)
        return false;
    // The window's pixels, as the next flip shows them; the next draw selects its target again.
    CarryRecorded();
    ComposeFrame(r, false);
    if (SDL_Surface* framebuffer = Framebuffer()) {
        out.width = framebuffer->w;
        out.height = framebuffer->h;
        out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
        for (int y = 0; y < out.height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(framebuffer->pixels)
                                                                     + static_cast<std::ptrdiff_t>(y) * framebuffer->pitch);
            std::transform(row, row + out.width, out.pixels.begin() + static_cast<std::ptrdiff_t>(y) * out.width,
                           [](std::uint32_t p) { return p | 0xFF000000u; });
        }
        return true;
    }
    SelectWindow(r);
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(r, &w, &h) != 0 || w <= 0 || h <= 0)
        return false;
    out.width = w;
    out.height = h;
    out.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, out.pixels.data(), w * 4) != 0)
        return false;
    for (std::uint32_t& p : out.pixels)
        p |= 0xFF000000u;
    return true;
}

} // namespace platform::sdl
