// The SDL backend's quads on whatever renderer SDL gives (the software renderer under the dummy
// video driver of the test run), both ways a frame can reach the window: drawn by the renderer,
// where the modes every renderer supports blend as specified, and drawn by the own rasteriser
// (what a renderer that draws in software gets), where every mode gives exactly the headless
// rasteriser's pixels. With GL_REAL_WINDOW set (for example under Xvfb) the same runs on the GL
// renderer of a real window: drawn by the renderer, whose shaders are built on another thread
// while the window's owner goes on (the first draws must wait for that), and, as software GL is
// found out, by the own rasteriser into the window's framebuffer.
#include "common/PngWriter.hpp"
#include "platform/AsyncLoad.hpp"
#include "platform/Log.hpp"
#include "platform/OsServices.hpp"
#include "platform/QuadRasteriser.hpp"
#include "platform/headless/HeadlessBackend.hpp"
#include "platform/headless/HeadlessGraphics.hpp"
#include "platform/sdl/SdlBackend.hpp"
#include "support/TempFolder.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#endif
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>

namespace {

using FramePath = platform::sdl::SdlGraphics::FramePath;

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

platform::sdl::SdlGraphics& SdlGraphicsOf(platform::sdl::SdlBackend& backend)
{
    return static_cast<platform::sdl::SdlGraphics&>(backend.Graphics());
}

// Every mode over the background: the renderer as specified (within a step or three of the
// headless rasteriser, in the modes every renderer has), the own rasteriser exactly as the
// headless one, in every mode.
void ExpectQuadsBlendAsTheHeadlessRasteriser(bool glWindow, FramePath path)
{
    testsupport::TempFolder folder;
    platform::Bitmap solid;
    solid.width = solid.height = 4;
    solid.pixels.assign(16, 0xC0C86432u);
    solid.pixels[5] = 0xFFC86432u; // the texel sampled at (20, 20)
    ASSERT_TRUE(toolkit::WritePngFile(folder / "solid.png", solid));
    platform::Log::SetFolder("");

    auto& backend = platform::sdl::InstallSdl();
    SdlGraphicsOf(backend).ChooseFramePath(path);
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
    auto& g = SdlGraphicsOf(backend);
    const int image = g.LoadImage(folder / "solid.png");
    ASSERT_GT(image, 0);
    const bool own = path == FramePath::OwnRasteriser;

    const struct
    {
        int mode;
        std::uint8_t bright;
        std::uint32_t expected; // 0: not every renderer has the mode
    } cases[] = {
        {platform::BlendNone, 255, 0xFFC86432u},
        {platform::BlendAlpha, 255, 0xFFA56952u},
        {platform::BlendAdd, 255, 0xFFD3C3DAu},
        {platform::BlendAlphaX4, 64, 0xFFA66952u},
        {platform::BlendSubtract, 255, 0},
        {platform::BlendMultiply, 255, 0},
        {platform::BlendInverse, 255, 0},
        {platform::BlendAlphaX4, 200, 0},
        {platform::BlendAddX4, 130, 0},
        {platform::BlendAddX4, 64, 0},
    };
    for (const auto& c : cases) {
        if (!own && c.expected == 0)
            continue;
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
        ASSERT_TRUE(g.ReadBackBuffer(frame));
        ASSERT_EQ(frame.width, 64);
        if (own) {
            // Every pixel, the translucent texels' too.
            for (const auto& [x, y, texel] : {std::tuple {20, 20, 5}, std::tuple {9, 9, 0}, std::tuple {39, 30, 11}})
                EXPECT_EQ(frame.At(x, y), platform::BlendPixel(0xFF3C78B4u, solid.pixels[texel], q, true))
                    << "mode " << c.mode << " at " << x << "," << y;
        } else {
            EXPECT_LE(Diff(frame.At(20, 20), c.expected), 3) << "mode " << c.mode << std::hex << " got " << frame.At(20, 20);
        }
        EXPECT_LE(Diff(frame.At(50, 50), 0xFF3C78B4u), 1) << "outside the quad, mode " << c.mode;
        g.Flip();
    }
    EXPECT_EQ(g.DrawsFramesItself(), own);
    EXPECT_TRUE(g.DeleteImage(image));
    backend.System().End();
    platform::Uninstall();
}

TEST(SdlGraphicsTest, QuadsBlendOverTheBackBufferAsTheHeadlessRasteriserDoes)
{
    for (const FramePath path : {FramePath::Renderer, FramePath::OwnRasteriser}) {
        SCOPED_TRACE(path == FramePath::Renderer ? "drawn by the renderer" : "drawn by the own rasteriser");
        ExpectQuadsBlendAsTheHeadlessRasteriser(false, path);
    }
}

TEST(SdlGraphicsTest, ARendererThatDrawsInSoftwareGetsItsFramesFromTheOwnRasteriser)
{
    platform::Log::SetFolder("");
    // Left to find out, and told to leave the frames to the renderer.
    for (const FramePath path : {FramePath::Detect, FramePath::Renderer}) {
        auto& backend = platform::sdl::InstallSdl();
        SdlGraphicsOf(backend).ChooseFramePath(path);
        if (!backend.System().Start(SquareWindow(32, 0xFF102030u))) {
            platform::Uninstall();
            GTEST_SKIP() << "SDL video is not available here";
        }
        auto& system = static_cast<platform::sdl::SdlSystem&>(backend.System());
        SDL_RendererInfo info {};
        ASSERT_EQ(SDL_GetRendererInfo(system.Renderer(), &info), 0);
        const bool sdlSoftware = std::strcmp(info.name, "software") == 0;
        const bool software = system.RendererDrawsInSoftware();
        EXPECT_TRUE(software || !sdlSoftware) << "SDL's software renderer draws in software";
        auto& g = SdlGraphicsOf(backend);
        g.ClearScreen();
        EXPECT_TRUE(g.Flip());
        EXPECT_EQ(g.DrawsFramesItself(), software && path == FramePath::Detect) << info.name;
        // SDL's software renderer shows its window's framebuffer itself; GL leaves it alone.
        EXPECT_EQ(g.DrawsIntoFramebuffer(), g.DrawsFramesItself() && !sdlSoftware) << info.name;
        backend.System().End();
        platform::Uninstall();
    }
}

// A picture of 4 x 4 texels, each its own colour.
platform::Bitmap Checker()
{
    platform::Bitmap b;
    b.width = b.height = 4;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            b.pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(0x402010 * (x + 1) + 0x30 * y));
    return b;
}

