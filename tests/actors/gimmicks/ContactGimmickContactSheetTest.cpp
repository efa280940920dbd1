// Writes screenshots/contact_gimmick_sheet.png: every contact gimmick in each of its states as
// the game draws it from the generated data, each tile a 64 x 64 cut of a whole frame shown at
// twice its size: springs (three looks, four headings, the three bounce frames), normal and
// deadly spikes in four directions, spike balls, both saws, both timed switches at rest and
// pressed, appear and hidden blocks, hold switches and both polarities of hold block, colour
// switches and blocks of three colours in both states, belt frames both ways, the ice floor and
// the arrow panels in four directions.
#include "actors/DemoStageRun.hpp"

#include "actors/gimmicks/Bane.hpp"
#include "actors/gimmicks/TimedBlockSwitch.hpp"
#include "common/PngWriter.hpp"

#include <functional>
#include <vector>

namespace {

constexpr int kTile = 64;
constexpr int kZoom = 2;
constexpr int kColumns = 8;
constexpr int kPerRow = 7; // objects per row of the view, 64 px apart

struct Exhibit
{
    int kind;
    int param;
    int angle;
    std::function<void(cEnemyObjectBase&)> set; // the state to show
};

class ContactGimmickContactSheetTest : public demostage::DemoStageRun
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
        for (int y = 0; y < kTile * kZoom; ++y)
            for (int x = 0; x < kTile * kZoom; ++x) {
                const int fx = cx - kTile / 2 + x / kZoom;
                const int fy = cy - kTile / 2 + y / kZoom;
                std::uint32_t p = 0xFF000000u;
                if (fx >= 0 && fy >= 0 && fx < frame.width && fy < frame.height)
                    p = frame.pixels[static_cast<std::size_t>(fy) * static_cast<std::size_t>(frame.width) + fx];
                const int sx = column * kTile * kZoom + x;
                const int sy = row * kTile * kZoom + y;
                m_Sheet.pixels[static_cast<std::size_t>(sy) * static_cast<std::size_t>(m_Sheet.width) + sx] = p;
            }
        ++m_Tiles;
    }

    platform::Bitmap m_Sheet;
    int m_Tiles = 0;
};

