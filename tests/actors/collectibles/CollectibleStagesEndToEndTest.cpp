// The demo stages of the collectibles, each played headless from its entry by its recorded input:
// 1-1's checkpoint, 1-2's camera placer, chain of three and teleport pair, 1-3's swap panel and
// marker left alone while the decoy is in; 1-8 and 1-9, which put world 1's lessons together; 2-8,
// where the mirrored body takes a moon piece and coins of its own; and 2-9, where the decoy, two
// swap panels and a teleport pair work together. Each gimmick is checked on the frame it acts;
// every moon piece, Goal on the frame of the last, the result confirmed by decide and save.dat read
// back. Each stage is played twice in one process, and both runs give the same state and the same
// quads on every frame. 1-8's run leaves a picture of its room at the start.
#include "actors/DemoStageRun.hpp"

#include "actors/collectibles/BandukeReadObj.hpp"
#include "actors/collectibles/ChuukanPoint.hpp"
#include "actors/collectibles/CollectibleHelpers.hpp"
#include "actors/collectibles/DecoiChange.hpp"
#include "actors/collectibles/WarpPoint.hpp"
#include "actors/collectibles/Coin.hpp"
#include "app/SaveData.hpp"
#include "brimel/math/Random.hpp"
#include "platform/Platform.hpp"
#include "platform/headless/HeadlessAudio.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using Point = std::pair<float, float>;
using testsupport::ChannelDecide;

// FNV-1a over the bytes of each value mixed in.
class Digest
{
public:
    template <typename T>
    void Mix(const T& value)
    {
        // Values only: an object's bytes would take in addresses.
        static_assert(std::is_trivially_copyable_v<T>);
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (const unsigned char b : bytes) {
            m_Hash ^= b;
            m_Hash *= 0x100000001B3ull;
        }
    }
    std::uint64_t Value() const { return m_Hash; }

private:
    std::uint64_t m_Hash = 0xCBF29CE484222325ull;
};

// What one run of a stage leaves: a digest of the state and of the quads of every frame, and
// what the clear wrote.
struct StageRun
{
    std::vector<std::uint64_t> states;
    std::vector<std::uint64_t> quads;
    int goalFrame = -1;
    int coinsCollected = 0;
};

class CollectibleStagesEndToEndTest : public demostage::DemoStageRun
{
protected:
    platform::headless::HeadlessAudio& Audio()
    {
        return static_cast<platform::headless::HeadlessAudio&>(platform::Audio());
    }

    static int ActiveCoins()
    {
        int n = 0;
        for (const auto& c : g_CharacterManager.coins)
            n += c->active ? 1 : 0;
        return n;
    }

    static cEnemyObjectBase* ObjectAt(int kind, float x, float y)
    {
        for (const auto& o : g_CharacterManager.objects)
            if (o->kind == kind && o->x == x && o->y == y)
                return o.get();
        return nullptr;
    }

    static std::uint64_t StateDigest()
    {
        Digest d;
        for (const cPlayer* body : {static_cast<const cPlayer*>(&cPlayerObj), static_cast<const cPlayer*>(&cDecoiObj),
                                    static_cast<const cPlayer*>(&cBinarySlimeObj)}) {
            for (const float v : {body->x, body->y, body->vx, body->vy, body->committedX, body->committedY,
                                  body->scaleX, body->scaleY, body->checkpointX, body->checkpointY})
                d.Mix(v);
            for (const std::int32_t v : {body->animationId, body->animationFrame, body->movementMode})
                d.Mix(v);
            d.Mix(body->active);
        }
        const cStageScene& scene = g_StageScene;
        for (const std::int32_t v : {scene.State, scene.MoonsCollected, scene.HitStopTimer, scene.SequencePhase,
                                     scene.SequenceFrames})
            d.Mix(v);
        d.Mix(scene.CheckpointReached);
        d.Mix(g_StageCamera.ScrollX);
        d.Mix(g_StageCamera.ScrollY);
        for (const auto& o : g_CharacterManager.objects) {
            for (const float v : std::initializer_list<float> {o->x, o->y, o->nextX, o->nextY})
                d.Mix(v);
            for (const std::int32_t v : {o->phase, o->frameCounter, o->subCounter, o->spin})
                d.Mix(v);
            d.Mix(static_cast<std::uint8_t>(o->removed));
            d.Mix(o->active);
        }
        for (const auto& c : g_CharacterManager.coins)
            if (c->active) {
                for (const float v : std::initializer_list<float> {c->x, c->y, c->height, c->speed})
                    d.Mix(v);
                d.Mix(c->frameCounter);
            }
        for (const auto& e : g_CharacterManager.effects)
            if (e->active)
                for (const float v : {e->x, e->y, e->speed})
                    d.Mix(v);
        d.Mix(g_SaveData.LiveMoney);
        d.Mix(g_SaveData.TotalCoins);
        Brimel::RandomGenerator random = Brimel::GetRandomGenerator();
        d.Mix(random());
        return d.Value();
    }

