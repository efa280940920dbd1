// Coins: none picked up before its 20th update even when spawned on the heroine; which bodies
// pick one up (the decoy only while out, the mirrored body only while active); the purse's cap
// with the slot's total counting on; the pick-up's sparkles, sound and return to the pool; the
// bouncing coin's hop rule, slow-down and homing; the sparkling coin's drift, slow-down, homing
// and rising sparkles; and the two pictures a coin is drawn with.
#include "actors/CollectibleTestFixture.hpp"

#include "brimel/math/Random.hpp"
#include "brimel/sprite/DrawQueue.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"

#include <cmath>
#include <random>

namespace {

using collectibletest::CollectibleTest;

class CoinTest : public CollectibleTest
{
protected:
    void SetUp() override
    {
        CollectibleTest::SetUp();
        EmptyCoinPool();
    }

    // One coin pass as the stage runs it: the contact reset, then the update.
    static void CoinUpdate(Coin& c)
    {
        c.ResetContactFlags();
        c.Update();
    }
};

TEST_F(CoinTest, NoneCollectedBeforeItsTwentiethUpdateEvenSpawnedOnTheHeroine)
{
    const cPlayer& her = cPlayerObj;
    Coin& coin = SpawnCoin(her.x, her.y, 1);
    for (int frame = 1; frame <= 19; ++frame) {
        Frame();
        ASSERT_TRUE(coin.active) << "update " << frame;
    }
    EXPECT_EQ(coin.frameCounter, 19);
    EXPECT_EQ(g_SaveData.LiveMoney, 0);
    Frame();
    EXPECT_FALSE(coin.active);
    EXPECT_EQ(g_SaveData.LiveMoney, 1);
    EXPECT_EQ(g_SaveData.TotalCoins[0], 1u);
}

// The heroine stands far off; the decoy and the mirrored body are out or not, on the coin or not.
// An absent body's box stays where it was last: it must collect nothing.
TEST_F(CoinTest, TheDecoyAndTheMirroredBodyCollectOnlyWhilePresent)
{
    struct Case
    {
        const char* what;
        bool decoyOut;
        bool decoyOnCoin;
        bool mirroredActive;
        bool mirroredOnCoin;
        bool collected;
    };
    constexpr std::array<Case, 6> kCases {{
        {"decoy out on the coin", true, true, false, false, true},
        {"decoy in, its box left on the coin", false, true, false, false, false},
        {"decoy out elsewhere", true, false, false, false, false},
        {"mirrored body active on the coin", false, false, true, true, true},
        {"mirrored body gone, its box left on the coin", false, false, false, true, false},
        {"mirrored body active elsewhere", false, false, true, false, false},
    }};
    Place(cPlayerObj, 400, 436);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EmptyCoinPool();
        Coin& coin = SpawnCoin(200.0f, 200.0f, 1);
        coin.frameCounter = Coin::kFirstCollectableUpdate - 1;
        cDecoiObj.active = c.decoyOut ? 1 : 0;
        Place(cDecoiObj, c.decoyOnCoin ? 210 : 300, 200);
        cBinarySlimeObj.active = c.mirroredActive ? 1 : 0;
        Place(cBinarySlimeObj, c.mirroredOnCoin ? 190 : 320, 210);
        CoinUpdate(coin);
        EXPECT_EQ(coin.active == 0, c.collected);
        EXPECT_EQ(g_SaveData.LiveMoney, c.collected ? 1 : 0);
    }
}

// Boxes that only touch at the edge still count for a coin (the test is inclusive).
TEST_F(CoinTest, AHeroineTouchingTheCoinsEdgeCollectsIt)
{
    Coin& coin = SpawnCoin(200.0f, 200.0f, 1);
    coin.frameCounter = 19;
    // Her box's left edge (x - 10) on the coin's right edge (x + 16).
    Place(cPlayerObj, 226, 200);
    CoinUpdate(coin);
    EXPECT_FALSE(coin.active);
    Coin& apart = SpawnCoin(200.0f, 200.0f, 1);
    apart.frameCounter = 19;
    Place(cPlayerObj, 227, 200);
    CoinUpdate(apart);
    EXPECT_TRUE(apart.active);
}

TEST_F(CoinTest, LiveMoneyStopsAtItsCapWhileTheSlotsTotalGrows)
{
    struct Case
    {
        int liveBefore;
        int liveAfter;
    };
    constexpr std::array<Case, 3> kCases {{{0, 1}, {999'998, 999'999}, {999'999, 999'999}}};
    g_SaveData.CurrentSlot = 2;
    g_SaveData.TotalCoins[2] = 4'000'000u;
    std::uint32_t total = g_SaveData.TotalCoins[2];
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.liveBefore);
        g_SaveData.LiveMoney = c.liveBefore;
        SpawnCoin(10.0f, 10.0f, 1).Collect();
        EXPECT_EQ(g_SaveData.LiveMoney, c.liveAfter);
        EXPECT_EQ(g_SaveData.TotalCoins[2], ++total);
    }
    EXPECT_EQ(g_SaveData.TotalCoins[0], 0u);
}

