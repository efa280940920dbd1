// The whole path from a definition file's cells to pixels: one scene with turns, mirrors,
// scales, tints, cuts and every blend mode, rasterised headless and written as a PNG. With
// SPRITE_REAL_WINDOW set (for example under Xvfb) the same scene is drawn by the SDL backend in
// a real window and read back, so the two screenshots can be compared.
#include "SpriteGridScene.hpp"
#include "brimel/EngineState.hpp"

#include "platform/OsServices.hpp"
#include "platform/sdl/SdlBackend.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using spritetest::GridSceneDefinition;
using spritetest::QueueGridScene;

std::string ScreenshotPath(const std::string& name)
{
    const char* folder = std::getenv("SPRITE_SCREENSHOT_DIR");
    // By default beside the test binary, never in whatever folder the test was started from.
    const std::string dir = folder ? folder : platform::os::ExecutableFolder() + "/screenshots";
    std::filesystem::create_directories(dir);
    return std::filesystem::absolute(dir + "/" + name).string();
}

std::uint32_t Luma(std::uint32_t p) { return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF); }

class SpriteGridSceneTest : public spritetest::SpriteFixture
{
protected:
    void SetUp() override
    {
        SpriteFixture::SetUp();
        spritetest::WriteGridScenePictures(Folder() / "game/data");
    }
};

TEST_F(SpriteGridSceneTest, HeadlessFrameShowsEveryDrawKindAndIsWrittenAsPng)
{
    const SpriteSheetDef def = GridSceneDefinition();
    Brimel::Resource::AsyncLoadResourceList list;
    QueueGridScene(list, def);
    Graphics().ClearScreen();
    FlushDrawQueue();
    auto& g = Graphics();

    // The backdrop fills the frame.
    EXPECT_EQ(g.Pixel(2, 2), 0xFF303848u);
    // Row 1: unturned, the wide head is right of the centre; a quarter turn puts it below.
    // Off the axis by 10 the head is wide and the shaft (8 pixels at scale 1.5: 12) is not.
    EXPECT_EQ(g.Pixel(50 + 10, 50 + 10), 0xFFFF8C1Au);
    EXPECT_NE(g.Pixel(50 - 10, 50 + 10), 0xFFFF8C1Au);
    EXPECT_EQ(g.Pixel(230 + 10, 50 + 10), 0xFFFF8C1Au);
    EXPECT_NE(g.Pixel(230 + 10, 50 - 10), 0xFFFF8C1Au);
    // Row 2: mirrored left to right, the head is on the left.
    EXPECT_EQ(g.Pixel(140 - 10, 130 + 10), 0xFFFF8C1Au);
    EXPECT_NE(g.Pixel(140 + 10, 130 + 10), 0xFFFF8C1Au);
    // Row 3: the red tint keeps only red (x 0x40 for the others).
    EXPECT_EQ(g.Pixel(50, 210), 0xFFFF4040u);
    // Blend rows over the same backdrop band: add brightens, subtract darkens, none copies.
    const std::uint32_t addPx = g.Pixel(10 + 52 * 2 + 40, 280 + 40);
    const std::uint32_t subPx = g.Pixel(10 + 52 * 3 + 40, 280 + 40);
    const std::uint32_t nonePx = g.Pixel(10 + 40, 280 + 40);
    EXPECT_GT(Luma(addPx), Luma(nonePx) / 2);
    EXPECT_LT(Luma(subPx), Luma(g.Pixel(10 + 52 * 3 + 40, 280 - 4)));
    EXPECT_EQ(g.Pixel(10 + 24, 280 + 24) >> 24, 0xFFu);

    const std::string path = ScreenshotPath("sprite_grid_headless.png");
    ASSERT_TRUE(g.WriteScreenshot(path));
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    platform::Bitmap back;
    ASSERT_TRUE(platform::DecodeImage(bytes.data(), bytes.size(), back));
    EXPECT_EQ(back.width, 640);
    EXPECT_EQ(back.pixels, g.Pixels());
    ClearDrawQueue();
    list.Finish();
}

TEST(SpriteGridSceneWindowTest, RealWindowDrawsTheSameScene)
{
    if (!std::getenv("SPRITE_REAL_WINDOW"))
        GTEST_SKIP() << "set SPRITE_REAL_WINDOW (and a display, e.g. Xvfb) to draw in a real window";
    testsupport::TempFolder folder;
    spritetest::WriteGridScenePictures(folder / "game/data");
    // The SDL backend moves the real current folder; the screenshot goes where the caller asked.
    const std::string screenshot = ScreenshotPath("sprite_grid_window.png");
    const std::filesystem::path startFolder = std::filesystem::current_path();

    // The headless picture first, as the reference.
    auto draw = [&](platform::Bitmap& out, bool real) {
        ResetEngineState();
        SetSpriteSheetCount(64);
        platform::SetUseASyncLoadFlag(false);
        platform::WindowSettings window;
        window.width = 640;
        window.height = 480;
        window.waitVSync = false;
        window.title = "sprite grid";
        if (real) {
            platform::sdl::InstallSdl();
        } else {
            platform::headless::InstallHeadless().HeadlessSystemPart().SetVirtualCurrentFolder(true);
        }
        platform::System().SetCurrentFolder(folder / "game");
        Brimel::File::SetArchiveMountSlot(15, "data", "data.bin");
        ASSERT_TRUE(platform::System().Start(window));
        Brimel::File::InitFileSystem();
        const SpriteSheetDef def = GridSceneDefinition();
        Brimel::Resource::AsyncLoadResourceList list;
        QueueGridScene(list, def);
        for (int frame = 0; frame < 3; ++frame) {
            platform::System().ProcessMessages();
            platform::Graphics().ClearScreen();
            FlushDrawQueue();
            if (frame == 2) {
                if (real)
                    ASSERT_TRUE(dynamic_cast<platform::sdl::SdlGraphics&>(platform::Graphics()).ReadBackBuffer(out));
                else
                    out = platform::Bitmap {640, 480, static_cast<platform::headless::HeadlessGraphics&>(
                                                          platform::Graphics())
                                                          .Pixels()};
            }
            platform::Graphics().Flip();
        }
        ClearDrawQueue();
        list.Finish();
        ReleaseSpriteSheetTable();
        ResetEngineState();
        platform::System().End();
        platform::Uninstall();
    };
    platform::Bitmap reference;
    platform::Bitmap window;
    draw(reference, false);
    draw(window, true);
    std::filesystem::current_path(startFolder);
    ASSERT_TRUE(platform::WritePngFile(window, screenshot));
    ASSERT_EQ(window.width, 640);
    ASSERT_EQ(window.height, 480);
    // Edges differ by sampling; the bulk of the frame must agree within a small tolerance.
    int close = 0;
    for (std::size_t i = 0; i < window.pixels.size(); ++i) {
        int worst = 0;
        for (int shift = 0; shift < 24; shift += 8)
            worst = std::max(worst, std::abs(static_cast<int>((window.pixels[i] >> shift) & 0xFF)
                                             - static_cast<int>((reference.pixels[i] >> shift) & 0xFF)));
        close += worst <= 24 ? 1 : 0;
    }
    const double share = static_cast<double>(close) / static_cast<double>(window.pixels.size());
    RecordProperty("matching_share", std::to_string(share));
    std::printf("pixels within 24 of the headless frame: %.1f%%\n", share * 100.0);
    EXPECT_GT(share, 0.95);
}

} // namespace
