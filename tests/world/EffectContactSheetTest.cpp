// A contact sheet of every effect kind at a few ages and every wipe pattern at a few frames,
// drawn from the generated demo data through the draw queue and the headless rasteriser, and
// written as screenshots/effects_contact_sheet.png beside the test binary. Each effect tile is
// its own frame (full-view tints cover their tile); wipe frames are the 640 x 480 screen at a
// quarter of its size. Skipped when the data set has not been generated.
#include "actors/bodies/cDecoi.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "app/Application.hpp"
#include "app/GameHooks.hpp"
#include "brimel/file/FileSystem.hpp"
#include "brimel/math/Random.hpp"
#include "brimel/sprite/DrawQueue.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "brimel/sprite/SpriteSlotManifest.hpp"
#include "common/PngWriter.hpp"
#include "game/GameLayer.hpp"
#include "gamerun/LoadingWait.hpp"
#include "platform/AsyncLoad.hpp"
#include "platform/OsServices.hpp"
#include "scenes/cWipeManager.hpp"
#include "support/HeadlessFixture.hpp"
#include "world/CharacterManager.hpp"
#include "world/cStageCamera.hpp"

#include <array>
#include <filesystem>
#include <string>

namespace {

constexpr int kScreenW = 640;
constexpr int kScreenH = 480;
constexpr int kTile = 120;              // one effect at one age
constexpr std::array kAges {1, 5, 12, 24};
constexpr int kGroupsPerRow = 4;        // effect variants side by side
constexpr std::array kWipeFrames {0, 10, 25, 45, 70};
constexpr int kWipeTileW = kScreenW / 4;
constexpr int kWipeTileH = kScreenH / 4;
constexpr std::uint32_t kBackdrop = 0xFF3C5064u;
constexpr std::uint32_t kBackdropLine = 0xFF4A6278u;
constexpr std::uint32_t kSheetGround = 0xFF181C20u;

// Digits and a few marks in a 3 x 5 block font, for the tiles' labels.
void Glyph(platform::Bitmap& b, int x, int y, char c, int scale, std::uint32_t ink)
{
    static constexpr std::array<std::array<std::uint8_t, 5>, 10> kDigits {{
        {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
        {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
    }};
    std::array<std::uint8_t, 5> rows {0, 0, 0, 0, 0};
    if (c >= '0' && c <= '9')
        rows = kDigits[static_cast<std::size_t>(c - '0')];
    else if (c == '/')
        rows = {1, 1, 2, 4, 4};
    else if (c == '@')
        rows = {0, 7, 5, 7, 0}; // "at": the age or frame follows
    for (int r = 0; r < 5; ++r)
        for (int bit = 0; bit < 3; ++bit)
            if (rows[static_cast<std::size_t>(r)] & (4 >> bit))
                for (int j = 0; j < scale; ++j)
                    for (int i = 0; i < scale; ++i) {
                        const int px = x + bit * scale + i;
                        const int py = y + r * scale + j;
                        if (px >= 0 && py >= 0 && px < b.width && py < b.height)
                            b.pixels[static_cast<std::size_t>(py * b.width + px)] = ink;
                    }
}

void Label(platform::Bitmap& b, int x, int y, const std::string& text, int scale = 2)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        Glyph(b, x + 1 + static_cast<int>(i) * 4 * scale, y + 1, text[i], scale, 0xFF000000u);
        Glyph(b, x + static_cast<int>(i) * 4 * scale, y, text[i], scale, 0xFFFFFFFFu);
    }
}

struct Variant
{
    int kind;
    int subtype;
    EffectRequest request;
};

// Every kind with a rule, and the subtypes that change its look. Movers drift slowly upward so
// they stay in their tile.
std::vector<Variant> Variants()
{
    constexpr float x = kScreenW / 2.0f;
    constexpr float y = kScreenH / 2.0f;
    auto v = [&](int kind, int subtype = 0, int cell = 0, float speed = 0.5f, float scaleStep = 0.0f, int life = 0,
                 int angle = 0xC000) {
        return Variant {kind, subtype,
                        EffectRequest {.x = x, .y = y, .kind = static_cast<EffectKind>(kind), .speed = speed,
                                       .angle = angle, .cell = cell, .scaleStep = scaleStep, .life = life,
                                       .subtype = subtype}};
    };
    return {
        v(1, 0, 0),          v(1, 1, 2),          v(1, 0, 6),          v(1, 0, 7),         v(1, 0, 10, 0.5f, 0, 60),
        v(1, 0, 12),         v(2, 0, 1),          v(2, 10, 1),         v(2, 20, 1),        v(3, 0, 1),
        v(3, 0, 100),        v(4, 0, 0),          v(4, 0, 6),          v(4, 1, 5),         v(5),
        v(6, 0, 2, 0.5f, 0.03f), v(7, 0, 2),      v(8, 0, 0, 0.5f, 0.02f), v(9, 0, 0, 0.0f, 0.04f),
        v(10, 1, 0, 0.0f, 0.0f, 0, 0), v(11),     v(11, 11),           v(12, 15),          v(13),
        v(14),               v(15, 13),           v(16),               v(17),              v(18),
        v(19),               v(21),               v(20),               v(22),              v(23, 0, 3, 0.0f),
        v(24),               v(24, 1),            v(25, 0, 0, 0.0f),   v(26, 0, 0, 0.0f),  v(27, 0, 0, 0.0f),
        v(28, 0, 2),         v(29, 0, 0, 0.0f),   v(30, 0, 40, 0.0f),  v(31, 0, 40, 0.0f), v(32, 0, 40, 0.0f),
        v(33, 0, 0),         v(33, 0, 1),         v(34),               v(35, 0, 0, 2.0f, 0.0f, 30, 0),
        v(35, 0, 1, 2.0f, 0.0f, 30, 0), v(38),    v(39),               v(40, 0, 1),        v(40, 0, 3),
        v(50, 0, 0, 0.0f),   v(52, 0, 0, 0.0f, 0.05f), v(56),          v(58, 0, 3),        v(59),
        v(70),               v(71, 0, 0, 0.0f, 0.3f), v(72),           v(73),              v(101),
        v(102),              v(104, 0, 0, 0.0f),  v(105),              v(106),             v(107),
        v(108),              v(109),              v(110),              v(127, 0, 1),       v(128),
        v(129),              v(130),              v(133, 0, 0, 0.0f),  v(134, 0, 0, 0.0f), v(135, 0, 0, 0.0f),
        v(140, 0, 3, 0.0f),  v(140, 0, 4, 0.0f),  v(140, 0, 5, 0.0f),  v(160, 0, 0, 0.0f), v(166, 0, 0, 0.0f),
        v(199, 0, 0, 0.0f),  v(200, 0, 2, 0.5f, 0.05f), v(201, 1, 0, 12.3f, 0.0f, 0, 2), v(201, 3, 0, 250.0f, 0.0f, 0, 3),
        v(203, 0, 5),        v(300, 0, 0, 60.0f),
    };
}

class EffectContactSheetTest : public testsupport::HeadlessFixture
{
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        const std::string folder = platform::os::ExecutableFolder();
        if (!std::filesystem::exists(folder + "/data.bin"))
            GTEST_SKIP() << "no generated data.bin beside " << folder;
        ResetGameProgram();
        System().SetCurrentFolder(folder);
        Brimel::File::SetArchiveMountSlot(15, "data", "data.bin");
        Brimel::File::InitFileSystem();
        platform::WindowSettings window;
        window.width = kScreenW;
        window.height = kScreenH;
        window.backgroundColor = kBackdrop;
        ASSERT_TRUE(System().Start(window));
        SetSpriteSheetCount(450);
        BuildObjectPools();
        LoadSheets();
    }