TEST_F(CoinTest, CollectingMakesSixSparklesRequestsSound14AndFreesTheRecord)
{
    LoadSoundPlayers({eSePlayer::JemS});
    Coin& coin = SpawnCoin(200.0f, 200.0f, 3, 2.0f, 1.5f);
    coin.frameCounter = 33;
    Brimel::RandomGenerator draws = Brimel::GetRandomGenerator();
    const std::int32_t from = g_CharacterManager.effectCursor;
    cSEManager::CoolDown[14] = 0;
    coin.Collect();

    const std::vector<const cEffect*> sparkles = EffectsFrom(from);
    ASSERT_EQ(sparkles.size(), 6u);
    for (const cEffect* e : sparkles) {
        // Each sparkle draws its x offset, its y offset, then its angle.
        const float dx = static_cast<float>(static_cast<int>((draws() >> 1) % 31u) - 15);
        const float dy = static_cast<float>(static_cast<int>((draws() >> 1) % 31u) - 15);
        const auto angle = static_cast<float>((draws() >> 1) % 65537u);
        EXPECT_EQ(e->type, 1);
        EXPECT_EQ(e->x, 200.0f + dx);
        EXPECT_EQ(e->y, 200.0f + dy);
        EXPECT_EQ(e->moveAngle, angle);
        EXPECT_EQ(e->speed, 1.0f);
        EXPECT_EQ(e->cell, 0);
        EXPECT_EQ(e->scale, 0.4f);
        EXPECT_EQ(e->life, 40);
    }
    EXPECT_TRUE(Brimel::GetRandomGenerator() == draws);
    EXPECT_EQ(TakePlayed(), std::vector<std::string> {"SE/jem_s.wav"});
    EXPECT_GT(cSEManager::CoolDown[14], 0);
    EXPECT_FALSE(coin.active);
    EXPECT_EQ(coin.param, 0);
    EXPECT_EQ(coin.frameCounter, 0);
    EXPECT_EQ(coin.speed, 0.0f);
    EXPECT_EQ(coin.direction, 0.0f);
}

// The hop of a bouncing coin: back on the ground, the upward speed turns down by 0.8, and a hop
// slighter than 0.3 ends.
TEST_F(CoinTest, TheBouncingCoinsHopTurnsOnTheGround)
{
    struct Case
    {
        float height;
        float heightSpeed;
        float heightAfter;
        float heightSpeedAfter;
    };
    constexpr std::array<Case, 4> kCases {{
        {-10.0f, 2.0f, -7.6f, 2.4f},  // in the air, falling back
        {-1.0f, 2.0f, 0.0f, -1.92f}, // lands: turned and damped
        {-0.2f, 0.0f, 0.0f, -0.32f}, // lands slowly: still a small hop
        {-0.1f, -0.1f, 0.0f, 0.0f},  // lands slower still: the hop ends
    }};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.heightSpeed);
        Coin& coin = SpawnCoin(200.0f, 100.0f, 0, 0.0f, 0.0f);
        coin.phase = 1;
        coin.frameCounter = 3;
        coin.height = c.height;
        coin.heightSpeed = c.heightSpeed;
        coin.Action();
        EXPECT_FLOAT_EQ(coin.height, c.heightAfter);
        EXPECT_FLOAT_EQ(coin.heightSpeed, c.heightSpeedAfter);
        EXPECT_EQ(coin.phase, 1);
    }
}

TEST_F(CoinTest, TheBouncingCoinSlowsThenHomesOnTheHeroine)
{
    Place(cPlayerObj, 80, 436);
    Coin& coin = SpawnCoin(300.0f, 200.0f, 0, 3.0f, 0.0f);
    // First action: a hop up, world collision on, counters from 0.
    coin.noWorldCollision = 1;
    coin.Action();
    EXPECT_EQ(coin.phase, 1);
    EXPECT_EQ(coin.heightSpeed, -7.0f);
    EXPECT_EQ(coin.noWorldCollision, 0);
    EXPECT_EQ(coin.frameCounter, 0);
    EXPECT_FLOAT_EQ(coin.nextX, 303.0f);

    // Flight at its speed while its frame count is up to 9 (ten more frames), then it brakes by
    // 0.8 and turns to homing.
    int frames = 0;
    while (coin.phase == 1 && frames < 30) {
        Frame();
        ++frames;
        if (coin.phase == 1) {
            EXPECT_EQ(coin.speed, 3.0f);
        }
    }
    EXPECT_EQ(frames, 11);
    EXPECT_EQ(coin.phase, 2);
    EXPECT_FLOAT_EQ(coin.speed, 2.4f);

    // Homing: through the world, faster by 0.3 a frame, until it reaches her.
    float distance = CharacterManager::Distance(coin.x, coin.y, cPlayerObj.x, cPlayerObj.y);
    float speed = coin.speed;
    for (int i = 0; i < 200 && coin.active; ++i) {
        Frame();
        if (!coin.active)
            break;
        EXPECT_EQ(coin.noWorldCollision, 1);
        EXPECT_FLOAT_EQ(coin.speed, speed <= 20.0f ? speed + 0.3f : speed);
        speed = coin.speed;
        const float now = CharacterManager::Distance(coin.x, coin.y, cPlayerObj.x, cPlayerObj.y);
        if (i > 20) {
            EXPECT_LT(now, distance + 1.0f);
        }
        distance = now;
    }
    EXPECT_FALSE(coin.active);
    EXPECT_EQ(g_SaveData.LiveMoney, 1);
}

