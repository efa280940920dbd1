// Writes screenshots/body_contact_sheet.png: every body animation as the game draws it from the
// generated data (each tile a 64 x 64 cut of a whole frame, shown at twice its size): the
// heroine's poses, slip cycle, hurt and death frames, a landing's squash spring, the idle breath,
// the afterimages and the homing ring; the mirrored body's and the decoy's poses and the decoy's
// growth after a drop; below them the rotation stage half way through its first quarter turn.
#include "actors/DemoStageRun.hpp"

#include "common/PngWriter.hpp"

#include <functional>

namespace {

constexpr int kTile = 64;   // cut from the frame
constexpr int kZoom = 2;    // shown at this size
constexpr int kColumns = 8;

class BodyContactSheetTest : public demostage::DemoStageRun
{
protected:
    // The presented frame after one frame drawn with the rasteriser on.
    platform::Bitmap Picture()
    {
        return Game().PictureFrame();
    }

    // One tile: the frame's 64 x 64 around (cx, cy), zoomed, at the sheet's next place.
    void AddTile(const platform::Bitmap& frame, int cx, int cy)
    {
        const int column = m_Tiles % kColumns;
        const int row = m_Tiles / kColumns;
        for (int y = 0; y < kTile * kZoom; ++y)
            for (int x = 0; x < kTile * kZoom; ++x) {
                const int fx = cx - kTile / 2 + x / kZoom;
                const int fy = cy - kTile / 2 + y / kZoom;
                std::uint32_t p = 0xFF000000u;
                if (fx >= 0 && fy >= 0 && fx < frame.width && fy < frame.height)
                    p = frame.pixels[static_cast<std::size_t>(fy) * static_cast<std::size_t>(frame.width) + fx];
                Set(column * kTile * kZoom + x, row * kTile * kZoom + y, p);
            }
        ++m_Tiles;
    }

    void Set(int x, int y, std::uint32_t p)
    {
        if (x >= 0 && y >= 0 && x < m_Sheet.width && y < m_Sheet.height)
            m_Sheet.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Sheet.width) + x] = p;
    }

    // A body posed at (x, y) on screen with the view at the origin, the others out of sight;
    // the stage is held in the pause (no overlay) so only the drawing moves it.
    static void Pose(cPlayer& body, std::int32_t id, std::int32_t frame, float x = 240.0f, float y = 436.0f)
    {
        cPlayerObj.committedX = -300.0f;
        cDecoiObj.active = 0;
        cBinarySlimeObj.active = 0;
        body.active = 1;
        body.SetPosition(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
        body.animationId = id;
        body.animationFrame = frame;
        body.scaleX = body.scaleY = 1.0f;
        body.scaleXSpeed = body.scaleYSpeed = 0.0f;
        body.scaleXHold = body.scaleYHold = 0;
        body.vx = body.vy = 0.0f;
        body.homing = 0;
        body.facingLock = 0;
        body.springFlag = 0;
        body.movementMode = 0;
    }

    platform::Bitmap m_Sheet;
    int m_Tiles = 0;
};