    void TearDown() override
    {
        m_Loads.FinishWithin(2000);
        platform::WaitForLoadingThread();
        ReleaseSpriteSheetTable();
        ResetApplicationState();
        g_GameHooks = GameHooks {};
        HeadlessFixture::TearDown();
    }

    // The effect sheets as the stage loads its definition sheets (alpha blend with brightness
    // x 4, so colour 64 is neutral), the wipe picture as the game start loads it.
    void LoadSheets()
    {
        ASSERT_TRUE(LoadDotSpriteDefs());
        ASSERT_TRUE(LoadSystemSpriteDefs());
        ASSERT_TRUE(LoadBg01SpriteDefs());
        for (const int slot : {27, 47, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 68, 69, 70,
                               72, 73, 74, 75, 77, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 95, 237, 257,
                               260, 261, 262, 263}) {
            const SpriteSheetDef* def = SpriteSheetDefForSlot(slot);
            ASSERT_NE(def, nullptr) << slot;
            ASSERT_TRUE(AsyncLoadSpriteSheetFromDef(m_Loads, *def, SpriteSheetTable[static_cast<std::size_t>(slot)],
                                                    true, 6));
        }
        for (const int slot : {16, 18})
            AsyncLoadSpriteSheet(m_Loads, SpriteImagePathForSlot(slot), SpriteSheetTable[static_cast<std::size_t>(slot)],
                                 true, 6);
        ASSERT_TRUE(gamerun::WaitForLoading([this] { return m_Loads.IsAllLoaded(); }));
        platform::SetUseASyncLoadFlag(false);
        LoadSpriteSheet("img/system/wipe.png", SpriteSheetTable[12], false);
    }