    // The quads of the frame just presented; a picture by its size, since handles are handed
    // out anew by each start of the game.
    std::uint64_t QuadDigest()
    {
        Digest d;
        for (const platform::DrawQuadRequest& q : Graphics().LastFrameQuads()) {
            int width = 0;
            int height = 0;
            Graphics().GetImageSize(q.image, width, height);
            for (const int v : {width, height, q.srcX, q.srcY, q.srcWidth, q.srcHeight, q.blendMode, q.blendParam})
                d.Mix(v);
            for (int k = 0; k < 4; ++k) {
                d.Mix(q.x[k]);
                d.Mix(q.y[k]);
            }
            for (const std::uint8_t v : {q.red, q.green, q.blue})
                d.Mix(v);
        }
        return d.Value();
    }

    // The stage from its entry by its route to Goal, then decide on the result, to the leave for
    // the stage select; `watch` runs after every frame in play. Checks the clear as it goes.
    StageRun Play(int world, int stage, const std::function<void()>& watch = {})
    {
        StageRun run;
        EXPECT_TRUE(Begin(world, stage));
        CarryOverTheWaitsDrawing();
        const int clearsBefore = g_SaveData.ClearCount[0][world][stage];
        const int moneyBefore = g_SaveData.LiveMoney;
        const std::uint32_t totalBefore = g_SaveData.TotalCoins[0];
        const int coinsBefore = ActiveCoins();
        cStageScene& scene = g_StageScene;
        EXPECT_GT(scene.MoonCount, 0);

        int moonsBefore = scene.MoonsCollected;
        for (int frame = 0; frame <= ScriptFrames() && scene.State != StageSceneState::Goal; ++frame) {
            moonsBefore = scene.MoonsCollected;
            if (frame == m_PictureFrame)
                PictureFrame(m_PictureName);
            else
                Frame();
            run.states.push_back(StateDigest());
            run.quads.push_back(QuadDigest());
            if (watch && scene.State != StageSceneState::Goal)
                watch();
        }
        EXPECT_EQ(scene.State, StageSceneState::Goal);
        run.goalFrame = ReplayData::FrameIndex;
        EXPECT_LE(run.goalFrame, ScriptFrames());
        // The goal came on the frame of the last moon piece.
        EXPECT_LT(moonsBefore, scene.MoonCount);
        EXPECT_EQ(scene.MoonsCollected, scene.MoonCount);
        run.coinsCollected = coinsBefore - ActiveCoins();
        EXPECT_GT(run.coinsCollected, 0);
        EXPECT_EQ(g_SaveData.LiveMoney, moneyBefore + run.coinsCollected);
        EXPECT_EQ(g_SaveData.TotalCoins[0], totalBefore + static_cast<std::uint32_t>(run.coinsCollected));

        // Decide on the result (pressed, and held a frame), then the wipe and the leave.
        const auto f = static_cast<std::size_t>(ReplayData::FrameIndex + 12);
        ReplayData::Channels[ChannelDecide][f] = 1;
        ReplayData::Channels[ChannelDecide][f + 1] = 2;
        ReplayData::Channels[ChannelDecide][f + 2] = 2;
        EXPECT_FALSE(Folder().Exists("save/save.dat"));
        for (int i = 0; i < 120 && scene.State != StageSceneState::LeaveToStageSelect; ++i) {
            Frame();
            run.states.push_back(StateDigest());
            run.quads.push_back(QuadDigest());
        }
        EXPECT_EQ(scene.State, StageSceneState::LeaveToStageSelect);

        // save.dat read back: one clear more, and the run's coins.
        SaveData saved;
        std::string error;
        const std::string bytes = Folder().Read("save/save.dat");
        EXPECT_EQ(saved.Decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), error),
                  eSaveLoadResult::Loaded)
            << error;
        EXPECT_EQ(saved.ClearCount[0][world][stage], clearsBefore + 1);
        EXPECT_EQ(saved.ClearMoney[0], static_cast<std::uint32_t>(moneyBefore + run.coinsCollected));
        EXPECT_EQ(saved.TotalCoins[0], totalBefore + static_cast<std::uint32_t>(run.coinsCollected));
        return run;
    }

    // The game stopped and everything back to its start, the saves gone, and the stage played
    // again: the same digests on every frame.
    void ExpectSameSecondRun(int world, int stage, const StageRun& first)
    {
        StopGame();
        std::filesystem::remove_all(Folder() / "save");
        ResetGameProgram();
        m_PictureFrame = -1;
        const StageRun second = Play(world, stage);
        ASSERT_EQ(second.states.size(), first.states.size());
        EXPECT_EQ(second.goalFrame, first.goalFrame);
        for (std::size_t i = 0; i < first.states.size(); ++i) {
            ASSERT_EQ(second.states[i], first.states[i]) << "state of frame " << i;
            ASSERT_EQ(second.quads[i], first.quads[i]) << "quads of frame " << i;
        }
    }

    // The next run rasterises its frame `frame` (counted from the first in play) into
    // screenshots/`name`.
    void TakePicture(int frame, const std::string& name)
    {
        m_PictureFrame = frame;
        m_PictureName = name;
    }

    // A teleport seen from the frames: the heroine, standing on `entry`, ends on `last`; the
    // partners in `closed` (in list order, `last` among them) close behind her, one warp sound
    // each. `at` is the replay frame it happened on, -1 while it has not.
    struct TeleportWatch
    {
        const cEnemyObjectBase* entry = nullptr;
        const cEnemyObjectBase* last = nullptr;
        std::vector<const cEnemyObjectBase*> closed;
        int warps = 0;
        int at = -1;
    };

    void Watch(TeleportWatch& t)
    {
        const cPlayer& h = cPlayerObj;
        if (t.at >= 0)
            return;
        if (t.last->phase == 0) {
            t.warps = Audio().PlayCount("SE/decoiwarp.wav");
            return;
        }
        t.at = ReplayData::FrameIndex;
        EXPECT_EQ(Point(h.x, h.y), Point(t.last->x, t.last->y));
        EXPECT_EQ(Point(h.committedX, h.committedY), Point(t.last->x, t.last->y));
        EXPECT_EQ(t.entry->phase, 0); // the point she stepped on stays open
        for (const cEnemyObjectBase* p : t.closed)
            EXPECT_EQ(p->phase, 1);
        EXPECT_EQ(Audio().PlayCount("SE/decoiwarp.wav"), t.warps + static_cast<int>(t.closed.size()));
    }

    // A checkpoint taken: its flag up, the stage's flag set, the place recorded, the fanfare.
    struct CheckpointWatch
    {
        const ChuukanPoint* flag = nullptr;
        int fanfares = 0;
        int at = -1;
    };

    void Watch(CheckpointWatch& c)
    {
        if (c.at >= 0)
            return;
        if (c.flag->phase == 0) {
            EXPECT_FALSE(g_StageScene.CheckpointReached);
            c.fanfares = Audio().PlayCount("SE/secretmoon.wav");
            return;
        }
        c.at = ReplayData::FrameIndex;
        EXPECT_EQ(c.flag->phase, 1);
        EXPECT_TRUE(g_StageScene.CheckpointReached);
        EXPECT_EQ(Point(cPlayerObj.checkpointX, cPlayerObj.checkpointY), Point(c.flag->x, c.flag->y));
        EXPECT_EQ(Audio().PlayCount("SE/secretmoon.wav"), c.fanfares + 1);
    }

