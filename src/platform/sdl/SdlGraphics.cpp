#include "platform/sdl/SdlGraphics.hpp"

#include "platform/AsyncLoad.hpp"
#include "platform/Log.hpp"
#include "platform/sdl/SdlSystem.hpp"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>

namespace platform::sdl {

// The textures made from one surface's pixels, each variant made the first time a blend mode
// needs it. They belong to the renderer that made them: once that renderer is gone (the window
// was closed) they were freed with it and must not be freed again.
struct SdlGraphics::Textures
{
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* variants[4] {};
    std::uint64_t version = 0;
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

} // namespace

SdlGraphics::SdlGraphics(SdlSystem& system)
    : m_System(system)
{
    // Uploading a picture as it arrives would put every upload of a batch of loads into one
    // frame: each waits for DoDeferredWork's share of a frame or for its first draw.
    m_Images.onSurfaceReady = [this](const std::shared_ptr<ImageBank::Surface>& surface) {
        m_WaitingUploads.push_back(surface);
    };
}

SdlGraphics::~SdlGraphics() { m_Images.onSurfaceReady = nullptr; }

void SdlGraphics::ClearScreen()
{
    SDL_Renderer* r = m_System.Renderer();
    if (!r)
        return;
    const std::uint32_t c = m_System.Settings().backgroundColor;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, 0xFF);
    SDL_RenderClear(r);
}

bool SdlGraphics::Flip()
{
    SDL_Renderer* r = m_System.Renderer();
    if (!r)
        return false;
    // Presenting needs the window as the target.
    if (m_Target != -1)
        SDL_SetRenderTarget(r, nullptr);
    SDL_RenderPresent(r);
    if (m_Target != -1)
        SelectTarget();
    return true;
}

void SdlGraphics::DoDeferredWork(std::int64_t budgetMicroseconds)
{
    m_Images.StartBackgroundDecodes();
    UploadWaiting(budgetMicroseconds);
}

void SdlGraphics::UploadWaiting(std::int64_t budgetMicroseconds)
{
    if (m_WaitingUploads.empty() || !m_System.Renderer())
        return;
    const std::uint64_t start = SDL_GetPerformanceCounter();
    const std::uint64_t budget =
        SDL_GetPerformanceFrequency() * static_cast<std::uint64_t>(std::max<std::int64_t>(budgetMicroseconds, 0))
        / 1'000'000u;
    std::size_t done = 0;
    while (done < m_WaitingUploads.size()) {
        if (const std::shared_ptr<ImageBank::Surface> surface = m_WaitingUploads[done].lock())
            TextureOf(*surface, Variant::Straight);
        ++done;
        if (SDL_GetPerformanceCounter() - start >= budget)
            break;
    }
    m_WaitingUploads.erase(m_WaitingUploads.begin(), m_WaitingUploads.begin() + static_cast<std::ptrdiff_t>(done));
}

void SdlGraphics::FillBox(int x1, int y1, int x2, int y2, std::uint32_t argb)
{
    SDL_Renderer* r = m_System.Renderer();
    if (!r)
        return;
    const SDL_Rect rect {std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, 0xFF);
    SDL_RenderFillRect(r, &rect);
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
    m_Target = image;
    SelectTarget();
    return true;
}

void SdlGraphics::SelectTarget()
{
    SDL_Renderer* r = m_System.Renderer();
    if (!r)
        return;
    SDL_Texture* texture = nullptr;
    ImageBank::View view;
    if (m_Target != -1 && m_Images.Resolve(m_Target, view))
        texture = TextureOf(*view.surface, Variant::Straight);
    SDL_SetRenderTarget(r, texture);
    if (!texture)
        SDL_RenderSetLogicalSize(r, m_System.Settings().width, m_System.Settings().height);
}

