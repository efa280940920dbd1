// Back buffer drawing through SDL_Renderer. Images live in the shared image bank; their pixels
// are uploaded as textures on the main thread, a few milliseconds' worth at the start of each
// frame, or when first drawn, whichever comes first. Quads go through
// SDL_RenderGeometry; blend modes that SDL cannot express directly are built from extra texture
// variants (alpha mask, premultiplied, white) and custom blend modes, so the results match the
// software rasteriser of the headless backend.
#pragma once

#include "platform/IGraphics.hpp"
#include "platform/ImageBank.hpp"

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Texture;
struct SDL_Renderer;

namespace platform::sdl {

class SdlSystem;

class SdlGraphics final : public IGraphics
{
public:
    explicit SdlGraphics(SdlSystem& system);
    ~SdlGraphics() override;

    void ClearScreen() override;
    bool Flip() override;
    void DoDeferredWork(std::int64_t budgetMicroseconds) override;
    void FillBox(int x1, int y1, int x2, int y2, std::uint32_t argb) override;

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

    // Reads the back buffer into an ARGB bitmap (screenshots); false when the renderer refuses.
    bool ReadBackBuffer(Bitmap& out);

private:
    struct Textures;
    enum class Variant
    {
        Straight,      // the pixels as loaded
        Mask,          // alpha 255 where the pixel has any alpha, else 0 (opaque copy)
        Premultiplied, // colour x alpha (multiply and inverse)
        White,         // white with the pixel's alpha (inverse)
    };

    Textures* TexturesFor(ImageBank::Surface& surface);
    SDL_Texture* TextureOf(ImageBank::Surface& surface, Variant variant);
    void Render(SDL_Texture* texture, const DrawQuadRequest& request, const ImageBank::View& view,
                int blendMode, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    void SelectTarget();
    // Uploads waiting surfaces for about budgetMicroseconds (at least one).
    void UploadWaiting(std::int64_t budgetMicroseconds);

    SdlSystem& m_System;
    ImageBank m_Images;
    // Surfaces that got their pixels and have no texture yet, oldest first.
    std::vector<std::weak_ptr<ImageBank::Surface>> m_WaitingUploads;
    int m_Target = -1;
    bool m_SubtractRefusedLogged = false;
};

} // namespace platform::sdl
