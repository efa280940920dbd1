// Has the GLES 2 renderer build the shaders of a picture draw on a thread of its own while the game
// sets up. Software GL compiles them with LLVM on their first use, and the first use in a
// process also starts its compiler: done on the main thread, that would hold up the first
// frame by a few tens of milliseconds. Where the renderer draws in software, though, the
// graphics part draws the frames itself and the renderer draws nothing: no shaders are built
// there unless asked for; instead the window's framebuffer, which takes the frames, is made and
// its memory touched on the thread. On X the framebuffer is also put once, black as a new
// window is, on a second thread: the X server's first pass over the memory it shares with the
// game takes it tens of milliseconds, which it then spends while the game sets up and draws the
// first frame instead of after.
//
// The thread borrows the renderer's GL context. From Start until Finish has returned, the main
// thread must not use the renderer, nor pump window events (the renderer watches them): the
// window's owner calls Finish first in every call that touches the window or the renderer.
#pragma once

#include <atomic>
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
    ~RendererWarmUp()
    {
        FinishFirstPut();
        Finish();
    }

    // Finds whether the renderer draws in software, then starts the thread for the GLES 2
    // renderer; other renderers are left alone. Called on the thread that created the renderer,
    // right after creating it (its GL context current).
    void Start(SDL_Window* window, SDL_Renderer* renderer);
    // Waits for the thread; the renderer is the calling thread's again. Cheap when none runs.
    void Finish();
    // Waits for the framebuffer's first put. Called before the window's framebuffer is drawn
    // into, put or made again, and before the window changes or goes. Cheap when none runs.
    void FinishFirstPut();
    // Whether that put is still waiting for the X server.
    bool FirstPutInFlight() const { return m_FirstPut.joinable() && !m_FirstPutDone; }
    // Whether the renderer of the last Start draws on the CPU (see DrawsInSoftware).
    bool RendererDrawsInSoftware() const { return m_DrawsInSoftware; }
    // Whether Start builds the shaders also for a renderer that draws in software, for those
    // (tests) that have it draw the frames all the same.
    void BuildEvenInSoftware(bool on) { m_EvenInSoftware = on; }

private:
    void Run();
    // Where the renderer draws in software the frames go into the window's framebuffer: made
    // now, its pages touched on the thread.
    void TouchFramebuffer(SDL_Window* window, SDL_Renderer* renderer);

    SDL_Window* m_Window = nullptr;
    SDL_Renderer* m_Renderer = nullptr;
    SDL_Texture* m_Texture = nullptr;
    SDL_Texture* m_Target = nullptr;
    bool m_DrawsInSoftware = false;
    bool m_EvenInSoftware = false;
    std::thread m_Thread;
    std::thread m_FirstPut;
    std::atomic<bool> m_FirstPutDone {true};
};

} // namespace platform::sdl
