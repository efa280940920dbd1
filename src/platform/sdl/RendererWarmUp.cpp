#include "platform/sdl/RendererWarmUp.hpp"

#include "platform/Log.hpp"
#include "platform/OsServices.hpp"
#include "platform/sdl/SoftwareRenderer.hpp"

#include <SDL.h>

#include <cstring>
#include <system_error>

namespace platform::sdl {

namespace {

// Only the renderer the game asks for, whose hand-over of its context between threads the
// backend's tests check; the fall-backs draw without warming up.
bool IsGlesRenderer(SDL_Renderer* renderer)
{
    SDL_RendererInfo info {};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name)
        return false;
    return std::strcmp(info.name, "opengles2") == 0;
}

} // namespace

void RendererWarmUp::Start(SDL_Window* window, SDL_Renderer* renderer)
{
    FinishFirstPut();
    Finish();
    m_DrawsInSoftware = DrawsInSoftware(renderer);
    if (m_DrawsInSoftware && !m_EvenInSoftware) {
        TouchFramebuffer(window, renderer);
        return;
    }
    if (!window || !renderer || !IsGlesRenderer(renderer))
        return;
    // The picture is made here, on the renderer's own thread: making a texture reads SDL's
    // hints, which the pad and sound start-ups may be adding to at the same time. It has the
    // format, filtering and blending of the game's pictures and sides that are not powers of
    // two, as most of the game's pictures have, so that the draw builds the shader variant
    // that the first frames use.
    m_Texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 3, 3);
    if (!m_Texture)
        return;
    const Uint32 clear[9] {};
    SDL_UpdateTexture(m_Texture, nullptr, clear, 3 * 4);
    SDL_SetTextureBlendMode(m_Texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(m_Texture, SDL_ScaleModeNearest);
    // A frame drawn at the logical size goes into a texture of this format first, and is then
    // copied to the window: drawing into it and copying it want shader variants of their own.
    m_Target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 4, 4);
    if (m_Target) {
        SDL_SetTextureBlendMode(m_Target, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(m_Target, SDL_ScaleModeNearest);
    }
    m_Window = window;
    m_Renderer = renderer;
    // A GL context is current on one thread at a time: this one lets it go for the thread.
    SDL_GL_MakeCurrent(window, nullptr);
    try {
        m_Thread = std::thread([this] { Run(); });
    } catch (const std::system_error& e) {
        Log::Printf("renderer warm-up thread could not start: %s", e.what());
        SDL_DestroyTexture(m_Texture);
        m_Texture = nullptr;
        if (m_Target)
            SDL_DestroyTexture(m_Target);
        m_Target = nullptr;
    }
}

void RendererWarmUp::TouchFramebuffer(SDL_Window* window, SDL_Renderer* renderer)
{
    if (!window || !FramesGoIntoFramebuffer(renderer))
        return;
    SDL_Surface* framebuffer = WindowFramebuffer(window);
    if (!framebuffer || !framebuffer->pixels)
        return;
    // The longer of the two goes first. Xlib is thread-safe under SDL (it starts Xlib's
    // locking), and until FinishFirstPut the main thread leaves the framebuffer alone. Elsewhere
    // the framebuffer may be a texture of a renderer, which is the main thread's: not tried there.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0) {
        m_FirstPutDone = false;
        try {
            m_FirstPut = std::thread([this, window] {
                SDL_UpdateWindowSurface(window);
                SDL_TLSCleanup();
                m_FirstPutDone = true;
            });
        } catch (const std::system_error& e) {
            m_FirstPutDone = true;
            Log::Printf("framebuffer thread could not start: %s", e.what());
        }
    }
    // The first touch of each page is dear on some machines (a few MiB of them, tens of
    // milliseconds): paid here while the game sets up, not by the first frame. The thread writes
    // black, as a new window shows, and touches nothing of SDL's.
    void* pixels = framebuffer->pixels;
    const std::size_t bytes = static_cast<std::size_t>(framebuffer->h) * static_cast<std::size_t>(framebuffer->pitch);
    try {
        m_Thread = std::thread([pixels, bytes] { std::memset(pixels, 0, bytes); });
    } catch (const std::system_error& e) {
        Log::Printf("framebuffer thread could not start: %s", e.what());
    }
}

void RendererWarmUp::FinishFirstPut()
{
    if (m_FirstPut.joinable())
        m_FirstPut.join();
}

void RendererWarmUp::Run()
{
    const std::int64_t start = os::MonotonicMicroseconds();
    // Fully transparent, so the back buffer keeps its pixels; with batching off the draw is
    // carried out at once, shaders and all.
    SDL_Vertex vertices[3] {};
    vertices[1].position = {2.0f, 0.0f};
    vertices[2].position = {0.0f, 2.0f};
    vertices[1].tex_coord = {1.0f, 0.0f};
    vertices[2].tex_coord = {0.0f, 1.0f};
    for (SDL_Vertex& v : vertices)
        v.color = {255, 255, 255, 0};
    bool drawn = SDL_RenderGeometry(m_Renderer, m_Texture, vertices, 3, nullptr, 0) == 0;
    if (drawn && m_Target && SDL_SetRenderTarget(m_Renderer, m_Target) == 0) {
        // Into the frame texture blended and not (opaque pictures), then the texture into a
        // corner of the window, which the first frame covers.
        SDL_RenderGeometry(m_Renderer, m_Texture, vertices, 3, nullptr, 0);
        SDL_SetTextureBlendMode(m_Texture, SDL_BLENDMODE_NONE);
        SDL_RenderGeometry(m_Renderer, m_Texture, vertices, 3, nullptr, 0);
        SDL_SetRenderTarget(m_Renderer, nullptr);
        const SDL_Rect corner {0, 0, 4, 4};
        SDL_RenderCopy(m_Renderer, m_Target, nullptr, &corner);
    }
    drawn = drawn && SDL_RenderFlush(m_Renderer) == 0;
    if (!drawn)
        Log::Printf("renderer warm-up draw failed: %s", SDL_GetError());
    // Let go of the context; the renderer takes it back on its next call from the main thread.
    SDL_GL_MakeCurrent(m_Window, nullptr);
    if (drawn)
        Log::Printf("renderer shaders built ahead in %lld ms",
                    static_cast<long long>((os::MonotonicMicroseconds() - start) / 1000));
    // SDL keeps per-thread data (the current GL context among it) that it frees itself only for
    // threads it made.
    SDL_TLSCleanup();
}

void RendererWarmUp::Finish()
{
    if (!m_Thread.joinable())
        return;
    m_Thread.join();
    if (m_Texture)
        SDL_DestroyTexture(m_Texture);
    m_Texture = nullptr;
    if (m_Target)
        SDL_DestroyTexture(m_Target);
    m_Target = nullptr;
}

} // namespace platform::sdl
