// Headless back buffer: a deterministic ARGB software buffer that tests read pixel by pixel.
#pragma once

#include "platform/IGraphics.hpp"

#include <cstdint>
#include <vector>

namespace platform::headless {

class HeadlessSystem;

class HeadlessGraphics final : public IGraphics
{
public:
    explicit HeadlessGraphics(HeadlessSystem& system);

    void ClearScreen() override;
    bool Flip() override;
    void FillBox(int x1, int y1, int x2, int y2, std::uint32_t argb) override;

    // --- Inspection ----------------------------------------------------------------------
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    // Pixel of the back buffer (ARGB); 0 outside it.
    std::uint32_t Pixel(int x, int y) const;
    const std::vector<std::uint32_t>& Pixels() const { return m_Pixels; }
    // The last flipped frame.
    const std::vector<std::uint32_t>& FrontPixels() const { return m_Front; }
    int FlipCount() const { return m_FlipCount; }
    int ClearCount() const { return m_ClearCount; }
    void SetFailFlip(bool fail) { m_FailFlip = fail; }

    struct Box
    {
        int x1, y1, x2, y2;
        std::uint32_t argb;
    };
    const std::vector<Box>& Boxes() const { return m_Boxes; }
    void ForgetBoxes() { m_Boxes.clear(); }

private:
    // Matches the buffer to the window size the system holds now.
    void Fit();

    HeadlessSystem& m_System;
    int m_Width = 0;
    int m_Height = 0;
    std::vector<std::uint32_t> m_Pixels;
    std::vector<std::uint32_t> m_Front;
    std::vector<Box> m_Boxes;
    int m_FlipCount = 0;
    int m_ClearCount = 0;
    bool m_FailFlip = false;
};

} // namespace platform::headless
