// Whether a renderer draws on the CPU: SDL's own software renderer, or a GL renderer whose driver
// rasterises in software (Mesa's llvmpipe, softpipe, swrast). The platform's own rasteriser is
// faster than either and exact, so the backend then draws its frames itself and leaves the
// renderer only the upload and the scaling.
#pragma once

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace platform::sdl {

// A GL renderer is judged by its driver's GL_RENDERER string, so the renderer's GL context must be
// current on the calling thread, as it is on the thread that made the renderer right after that.
// False when it cannot tell.
bool DrawsInSoftware(SDL_Renderer* renderer);

// Whether frames drawn on the CPU go into the window's framebuffer with this renderer: with a GL
// one, which leaves the framebuffer alone; SDL's software renderer draws into it itself.
bool FramesGoIntoFramebuffer(SDL_Renderer* renderer);
// The window's own framebuffer (shared memory under X11), never one that SDL would make through
// a renderer (unless the user's SDL_FRAMEBUFFER_ACCELERATION asks for that). Main thread. Null
// when there is none.
SDL_Surface* WindowFramebuffer(SDL_Window* window);

} // namespace platform::sdl