private:
    // What the stage's drawing carries over from the frames that waited for its pictures: the
    // tile shimmer's timer and the minimap's fade step on every drawn frame, waiting ones too,
    // so they stand wherever the background loader's pace left them at the entry. The first run
    // notes them and the second starts from the same.
    struct DrawCarryOver
    {
        std::int32_t tileTimer = 0;
        decltype(cStageScene::TileFadeAlpha) tileAlpha {};
        std::int32_t minimapAlpha = 0;
    };

    void CarryOverTheWaitsDrawing()
    {
        cStageScene& scene = g_StageScene;
        if (!m_CarryOver) {
            m_CarryOver = DrawCarryOver {scene.TileFadeTimer, scene.TileFadeAlpha, scene.MinimapAlpha};
            return;
        }
        scene.TileFadeTimer = m_CarryOver->tileTimer;
        scene.TileFadeAlpha = m_CarryOver->tileAlpha;
        scene.MinimapAlpha = m_CarryOver->minimapAlpha;
    }

    std::optional<DrawCarryOver> m_CarryOver;
    int m_PictureFrame = -1;
    std::string m_PictureName;
};

// ---- 1-1: the checkpoint ---------------------------------------------------------------------------

TEST_F(CollectibleStagesEndToEndTest, Stage1_1TakesItsCheckpointOnTheWayAndClears)
{
    const cPlayer& h = cPlayerObj;
    const ChuukanPoint* checkpoint = nullptr;
    int takenAtFrame = -1;
    int fanfares = 0;
    // The flag measures, before the bodies move, from the point 20 px above it to the heroine's
    // hit centre as the last frame committed it.
    float distanceBefore = 0.0f;
    float distanceTwoBefore = 0.0f;
    const auto distance = [&] {
        const float dx = checkpoint->x - h.committedX;
        const float dy = checkpoint->y - 20.0f - (h.committedY + static_cast<float>(h.hitCentreOffsetY));
        return std::sqrt(dx * dx + dy * dy);
    };
    const StageRun first = Play(1, 1, [&] {
        if (!checkpoint) {
            checkpoint = dynamic_cast<const ChuukanPoint*>(FirstOfKind(ChuukanPoint::kStoredKind));
            ASSERT_NE(checkpoint, nullptr);
            EXPECT_EQ(checkpoint->phase, 0);
            EXPECT_FALSE(g_StageScene.CheckpointReached);
            fanfares = Audio().PlayCount("SE/secretmoon.wav");
            distanceBefore = distance();
            distanceTwoBefore = distanceBefore;
            return;
        }
        if (takenAtFrame < 0 && checkpoint->phase != 0) {
            // Taken as she comes within 60 px of the point above the flag, with its fanfare.
            takenAtFrame = ReplayData::FrameIndex;
            EXPECT_EQ(checkpoint->phase, 1);
            EXPECT_TRUE(g_StageScene.CheckpointReached);
            EXPECT_EQ(Point(h.checkpointX, h.checkpointY), Point(checkpoint->x, checkpoint->y));
            EXPECT_EQ(Audio().PlayCount("SE/secretmoon.wav"), fanfares + 1);
            EXPECT_LE(distanceBefore, ChuukanPoint::kTakeDistance);
            EXPECT_GT(distanceTwoBefore, ChuukanPoint::kTakeDistance); // not a frame sooner
            EXPECT_EQ(g_StageScene.MoonsCollected, 0);
        }
        distanceTwoBefore = distanceBefore;
        distanceBefore = distance();
    });
    EXPECT_GT(takenAtFrame, 0);
    ASSERT_NE(checkpoint, nullptr);
    EXPECT_EQ(checkpoint->phase, 1); // it stays taken
    EXPECT_EQ(g_StageScene.MoonCount, 2);
    ExpectSameSecondRun(1, 1, first);
}

