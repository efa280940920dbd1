// A headless backend with a game folder whose data/ folder is mounted, so images and definition
// files are found by the names the game uses; every sprite, cache and queue global starts fresh.
#pragma once

#include "brimel/core/EngineSettings.hpp"
#include "brimel/core/ScreenTransform.hpp"
#include "brimel/file/FileSystem.hpp"
#include "brimel/resource/ImageCache.hpp"
#include "brimel/sprite/DrawQueue.hpp"
#include "brimel/sprite/SpriteSheetDefinitions.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "common/PngWriter.hpp"
#include "platform/AsyncLoad.hpp"
#include "support/HeadlessSession.hpp"

#include <gtest/gtest.h>

namespace spritetest {

class SpriteFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Headless.SetUp();
        ASSERT_TRUE(Folder().Write("game/data/.keep", ""));
        System().SetCurrentFolder(Folder() / "game");
        Brimel::File::SetArchiveMountSlot(15, "data", "data.bin");
        Brimel::File::InitFileSystem();
        SetSpriteSheetCount(450);
        platform::SetUseASyncLoadFlag(false);
        platform::WindowSettings window;
        window.width = 640;
        window.height = 480;
        window.backgroundColor = 0xFF000000u;
        ASSERT_TRUE(System().Start(window));
        Graphics().ClearScreen();
    }

    void TearDown() override
    {
        platform::HoldLoadingThread(false);
        platform::WaitForLoadingThread();
        ReleaseSpriteSheetTable();
        platform::SetUseASyncLoadFlag(false);
        m_Headless.TearDown();
    }

    platform::headless::HeadlessBackend& Backend() { return m_Headless.Backend(); }
    platform::headless::HeadlessSystem& System() { return m_Headless.System(); }
    platform::headless::HeadlessGraphics& Graphics() { return m_Headless.Graphics(); }
    const testsupport::TempFolder& Folder() const { return m_Headless.Folder(); }

    void WriteData(const std::string& relative, const std::string& bytes)
    {
        ASSERT_TRUE(Folder().Write("game/data/" + relative, bytes)) << relative;
    }

    // A picture whose every pixel says where it is: red = x, green = y, blue = tag.
    void WritePicture(const std::string& relative, int width, int height, std::uint8_t tag = 0)
    {
        platform::Bitmap b;
        b.width = width;
        b.height = height;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                b.pixels.push_back(0xFF000000u | (static_cast<std::uint32_t>(x & 0xFF) << 16)
                                   | (static_cast<std::uint32_t>(y & 0xFF) << 8) | tag);
        ASSERT_TRUE(toolkit::WritePngFile(Folder() / ("game/data/" + relative), b));
    }

private:
    testsupport::HeadlessSession m_Headless;
};

inline SpriteCell Cell(int sx, int sy, int w, int h, int tx, int ty, int fw, int fh, int image = 0)
{
    SpriteCell c;
    c.sourceX = static_cast<std::uint16_t>(sx);
    c.sourceY = static_cast<std::uint16_t>(sy);
    c.width = static_cast<std::uint16_t>(w);
    c.height = static_cast<std::uint16_t>(h);
    c.trimX = static_cast<std::uint16_t>(tx);
    c.trimY = static_cast<std::uint16_t>(ty);
    c.fullWidth = static_cast<std::uint16_t>(fw);
    c.fullHeight = static_cast<std::uint16_t>(fh);
    c.imageIndex = static_cast<std::uint8_t>(image);
    return c;
}

} // namespace spritetest