// 16 x 4 texels, opaque in the left half and clear in the right.
platform::Bitmap HalfClear()
{
    platform::Bitmap b;
    b.width = 16;
    b.height = 4;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 16; ++x)
            b.pixels.push_back(x >= 8 ? 0u : 0xFF000000u | static_cast<std::uint32_t>(0x0C0804 * x + 0x30 * y));
    return b;
}

platform::DrawQuadRequest Square(int image, float x0, float y0, float x1, float y1, int srcSide)
{
    platform::DrawQuadRequest q;
    const float xs[4] = {x0, x1, x1, x0};
    const float ys[4] = {y0, y0, y1, y1};
    std::copy(xs, xs + 4, q.x);
    std::copy(ys, ys + 4, q.y);
    q.image = image;
    q.srcWidth = q.srcHeight = srcSide;
    return q;
}

void ExpectFrameAtTheLogicalSizeShownOnceWhileUnchanged(FramePath path)
{
    testsupport::TempFolder folder;
    const platform::Bitmap checker = Checker();
    ASSERT_TRUE(toolkit::WritePngFile(folder / "checker.png", checker));
    platform::Log::SetFolder("");
    auto& backend = platform::sdl::InstallSdl();
    SdlGraphicsOf(backend).ChooseFramePath(path);
    platform::WindowSettings window = SquareWindow(64, 0xFF3C78B4u);
    window.logicalWidth = window.logicalHeight = 32;
    if (!backend.System().Start(window)) {
        platform::Uninstall();
        GTEST_SKIP() << "SDL video is not available here";
    }
    platform::SetUseASyncLoadFlag(false);
    auto& g = static_cast<platform::sdl::SdlGraphics&>(backend.Graphics());
    const int image = g.LoadImage(folder / "checker.png");
    ASSERT_GT(image, 0);
    const auto frame = [&](std::uint8_t bright) {
        g.ClearScreen();
        platform::DrawQuadRequest q = Square(image, 8, 8, 40, 40, 4);
        q.red = q.green = q.blue = bright;
        g.DrawQuad(q);
    };

    // Each texel covers 8 x 8 window pixels: 4 x 4 of the frame at the logical size, scaled up.
    frame(255);
    platform::Bitmap shown;
    ASSERT_TRUE(g.ReadBackBuffer(shown));
    ASSERT_EQ(shown.width, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool inside = x >= 8 && x < 40 && y >= 8 && y < 40;
            const std::uint32_t expected = inside ? checker.At((x - 8) / 8, (y - 8) / 8) : 0xFF3C78B4u;
            ASSERT_EQ(shown.At(x, y), expected) << x << "," << y;
        }
    EXPECT_TRUE(g.Flip());
    EXPECT_EQ(g.PresentedFrames(), 1);

    // The same draws again (through a new image handle, as the engine derives one per draw): the
    // window keeps showing them.
    frame(255);
    EXPECT_TRUE(g.Flip());
    EXPECT_EQ(g.PresentedFrames(), 1);
    EXPECT_EQ(g.UnchangedFrames(), 1);

    // A changed draw is presented, and so is an unchanged one after the window lost its contents.
    frame(128);
    EXPECT_TRUE(g.Flip());
    EXPECT_EQ(g.PresentedFrames(), 2);
    SDL_Event exposed {};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&exposed);
    backend.System().ProcessMessages();
    frame(128);
    EXPECT_TRUE(g.Flip());
    EXPECT_EQ(g.PresentedFrames(), 3);
    frame(128);
    EXPECT_TRUE(g.Flip());
    EXPECT_EQ(g.PresentedFrames(), 3);
    EXPECT_EQ(g.UnchangedFrames(), 2);

    EXPECT_TRUE(g.DeleteImage(image));
    backend.System().End();
    platform::Uninstall();
}