    // A faint grid over the backdrop, so dark and transparent effects still show.
    void Backdrop()
    {
        Graphics().ClearScreen();
        for (int x = 0; x < kScreenW; x += 20)
            Graphics().FillBox(x, 0, x + 1, kScreenH, kBackdropLine);
        for (int y = 0; y < kScreenH; y += 20)
            Graphics().FillBox(0, y, kScreenW, y + 1, kBackdropLine);
    }

    // Flushes the queue over the backdrop and copies the screen's box into the sheet at (dx, dy),
    // shrunk by `shrink` (box filter).
    void Capture(platform::Bitmap& sheet, int sx, int sy, int w, int h, int shrink, int dx, int dy)
    {
        Backdrop();
        FlushDrawQueue();
        Graphics().Flip(); // also forgets the frame's quad log
        const std::vector<std::uint32_t>& px = Graphics().Pixels();
        for (int y = 0; y < h / shrink; ++y)
            for (int x = 0; x < w / shrink; ++x) {
                std::uint32_t sum[3] = {0, 0, 0};
                for (int j = 0; j < shrink; ++j)
                    for (int i = 0; i < shrink; ++i) {
                        const std::uint32_t p =
                            px[static_cast<std::size_t>((sy + y * shrink + j) * kScreenW + sx + x * shrink + i)];
                        sum[0] += (p >> 16) & 0xFF;
                        sum[1] += (p >> 8) & 0xFF;
                        sum[2] += p & 0xFF;
                    }
                const std::uint32_t n = static_cast<std::uint32_t>(shrink * shrink);
                sheet.pixels[static_cast<std::size_t>((dy + y) * sheet.width + dx + x)] =
                    0xFF000000u | (sum[0] / n) << 16 | (sum[1] / n) << 8 | sum[2] / n;
            }
    }

    static std::uint64_t InkOf(const platform::Bitmap& b, int x0, int y0, int w, int h)
    {
        std::uint64_t n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                const std::uint32_t p = b.pixels[static_cast<std::size_t>(y * b.width + x)];
                n += (p != kBackdrop && p != kBackdropLine) ? 1 : 0;
            }
        return n;
    }

    Brimel::Resource::AsyncLoadResourceList m_Loads;
};

