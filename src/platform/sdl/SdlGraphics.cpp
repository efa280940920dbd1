#include "platform/sdl/SdlGraphics.hpp"

#include "platform/sdl/SdlSystem.hpp"

#include <SDL.h>
#include <algorithm>

namespace platform::sdl {

SdlGraphics::SdlGraphics(SdlSystem& system)
    : m_System(system)
{
}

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
    SDL_RenderPresent(r);
    return true;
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

} // namespace platform::sdl
