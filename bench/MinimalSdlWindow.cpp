// The smallest SDL2 program that opens the game's window the way the game does (the same hints,
// GL attributes, flags, renderer and logical size), clears it, presents one frame, prints the time
// since its process started and quits. bench/startup_compare.py sets the game's start-up against it.
// Given "idle" as a fourth argument it goes on clearing and presenting 60 frames a second until
// SIGTERM or a close request: bench/idle_compare.py sets the game's idle cost against that.
#include "platform/OsServices.hpp"

#include <SDL.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

volatile std::sig_atomic_t g_Terminated = 0;

void OnTerminate(int) { g_Terminated = 1; }

// Clears and presents a frame every 1/60 s, sleeping in between, until told to end.
void Idle(SDL_Renderer* renderer)
{
    std::signal(SIGTERM, OnTerminate);
    const std::int64_t frame = 1'000'000 / 60;
    std::int64_t next = platform::os::MonotonicMicroseconds();
    while (!g_Terminated) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT)
                g_Terminated = 1;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        next += frame;
        const std::int64_t wait = next - platform::os::MonotonicMicroseconds();
        if (wait > 0)
            SDL_Delay(static_cast<Uint32>(wait / 1000));
        else
            next = platform::os::MonotonicMicroseconds(); // a late frame does not make up its time
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int width = argc > 1 ? std::atoi(argv[1]) : 640;
    const int height = argc > 2 ? std::atoi(argv[2]) : 480;
    const bool windowed = argc > 3 ? std::atoi(argv[3]) != 0 : true;
    const bool idle = argc > 4 && std::strcmp(argv[4], "idle") == 0;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "SDL video could not start: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!windowed)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window = SDL_CreateWindow("VEXO VEXO NOOK ver1.01", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, flags | SDL_WINDOW_OPENGL);
    if (!window) {
        std::fprintf(stderr, "no window: %s\n", SDL_GetError());
        return 1;
    }
    const Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, rendererFlags);
    if (!renderer) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
        renderer = SDL_CreateRenderer(window, -1, rendererFlags & ~SDL_RENDERER_ACCELERATED);
    }
    if (!renderer) {
        std::fprintf(stderr, "no renderer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RenderSetLogicalSize(renderer, width, height);
    SDL_PumpEvents();
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    const long long ms = (platform::os::MonotonicMicroseconds() - platform::os::ProcessStartMicroseconds()) / 1000;
    std::printf("%lld: first frame presented\n", ms);
    std::fflush(stdout);
    if (idle)
        Idle(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