TEST(SdlGraphicsTest, FrameDrawnAtTheLogicalSizeFillsTheWindowAndAnUnchangedFrameIsNotPresentedAgain)
{
    for (const FramePath path : {FramePath::Renderer, FramePath::OwnRasteriser}) {
        SCOPED_TRACE(path == FramePath::Renderer ? "drawn by the renderer" : "drawn by the own rasteriser");
        ExpectFrameAtTheLogicalSizeShownOnceWhileUnchanged(path);
    }
}

TEST(SdlGraphicsTest, OpaqueQuadsGoWithoutBlendingOnlyWhereTheyGiveTheSamePixels)
{
    testsupport::TempFolder folder;
    ASSERT_TRUE(toolkit::WritePngFile(folder / "opaque.png", Checker()));
    ASSERT_TRUE(toolkit::WritePngFile(folder / "half.png", HalfClear()));
    platform::Log::SetFolder("");
    auto& backend = platform::sdl::InstallSdl();
    SdlGraphicsOf(backend).ChooseFramePath(FramePath::Renderer);
    if (!backend.System().Start(SquareWindow(64, 0xFF3C78B4u))) {
        platform::Uninstall();
        GTEST_SKIP() << "SDL video is not available here";
    }
    platform::SetUseASyncLoadFlag(false);
    auto& g = static_cast<platform::sdl::SdlGraphics&>(backend.Graphics());
    const int opaque = g.LoadImage(folder / "opaque.png");
    const int half = g.LoadImage(folder / "half.png");
    ASSERT_GT(opaque, 0);
    ASSERT_GT(half, 0);

    // Full-strength alpha over opaque texels: the texels themselves, drawn without blending.
    g.ClearScreen();
    g.DrawQuad(Square(opaque, 0, 0, 32, 32, 4));
    EXPECT_EQ(g.OpaqueQuadCount(), 1);
    platform::Bitmap frame;
    ASSERT_TRUE(g.ReadBackBuffer(frame));
    EXPECT_EQ(frame.At(4, 4), Checker().At(0, 0));
    EXPECT_EQ(frame.At(28, 20), Checker().At(3, 2));

    // Less than full strength blends.
    platform::DrawQuadRequest faded = Square(opaque, 0, 0, 32, 32, 4);
    faded.blendParam = 254;
    g.DrawQuad(faded);
    EXPECT_EQ(g.OpaqueQuadCount(), 1);

    // The opaque half of a half-clear picture: nearest sampling stays inside it, bilinear filtering
    // reaches the clear half (and blends the background in at the right edge).
    platform::DrawQuadRequest nearest = Square(half, 0, 40, 24, 48, 8);
    nearest.srcHeight = 1;
    g.DrawQuad(nearest);
    EXPECT_EQ(g.OpaqueQuadCount(), 2);
    platform::DrawQuadRequest bilinear = nearest;
    bilinear.y[0] = bilinear.y[1] = 50;
    bilinear.y[2] = bilinear.y[3] = 58;
    bilinear.bilinear = true;
    g.DrawQuad(bilinear);
    EXPECT_EQ(g.OpaqueQuadCount(), 2);
    ASSERT_TRUE(g.ReadBackBuffer(frame));
    EXPECT_EQ(frame.At(23, 44), HalfClear().At(7, 0));
    g.Flip();

    backend.System().End();
    platform::Uninstall();
}

