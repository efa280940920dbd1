// Back buffer drawing and images of the platform layer. Coordinates are back-buffer pixels (the
// window size the system was started with); the engine maps its logical screen onto them.
// Image handles are positive integers (-1 means none); a handle still loading in the
// background reports 1 through platform::CheckHandleASyncLoad and draws nothing until loaded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The platform's blend modes (numbers as the engine's blend table hands them over). With
// p = parameter / 255, a = texel alpha, c = texel colour x brightness / 255:
enum BlendMode : int
{
    BlendNone = 0,        // opaque copy of c where a > 0
    BlendAlpha = 1,       // dst (1 - ap) + c ap
    BlendAdd = 2,         // dst + c ap
    BlendSubtract = 3,    // dst - c ap
    BlendAlphaA = 8,      // drawn as BlendAlpha
    BlendAlphaB = 9,      // drawn as BlendAlpha
    BlendInverse = 10,    // dst (1 - ap) + (1 - c) ap
    BlendMultiply = 11,   // dst (1 - ap) + dst c ap
    BlendAlphaX4 = 12,    // BlendAlpha with brightness x4 (64 neutral), clamped at white
    BlendAddX4 = 13,      // BlendAdd with brightness x4
    BlendAlphaC = 14,     // drawn as BlendAlpha
    BlendAlphaD = 15,     // drawn as BlendAlpha
};

// One textured quad: everything a draw needs, so a backend is a pure function of its requests.
struct DrawQuadRequest
{
    // Corners in back-buffer pixels: top-left, top-right, bottom-right, bottom-left of the
    // unmirrored picture (a mirrored draw simply passes its corners swapped).
    float x[4] {};
    float y[4] {};
    int image = -1;
    // Source rectangle in the image's own pixels (a derived image counts from its own corner).
    // A rectangle that leaves the image draws nothing.
    int srcX = 0;
    int srcY = 0;
    int srcWidth = 0;
    int srcHeight = 0;
    int blendMode = BlendAlpha;
    int blendParam = 255;    // 0..255
    std::uint8_t red = 255;  // brightness per channel, 255 = as drawn (64 in the x4 modes)
    std::uint8_t green = 255;
    std::uint8_t blue = 255;
    bool bilinear = false;   // else nearest

    bool operator==(const DrawQuadRequest&) const = default;
};

class IGraphics
{
public:
    virtual ~IGraphics() = default;

    // Fills the back buffer with the background colour.
    virtual void ClearScreen() = 0;
    // Shows the back buffer. False when the platform could not present it.
    virtual bool Flip() = 0;
    // Work the backend put off until the first frame is on screen: the decodes of loads in the
    // background begin (see LoadImageInBackground). Called once per frame, before it is drawn,
    // from the first frame on screen on.
    virtual void DoDeferredWork() = 0;
    // Opaque filled box from (x1, y1) inclusive to (x2, y2) exclusive, clipped to the back buffer.
    virtual void FillBox(int x1, int y1, int x2, int y2, std::uint32_t argb) = 0;

    // --- Images ------------------------------------------------------------------------------
    // Loads a PNG or TGA file read through platform::Streams(). With the asynchronous-load flag
    // on, returns at once with a handle that is still loading; else loads now. -1 on failure.
    virtual int LoadImage(const std::string& path) = 0;
    // Loads at once as far as the caller can tell, whatever the asynchronous-load flag says, but
    // reads and decodes on another thread once DoDeferredWork has run: the file must open now
    // (-1 when it does not), and the first use of the handle (size, drawing, deriving, load
    // state) takes its decode, waiting for it or doing it. A file that does not read or decode
    // leaves a failed handle. For pictures loaded long before they are drawn.
    virtual int LoadImageInBackground(const std::string& path) = 0;
    // Pictures that loads at once will soon ask for: read and decoded on other threads in the
    // meantime; such a load then only checks that the file still holds the bytes that were
    // decoded. Makes no handle and changes no load's result, only its time. A new list replaces
    // the old one and drops what that decoded and no load took (an empty list drops all, and
    // holds the reads behind until DoDeferredWork runs again: the engine calls it so before its
    // files go).
    virtual void DecodeImagesAhead(const std::vector<std::string>& paths) = 0;
    // DecodeImagesAhead({}) for the end of the run, whose wait for the reads under way on other
    // threads ends after timeoutMilliseconds: false when one still runs then. It is left to run,
    // so what it reads through must stay, and the process leaves without waiting for it.
    virtual bool StopBackgroundReads(int timeoutMilliseconds) = 0;
    // Deletes an image (also one still loading); derived images of it stay valid until deleted
    // themselves. False for a handle that is not an image.
    virtual bool DeleteImage(int handle) = 0;
    // Size of a loaded image; false while loading, after a failure or for an unknown handle.
    virtual bool GetImageSize(int handle, int& width, int& height) = 0;
    // A new image showing the rectangle (x, y, width, height) of a loaded image, sharing its
    // pixels. -1 when the source is not loaded or the rectangle is empty or leaves it.
    virtual int DeriveImage(int x, int y, int width, int height, int source) = 0;
    // A blank (transparent) image that can be drawn to. -1 for a size out of range.
    virtual int MakeScreenImage(int width, int height) = 0;
    // Where quads and boxes go: a screen image, or -1 for the back buffer. False (target kept)
    // for an image that is not a screen image.
    virtual bool SetDrawTarget(int image) = 0;
    // Draws one quad onto the draw target. Unknown, loading or failed images draw nothing.
    virtual void DrawQuad(const DrawQuadRequest& request) = 0;
    // Number of live image handles (loaded, loading or failed, derived ones included).
    virtual int ImageCount() const = 0;
};

} // namespace platform
