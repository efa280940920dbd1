// Writes screenshots/enemy_contact_sheet.png: every enemy-bullet pattern as the game draws it from
// the generated data (a 128 x 128 cut of the frame around the bullet, in pattern order 1, 4-52,
// 54-58), then the turrets (along their heading and aimed), the laser each way, the bomb ticking
// and late, the house in both looks shut and opening, the three rabbits facing both ways, and the
// apprentice walking and casting. Only patterns 36 and 41 are ever fired in play.
#include "actors/DemoStageRun.hpp"

#include "actors/enemies/EnemyBullet.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "brimel/sprite/SpriteSlotManifest.hpp"
#include "common/PngWriter.hpp"
#include "gamerun/LoadingWait.hpp"
#include "world/CharacterManager.hpp"

#include <functional>

namespace {

constexpr int kTile = 128;
constexpr int kColumns = 8;
constexpr float kCx = 240.0f; // an empty spot of the rabbit stage's upper room
constexpr float kCy = 128.0f;

class EnemyContactSheetTest : public demostage::DemoStageRun
{
protected:
    platform::Bitmap Picture()
    {
        return Game().PictureFrame();
    }

    void AddTile(const platform::Bitmap& frame, int cx, int cy)
    {
        const int column = m_Tiles % kColumns;
        const int row = m_Tiles / kColumns;
        for (int y = 0; y < kTile; ++y)
            for (int x = 0; x < kTile; ++x) {
                const int fx = cx - kTile / 2 + x;
                const int fy = cy - kTile / 2 + y;
                std::uint32_t p = 0xFF000000u;
                if (fx >= 0 && fy >= 0 && fx < frame.width && fy < frame.height)
                    p = frame.pixels[static_cast<std::size_t>(fy) * static_cast<std::size_t>(frame.width) + fx];
                const int sx = column * kTile + x;
                const int sy = row * kTile + y;
                m_Sheet.pixels[static_cast<std::size_t>(sy) * static_cast<std::size_t>(m_Sheet.width) + sx] = p;
            }
        ++m_Tiles;
    }

    // The tile's pixels differ from the room without the thing drawn.
    bool DiffersFrom(const platform::Bitmap& a, const platform::Bitmap& b)
    {
        for (int y = static_cast<int>(kCy) - 60; y < static_cast<int>(kCy) + 60; ++y)
            for (int x = static_cast<int>(kCx) - 60; x < static_cast<int>(kCx) + 60; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(a.width) + x;
                if (a.pixels[i] != b.pixels[i])
                    return true;
            }
        return false;
    }

    platform::Bitmap m_Sheet;
    int m_Tiles = 0;
};

TEST_F(EnemyContactSheetTest, EveryBulletPatternAndEveryEnemy)
{
    ASSERT_TRUE(StartGame());
    OpenStage(3, 7);
    ASSERT_TRUE(FramesUntilReady());
    // Sheet 53 (pattern 40's flames) is not among the stage's own sheets: load it as well.
    Brimel::Resource::AsyncLoadResourceList extra;
    ASSERT_TRUE(AsyncLoadSpriteSheetFromDef(extra, *SpriteSheetDefForSlot(53), *SpriteSheetAt(53), false, 6));
    ASSERT_TRUE(gamerun::WaitForLoading([&extra] { return extra.IsAllLoaded(); }, [this] { Frame(); }));
    Frames(12);
    // Held in the pause without its overlay: only the drawing runs.
    g_StageScene.State = StageSceneState::Pause;
    g_StageScene.PauseOverlayMode = 0;
    CharacterManager& m = g_CharacterManager;
    for (const auto& o : m.objects)
        if (o->kind >= 1 && o->kind <= 3)
            o->SetPosition(-500.0f, -500.0f); // the stage's own rabbits out of the way
    const platform::Bitmap empty = Picture();

    std::vector<int> patterns {1};
    for (int p = 4; p <= 58; ++p)
        if (p != 53)
            patterns.push_back(p);
    const int objectTiles = 19;
    const int count = static_cast<int>(patterns.size()) + objectTiles;
    m_Sheet.width = kColumns * kTile;
    m_Sheet.height = ((count + kColumns - 1) / kColumns) * kTile;
    m_Sheet.pixels.assign(static_cast<std::size_t>(m_Sheet.width) * static_cast<std::size_t>(m_Sheet.height),
                          0xFF202020u);

    int blank = 0;
    for (const int pattern : patterns) {
        for (const auto& b : m.enemyBullets)
            b->active = 0;
        m.SpawnEnemyBullet(kCx, kCy, pattern, 2.0f, 0x1800, 0.0f, 1000.0f, 0.0f, -1, 1.0f, u"");
        EnemyBullet& b = *m.enemyBullets[static_cast<std::size_t>((m.enemyBulletCursor + m.enemyBulletLimit - 1) % m.enemyBulletLimit)];
        b.frameCounter = 1;
        b.scale = 1.0f;
        b.waveHeight = 40;
        b.spin = 0x0800;
        const platform::Bitmap frame = Picture();
        blank += DiffersFrom(frame, empty) ? 0 : 1;
        AddTile(frame, static_cast<int>(kCx), static_cast<int>(kCy));
        b.active = 0;
    }
    EXPECT_EQ(blank, 0) << "patterns drawn as nothing";

    const auto object = [&](int kind, int param, int angle, const std::function<void(cEnemyObjectBase&)>& pose) {
        cEnemyObjectBase* o = m.CreateObject({.kind = kind, .param = param, .placeMark = 1, .angle = angle,
                                              .x = kCx, .y = kCy});
        ASSERT_NE(o, nullptr);
        o->active = 1;
        o->alwaysActive = 1;
        pose(*o);
        const platform::Bitmap frame = Picture();
        EXPECT_TRUE(DiffersFrom(frame, empty)) << kind;
        AddTile(frame, static_cast<int>(kCx), static_cast<int>(kCy));
        o->removed = 1;
    };
    const auto none = [](cEnemyObjectBase&) {};
    object(180, 0, 0x2000, none);
    object(180, 1, 0, none); // aimed at the heroine below
    for (const int heading : {0, 0x4000, 0x8000, 0xC000})
        object(123, 96, heading, [](cEnemyObjectBase& o) {
            o.phase = 1;
            o.Update();
        });
    object(408, 0, 0, [](cEnemyObjectBase& o) { o.frameCounter = 10; });
    object(408, 0, 0, [](cEnemyObjectBase& o) {
        o.frameCounter = 200;
        o.cell = 8;
    });
    for (const float style : {0.0f, 2.0f})
        for (const int opening : {0, 1})
            object(93, 0, 0, [style, opening](cEnemyObjectBase& o) {
                o.extra4 = style;
                o.variant = opening;
                o.cell = static_cast<std::uint16_t>(style == 2.0f ? 7 : 2);
                o.height = 0.0f;
            });
    for (const int kind : {1, 2, 3})
        for (const int facing : {8, 11})
            object(kind, 0, 0, [facing](cEnemyObjectBase& o) { o.variant = facing; });
    object(26, 0, 0, [](cEnemyObjectBase& o) { o.variant = 8; });
    EXPECT_EQ(m_Tiles, count);
    EXPECT_TRUE(toolkit::WritePngFile(testsupport::ScreenshotFile("enemy_contact_sheet.png"), m_Sheet));
}

} // namespace
