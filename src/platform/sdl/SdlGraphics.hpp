// Back buffer drawing through SDL_Renderer. Images live in the shared image bank, their pixels
// packed. Frames reach the window one of two ways, chosen per renderer:
// - Where the renderer draws on the CPU anyway (SDL's software renderer, GL in software), the
//   frame is drawn by the platform's own rasteriser, as the headless backend draws it, into a
//   buffer at the logical size (where the window is a whole multiple of it). Under GL its rows
//   that changed since the last frame are then scaled into the window's framebuffer and put to the
//   window system: software GL would take 5 to 8 ms of CPU a frame to scale it, several times what
//   the whole frame costs so. SDL's software renderer has it uploaded and scaled. A picture's rows are unpacked as draws first
//   reach them, and the renderer builds no shaders.
// - Elsewhere the GPU draws it: a picture becomes a texture when it is first drawn, so only
//   pictures that were on screen take GPU memory. Quads go through SDL_RenderGeometry; blend
//   modes that SDL cannot express directly are built from extra texture variants (alpha mask,
//   premultiplied, white) and custom blend modes, so the results match the software rasteriser;
//   quads that only sample opaque texels are drawn without blending, which gives the same pixels
//   for less. A window a whole multiple of the logical screen (1280 x 960 for 640 x 480) gets its
//   frame drawn at the logical size into a texture of its own, scaled up in one draw.
// Either way the frame's draws onto the back buffer are carried out at the flip, and a frame that
// asks for exactly the draws of the frame before it is neither drawn nor presented again: the
// window still shows it (unless the window system reports that its contents were lost).
#pragma once

#include "platform/IGraphics.hpp"
#include "platform/ImageBank.hpp"
#include "platform/NearestScale.hpp"
#include "platform/QuadRasteriser.hpp"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Texture;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace platform::sdl {

class SdlSystem;

class SdlGraphics final : public IGraphics
{
public:
    // How frames reach the window (see above).
    enum class FramePath
    {
        Detect,        // the own rasteriser where the renderer draws in software, else the GPU
        Renderer,      // the renderer draws every quad
        OwnRasteriser, // the own rasteriser draws; scaled into the framebuffer, or by the renderer
    };

    explicit SdlGraphics(SdlSystem& system);
    ~SdlGraphics() override;
    SdlGraphics(const SdlGraphics&) = delete;
    SdlGraphics& operator=(const SdlGraphics&) = delete;

    void ClearScreen() override;
    bool Flip() override;
    void DoDeferredWork() override { m_Images.StartBackgroundDecodes(); }
    void FillBox(int x1, int y1, int x2, int y2, std::uint32_t argb) override;

    int LoadImage(const std::string& path) override;
    int LoadImageInBackground(const std::string& path) override { return m_Images.LoadInBackground(path); }
    // Asked before the window exists, the decodes start once it is made (StartDecodesHeldBack),
    // while the renderer is made: decoding while the window was made slowed its making by more
    // than it gained.
    void DecodeImagesAhead(const std::vector<std::string>& paths) override;
    void StartDecodesHeldBack();
    bool StopBackgroundReads(int timeoutMilliseconds) override;
    bool DeleteImage(int handle) override;
    bool GetImageSize(int handle, int& width, int& height) override;
    int DeriveImage(int x, int y, int width, int height, int source) override;
    int MakeScreenImage(int width, int height) override;
    bool SetDrawTarget(int image) override;
    void DrawQuad(const DrawQuadRequest& request) override;
    int ImageCount() const override { return m_Images.Count(); }

    // Tests pick the path for renderers made from now on; the game leaves it to be detected.
    void ChooseFramePath(FramePath path);
    // Whether the present renderer's frames are drawn by the own rasteriser (false before one is
    // drawn on).
    bool DrawsFramesItself() const { return m_OwnRasteriser; }
    // Whether those frames go into the window's framebuffer rather than through the renderer.
    bool DrawsIntoFramebuffer() const { return m_UseFramebuffer; }
    // Window rows the last flip put into the window from its framebuffer: those whose pixels
    // changed, or all of them after the window lost its contents.
    int RowsPutByLastFlip() const { return m_RowsPut; }

    // Reads the back buffer into an ARGB bitmap (screenshots): the frame drawn so far as the window
    // shows it once flipped. False when the renderer refuses.
    bool ReadBackBuffer(Bitmap& out);
    // Quads drawn without blending because they only sample opaque texels, since the start.
    int OpaqueQuadCount() const { return m_OpaqueQuads; }
    // Frames presented, and flips that presented nothing because the frame had not changed.
    int PresentedFrames() const { return m_PresentedFrames; }
    int UnchangedFrames() const { return m_UnchangedFrames; }

private:
    struct Copies;
    enum class Variant
    {
        Straight,      // the pixels as loaded
        Mask,          // alpha 255 where the pixel has any alpha, else 0 (opaque copy)
        Premultiplied, // colour x alpha (multiply and inverse)
        White,         // white with the pixel's alpha (inverse)
        BrightX4,      // colour brightened x4 at brightness 64, the x4 modes' usual (one pass)
    };
    // How a quad's pixels meet the target's (the custom ones as the blend modes need them).
    enum class Blend
    {
        Replace,               // no blending
        Alpha,                 // SDL's alpha blending
        Add,                   // SDL's additive blending
        Subtract,              // dst - c a
        SubtractPremultiplied, // dst - c, for a premultiplied texture
        Multiply,              // dst c + dst (1 - a), for a premultiplied texture
    };
    // One draw onto the back buffer, with what it needs to be carried out later: the surface is
    // shared, as the engine deletes the image it draws from right after the draw.
    struct FrameOp
    {
        enum class Kind
        {
            Clear,
            Box,
            Quad,
        };
        Kind kind = Kind::Clear;
        std::uint32_t colour = 0; // clear and box
        int box[4] {};
        DrawQuadRequest quad;
        std::shared_ptr<ImageBank::Surface> surface;
        int viewX = 0;
        int viewY = 0;
        // Screen images change: the draw is the same only while the pixels are.
        std::uint64_t version = 0;

