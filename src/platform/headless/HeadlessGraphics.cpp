#include "platform/headless/HeadlessGraphics.hpp"

#include "platform/headless/HeadlessSystem.hpp"

#include <algorithm>

namespace platform::headless {

HeadlessGraphics::HeadlessGraphics(HeadlessSystem& system)
    : m_System(system)
{
}

void HeadlessGraphics::Fit()
{
    const WindowSettings& s = m_System.Settings();
    if (s.width == m_Width && s.height == m_Height)
        return;
    m_Width = std::max(0, s.width);
    m_Height = std::max(0, s.height);
    m_Pixels.assign(static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height), 0xFF000000u);
}

void HeadlessGraphics::ClearScreen()
{
    Fit();
    ++m_ClearCount;
    std::fill(m_Pixels.begin(), m_Pixels.end(), m_System.Settings().backgroundColor | 0xFF000000u);
}

bool HeadlessGraphics::Flip()
{
    Fit();
    if (m_FailFlip)
        return false;
    ++m_FlipCount;
    m_Front = m_Pixels;
    return true;
}

void HeadlessGraphics::FillBox(int x1, int y1, int x2, int y2, std::uint32_t argb)
{
    Fit();
    m_Boxes.push_back({x1, y1, x2, y2, argb});
    const int left = std::clamp(std::min(x1, x2), 0, m_Width);
    const int right = std::clamp(std::max(x1, x2), 0, m_Width);
    const int top = std::clamp(std::min(y1, y2), 0, m_Height);
    const int bottom = std::clamp(std::max(y1, y2), 0, m_Height);
    for (int y = top; y < bottom; ++y)
        std::fill_n(m_Pixels.begin() + static_cast<std::ptrdiff_t>(y) * m_Width + left, right - left,
                    argb | 0xFF000000u);
}

std::uint32_t HeadlessGraphics::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height)
        return 0;
    return m_Pixels[static_cast<std::size_t>(y) * m_Width + x];
}

} // namespace platform::headless
