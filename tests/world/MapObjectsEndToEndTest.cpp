// Map objects end to end in the whole game on the headless backend: a compiled one-room stage
// opened as the stage select will open it, with small test classes placed under real kind ids
// (each acting through one movement primitive and drawn with DrawBody). Real frames run the
// objects onto blocks and platforms, into a wall and a pit, bounce one in the view, push two
// apart and carry the heroine on a moving block; then scripted shots defeat a vulnerable object.
// A contact sheet of the run is written to screenshots/. Skipped without the generated data.
#include "support/StageSceneFixture.hpp"

#include "WorldFixture.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "actors/bodies/cPlayerBullet.hpp"
#include "app/SaveData.hpp"
#include "app/cSEManager.hpp"
#include "brimel/math/Angle.hpp"
#include "world/CharacterManager.hpp"
#include "world/ObjectFactory.hpp"
#include "world/cStageCamera.hpp"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

constexpr int kWorld = 9;
constexpr int kStage = 3;
constexpr int kEnemySheet = 18; // the common enemies' picture, painted in coloured squares

// A test object drawn as one 32-px square of the enemies' sheet stretched over its box.
class ShownObject : public cEnemyObjectBase
{
public:
    explicit ShownObject(int column) : m_Column(column) {}
    void Draw() override
    {
        srcRect = {static_cast<float>(m_Column * 32), 64.0f, 32.0f, 32.0f};
        dstRect = {x - halfSizeX - g_StageCamera.ScrollX, y - halfSizeY - g_StageCamera.ScrollY, 2.0f * halfSizeX,
                   2.0f * halfSizeY};
        DrawBody(kEnemySheet);
    }

private:
    int m_Column;
};

class Faller : public ShownObject
{
public:
    Faller() : ShownObject(1) {}
    void Action() override { MoveWithGravity(); }
};

class Walker : public ShownObject
{
public:
    Walker() : ShownObject(3) {}
    void Action() override { MoveWithGravity(); }
};

class Bouncer : public ShownObject
{
public:
    Bouncer() : ShownObject(5) { pushable = 0; }
    void Action() override { MoveBounceInView(); }
};

class Pusher : public ShownObject
{
public:
    Pusher() : ShownObject(7) {}
    void Action() override { MoveWithGravity(); }
};

class Target : public ShownObject
{
public:
    Target() : ShownObject(9) {}
    void Action() override { MoveWithGravity(); }
};

// A moving block: slides along and takes the heroine with it while she stands on its top.
class Carrier : public ShownObject
{
public:
    Carrier() : ShownObject(11) {}
    void Action() override
    {
        MoveBySpeed();
        const cPlayer::Box& her = cPlayerObj.HitBox;
        if (her.right >= boxLeft && her.left <= boxRight && her.bottom >= boxTop - 8.0f && her.bottom <= boxTop + 4.0f)
            CarryPlayer();
    }
};

template <typename T>
std::unique_ptr<cEnemyObjectBase> Make()
{
    return std::make_unique<T>();
}

template <typename T>
T* Find()
{
    for (const auto& o : g_CharacterManager.objects)
        if (auto* t = dynamic_cast<T*>(o.get()))
            return t;
    return nullptr;
}

template <typename T>
std::vector<T*> FindAll()
{
    std::vector<T*> out;
    for (const auto& o : g_CharacterManager.objects)
        if (auto* t = dynamic_cast<T*>(o.get()))
            out.push_back(t);
    return out;
}

// Pictures side by side at half size, `columns` to a row.
platform::Bitmap ContactSheet(const std::vector<platform::Bitmap>& pictures, int columns)
{
    platform::Bitmap sheet;
    if (pictures.empty())
        return sheet;
    const int tileW = pictures[0].width / 2;
    const int tileH = pictures[0].height / 2;
    const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
    sheet.width = tileW * columns;
    sheet.height = tileH * rows;
    sheet.pixels.assign(static_cast<std::size_t>(sheet.width * sheet.height), 0xFF202020u);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const platform::Bitmap& p = pictures[i];
        const int ox = static_cast<int>(i) % columns * tileW;
        const int oy = static_cast<int>(i) / columns * tileH;
        for (int y = 0; y < tileH; ++y)
            for (int x = 0; x < tileW; ++x) {
                // The average of each 2 x 2 block, channel by channel.
                std::uint32_t sum[4] = {};
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) {
                        const std::uint32_t c = p.pixels[static_cast<std::size_t>((2 * y + dy) * p.width + 2 * x + dx)];
                        for (int k = 0; k < 4; ++k)
                            sum[k] += (c >> (8 * k)) & 0xFFu;
                    }
                std::uint32_t out = 0;
                for (int k = 0; k < 4; ++k)
                    out |= (sum[k] / 4) << (8 * k);
                sheet.pixels[static_cast<std::size_t>((oy + y) * sheet.width + ox + x)] = out;
            }
    }
    return sheet;
}