SdlGraphics::Textures* SdlGraphics::TexturesFor(ImageBank::Surface& surface)
{
    SDL_Renderer* renderer = m_System.Renderer();
    auto* textures = static_cast<Textures*>(surface.backendData.get());
    if (textures && textures->renderer == renderer)
        return textures;
    SdlSystem* system = &m_System;
    auto fresh = std::shared_ptr<Textures>(new Textures, [system](Textures* t) {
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
    Textures* textures = TexturesFor(surface);
    // A screen image is drawn into on the GPU: its only texture is the render target itself.
    if (surface.screen)
        variant = Variant::Straight;
    const int index = static_cast<int>(variant);
    if (textures->variants[index])
        return textures->variants[index];
    const Bitmap& bitmap = surface.bitmap;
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
        SDL_SetRenderTarget(renderer, previous);
    } else if (variant == Variant::Straight) {
        SDL_UpdateTexture(texture, nullptr, bitmap.pixels.data(), bitmap.width * 4);
    } else {
        std::vector<std::uint32_t> pixels(bitmap.pixels.size());
        std::transform(bitmap.pixels.begin(), bitmap.pixels.end(), pixels.begin(),
                       [index](std::uint32_t p) { return VariantPixel(p, index); });
        SDL_UpdateTexture(texture, nullptr, pixels.data(), bitmap.width * 4);
    }
    textures->variants[index] = texture;
    return texture;
}

void SdlGraphics::Render(SDL_Texture* texture, const DrawQuadRequest& q, const ImageBank::View& view,
                         int blendMode, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    SDL_Renderer* renderer = m_System.Renderer();
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    switch (blendMode) {
    case 0: mode = SDL_BLENDMODE_BLEND; break;
    case 1: mode = SDL_BLENDMODE_ADD; break;
    case 2: mode = SubtractMode(); break;
    case 3: mode = MultiplyMode(); break;
    case 4: mode = SubtractPremultipliedMode(); break;
    default: break;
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
        vertices[i].position = {q.x[i], q.y[i]};
        vertices[i].color = {r, g, b, a};
        vertices[i].tex_coord = {us[i], vs[i]};
    }
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, texture, vertices, 4, kIndices, 6);
}

void SdlGraphics::DrawQuad(const DrawQuadRequest& q)
{
    if (!m_System.Renderer())
        return;
    ImageBank::View view;
    if (!m_Images.Resolve(q.image, view))
        return;
    if (q.srcWidth <= 0 || q.srcHeight <= 0 || q.srcX < 0 || q.srcY < 0 || q.srcX > view.width - q.srcWidth
        || q.srcY > view.height - q.srcHeight)
        return;
    if (m_Target != -1 && q.image == m_Target)
        return;
    const auto p = static_cast<std::uint8_t>(std::clamp(q.blendParam, 0, 255));
    switch (q.blendMode) {
    case BlendNone:
        if (SDL_Texture* t = TextureOf(*view.surface, Variant::Mask))
            Render(t, q, view, 0, q.red, q.green, q.blue, 255);
        break;
    case BlendAdd:
        if (SDL_Texture* t = TextureOf(*view.surface, Variant::Straight))
            Render(t, q, view, 1, q.red, q.green, q.blue, p);
        break;
    case BlendSubtract:
        if (SDL_Texture* t = TextureOf(*view.surface, Variant::Straight))
            Render(t, q, view, 2, q.red, q.green, q.blue, p);
        break;
    case BlendMultiply:
        if (SDL_Texture* t = TextureOf(*view.surface, Variant::Premultiplied))
            Render(t, q, view, 3, Scale(q.red, p), Scale(q.green, p), Scale(q.blue, p), p);
        break;
    case BlendInverse: {
        // dst (1 - ap) + ap first, then - c ap: together dst (1 - ap) + (1 - c) ap.
        SDL_Texture* white = TextureOf(*view.surface, Variant::White);
        SDL_Texture* pre = TextureOf(*view.surface, Variant::Premultiplied);
        if (white && pre) {
            Render(white, q, view, 0, 255, 255, 255, p);
            Render(pre, q, view, 4, Scale(q.red, p), Scale(q.green, p), Scale(q.blue, p), p);
        }
        break;
    }
    case BlendAlphaX4:
    case BlendAddX4: {
        // Colour modulation stops at 1.0: the brightness x4 is spread over further additive passes.
        SDL_Texture* t = TextureOf(*view.surface, Variant::Straight);
        if (!t)
            break;
        int rest[3] = {q.red * 4, q.green * 4, q.blue * 4};
        bool first = true;
        while (first || rest[0] > 0 || rest[1] > 0 || rest[2] > 0) {
            const auto take = [](int& v) {
                const int part = std::min(v, 255);
                v -= part;
                return static_cast<std::uint8_t>(std::max(part, 0));
            };
            const std::uint8_t r = take(rest[0]);
            const std::uint8_t g = take(rest[1]);
            const std::uint8_t b = take(rest[2]);
            Render(t, q, view, (first && q.blendMode == BlendAlphaX4) ? 0 : 1, r, g, b, p);
            first = false;
        }
        break;
    }
    default: // alpha and the modes drawn as alpha
        if (SDL_Texture* t = TextureOf(*view.surface, Variant::Straight))
            Render(t, q, view, 0, q.red, q.green, q.blue, p);
        break;
    }
}

bool SdlGraphics::ReadBackBuffer(Bitmap& out)
{
    SDL_Renderer* r = m_System.Renderer();
    if (!r)
        return false;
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