// ---- 1-2: the camera placer, the chain of three and the pair ---------------------------------------

TEST_F(CollectibleStagesEndToEndTest, Stage1_2PlacesTheViewAndCarriesTheHeroineThroughTheChainAndThePair)
{
    const cPlayer& h = cPlayerObj;
    int frame = 0;
    const cEnemyObjectBase* placer = nullptr;
    const cEnemyObjectBase *top = nullptr, *middle = nullptr, *floor = nullptr; // channel 1, list order
    const cEnemyObjectBase *ledge = nullptr, *right = nullptr;                  // channel 0
    int warps = 0;
    Point last;
    int chainAt = -1;
    int pairAt = -1;
    bool ledgeReopened = false;
    const StageRun first = Play(1, 2, [&] {
        ++frame;
        if (frame == 1) {
            // The placer acts on the first frame in play: the view on the room's top-left cell.
            placer = FirstOfKind(225);
            ASSERT_NE(placer, nullptr);
            EXPECT_EQ(placer->removed, 1);
            EXPECT_EQ(Point(g_StageCamera.ScrollX, g_StageCamera.ScrollY), Point(480.0f, 0.0f));
            EXPECT_EQ(Point(g_StageCamera.SavedScrollX, g_StageCamera.SavedScrollY), Point(480.0f, 0.0f));
            EXPECT_EQ(g_StageCamera.BackgroundOffsetX, -160.0f);
            top = ObjectAt(WarpPoint::kStoredKind, 560.0f, 80.0f);
            middle = ObjectAt(WarpPoint::kStoredKind, 752.0f, 176.0f);
            floor = ObjectAt(WarpPoint::kStoredKind, 688.0f, 400.0f);
            ledge = ObjectAt(WarpPoint::kStoredKind, 592.0f, 272.0f);
            right = ObjectAt(WarpPoint::kStoredKind, 912.0f, 400.0f);
            ASSERT_TRUE(top && middle && floor && ledge && right);
            warps = Audio().PlayCount("SE/decoiwarp.wav");
            last = Point(h.x, h.y);
            return;
        }
        if (chainAt < 0 && floor->phase == 0 && middle->phase == 1) {
            // The floor point of the chain: through the top point to the middle one, the last of
            // the three in list order; both partners closed, two warp sounds.
            chainAt = ReplayData::FrameIndex;
            EXPECT_EQ(Point(h.x, h.y), Point(middle->x, middle->y));
            EXPECT_EQ(Point(h.committedX, h.committedY), Point(middle->x, middle->y));
            EXPECT_EQ(top->phase, 1);
            EXPECT_EQ(Audio().PlayCount("SE/decoiwarp.wav"), warps + 2);
            EXPECT_LT(last.second, 420.0f); // she came from the floor
            EXPECT_GT(last.second, 380.0f);
            EXPECT_EQ(g_StageScene.MoonsCollected, 0);
        }
        if (pairAt < 0 && ledge->phase == 1) {
            pairAt = ReplayData::FrameIndex;
            EXPECT_EQ(Point(h.x, h.y), Point(ledge->x, ledge->y));
            EXPECT_EQ(right->phase, 0);
            EXPECT_EQ(Audio().PlayCount("SE/decoiwarp.wav"), warps + 3);
            EXPECT_GT(last.first, 880.0f); // from the right end of the floor
            EXPECT_EQ(g_StageScene.MoonsCollected, 2);
        }
        if (pairAt >= 0 && ledge->phase == 0)
            ledgeReopened = true; // she has walked off it
        last = Point(h.x, h.y);
    });
    EXPECT_GT(chainAt, 0);
    EXPECT_GT(pairAt, chainAt);
    EXPECT_TRUE(ledgeReopened);
    EXPECT_EQ(g_StageScene.MoonCount, 3);
    ExpectSameSecondRun(1, 2, first);
}