class MapObjectsEndToEndTest : public testsupport::StageSceneFixture
{
protected:
    void SetUp() override
    {
        StageSceneFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(SetObjectCreator("Yajirusi", &Make<Faller>));
        ASSERT_TRUE(SetObjectCreator("ScreenOutChangeMap", &Make<Walker>));
        ASSERT_TRUE(SetObjectCreator("HistoryDrawObject", &Make<Bouncer>));
        ASSERT_TRUE(SetObjectCreator("AkaMahoutukai", &Make<Pusher>));
        ASSERT_TRUE(SetObjectCreator("NormalUsagi", &Make<Target>));
        ASSERT_TRUE(SetObjectCreator("PushBlock", &Make<Carrier>));
        WriteStage(kWorld, kStage, worldtest::CompileTestStage("map_objects.stage"));
    }

    platform::Bitmap Picture()
    {
        Graphics().SetRasterise(true);
        Frame();
        Graphics().SetRasterise(false);
        platform::Bitmap picture;
        picture.width = Graphics().Width();
        picture.height = Graphics().Height();
        picture.pixels = Graphics().FrontPixels();
        return picture;
    }
};

TEST_F(MapObjectsEndToEndTest, ObjectsMoveCollideCarryAndAreShotDown)
{
    ASSERT_TRUE(StartGame());
    OpenStage(kWorld, kStage);
    ASSERT_TRUE(FramesUntilReady());
    ASSERT_EQ(g_StageScene.State, StageSceneState::Play);

    const std::vector<Faller*> fallers = FindAll<Faller>();
    const std::vector<Walker*> walkers = FindAll<Walker>();
    const std::vector<Pusher*> pushers = FindAll<Pusher>();
    Bouncer* bouncer = Find<Bouncer>();
    Carrier* carrier = Find<Carrier>();
    Target* target = Find<Target>();
    ASSERT_EQ(fallers.size(), 2u);
    ASSERT_EQ(walkers.size(), 2u);
    ASSERT_EQ(pushers.size(), 2u);
    ASSERT_TRUE(bouncer && carrier && target);
    Walker& wallWalker = walkers[0]->x < walkers[1]->x ? *walkers[0] : *walkers[1];
    Walker& pitWalker = &wallWalker == walkers[0] ? *walkers[1] : *walkers[0];

    std::vector<platform::Bitmap> pictures;
    pictures.push_back(Picture());

    const float carrierStart = carrier->x;
    float heroineOffset = 0.0f;
    int offsetChanges = 0;
    float heroineFurthest = 0.0f;
    float wallWalkerFurthest = 0.0f;
    std::set<int> bouncerHeadings;
    for (int frame = 1; frame <= 300; ++frame) {
        Frame();
        // Once she stands on the block (at once, or after her first fall) she moves with it; it
        // carries her before its own collision, so on the frame the column stops it she has
        // gone one step further.
        if (frame == 20)
            heroineOffset = cPlayerObj.x - carrier->x;
        if (frame > 20 && std::fabs(cPlayerObj.x - carrier->x - heroineOffset) > 0.01f) {
            ++offsetChanges;
            heroineOffset = cPlayerObj.x - carrier->x;
        }
        heroineFurthest = std::max(heroineFurthest, cPlayerObj.x);
        wallWalkerFurthest = std::max<float>(wallWalkerFurthest, wallWalker.x);
        bouncerHeadings.insert(bouncer->angle);
        // The bouncer never leaves the view.
        ASSERT_GE(bouncer->x + bouncer->halfSizeX, -8.0f) << frame;
        ASSERT_LE(bouncer->x - bouncer->halfSizeX, 488.0f) << frame;
        ASSERT_GE(bouncer->y + bouncer->halfSizeY, -8.0f) << frame;
        ASSERT_LE(bouncer->y - bouncer->halfSizeY, 488.0f) << frame;
        if (frame == 60 || frame == 230)
            pictures.push_back(Picture());
    }

    // Falling: onto the top of the stacked column (never into it) and onto the platform.
    const Faller& onColumn = *(fallers[0]->x > fallers[1]->x ? fallers[0] : fallers[1]);
    const Faller& onPlatform = *(fallers[0]->x > fallers[1]->x ? fallers[1] : fallers[0]);
    EXPECT_EQ(onColumn.y, 128.0f - 16.0f);
    EXPECT_EQ(onPlatform.y, 224.0f - 16.0f);
    EXPECT_EQ(onColumn.onGround, 1);
    EXPECT_EQ(onPlatform.onGround, 1);

    // Walking: into the wall's face (column 5, from x 160) and back; into the pit and between
    // its walls (columns 5 and 9 of row 13).
    EXPECT_EQ(wallWalkerFurthest, 160.0f - 16.0f);
    EXPECT_EQ(wallWalker.y, 416.0f - 16.0f);
    EXPECT_EQ(pitWalker.y, 448.0f - 16.0f);
    EXPECT_GE(pitWalker.x, 192.0f + 16.0f);
    EXPECT_LE(pitWalker.x, 288.0f - 16.0f);

    // Bouncing: the heading has been mirrored at the view's edges several times.
    EXPECT_GE(bouncerHeadings.size(), 3u);

    // Pushed apart: the two heavy objects no longer overlap and stand on the floor.
    EXPECT_GT(CharacterManager::Distance(pushers[0]->x, pushers[0]->y, pushers[1]->x, pushers[1]->y),
              pushers[0]->radius + pushers[1]->radius);
    EXPECT_EQ(pushers[0]->y, 416.0f - 44.0f);
    EXPECT_EQ(pushers[1]->y, 416.0f - 44.0f);

    // Carried: the heroine went along with the block to the column (x 320), where it turned.
    EXPECT_EQ(carrier->speed, -1.0f);
    EXPECT_LT(carrier->x, 320.0f - 13.0f);
    EXPECT_EQ(offsetChanges, 1);
    EXPECT_NEAR(heroineFurthest, 320.0f - 13.0f + heroineOffset, 0.01f);
    EXPECT_GT(heroineFurthest, carrierStart + 200.0f);

    // Shot down: a shot on the vulnerable object kills it in the next frame.
    const int moneyBefore = g_SaveData.LiveMoney;
    const std::uint32_t coinsBefore = g_SaveData.TotalCoins[static_cast<std::size_t>(g_SaveData.CurrentSlot)];
    EXPECT_EQ(target->y, 256.0f - 35.0f); // it stood on the ledge
    cPlayerBullet& shot = *g_CharacterManager.playerShots[0];
    shot.active = 1;
    shot.x = target->x - 20.0f;
    shot.y = target->y;
    shot.radius = 8;
    shot.id = 7000;
    shot.kind = 1;
    shot.damage = 2; // 1.8 to 2.2 against its 1 hit point
    shot.pierceCount = 9;
    shot.life = 10000;
    shot.knockbackPower = 6;
    shot.knockbackFrames = 5;
    pictures.push_back(Picture());
    EXPECT_EQ(shot.pierceCount, 8);
    EXPECT_EQ(target->hp, 0.0f);
    EXPECT_EQ(target->defeatFrames, 1);
    EXPECT_EQ(target->removed, 0);
    EXPECT_EQ(g_StageScene.ComboCount, 1);
    EXPECT_EQ(g_StageScene.ComboTimer, 300);
    EXPECT_EQ(g_SaveData.LiveMoney, moneyBefore + target->coinValue);
    EXPECT_EQ(g_SaveData.TotalCoins[static_cast<std::size_t>(g_SaveData.CurrentSlot)],
              coinsBefore + static_cast<std::uint32_t>(target->coinValue));
    // A defeat in view stops the play for a moment (the nearer the heroine, the longer).
    const float e = target->DistanceToCharacter(0) / 150.0f + 1.0f;
    EXPECT_GT(g_StageScene.HitStopTimer, 0);
    EXPECT_EQ(g_StageScene.HitStopTimer, static_cast<int>(7.0f / e));
    EXPECT_EQ(g_StageCamera.LockFrames, 8);
    Frame();
    EXPECT_EQ(target->removed, 0);
    Frame();
    EXPECT_EQ(target->removed, 1); // on its third frame
    EXPECT_EQ(target->defeatFrames, 3);
    // Removed objects stay listed until the world is cleared.
    EXPECT_TRUE(std::any_of(g_CharacterManager.objects.begin(), g_CharacterManager.objects.end(),
                            [&](const auto& o) { return o.get() == target; }));
    EXPECT_EQ(g_SaveData.LiveMoney, moneyBefore + target->coinValue); // paid once
    Frames(20);
    pictures.push_back(Picture());

    const platform::Bitmap sheet = ContactSheet(pictures, 3);
    EXPECT_EQ(sheet.width, 960);
    EXPECT_EQ(sheet.height, 480);
    EXPECT_TRUE(toolkit::WritePngFile(testsupport::ScreenshotFile("map_objects_contact_sheet.png"), sheet));
}

} // namespace