TEST_F(BodyContactSheetTest, EveryBodyAnimationAndARotationMidTurn)
{
    // The rotation stage played by its recorded input up to half of its first quarter turn.
    ASSERT_TRUE(Begin(3, 3));
    ASSERT_TRUE(RunUntil([] { return g_StageScene.State == StageSceneState::Rotate; }, 200));
    for (int i = 0; i < 31; ++i)
        Frame();
    ASSERT_EQ(g_StageScene.StageAngle, 31 * 256);
    const platform::Bitmap turning = Picture();
    ReplayData::Playback = 0;

    const int tileRows = 6;
    m_Sheet.width = kColumns * kTile * kZoom;
    m_Sheet.height = tileRows * kTile * kZoom + 480;
    m_Sheet.pixels.assign(static_cast<std::size_t>(m_Sheet.width) * static_cast<std::size_t>(m_Sheet.height),
                          0xFF202020u);

    // The bodies on the loop stage's floor, the stage held still.
    OpenStage(3, 4);
    ASSERT_TRUE(FramesUntilReady());
    Frames(12);
    g_StageScene.State = StageSceneState::Pause;
    g_StageScene.PauseOverlayMode = 0;
    const auto tile = [&](const std::function<void()>& setUp, int cx = 240, int cy = 430) {
        setUp();
        AddTile(Picture(), cx, cy);
    };
    cPlayer& h = cPlayerObj;
    cDecoi& d = cDecoiObj;
    cBinarySlime& m = cBinarySlimeObj;

    // Row 1: the heroine's poses (stand, run, jump, fall, moon, stage clear) and the hurt pair.
    for (const std::int32_t id : {0, 3, 8, 7, 16, 22, 10, 11})
        tile([&] {
            Pose(h, id, 1);
            h.committedX = 240.0f;
        });
    // Row 2: the slip cycle and the death's tumble.
    for (const std::int32_t n : {0, 8, 16, 24})
        tile([&] {
            Pose(h, 12, n);
            h.committedX = 240.0f;
        });
    for (const std::int32_t n : {2, 5, 8, 11})
        tile([&] {
            Pose(h, 18, n);
            h.committedX = 240.0f;
        });
    // Row 3: the death's fade, then a landing's squash springing back (every fourth draw).
    for (const std::int32_t n : {67, 87, 107, 127})
        tile([&] {
            Pose(h, 18, n);
            h.committedX = 240.0f;
        });
    Pose(h, 0, 1);
    h.committedX = 240.0f;
    h.scaleYSpeed = -0.03f;
    h.scaleYHold = 10;
    h.scaleX = 0.7f;
    h.scaleXSpeed = 0.1f;
    h.scaleXHold = 4;
    for (int k = 0; k < 4; ++k) {
        Frames(3);
        AddTile(Picture(), 240, 430);
    }
    // Row 4: the idle breath, afterimages at speed, the ring while homing; the mirrored body.
    tile([&] {
        // The breath as the stand starts it (the pause holds the counter, not the spring).
        Pose(h, 0, 1);
        h.committedX = 240.0f;
        h.scaleYSpeed = -0.02f;
        h.scaleXSpeed = 0.015f;
        h.scaleYHold = h.scaleXHold = 9;
        Frames(7);
    });
    tile([&] {
        Pose(h, 2, 1);
        h.committedX = 240.0f;
        h.vx = 9.0f;
        h.trailX = {228.0f, 222.0f, 214.0f, 204.0f};
        h.trailY.fill(436.0f);
    });
    tile([&] {
        Pose(h, 6, 1, 240.0f, 400.0f);
        h.committedX = 240.0f;
        h.homing = 1;
        h.facing = 0x2000;
    }, 240, 400);
    for (const std::int32_t id : {0, 2, 9, 6, 17})
        tile([&] { Pose(m, id, 1); });
    // Row 5: the mirrored body's hurt, the decoy's poses.
    tile([&] { Pose(m, 10, 1); });
    for (const std::int32_t id : {0, 3, 8, 7})
        tile([&] { Pose(d, id, 1); });
    for (const std::int32_t n : {0, 8, 16})
        tile([&] { Pose(d, 12, n); });
    // Row 6: the decoy growing back from a drop (every fourth draw).
    Pose(d, 0, 1);
    d.scaleX = d.scaleY = 0.4f;
    for (int k = 0; k < 6; ++k) {
        AddTile(Picture(), 240, 430);
        Frames(3);
    }
    EXPECT_EQ(m_Tiles, 46);

    // Below: the view half way through the turn.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 480; ++x)
            Set(x, tileRows * kTile * kZoom + y,
                turning.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(turning.width) + x]);

    // The bodies were drawn: no tile is the plain background.
    int plainTiles = 0;
    for (int t = 0; t < m_Tiles; ++t) {
        const int x0 = (t % kColumns) * kTile * kZoom;
        const int y0 = (t / kColumns) * kTile * kZoom;
        const std::uint32_t first = m_Sheet.pixels[static_cast<std::size_t>(y0) * m_Sheet.width + x0];
        bool varied = false;
        for (int y = 0; y < kTile * kZoom && !varied; y += 2)
            for (int x = 0; x < kTile * kZoom && !varied; x += 2)
                varied = m_Sheet.pixels[static_cast<std::size_t>(y0 + y) * m_Sheet.width + x0 + x] != first;
        plainTiles += varied ? 0 : 1;
    }
    EXPECT_EQ(plainTiles, 0);
    EXPECT_TRUE(toolkit::WritePngFile(testsupport::ScreenshotFile("body_contact_sheet.png"), m_Sheet));
}

} // namespace
