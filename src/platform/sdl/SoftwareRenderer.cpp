#include "platform/sdl/SoftwareRenderer.hpp"

#include "platform/Log.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace platform::sdl {
namespace {

// glGetString's name for the renderer string.
constexpr unsigned int kGlRenderer = 0x1F01;

// Parts of the GL_RENDERER strings of Mesa's software drivers ("llvmpipe (LLVM 15.0.6, 256 bits)",
// "softpipe", "Software Rasterizer" of the classic swrast), in lower case.
constexpr const char* kSoftwareGlDrivers[] = {"llvmpipe", "softpipe", "swrast", "software rasterizer"};

} // namespace

bool DrawsInSoftware(SDL_Renderer* renderer)
{
    SDL_RendererInfo info {};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name)
        return false;
    if (std::strcmp(info.name, "software") == 0)
        return true;
    // opengl, opengles2 and opengles; the other renderers are a GPU's own API.
    if (std::strncmp(info.name, "opengl", 6) != 0 || !SDL_GL_GetCurrentContext())
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name)
        return false;
    std::string lower(reinterpret_cast<const char*>(name));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool software = std::any_of(std::begin(kSoftwareGlDrivers), std::end(kSoftwareGlDrivers),
                                      [&](const char* driver) { return lower.find(driver) != std::string::npos; });
    Log::Printf("GL driver: %s%s", reinterpret_cast<const char*>(name), software ? " (draws in software)" : "");
    return software;
}

bool FramesGoIntoFramebuffer(SDL_Renderer* renderer)
{
    SDL_RendererInfo info {};
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::strncmp(info.name, "opengl", 6) == 0;
}

SDL_Surface* WindowFramebuffer(SDL_Window* window)
{
    if (!window)
        return nullptr;
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    return SDL_GetWindowSurface(window);
}

} // namespace platform::sdl
