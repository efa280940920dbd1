// Whether a renderer draws on the CPU: SDL's own software renderer, or a GL renderer whose driver
// rasterises in software (Mesa's llvmpipe, softpipe, swrast). The platform's own rasteriser is
// faster than either and exact, so the backend then draws its frames itself and leaves the
// renderer only the upload and the scaling.
#pragma once

struct SDL_Renderer;

namespace platform::sdl {

// A GL renderer is judged by its driver's GL_RENDERER string, so the renderer's GL context must be
// current on the calling thread, as it is on the thread that made the renderer right after that.
// False when it cannot tell.
bool DrawsInSoftware(SDL_Renderer* renderer);

} // namespace platform::sdl