TEST_F(ContactGimmickContactSheetTest, EveryContactGimmickInEachOfItsStates)
{
    const auto none = [](cEnemyObjectBase&) {};
    const auto bounce = [](int counter) {
        return [counter](cEnemyObjectBase& o) {
            o.variant = Bane::kBouncing;
            o.subCounter = counter;
        };
    };
    const auto pressed = [](cEnemyObjectBase& o) {
        auto& s = dynamic_cast<TimedBlockSwitch&>(o);
        s.pressed = 1;
        s.overlayAlpha = 200;
        s.overlayRising = 1;
    };
    const auto param = [](int p) { return [p](cEnemyObjectBase& o) { o.param = p; }; };
    const auto polarity = [](int pol, int p) {
        return [pol, p](cEnemyObjectBase& o) {
            o.direction = static_cast<float>(pol);
            o.param = p;
            o.Update();
        };
    };
    const auto belt = [](int counter) { return [counter](cEnemyObjectBase& o) { o.subCounter = counter; }; };
    std::vector<Exhibit> exhibits {
        // Springs: three looks up, the bounce frames, the other headings.
        {61, 0, 0xC000, none}, {61, 1, 0xC000, none}, {61, 2, 0xC000, none},
        {61, 0, 0xC000, bounce(0)}, {61, 0, 0xC000, bounce(4)}, {61, 0, 0xC000, bounce(8)},
        {61, 1, 0x4000, none}, {61, 2, 0, none}, {61, 2, 0x8000, none},
        // Normal spikes 8, 4, 2, 6; deadly spikes up, left, down, right.
        {65, 8, 0, none}, {65, 4, 0, none}, {65, 2, 0, none}, {65, 6, 0, none},
        {69, 0, 0xC000, none}, {69, 0, 0x8000, none}, {69, 0, 0x4000, none}, {69, 0, 0, none},
        // Spike balls: fixed, moving, and the two saws.
        {36, 0, 0, none}, {37, 1, 0, none}, {142, 0, 0, none}, {143, 0, 0, none},
        // Timed switches at rest and pressed; appear and hidden blocks in both states.
        {127, 0, 0, none}, {127, 0, 0, pressed}, {128, 0, 0, none}, {128, 0, 0, pressed},
        {129, 0, 0, param(0)}, {129, 1, 0, param(1)}, {130, 0, 0, param(0)}, {130, 1, 0, param(1)},
        // Hold switch up and down; hold blocks of both polarities in both states.
        {236, 0, 0, param(0)}, {236, 1, 0, param(1)},
        {238, 0, 0, polarity(0, 0)}, {238, 0, 0, polarity(0, 1)}, {238, 0, 0, polarity(1, 0)}, {238, 0, 0, polarity(1, 1)},
        // Colour switches and blocks, colours 0 to 2, states 0 and 1.
        {131, 0, 0, none}, {131, 1, 0, none}, {131, 0, 1, none}, {131, 1, 1, none}, {131, 0, 2, none}, {131, 1, 2, none},
        {151, 0, 0, none}, {151, 1, 0, none}, {151, 0, 1, none}, {151, 1, 1, none}, {151, 0, 2, none}, {151, 1, 2, none},
        // Belt frames to the right, one to the left; the ice floor; arrows in four headings.
        {76, 0, 0, belt(0)}, {76, 0, 0, belt(10)}, {76, 0, 0, belt(20)}, {76, 0, 0, belt(30)}, {76, 0, 0x8000, belt(0)},
        {501, 0, 0, none},
        {30, 0, 0, none}, {30, 0, 0x4000, none}, {30, 0, 0x8000, none}, {30, 0, 0xC000, none},
    };
    const int rows = (static_cast<int>(exhibits.size()) + kColumns - 1) / kColumns;
    m_Sheet.width = kColumns * kTile * kZoom;
    m_Sheet.height = rows * kTile * kZoom;
    m_Sheet.pixels.assign(static_cast<std::size_t>(m_Sheet.width) * static_cast<std::size_t>(m_Sheet.height),
                          0xFF202020u);

    // The loop stage's open room, held in the pause (no overlay) so only the drawing runs; its own
    // objects put out of the way, and the heroine out of sight.
    ASSERT_TRUE(StartGame());
    OpenStage(3, 4);
    ASSERT_TRUE(FramesUntilReady());
    Frames(12);
    g_StageScene.State = StageSceneState::Pause;
    g_StageScene.PauseOverlayMode = 0;
    g_StageScene.AppearTimer = 240;
    g_StageScene.HideTimer = 150;
    for (const auto& o : g_CharacterManager.objects)
        o->active = 0;
    cPlayerObj.committedX = -300.0f;

    // Seven a row, 64 px apart from (48, 48), a batch of up to 35 a frame.
    for (std::size_t first = 0; first < exhibits.size(); first += kPerRow * 5) {
        std::vector<std::pair<cEnemyObjectBase*, std::pair<int, int>>> shown;
        for (std::size_t i = first; i < exhibits.size() && i < first + kPerRow * 5; ++i) {
            const Exhibit& e = exhibits[i];
            const int k = static_cast<int>(i - first);
            const int cx = 48 + 64 * (k % kPerRow);
            const int cy = 48 + 64 * (k / kPerRow);
            cEnemyObjectBase* o = g_CharacterManager.CreateObject(
                {.kind = e.kind, .param = e.param, .placeMark = 1, .angle = e.angle,
                 .x = static_cast<float>(cx), .y = static_cast<float>(cy)});
            ASSERT_NE(o, nullptr) << e.kind;
            o->active = 1;
            e.set(*o);
            shown.push_back({o, {cx, cy}});
        }
        const platform::Bitmap frame = Picture();
        for (const auto& [o, at] : shown) {
            AddTile(frame, at.first, at.second);
            o->active = 0;
            o->removed = 1;
        }
    }
    EXPECT_EQ(m_Tiles, static_cast<int>(exhibits.size()));

    // Every exhibit was drawn: no tile is one plain colour.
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
    EXPECT_TRUE(toolkit::WritePngFile(testsupport::ScreenshotFile("contact_gimmick_sheet.png"), m_Sheet));
}

} // namespace