TEST_F(EffectContactSheetTest, EveryEffectKindAndWipePattern)
{
    const std::vector<Variant> variants = Variants();
    const int groupW = kTile * static_cast<int>(kAges.size()) + 8;
    const int effectRows = (static_cast<int>(variants.size()) + kGroupsPerRow - 1) / kGroupsPerRow;
    const int wipeGroupW = kWipeTileW * static_cast<int>(kWipeFrames.size()) + 8;
    const int wipeTop = effectRows * (kTile + 8) + 16;
    const int wipeRows = 10; // patterns 0-19, two per row
    platform::Bitmap sheet;
    sheet.width = std::max(groupW * kGroupsPerRow, wipeGroupW * 2);
    sheet.height = wipeTop + wipeRows * (kWipeTileH + 8);
    sheet.pixels.assign(static_cast<std::size_t>(sheet.width * sheet.height), kSheetGround);

    // Effects: the heroine and the decoy stand on the tile's centre (kinds 7 and 73 draw there).
    cPlayerObj.committedX = cDecoiObj.committedX = kScreenW / 2.0f;
    cPlayerObj.committedY = cDecoiObj.committedY = kScreenH / 2.0f + 30.0f;
    cDecoiObj.active = 1;
    std::vector<std::uint64_t> firstAgeInk;
    for (std::size_t n = 0; n < variants.size(); ++n) {
        const Variant& variant = variants[n];
        Brimel::SeedRandom(std::mt19937::default_seed);
        g_CharacterManager.ClearEffects();
        for (const auto& e : g_CharacterManager.effects)
            e->keep = 0;
        g_CharacterManager.CreateEffect(variant.request);
        const int gx = static_cast<int>(n % kGroupsPerRow) * groupW;
        const int gy = static_cast<int>(n / kGroupsPerRow) * (kTile + 8);
        int age = 0;
        for (std::size_t a = 0; a < kAges.size(); ++a) {
            while (age < kAges[a]) {
                ClearDrawQueue();
                g_CharacterManager.UpdateAndDrawEffects();
                ++age;
            }
            const int tx = gx + static_cast<int>(a) * kTile;
            Capture(sheet, kScreenW / 2 - kTile / 2, kScreenH / 2 - kTile / 2, kTile, kTile, 1, tx, gy);
            if (a == 0)
                firstAgeInk.push_back(InkOf(sheet, tx, gy, kTile, kTile));
            Label(sheet, tx + 3, gy + kTile - 12, std::string("@").append(std::to_string(kAges[a])), 1);
        }
        Label(sheet, gx + 3, gy + 3, std::to_string(variant.kind) + "/" + std::to_string(variant.subtype));
    }

    // Wipes over the backdrop; the effect pass runs first, as in a scene's draw.
    for (int pattern = 0; pattern < 20; ++pattern) {
        Brimel::SeedRandom(std::mt19937::default_seed);
        g_CharacterManager.ClearEffects();
        for (const auto& e : g_CharacterManager.effects)
            e->keep = 0;
        g_WipeManager.WipeSet(pattern);
        const int gx = (pattern % 2) * wipeGroupW;
        const int gy = wipeTop + (pattern / 2) * (kWipeTileH + 8);
        int frame = 0; // pattern 3 restarts its own counter, so the frames are counted here
        for (std::size_t f = 0; f < kWipeFrames.size(); ++f) {
            for (; frame <= kWipeFrames[f]; ++frame) {
                ClearDrawQueue();
                g_CharacterManager.UpdateAndDrawEffects();
                g_WipeManager.Draw();
            }
            const int tx = gx + static_cast<int>(f) * kWipeTileW;
            Capture(sheet, 0, 0, kScreenW, kScreenH, 4, tx, gy);
            Label(sheet, tx + 3, gy + kWipeTileH - 12, std::string("@").append(std::to_string(kWipeFrames[f])), 1);
        }
        Label(sheet, gx + 3, gy + 3, std::to_string(pattern));
    }

    const std::filesystem::path shots = std::filesystem::path(platform::os::ExecutableFolder()) / "screenshots";
    std::filesystem::create_directories(shots);
    ASSERT_TRUE(toolkit::WritePngFile((shots / "effects_contact_sheet.png").string(), sheet));

    // Every variant that draws at its first frame left ink in its tile (the emitters, the mote
    // that starts at alpha 0, the fade kind without a height and the square that starts clear
    // draw nothing yet).
    for (std::size_t n = 0; n < variants.size(); ++n) {
        const int kind = variants[n].kind;
        const bool blankAtFirst = kind == 25 || kind == 26 || kind == 104 || kind == 52 || kind == 300;
        if (!blankAtFirst) {
            EXPECT_GT(firstAgeInk[n], 0u) << "kind " << kind << " subtype " << variants[n].subtype;
        }
    }
    // A covered wipe frame is one colour: pattern 6 black at frame 70, pattern 10 white, pattern
    // 0 uncovered again (the backdrop) by frame 45.
    const auto wipePixel = [&](int pattern, int frameIndex, int x, int y) {
        const int gx = (pattern % 2) * wipeGroupW + frameIndex * kWipeTileW;
        const int gy = wipeTop + (pattern / 2) * (kWipeTileH + 8);
        return sheet.pixels[static_cast<std::size_t>((gy + y) * sheet.width + gx + x)];
    };
    EXPECT_EQ(wipePixel(6, 4, 80, 60), 0xFF000000u);
    EXPECT_EQ(wipePixel(10, 4, 80, 60), 0xFFFFFFFFu);
    EXPECT_EQ(wipePixel(12, 4, 80, 60), 0xFFFFFFFFu);
    EXPECT_NE(wipePixel(0, 3, 80, 60), 0xFF000000u);
}

} // namespace
