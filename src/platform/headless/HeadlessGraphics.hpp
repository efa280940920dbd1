// Headless back buffer: a deterministic ARGB software buffer that tests read pixel by pixel.
// Images load through the shared image bank; quads are rasterised in software (or only
// recorded, when a test switches rasterising off) so a frame can be compared or written as PNG.
#pragma once

#include "platform/IGraphics.hpp"
#include "platform/ImageBank.hpp"
#include "platform/QuadRasteriser.hpp"

#include <cstdint>
#include <string>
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

    // Pictures are drawn from their pixels: the only work put off is decoding behind.
    void DoDeferredWork() override { m_Images.StartBackgroundDecodes(); }
    int LoadImage(const std::string& path) override;
    int LoadImageInBackground(const std::string& path) override { return m_Images.LoadInBackground(path); }
    void DecodeImagesAhead(const std::vector<std::string>& paths) override { m_Images.DecodeAhead(paths); }
    bool StopBackgroundReads(int timeoutMilliseconds) override { return m_Images.StopReads(timeoutMilliseconds); }
    bool DeleteImage(int handle) override;
    bool GetImageSize(int handle, int& width, int& height) override;
    int DeriveImage(int x, int y, int width, int height, int source) override;
    int MakeScreenImage(int width, int height) override;
    bool SetDrawTarget(int image) override;
    void DrawQuad(const DrawQuadRequest& request) override;
    int ImageCount() const override { return m_Images.Count(); }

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

    // Quads asked for since the last flip, and those of the last flipped frame (unknown or
    // still-loading images included: the request is what the engine asked for).
    const std::vector<DrawQuadRequest>& Quads() const { return m_Quads; }
    const std::vector<DrawQuadRequest>& LastFrameQuads() const { return m_LastFrameQuads; }
    // Long runs that only check state can skip the pixel work; the requests are still recorded.
    // While it is off the back buffer is neither cleared nor copied to the front at the flip
    // (clearing and copying 640 x 480 pixels was half the cost of a small stage's frame), so the
    // pixels then belong to no frame.
    void SetRasterise(bool on) { m_Rasterise = on; }
    // Writes the back buffer as a PNG file; false when it cannot be written.
    bool WriteScreenshot(const std::string& path) const;
    // Pixels of a loaded image (its own rectangle), for tests; empty when not loaded.
    Bitmap ImagePixels(int handle);
    ImageBank& Images() { return m_Images; }

private:
    // Matches the buffer to the window size the system holds now.
    void Fit();
    RasterTarget Target();

    HeadlessSystem& m_System;
    int m_Width = 0;
    int m_Height = 0;
    std::vector<std::uint32_t> m_Pixels;
    std::vector<std::uint32_t> m_Front;
    std::vector<Box> m_Boxes;
    std::vector<DrawQuadRequest> m_Quads;
    std::vector<DrawQuadRequest> m_LastFrameQuads;
    int m_FlipCount = 0;
    int m_ClearCount = 0;
    bool m_FailFlip = false;
    bool m_Rasterise = true;
    ImageBank m_Images;
    int m_Target = -1;
};

} // namespace platform::headless