// A screen image drawn into (a box, then a translucent quad), then drawn onto the back buffer
// turned, bilinear: what a backend makes of the calls, read back.
platform::Bitmap DrawThroughAScreenImage(platform::IGraphics& g, const std::string& checker)
{
    const int image = g.LoadImage(checker);
    const int screen = g.MakeScreenImage(16, 16);
    EXPECT_GT(image, 0);
    EXPECT_GT(screen, 0);
    EXPECT_TRUE(g.SetDrawTarget(screen));
    g.FillBox(0, 0, 9, 7, 0x8000FF00u);
    platform::DrawQuadRequest into = Square(image, 4, 4, 14, 12, 4);
    into.blendParam = 0x90;
    g.DrawQuad(into);
    EXPECT_TRUE(g.SetDrawTarget(-1));
    g.ClearScreen();
    platform::DrawQuadRequest out = Square(screen, 6, 10, 50, 40, 16);
    out.x[1] += 7; // a slanted edge
    out.bilinear = true;
    g.DrawQuad(out);
    platform::Bitmap frame;
    if (auto* sdl = dynamic_cast<platform::sdl::SdlGraphics*>(&g)) {
        EXPECT_TRUE(sdl->ReadBackBuffer(frame));
    } else {
        auto& headless = static_cast<platform::headless::HeadlessGraphics&>(g);
        frame = {headless.Width(), headless.Height(), headless.Pixels()};
    }
    g.Flip();
    EXPECT_TRUE(g.DeleteImage(screen));
    EXPECT_TRUE(g.DeleteImage(image));
    return frame;
}

