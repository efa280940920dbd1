// Has the GLES 2 renderer build the shaders of a picture draw on a thread of its own while the game
// sets up. Software GL compiles them with LLVM on their first use, and the first use in a
// process also starts its compiler: done on the main thread, that would hold up the first
// frame by a few tens of milliseconds.
//
// The thread borrows the renderer's GL context. From Start until Finish has returned, the main
// thread must not use the renderer, nor pump window events (the renderer watches them): the
// window's owner calls Finish first in every call that touches the window or the renderer.
#pragma once

#include <thread>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace platform::sdl {

class RendererWarmUp
{
public:
    RendererWarmUp() = default;
    RendererWarmUp(const RendererWarmUp&) = delete;
    RendererWarmUp& operator=(const RendererWarmUp&) = delete;
    ~RendererWarmUp() { Finish(); }

    // Starts the thread for the GLES 2 renderer; other renderers are left alone. Called on
    // the thread that created the renderer.
    void Start(SDL_Window* window, SDL_Renderer* renderer);
    // Waits for the thread; the renderer is the calling thread's again. Cheap when none runs.
    void Finish();

private:
    void Run();

    SDL_Window* m_Window = nullptr;
    SDL_Renderer* m_Renderer = nullptr;
    SDL_Texture* m_Texture = nullptr;
    SDL_Texture* m_Target = nullptr;
    std::thread m_Thread;
};

} // namespace platform::sdl