// ---- 1-3: the swap panel and the marker wait for the decoy -----------------------------------------

TEST_F(CollectibleStagesEndToEndTest, Stage1_3ClimbsOverTheSwapPanelWhichWaitsForTheDecoy)
{
    const cPlayer& h = cPlayerObj;
    const DecoiChange* panel = nullptr;
    const BandukeReadObj* marker = nullptr;
    int onPanel = 0;
    const StageRun first = Play(1, 3, [&] {
        if (!panel) {
            panel = dynamic_cast<const DecoiChange*>(FirstOfKind(33));
            for (const auto& o : g_CharacterManager.objects)
                if (!marker)
                    marker = dynamic_cast<const BandukeReadObj*>(o.get());
            ASSERT_TRUE(panel && marker);
        }
        EXPECT_EQ(cDecoiObj.active, 0);
        EXPECT_EQ(panel->removed, 0);
        EXPECT_EQ(marker->near, 0);
        if (OverlapsStrict(BoxOf(*panel), BoxOf(h)))
            ++onPanel;
    });
    EXPECT_GT(onPanel, 0); // she walked over it
    EXPECT_EQ(g_StageScene.MoonCount, 3);
    ExpectSameSecondRun(1, 3, first);
}

// ---- 1-8: checkpoint, pair and platforms together ---------------------------------------------------