TEST(SdlGraphicsTest, ScreenImagesDrawnByTheOwnRasteriserGiveTheHeadlessPixels)
{
    testsupport::TempFolder folder;
    ASSERT_TRUE(toolkit::WritePngFile(folder / "checker.png", Checker()));
    platform::Log::SetFolder("");
    platform::SetUseASyncLoadFlag(false);
    auto& headless = platform::headless::InstallHeadless();
    ASSERT_TRUE(headless.System().Start(SquareWindow(64, 0xFF3C78B4u)));
    const platform::Bitmap expected = DrawThroughAScreenImage(headless.Graphics(), folder / "checker.png");
    headless.System().End();
    platform::Uninstall();

    auto& backend = platform::sdl::InstallSdl();
    SdlGraphicsOf(backend).ChooseFramePath(FramePath::OwnRasteriser);
    if (!backend.System().Start(SquareWindow(64, 0xFF3C78B4u))) {
        platform::Uninstall();
        GTEST_SKIP() << "SDL video is not available here";
    }
    const platform::Bitmap got = DrawThroughAScreenImage(backend.Graphics(), folder / "checker.png");
    backend.System().End();
    platform::Uninstall();
    ASSERT_EQ(got.width, expected.width);
    ASSERT_EQ(got.pixels.size(), expected.pixels.size());
    for (int y = 0; y < got.height; ++y)
        for (int x = 0; x < got.width; ++x)
            ASSERT_EQ(got.At(x, y), expected.At(x, y)) << x << "," << y;
}

TEST(SdlGraphicsTest, WindowClosedWhileAScreenImageIsTheDrawTargetLeaksNothing)
{
    platform::Log::SetFolder("");
    auto& backend = platform::sdl::InstallSdl();
    SdlGraphicsOf(backend).ChooseFramePath(FramePath::Renderer);
    if (!backend.System().Start(SquareWindow(32, 0xFF102030u))) {
        platform::Uninstall();
        GTEST_SKIP() << "SDL video is not available here";
    }
    platform::IGraphics& g = backend.Graphics();
    const int screen = g.MakeScreenImage(8, 8);
    ASSERT_GT(screen, 0);
    ASSERT_TRUE(g.SetDrawTarget(screen));
    g.ClearScreen();
    backend.System().End();
    platform::Uninstall();
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "see the leak report above";
#endif
}

TEST(SdlGraphicsTest, GlWindowDrawsAsTheHeadlessRasteriserAfterItsShadersAreBuiltAhead)
{
    if (!std::getenv("GL_REAL_WINDOW"))
        GTEST_SKIP() << "set GL_REAL_WINDOW (and a display, e.g. Xvfb) to draw with GL in a real window";
    ExpectQuadsBlendAsTheHeadlessRasteriser(true, FramePath::Renderer);
}

TEST(SdlGraphicsTest, GlWindowInSoftwareGetsItsFramesFromTheOwnRasteriserThroughItsFramebuffer)
{
    if (!std::getenv("GL_REAL_WINDOW"))
        GTEST_SKIP() << "set GL_REAL_WINDOW (and a display, e.g. Xvfb) to draw with GL in a real window";
    // Left to find out for itself, under software GL (as the test run has it).
    platform::Log::SetFolder("");
    {
        auto& backend = platform::sdl::InstallSdl();
        ASSERT_TRUE(backend.System().Start(SquareWindow(32, 0xFF102030u)));
        ASSERT_TRUE(static_cast<platform::sdl::SdlSystem&>(backend.System()).RendererDrawsInSoftware())
            << "the test run's GL is not software GL";
        auto& g = SdlGraphicsOf(backend);
        g.ClearScreen();
        EXPECT_TRUE(g.Flip());
        EXPECT_TRUE(g.DrawsFramesItself());
        EXPECT_TRUE(g.DrawsIntoFramebuffer());
        backend.System().End();
        platform::Uninstall();
    }
    ExpectQuadsBlendAsTheHeadlessRasteriser(true, FramePath::OwnRasteriser);
}