        bool operator==(const FrameOp&) const = default;
    };

    Copies* CopiesFor(ImageBank::Surface& surface);
    SDL_Texture* TextureOf(ImageBank::Surface& surface, Variant variant);
    // The surface's pixels for the own rasteriser (a screen image's are its own), of which rows
    // [firstRow, firstRow + rowCount) are unpacked, brightened as the x4 modes do at 64 when
    // asked (not a screen image's); null when they cannot be had.
    const std::uint32_t* PixelsOf(ImageBank::Surface& surface, int firstRow, int rowCount, bool brightX4);
    void Render(SDL_Texture* texture, const DrawQuadRequest& request, const ImageBank::View& view, Blend blend,
                std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    // How many times the logical screen fits the window across and down alike; 1 (draw straight
    // into the window) when it does not fit a whole number of times.
    int FrameScale() const;
    // The renderer, with the frame path chosen and the window watched when it is new. Null
    // without one.
    SDL_Renderer* Attach();
    // The renderer with the draw target selected (the screen image drawn into, else the frame
    // texture or the window) and m_CoordScale set for it. Null without a renderer.
    SDL_Renderer* BeginDraw();
    // The window as the renderer's target, laid out at the window's size.
    void SelectWindow(SDL_Renderer* renderer);
    // Where the back buffer is the frame texture or the own rasteriser's frame, draws are recorded
    // and carried out later.
    bool RecordingFrame();
    void Carry(const FrameOp& op);
    // Carries out the frame's recorded draws not yet carried out.
    void CarryRecorded();
    void ClearNow(std::uint32_t colour);
    void FillBoxNow(const int (&box)[4], std::uint32_t argb);
    void DrawQuadNow(const DrawQuadRequest& request, const ImageBank::View& view);
    // The own rasteriser's side: the frame at its size (the logical size where the window is a
    // whole multiple of it, else the window's), and draws into it or into a screen image, with
    // the requests' back-buffer pixels times scale.
    RasterTarget Canvas();
    // The screen image being drawn into, and its pixels as target; null when the back buffer is.
    ImageBank::Surface* ScreenTarget(RasterTarget& target);
    void FillBoxInto(const RasterTarget& target, const int (&box)[4], std::uint32_t argb, int scale);
    void RasteriseInto(const RasterTarget& target, const DrawQuadRequest& request, const ImageBank::View& view,
                       int scale);
    // Draws the frame texture over the window (when the frame is drawn at the logical size), or
    // puts the own rasteriser's frame into the window's framebuffer, scaled (all of it when whole,
    // else the rows that changed), or else has the renderer upload and draw it.
    void ComposeFrame(SDL_Renderer* renderer, bool whole);
    void PutIntoFramebuffer(SDL_Surface* framebuffer, const RasterTarget& canvas, bool whole);
    // The window's framebuffer where the own rasteriser's frames go into it; null otherwise, or
    // without a window. One that cannot be drawn into is given up for good: the renderer then
    // shows the frames.
    SDL_Surface* Framebuffer();
    static int WatchWindow(void* self, SDL_Event* event);

    SdlSystem& m_System;
    ImageBank m_Images {true};
    std::vector<std::string> m_DecodesHeldBack;
    int m_Target = -1;
    // The frame at the logical size, of m_FrameRenderer (freed with it when the window closes).
    SDL_Texture* m_Frame = nullptr;
    SDL_Renderer* m_FrameRenderer = nullptr;
    int m_FrameWidth = 0;
    int m_FrameHeight = 0;
    // The path asked for, and the present renderer's: the own rasteriser, and whether into the
    // window's framebuffer.
    FramePath m_ChosenPath = FramePath::Detect;
    bool m_OwnRasteriser = false;
    bool m_UseFramebuffer = false;
    // The own rasteriser's frame, and the texture of m_UploadRenderer it is uploaded to where the
    // renderer scales it.
    std::vector<std::uint32_t> m_Canvas;
    int m_CanvasWidth = 0;
    int m_CanvasHeight = 0;
    // The frame as last put into the window's framebuffer (and which one), and the window rows
    // put since the last present.
    std::vector<std::uint32_t> m_Put;
    const void* m_PutPixels = nullptr;
    int m_PutWidth = 0;
    int m_PutHeight = 0;
    std::vector<WindowRows> m_ChangedRows;
    int m_RowsPut = 0;
    SDL_Texture* m_Upload = nullptr;
    SDL_Renderer* m_UploadRenderer = nullptr;
    int m_UploadWidth = 0;
    int m_UploadHeight = 0;
    bool m_UploadFailedLogged = false;
    // Target pixels per back-buffer pixel of the requests: 1 / FrameScale while drawing into the
    // frame texture, else 1.
    float m_CoordScale = 1.0f;
    // This frame's draws onto the frame texture, those of them carried out, and the last
    // presented frame's.
    std::vector<FrameOp> m_Recorded;
    std::size_t m_Carried = 0;
    std::vector<FrameOp> m_Shown;
    // The window must be presented anew: its contents were lost, or what it shows is not m_Shown.
    std::atomic<bool> m_ShowAgain {true};
    SDL_Renderer* m_WatchedRenderer = nullptr;
    int m_OpaqueQuads = 0;
    int m_PresentedFrames = 0;
    int m_UnchangedFrames = 0;
    bool m_SubtractRefusedLogged = false;
};

} // namespace platform::sdl