TEST_F(CollectibleStagesEndToEndTest, Stage1_8CombinesThePlatformsTheCheckpointAndAPairThroughTheWall)
{
    int frame = 0;
    CheckpointWatch checkpoint;
    TeleportWatch pair;
    int moonsBeforePair = -1;
    // The room before anything is taken: coins, the three moon pieces, the checkpoint, the pair.
    TakePicture(30, "collectibles_stage_1_8.png");
    const StageRun first = Play(1, 8, [&] {
        if (++frame == 1) {
            checkpoint.flag = dynamic_cast<const ChuukanPoint*>(ObjectAt(ChuukanPoint::kStoredKind, 240.0f, 400.0f));
            pair.entry = ObjectAt(WarpPoint::kStoredKind, 304.0f, 400.0f);
            pair.last = ObjectAt(WarpPoint::kStoredKind, 368.0f, 400.0f);
            ASSERT_TRUE(checkpoint.flag && pair.entry && pair.last);
            pair.closed = {pair.last};
            EXPECT_EQ(g_StageScene.MoonCount, 3);
            EXPECT_EQ(ActiveCoins(), 7);
        }
        Watch(checkpoint);
        Watch(pair);
        if (pair.at >= 0 && moonsBeforePair < 0)
            moonsBeforePair = g_StageScene.MoonsCollected;
    });
    EXPECT_GT(checkpoint.at, 0);
    EXPECT_GT(pair.at, checkpoint.at);
    EXPECT_EQ(moonsBeforePair, 1); // the corner's moon first, the two behind the wall after
    EXPECT_LE(first.goalFrame, 7200);
    EXPECT_TRUE(std::filesystem::exists(testsupport::ScreenshotFile("collectibles_stage_1_8.png")));
    ExpectSameSecondRun(1, 8, first);
}

// ---- 1-9: camera placer, checkpoint and the chain of three ------------------------------------------

TEST_F(CollectibleStagesEndToEndTest, Stage1_9PlacesTheViewThenTheChainCarriesTheHeroinePastTheWall)
{
    int frame = 0;
    CheckpointWatch checkpoint;
    TeleportWatch chain;
    int moonsBeforeChain = -1;
    const StageRun first = Play(1, 9, [&] {
        if (++frame == 1) {
            const cEnemyObjectBase* placer = FirstOfKind(225);
            ASSERT_NE(placer, nullptr);
            EXPECT_EQ(placer->removed, 1);
            EXPECT_EQ(Point(g_StageCamera.ScrollX, g_StageCamera.ScrollY), Point(480.0f, 0.0f));
            checkpoint.flag = dynamic_cast<const ChuukanPoint*>(ObjectAt(ChuukanPoint::kStoredKind, 752.0f, 400.0f));
            const cEnemyObjectBase* high = ObjectAt(WarpPoint::kStoredKind, 656.0f, 80.0f);
            chain.last = ObjectAt(WarpPoint::kStoredKind, 592.0f, 400.0f);
            chain.entry = ObjectAt(WarpPoint::kStoredKind, 688.0f, 400.0f);
            ASSERT_TRUE(checkpoint.flag && high && chain.last && chain.entry);
            chain.closed = {high, chain.last};
        }
        Watch(checkpoint);
        Watch(chain);
        if (chain.at >= 0 && moonsBeforeChain < 0)
            moonsBeforeChain = g_StageScene.MoonsCollected;
        EXPECT_EQ(g_StageCamera.ScrollX, 480.0f); // the room stays in view
    });
    EXPECT_GT(checkpoint.at, 0);
    EXPECT_GT(chain.at, checkpoint.at);
    EXPECT_EQ(moonsBeforeChain, 1);
    ExpectSameSecondRun(1, 9, first);
}

// ---- 2-8: the mirrored body's own moon piece and coins ----------------------------------------------