#if defined(SDL_VIDEO_DRIVER_X11)
// The window's pixels as the X server shows them, all of the window as it has it, read through
// the Xlib that SDL loaded.
bool GrabXWindow(SDL_Window* window, platform::Bitmap& out)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    const auto getImage = xlib ? reinterpret_cast<decltype(&XGetImage)>(dlsym(xlib, "XGetImage")) : nullptr;
    const auto getAttributes =
        xlib ? reinterpret_cast<decltype(&XGetWindowAttributes)>(dlsym(xlib, "XGetWindowAttributes")) : nullptr;
    XWindowAttributes attributes {};
    if (getAttributes)
        getAttributes(info.info.x11.display, info.info.x11.window, &attributes);
    const int w = attributes.width;
    const int h = attributes.height;
    XImage* image = getImage && w > 0 && h > 0
        ? getImage(info.info.x11.display, info.info.x11.window, 0, 0, static_cast<unsigned>(w),
                   static_cast<unsigned>(h), AllPlanes, ZPixmap)
        : nullptr;
    if (!image) {
        if (xlib)
            dlclose(xlib);
        return false;
    }
    out = {w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
    XDestroyImage(image);
    dlclose(xlib);
    return true;
}

TEST(SdlGraphicsTest, GlWindowInSoftwareShowsEachFrameAndPutsOnlyTheRowsThatChanged)
{
    if (!std::getenv("GL_REAL_WINDOW"))
        GTEST_SKIP() << "set GL_REAL_WINDOW (and a display, e.g. Xvfb) to draw with GL in a real window";
    testsupport::TempFolder folder;
    const platform::Bitmap checker = Checker();
    ASSERT_TRUE(toolkit::WritePngFile(folder / "checker.png", checker));
    platform::Log::SetFolder("");
    auto& backend = platform::sdl::InstallSdl();
    platform::WindowSettings window = SquareWindow(64, 0xFF3C78B4u);
    window.logicalWidth = window.logicalHeight = 32;
    ASSERT_TRUE(backend.System().Start(window));
    platform::SetUseASyncLoadFlag(false);
    auto& g = SdlGraphicsOf(backend);
    SDL_Window* sdlWindow = static_cast<platform::sdl::SdlSystem&>(backend.System()).Window();
    const int image = g.LoadImage(folder / "checker.png");
    ASSERT_GT(image, 0);
    // The checker over the left half, and a band of its texels across rows 24 to 31 when asked.
    const auto frame = [&](bool band) {
        g.ClearScreen();
        g.DrawQuad(Square(image, 0, 0, 32, 64, 4));
        if (band)
            g.DrawQuad(Square(image, 8, 24, 56, 32, 4));
        EXPECT_TRUE(g.Flip());
        ASSERT_TRUE(g.DrawsIntoFramebuffer());
        platform::Bitmap shown;
        platform::Bitmap drawn;
        ASSERT_TRUE(GrabXWindow(sdlWindow, shown));
        ASSERT_TRUE(g.ReadBackBuffer(drawn));
        ASSERT_EQ(shown.pixels.size(), drawn.pixels.size());
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(shown.At(x, y), drawn.At(x, y)) << "the window shows another pixel at " << x << "," << y;
        EXPECT_EQ(drawn.At(4, 4), checker.At(0, 0));
        EXPECT_EQ(drawn.At(40, 28), band ? checker.At(2, 2) : 0xFF3C78B4u);
    };
    frame(false);
    EXPECT_EQ(g.RowsPutByLastFlip(), 64) << "a new window is put whole";
    frame(true);
    EXPECT_EQ(g.RowsPutByLastFlip(), 8) << "the band's rows only";
    frame(false);
    EXPECT_EQ(g.RowsPutByLastFlip(), 8);
    // Contents lost: all of it again.
    SDL_Event exposed {};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&exposed);
    backend.System().ProcessMessages();
    frame(false);
    EXPECT_EQ(g.RowsPutByLastFlip(), 64);
    EXPECT_TRUE(g.DeleteImage(image));
    backend.System().End();
    platform::Uninstall();
}