TEST_F(CoinTest, TheSparklingCoinSlowsByPoint16AndHomesAfterFifty)
{
    Place(cPlayerObj, 80, 436);
    Coin& coin = SpawnCoin(300.0f, 200.0f, 3, 0.0f, 0.0f);
    Brimel::RandomGenerator draws = Brimel::GetRandomGenerator();
    int sparkles = 0;
    for (int update = 0; update < 60; ++update) {
        // The action of update n sees the frame count n, then the update makes it n + 1.
        const std::int32_t from = g_CharacterManager.effectCursor;
        coin.Action();
        if (update == 1) {
            EXPECT_EQ((draws() >> 1) % 65537u, static_cast<std::uint32_t>(coin.angle));
            EXPECT_FLOAT_EQ(coin.speed, 5.0f - 0.16f);
        }
        if (update >= 1 && update <= 30) {
            EXPECT_NEAR(coin.speed, std::max(0.0f, 5.0f - 0.16f * static_cast<float>(update)), 1e-4f) << update;
        }
        if (update > 30 && update <= 50) {
            EXPECT_NEAR(coin.speed, 0.2f, 1e-4f) << update;
        }
        EXPECT_EQ(coin.noWorldCollision, update > 50 ? 1 : 0) << update;
        if (update > 50) {
            EXPECT_NEAR(coin.speed, 0.2f + 0.2f * static_cast<float>(update - 50), 1e-4f) << update;
        }
        const float xAtUpdate = coin.x;
        coin.ResetContactFlags();
        coin.Update();
        coin.PostUpdate();
        // A rising sparkle every sixth update: an x offset, then a rise speed drawn.
        for (const cEffect* e : EffectsFrom(from)) {
            ++sparkles;
            EXPECT_EQ(coin.frameCounter % 6, 0);
            const float dx = static_cast<float>(static_cast<int>((draws() >> 1) % 21u) - 10);
            const float rise = static_cast<float>(((draws() >> 1) & 3u) + 2u);
            EXPECT_EQ(e->x, xAtUpdate + dx) << update;
            EXPECT_EQ(e->speed, rise);
            EXPECT_EQ(e->moveAngle, static_cast<float>(0xC000));
            EXPECT_EQ(e->cell, 9);
        }
    }
    EXPECT_EQ(sparkles, 10);
    EXPECT_TRUE(Brimel::GetRandomGenerator() == draws);
}

TEST_F(CoinTest, CoinsAreDrawnFromTheCoinAndTheSparklingCoinPictures)
{
    LoadSheetCells(248, 2, 32, 32);
    LoadSheetCells(63, 8, 32, 32);
    SetView(32.0f, 64.0f);
    Coin& resting = SpawnCoin(200.0f, 300.0f, 1);
    resting.red = 70;
    Coin& sparkling = SpawnCoin(100.0f, 150.0f, 3);
    sparkling.height = -6.0f;
    g_DrawQueue.clear();
    resting.Draw();
    sparkling.Draw();
    ASSERT_EQ(g_DrawQueue.size(), 2u);
    const DrawCommand& a = g_DrawQueue[0];
    EXPECT_EQ(a.sheet, SpriteSheetAt(248));
    EXPECT_EQ(a.cell, 1);
    EXPECT_EQ(a.x, 200.0f - 4.0f - 32.0f);
    EXPECT_EQ(a.y, 300.0f - 4.0f - 64.0f);
    EXPECT_FALSE(a.centred);
    EXPECT_EQ(a.scaleX, 1.0f);
    EXPECT_EQ(a.priority, 39768);
    EXPECT_EQ(a.colour, 0xFF464040u);
    const DrawCommand& b = g_DrawQueue[1];
    EXPECT_EQ(b.sheet, SpriteSheetAt(63));
    EXPECT_EQ(b.cell, 1);
    EXPECT_EQ(b.x, 100.0f - 10.0f - 32.0f);
    EXPECT_EQ(b.y, 150.0f - 6.0f - 10.0f - 64.0f);
    EXPECT_EQ(b.scaleX, 0.5f);
    EXPECT_EQ(b.colour, 0xF0464696u);
}

} // namespace
