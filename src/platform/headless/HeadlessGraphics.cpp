/*
 * Software back buffer of the headless backend: each clear or flip first fits the buffer to the
 * system's window settings, boxes and quads are drawn into the back buffer or into a screen image
 * chosen with SetDrawTarget, and each request is recorded whether or not pixels are made. Flip
 * copies the back buffer to the front and moves this frame's quads to the last frame's list.
 */
#include "platform/headless/HeadlessGraphics.hpp"

#include "platform/QuadRasteriser.hpp"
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
    // Resizing only on a change keeps the pixels from frame to frame; a resize resets every pixel
    // to opaque black.
    if (s.width == m_Width && s.height == m_Height)
        return;
    // Negative sizes count as zero, giving an empty buffer.
    m_Width = std::max(0, s.width);
    m_Height = std::max(0, s.height);
    m_Pixels.assign(static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height), 0xFF000000u);
}

void HeadlessGraphics::ClearScreen()
{
    Fit();
    ++m_ClearCount;
    // Alpha is forced opaque, so the top byte of the background colour does not matter.
    if (m_Rasterise)
        std::fill(m_Pixels.begin(), m_Pixels.end(), m_System.Settings().backgroundColor | 0xFF000000u);
}

bool HeadlessGraphics::Flip()
{
    Fit();
    // A failed flip leaves the counter, the front copy and both quad lists as they were.
    if (m_FailFlip)
        return false;
    ++m_FlipCount;
    if (m_Rasterise)
        m_Front = m_Pixels;
    // After the swap the last frame's list holds this frame's quads, and the old list is emptied
    // to collect the next frame's.
    m_LastFrameQuads.swap(m_Quads);
    m_Quads.clear();
    return true;
}

RasterTarget HeadlessGraphics::Target()
{
    if (m_Target != -1) {
        ImageBank::View view;
        if (m_Images.Resolve(m_Target, view))
            return {view.surface->bitmap.pixels.data(), view.surface->bitmap.width, view.surface->bitmap.height, false};
        m_Target = -1; // the screen image was deleted: fall back to the back buffer
    }
    Fit();
    return {m_Pixels.data(), m_Width, m_Height, true};
}

void HeadlessGraphics::FillBox(int x1, int y1, int x2, int y2, std::uint32_t argb)
{
    m_Boxes.push_back({x1, y1, x2, y2, argb});
    FillRectangle(Target(), x1, y1, x2, y2, argb);
}

std::uint32_t HeadlessGraphics::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height)
        return 0;
    return m_Pixels[static_cast<std::size_t>(y) * m_Width + x];
}

int HeadlessGraphics::LoadImage(const std::string& path) { return m_Images.Load(path, GetUseASyncLoadFlag()); }
bool HeadlessGraphics::DeleteImage(int handle)
{
    if (handle == m_Target && handle != -1)
        m_Target = -1;
    return m_Images.Delete(handle);
}
bool HeadlessGraphics::GetImageSize(int handle, int& width, int& height) { return m_Images.Size(handle, width, height); }
int HeadlessGraphics::DeriveImage(int x, int y, int width, int height, int source)
{
    return m_Images.Derive(x, y, width, height, source);
}
int HeadlessGraphics::MakeScreenImage(int width, int height) { return m_Images.MakeScreen(width, height); }

bool HeadlessGraphics::SetDrawTarget(int image)
{
    // Only the back buffer (-1) or a screen image can be a target; a refused call keeps the target
    // it had.
    if (image != -1 && !m_Images.IsScreen(image))
        return false;
    m_Target = image;
    return true;
}

void HeadlessGraphics::DrawQuad(const DrawQuadRequest& request)
{
    m_Quads.push_back(request);
    if (!m_Rasterise)
        return;
    ImageBank::View view;
    if (!m_Images.Resolve(request.image, view))
        return;
    // The source rectangle must lie wholly inside the image; the subtraction form keeps srcX +
    // srcWidth from overflowing. A 32-wide image takes srcX 16 with srcWidth 16, not 17.
    if (request.srcWidth <= 0 || request.srcHeight <= 0 || request.srcX < 0 || request.srcY < 0
        || request.srcX > view.width - request.srcWidth || request.srcY > view.height - request.srcHeight)
        return;
    if (m_Target != -1 && request.image == m_Target)
        return; // drawing an image into itself has no defined result
    // view.x and view.y place the image's rectangle within its surface's bitmap.
    RasteriseQuad(Target(), view.surface->bitmap, view.x + request.srcX, view.y + request.srcY, request.srcWidth,
                  request.srcHeight, request);
    // Each quad drawn into a screen image raises its surface's version, so anything comparing
    // versions sees the change.
    if (m_Target != -1) {
        ImageBank::View target;
        if (m_Images.Resolve(m_Target, target))
            ++target.surface->version;
    }
}

bool HeadlessGraphics::WriteScreenshot(const std::string& path) const
{
    // The back buffer as it stands is written, not the last flipped frame.
    Bitmap bitmap;
    bitmap.width = m_Width;
    bitmap.height = m_Height;
    bitmap.pixels = m_Pixels;
    return WritePngFile(bitmap, path);
}

Bitmap HeadlessGraphics::ImagePixels(int handle)
{
    Bitmap out;
    ImageBank::View view;
    if (!m_Images.Resolve(handle, view))
        return out;
    out.width = view.width;
    out.height = view.height;
    // Read pixel by pixel from the surface at the view's offset, so only the image's own rectangle
    // is copied.
    out.pixels.reserve(static_cast<std::size_t>(view.width) * static_cast<std::size_t>(view.height));
    for (int y = 0; y < view.height; ++y)
        for (int x = 0; x < view.width; ++x)
            out.pixels.push_back(view.surface->bitmap.At(view.x + x, view.y + y));
    return out;
}

} // namespace platform::headless