// Full screen asked for at the start and later where no window manager makes windows full screen
// (the test run's bare X server): the window keeps its size, SDL's size of it is the X server's,
// and it shows the whole frame, letterboxed where its shape is not the frame's. Each step's window
// is written to screenshots/window_no_manager_<path>_<step>.png beside the test binary.
void ExpectTheWholeFrameWhereFullScreenIsNotGranted(FramePath path)
{
    const std::string shots = platform::os::ExecutableFolder() + "/screenshots";
    std::filesystem::create_directories(shots);
    const std::string pathName = path == FramePath::Renderer ? "renderer" : "own_rasteriser";
    platform::Log::SetFolder("");
    auto& backend = platform::sdl::InstallSdl();
    auto& system = static_cast<platform::sdl::SdlSystem&>(backend.System());
    auto& g = SdlGraphicsOf(backend);
    g.ChooseFramePath(path);
    constexpr std::uint32_t kBackground = 0xFF3C78B4u;
    constexpr std::uint32_t kCorners[4] = {0xFFE03020u, 0xFF20E030u, 0xFF3020E0u, 0xFFE0E020u};
    const struct
    {
        const char* what;
        const char* shot;
        bool windowed;
        int width; // the back buffer asked for
        int height;
        int windowWidth; // the window as it then is
        int windowHeight;
        int x; // where it shows the frame
        int y;
        int w;
        int h;
    } steps[] = {
        {"started full screen", "started", false, 400, 240, 400, 240, 0, 0, 400, 240},
        {"full screen at twice the logical size", "full_screen", false, 640, 480, 400, 240, 40, 0, 320, 240},
        {"a window again", "window", true, 640, 480, 640, 480, 0, 0, 640, 480},
    };
    platform::WindowSettings window = SquareWindow(400, kBackground);
    window.windowed = false;
    window.height = 240;
    window.logicalWidth = 320;
    window.logicalHeight = 240;
    window.runWhileInactive = true;
    ASSERT_TRUE(system.Start(window));
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (&step != steps)
            system.SetWindowMode(step.windowed, step.width, step.height);
        EXPECT_TRUE(system.ProcessMessages());
        // An eighth of the frame at each corner, each in a colour of its own.
        const int bw = step.width / 8;
        const int bh = step.height / 8;
        g.ClearScreen();
        g.FillBox(0, 0, bw, bh, kCorners[0]);
        g.FillBox(step.width - bw, 0, step.width, bh, kCorners[1]);
        g.FillBox(0, step.height - bh, bw, step.height, kCorners[2]);
        g.FillBox(step.width - bw, step.height - bh, step.width, step.height, kCorners[3]);
        EXPECT_TRUE(g.Flip());
        EXPECT_EQ(g.DrawsIntoFramebuffer(), path == FramePath::OwnRasteriser);
        platform::Bitmap shown;
        EXPECT_TRUE(GrabXWindow(system.Window(), shown));
        EXPECT_TRUE(toolkit::WritePngFile(shots + "/window_no_manager_" + pathName + "_" + step.shot + ".png", shown));
        int sdlWidth = 0;
        int sdlHeight = 0;
        SDL_GetWindowSize(system.Window(), &sdlWidth, &sdlHeight);
        EXPECT_EQ(sdlWidth, shown.width) << "SDL's size of the window is not the X server's";
        EXPECT_EQ(sdlHeight, shown.height);
        EXPECT_EQ(shown.width, step.windowWidth);
        EXPECT_EQ(shown.height, step.windowHeight);
        if (shown.width != step.windowWidth || shown.height != step.windowHeight)
            continue;
        // The middle of each corner, and of the frame, where the window shows them.
        const auto at = [&](int sixteenthsAcross, int sixteenthsDown) {
            return shown.At(step.x + step.w * sixteenthsAcross / 16, step.y + step.h * sixteenthsDown / 16);
        };
        EXPECT_LE(Diff(at(1, 1), kCorners[0]), 1) << std::hex << at(1, 1);
        EXPECT_LE(Diff(at(15, 1), kCorners[1]), 1) << std::hex << at(15, 1);
        EXPECT_LE(Diff(at(1, 15), kCorners[2]), 1) << std::hex << at(1, 15);
        EXPECT_LE(Diff(at(15, 15), kCorners[3]), 1) << std::hex << at(15, 15);
        EXPECT_LE(Diff(at(8, 8), kBackground), 1) << std::hex << at(8, 8);
        // The bars beside it are black.
        for (const int x : {step.x / 2, step.x + step.w + step.x / 2})
            if (step.x > 0) {
                EXPECT_LE(Diff(shown.At(x, shown.height / 2), 0xFF000000u), 1) << "bar at " << x;
            }
    }
    system.End();
    platform::Uninstall();
}

