// The SDL backend's quads on whatever renderer SDL gives (the software renderer under the dummy
// video driver of the test run): images load, quads land where the headless rasteriser puts
// them, and the modes every renderer supports blend as specified. With GL_REAL_WINDOW set (for
// example under Xvfb) the same runs on the GL renderer of a real window, whose shaders are
// built on another thread while the window's owner goes on: the first draws must wait for
// that and then land as on any renderer.
#include "common/PngWriter.hpp"
#include "platform/AsyncLoad.hpp"
#include "platform/Log.hpp"
#include "platform/sdl/SdlBackend.hpp"
#include "support/TempFolder.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

int Diff(std::uint32_t a, std::uint32_t b)
{
    int worst = 0;
    for (int shift = 0; shift < 24; shift += 8)
        worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return worst;
}

platform::WindowSettings SquareWindow(int side, std::uint32_t background)
{
    platform::WindowSettings window;
    window.width = side;
    window.height = side;
    window.waitVSync = false;
    window.backgroundColor = background;
    return window;
}

void ExpectQuadsBlendAsTheHeadlessRasteriser(bool glWindow)
{
    testsupport::TempFolder folder;
    platform::Bitmap solid;
    solid.width = solid.height = 4;
    solid.pixels.assign(16, 0xFFC86432u);
    ASSERT_TRUE(toolkit::WritePngFile(folder / "solid.png", solid));
    platform::Log::SetFolder("");

    auto& backend = platform::sdl::InstallSdl();
    if (!backend.System().Start(SquareWindow(64, 0xFF3C78B4u))) {
        platform::Uninstall();
        GTEST_SKIP() << "SDL video is not available here";
    }
    if (glWindow) {
        // Asking for the renderer waits for its shaders.
        SDL_RendererInfo info {};
        ASSERT_EQ(SDL_GetRendererInfo(static_cast<platform::sdl::SdlSystem&>(backend.System()).Renderer(), &info), 0);
        ASSERT_STREQ(info.name, "opengles2");
    }
    platform::SetUseASyncLoadFlag(false);
    platform::IGraphics& g = backend.Graphics();
    const int image = g.LoadImage(folder / "solid.png");
    ASSERT_GT(image, 0);

    const struct
    {
        int mode;
        std::uint8_t bright;
        std::uint32_t expected;
    } cases[] = {
        {platform::BlendNone, 255, 0xFFC86432u},
        {platform::BlendAlpha, 255, 0xFFA56952u},
        {platform::BlendAdd, 255, 0xFFD3C3DAu},
        {platform::BlendAlphaX4, 64, 0xFFA66952u},
    };
    for (const auto& c : cases) {
        g.ClearScreen();
        platform::DrawQuadRequest q;
        const float xs[4] = {8, 40, 40, 8};
        const float ys[4] = {8, 8, 40, 40};
        std::copy(xs, xs + 4, q.x);
        std::copy(ys, ys + 4, q.y);
        q.image = image;
        q.srcWidth = q.srcHeight = 4;
        q.blendMode = c.mode;
        q.blendParam = 0xC0;
        q.red = q.green = q.blue = c.bright;
        g.DrawQuad(q);
        platform::Bitmap frame;
        ASSERT_TRUE(static_cast<platform::sdl::SdlGraphics&>(g).ReadBackBuffer(frame));
        ASSERT_EQ(frame.width, 64);
        EXPECT_LE(Diff(frame.At(20, 20), c.expected), 3) << "mode " << c.mode << std::hex << " got " << frame.At(20, 20);
        EXPECT_LE(Diff(frame.At(50, 50), 0xFF3C78B4u), 1) << "outside the quad, mode " << c.mode;
        g.Flip();
    }
    EXPECT_TRUE(g.DeleteImage(image));
    backend.System().End();
    platform::Uninstall();
}

TEST(SdlGraphicsTest, QuadsBlendOverTheBackBufferAsTheHeadlessRasteriserDoes)
{
    ExpectQuadsBlendAsTheHeadlessRasteriser(false);
}

TEST(SdlGraphicsTest, GlWindowDrawsAsTheHeadlessRasteriserAfterItsShadersAreBuiltAhead)
{
    if (!std::getenv("GL_REAL_WINDOW"))
        GTEST_SKIP() << "set GL_REAL_WINDOW (and a display, e.g. Xvfb) to draw with GL in a real window";
    ExpectQuadsBlendAsTheHeadlessRasteriser(true);
}

TEST(SdlGraphicsTest, GlWindowClosedWhileItsShadersAreBuiltGoesDownCleanlyAndOpensAgain)
{
    if (!std::getenv("GL_REAL_WINDOW"))
        GTEST_SKIP() << "set GL_REAL_WINDOW (and a display, e.g. Xvfb) to draw with GL in a real window";
    platform::Log::SetFolder("");
    auto& backend = platform::sdl::InstallSdl();
    const platform::WindowSettings window = SquareWindow(32, 0xFF102030u);
    ASSERT_TRUE(backend.System().Start(window));
    backend.System().End();
    ASSERT_TRUE(backend.System().Start(window));
    backend.Graphics().ClearScreen();
    platform::Bitmap frame;
    ASSERT_TRUE(static_cast<platform::sdl::SdlGraphics&>(backend.Graphics()).ReadBackBuffer(frame));
    EXPECT_LE(Diff(frame.At(5, 5), 0xFF102030u), 1);
    backend.System().End();
    platform::Uninstall();
}

} // namespace