TEST_F(CollectibleStagesEndToEndTest, Stage2_8TheMirroredBodyTakesTheMoonPieceAndCoinsOnItsSide)
{
    const cPlayer& h = cPlayerObj;
    const cBinarySlime& m = cBinarySlimeObj;
    int frame = 0;
    const cEnemyObjectBase* itsMoon = nullptr;
    std::vector<const Coin*> itsCoins;
    int itsMoonAt = -1;
    const StageRun first = Play(2, 8, [&] {
        if (++frame == 1) {
            ASSERT_EQ(m.active, 1);
            EXPECT_EQ(h.x + m.x, 480.0f); // mirror images about the wall in the middle
            itsMoon = ObjectAt(212, 400.0f, 336.0f);
            ASSERT_NE(itsMoon, nullptr);
            for (const auto& c : g_CharacterManager.coins)
                if (c->active && c->x > 256.0f)
                    itsCoins.push_back(c.get());
            EXPECT_EQ(itsCoins.size(), 2u);
        }
        // The wall keeps the two apart: whatever is taken on the right is the mirrored body's.
        EXPECT_LT(h.x, 240.0f);
        EXPECT_GT(m.x, 240.0f);
        if (itsMoonAt < 0 && itsMoon->removed) {
            itsMoonAt = ReplayData::FrameIndex;
            EXPECT_TRUE(m.animationId == 16 || m.animationId == 17); // its moon pose
            EXPECT_EQ(g_StageScene.MoonsCollected, 1);
            EXPECT_EQ(g_StageScene.HitStopTimer, 5);
        }
    });
    EXPECT_GT(itsMoonAt, 0);
    for (const Coin* c : itsCoins)
        EXPECT_EQ(c->active, 0);
    ExpectSameSecondRun(2, 8, first);
}

// ---- 2-9: the decoy, two swap panels and a teleport pair --------------------------------------------

TEST_F(CollectibleStagesEndToEndTest, Stage2_9TheDecoyAnchorsTwoSwapsAndATeleportIntoASealedRoom)
{
    const cPlayer& h = cPlayerObj;
    const cDecoi& d = cDecoiObj;
    int frame = 0;
    const BandukeReadObj* marker = nullptr;
    const cEnemyObjectBase *pitPanel = nullptr, *roomPanel = nullptr;
    TeleportWatch pair;
    int pages = 0;
    bool markerNoticed = false;
    bool recalled = false;
    Point heroineBefore;
    Point decoyBefore;
    int pitSwapAt = -1;
    int roomSwapAt = -1;
    const StageRun first = Play(2, 9, [&] {
        if (++frame == 1) {
            for (const auto& o : g_CharacterManager.objects)
                if (!marker)
                    marker = dynamic_cast<const BandukeReadObj*>(o.get());
            pitPanel = ObjectAt(33, 240.0f, 400.0f);
            roomPanel = ObjectAt(33, 432.0f, 112.0f);
            pair.entry = ObjectAt(WarpPoint::kStoredKind, 48.0f, 240.0f);
            pair.last = ObjectAt(WarpPoint::kStoredKind, 336.0f, 112.0f);
            ASSERT_TRUE(marker && pitPanel && roomPanel && pair.entry && pair.last);
            pair.closed = {pair.last};
            pages = Audio().PlayCount("SE/itempage.wav");
        }
        // Dropped by the marker, the decoy is noticed, and decide reads it.
        if (d.active && marker->near)
            markerNoticed = true;
        recalled = recalled || d.decoyMode == 4;
        Watch(pair);
        for (auto [panel, at] : {std::pair {pitPanel, &pitSwapAt}, std::pair {roomPanel, &roomSwapAt}}) {
            if (*at >= 0 || !panel->removed)
                continue;
            // Each panel trades the two: she is where the decoy was, the decoy where she was.
            *at = ReplayData::FrameIndex;
            EXPECT_EQ(Point(h.committedX, h.committedY), Point(std::trunc(decoyBefore.first), std::trunc(decoyBefore.second)));
            EXPECT_EQ(Point(d.committedX, d.committedY),
                      Point(std::trunc(heroineBefore.first), std::trunc(heroineBefore.second)));
        }
        heroineBefore = Point(h.committedX, h.committedY);
        decoyBefore = Point(d.committedX, d.committedY);
    });
    EXPECT_TRUE(markerNoticed);
    EXPECT_EQ(Audio().PlayCount("SE/itempage.wav"), pages + 1);
    EXPECT_GT(pitSwapAt, 0);
    EXPECT_TRUE(recalled);
    EXPECT_GT(pair.at, pitSwapAt);
    EXPECT_GT(roomSwapAt, pair.at);
    ExpectSameSecondRun(2, 9, first);
}

} // namespace
