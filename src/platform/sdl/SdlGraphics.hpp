// Back buffer drawing through SDL_Renderer.
#pragma once

#include "platform/IGraphics.hpp"

namespace platform::sdl {

class SdlSystem;

class SdlGraphics final : public IGraphics
{
public:
    explicit SdlGraphics(SdlSystem& system);

    void ClearScreen() override;
    bool Flip() override;
    void FillBox(int x1, int y1, int x2, int y2, std::uint32_t argb) override;

private:
    SdlSystem& m_System;
};

} // namespace platform::sdl