TEST(SdlGraphicsTest, GlWindowWhereNoWindowManagerGrantsFullScreenShowsTheWholeFrameInTheWindowItHas)
{
    if (!std::getenv("GL_REAL_WINDOW"))
        GTEST_SKIP() << "set GL_REAL_WINDOW (and a display, e.g. Xvfb) to draw with GL in a real window";
    for (const FramePath path : {FramePath::Renderer, FramePath::OwnRasteriser}) {
        SCOPED_TRACE(path == FramePath::Renderer ? "drawn by the GL renderer" : "drawn by the own rasteriser");
        ExpectTheWholeFrameWhereFullScreenIsNotGranted(path);
    }
}

TEST(SdlGraphicsTest, GlWindowInSoftwareShowsItsFirstFrameOverTheFramebuffersFirstPut)
{
    if (!std::getenv("GL_REAL_WINDOW"))
        GTEST_SKIP() << "set GL_REAL_WINDOW (and a display, e.g. Xvfb) to draw with GL in a real window";
    platform::Log::SetFolder("");
    auto& backend = platform::sdl::InstallSdl();
    auto& system = static_cast<platform::sdl::SdlSystem&>(backend.System());
    // The size of the test run's screen, so that the X server takes a while over the
    // framebuffer's first (black) put, which runs on a thread of its own; the window is closed
    // while that may still run, then opened again.
    platform::WindowSettings window = SquareWindow(640, 0xFF3C78B4u);
    window.height = 480;
    window.logicalWidth = 320;
    window.logicalHeight = 240;
    ASSERT_TRUE(system.Start(window));
    system.End();
    ASSERT_TRUE(system.Start(window));
    EXPECT_TRUE(system.ProcessMessages());
    auto& g = SdlGraphicsOf(backend);
    g.ClearScreen();
    g.FillBox(0, 0, 160, 120, 0xFFC08040u);
    EXPECT_TRUE(g.Flip());
    ASSERT_TRUE(g.DrawsIntoFramebuffer());
    platform::Bitmap shown;
    ASSERT_TRUE(GrabXWindow(system.Window(), shown));
    EXPECT_EQ(shown.At(0, 0), 0xFFC08040u);
    EXPECT_EQ(shown.At(70, 50), 0xFFC08040u);
    EXPECT_EQ(shown.At(330, 250), 0xFF3C78B4u) << "the black of the first put is not what stays";
    EXPECT_EQ(shown.At(639, 479), 0xFF3C78B4u);
    system.End();
    platform::Uninstall();
}
#endif

TEST(SdlGraphicsTest, GlWindowClosedWhileItsShadersAreBuiltGoesDownCleanlyAndOpensAgain)
{
    if (!std::getenv("GL_REAL_WINDOW"))
        GTEST_SKIP() << "set GL_REAL_WINDOW (and a display, e.g. Xvfb) to draw with GL in a real window";
    platform::Log::SetFolder("");
    auto& backend = platform::sdl::InstallSdl();
    // Software GL builds the shaders only for a renderer that draws.
    SdlGraphicsOf(backend).ChooseFramePath(FramePath::Renderer);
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
