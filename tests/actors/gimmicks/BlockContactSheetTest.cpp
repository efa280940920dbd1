// Writes screenshots/block_contact_sheet.png: the player's shots in every style, and every block,
// key, door, lantern and scenery object in each of its states, as the game draws them from the
// generated data (each tile a 128 x 128 cut of a whole frame around the object). Row 1 and the
// start of row 2: shot styles 1, 2, 3, 5 to 15 and 101. Then: the lift three and five tiles wide;
// the crumbling block intact, touched and in its two breaking cells; the push block one and two
// tiles wide; the breakable block; the pass-through block open and closed; the hidden block
// hidden and revealed; the key; the door one and two tiles; the lantern dark and lit; the four
// arrows; four staff-roll figures; the town tiles in front, behind and solid.
#include "actors/DemoStageRun.hpp"
#include "actors/PlayerShotHelpers.hpp"

#include "actors/gimmicks/cMapFrontObject_Town.hpp"
#include "common/PngWriter.hpp"

#include <functional>

namespace {

constexpr int kTile = 128;
constexpr int kColumns = 8;
constexpr float kCentreX = 240.0f;
constexpr float kCentreY = 160.0f;

class BlockContactSheetTest : public demostage::DemoStageRun
{
protected:
    platform::Bitmap Picture()
    {
        return Game().PictureFrame();
    }

    void AddTile(const platform::Bitmap& frame)
    {
        const int column = m_Tiles % kColumns;
        const int row = m_Tiles / kColumns;
        const int cx = static_cast<int>(kCentreX);
        const int cy = static_cast<int>(kCentreY);
        for (int y = 0; y < kTile; ++y)
            for (int x = 0; x < kTile; ++x) {
                const int fx = cx - kTile / 2 + x;
                const int fy = cy - kTile / 2 + y;
                std::uint32_t p = 0xFF000000u;
                if (fx >= 0 && fy >= 0 && fx < frame.width && fy < frame.height)
                    p = frame.pixels[static_cast<std::size_t>(fy) * static_cast<std::size_t>(frame.width) + fx];
                m_Sheet.pixels[static_cast<std::size_t>(row * kTile + y) * static_cast<std::size_t>(m_Sheet.width)
                               + static_cast<std::size_t>(column * kTile + x)] = p;
            }
        ++m_Tiles;
    }

    // Clears what the last tile showed, lets `setUp` place this tile's things, and adds the tile.
    void Tile(const std::function<void()>& setUp)
    {
        for (const cEnemyObjectBase* o : m_Made)
            const_cast<cEnemyObjectBase*>(o)->removed = 1;
        m_Made.clear();
        for (const auto& s : g_CharacterManager.playerShots)
            s->End();
        g_CharacterManager.ClearEffects();
        setUp();
        AddTile(Picture());
    }

    // An object made by the factory at an offset from the tile's centre, active.
    cEnemyObjectBase& Put(int kind, float dx, float dy, int param = 0)
    {
        cEnemyObjectBase* o = g_CharacterManager.CreateObject(
            {.kind = kind, .param = param, .placeMark = 1, .x = kCentreX + dx, .y = kCentreY + dy});
        EXPECT_NE(o, nullptr) << kind;
        o->active = 1;
        m_Made.push_back(o);
        return *o;
    }

    platform::Bitmap m_Sheet;
    int m_Tiles = 0;
    std::vector<const cEnemyObjectBase*> m_Made;
};

TEST_F(BlockContactSheetTest, EveryShotStyleAndEveryObjectState)
{
    const int rows = 6;
    m_Sheet.width = kColumns * kTile;
    m_Sheet.height = rows * kTile;
    m_Sheet.pixels.assign(static_cast<std::size_t>(m_Sheet.width) * static_cast<std::size_t>(m_Sheet.height),
                          0xFF202020u);
    // A plain room of the demo data, held in the pause (no overlay): only the drawing runs.
    ASSERT_TRUE(StartGame());
    OpenStage(2, 1);
    ASSERT_TRUE(FramesUntilReady());
    Frames(12);
    g_StageScene.State = StageSceneState::Pause;
    g_StageScene.PauseOverlayMode = 0;
    cPlayerObj.SetPosition(60, 436);
    cDecoiObj.active = 0;
    cBinarySlimeObj.active = 0;

    for (const std::int32_t style : {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 101})
        Tile([&] {
            shottest::FireShot({.x = kCentreX, .y = kCentreY, .angle = 0x1800, .style = style, .scale = 1.0f,
                                .power = 1.5f, .alpha = 255});
        });
    for (const int width : {3, 5})
        Tile([&] { Put(21, 0.0f, 0.0f).direction = static_cast<float>(width); });
    for (const auto& [phase, sub] : {std::pair {0, 0}, std::pair {1, 0}, std::pair {2, 0}, std::pair {2, 8}})
        Tile([&] {
            cEnemyObjectBase& b = Put(124, 32.0f, 0.0f, 2);
            b.phase = phase;
            b.subCounter = sub;
        });
    for (const int width : {1, 2})
        Tile([&] { Put(145, 0.0f, 0.0f, width); });
    Tile([&] { Put(74, 0.0f, 0.0f); });
    for (const int phase : {0, 1})
        Tile([&] { Put(114, 0.0f, 0.0f, 2).phase = phase; });
    for (const int phase : {0, 1})
        Tile([&] { Put(104, 0.0f, 0.0f, 1).phase = phase; });
    Tile([&] { Put(89, 0.0f, 0.0f); });
    for (const int size : {1, 2})
        Tile([&] { Put(88, 0.0f, 0.0f, size); });
    for (const int phase : {0, 1})
        Tile([&] { Put(235, -16.0f, -40.0f).phase = phase; });
    for (const int pad : {2, 4, 6, 8})
        Tile([&] { Put(206, 0.0f, 0.0f, pad); });
    for (const int figure : {4, 7, 10, 11})
        Tile([&] { Put(200, 0.0f, 0.0f, figure); });
    Tile([&] {
        Put(8, -32.0f, 0.0f, 41);  // in front
        Put(8, 0.0f, 0.0f, 100);   // behind
        Put(8, 32.0f, 0.0f, 42);   // solid
        Put(8, 0.0f, 32.0f, 1065); // solid, not drawn
    });
    EXPECT_EQ(m_Tiles, 42);

    // Everything was drawn: no tile is the plain room.
    Tile([] {});
    const auto tileAt = [&](int t, int x, int y) {
        return m_Sheet.pixels[static_cast<std::size_t>((t / kColumns) * kTile + y) * static_cast<std::size_t>(m_Sheet.width)
                              + static_cast<std::size_t>((t % kColumns) * kTile + x)];
    };
    const int empty = m_Tiles - 1;
    int plain = 0;
    for (int t = 0; t < empty; ++t) {
        bool differs = false;
        for (int y = 0; y < kTile && !differs; ++y)
            for (int x = 0; x < kTile && !differs; ++x)
                differs = tileAt(t, x, y) != tileAt(empty, x, y);
        plain += differs ? 0 : 1;
        EXPECT_TRUE(differs) << "tile " << t;
    }
    EXPECT_EQ(plain, 0);
    EXPECT_TRUE(toolkit::WritePngFile(testsupport::ScreenshotFile("block_contact_sheet.png"), m_Sheet));
}

} // namespace
