#include "gamerun/RoutePlayer.hpp"

#include "actors/bodies/cDecoi.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "actors/bodies/cPlayerBullet.hpp"
#include "actors/collectibles/Coin.hpp"
#include "actors/enemies/EnemyBullet.hpp"
#include "app/ReplayData.hpp"
#include "app/SaveData.hpp"
#include "brimel/math/Random.hpp"
#include "brimel/sprite/DrawQueue.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "gamerun/LoadingWait.hpp"
#include "scenes/ReplayFiles.hpp"
#include "scenes/cStageScene.hpp"
#include "world/CharacterManager.hpp"
#include "world/cStageCamera.hpp"
#include "world/cStageWorld.hpp"

#include <algorithm>
#include <bit>
#include <chrono>
#include <functional>
#include <random>
#include <thread>

namespace gamerun {

namespace {

// FNV-1a over the values a frame leaves behind; floats by their bits, so -0 and 0 differ.
class Fnv
{
public:
    void Add(std::uint64_t value)
    {
        for (int i = 0; i < 8; ++i) {
            m_Hash ^= (value >> (8 * i)) & 0xFFu;
            m_Hash *= 0x100000001B3ull;
        }
    }
    void Add(float value) { Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(value))); }
    void Add(std::int32_t value) { Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(value))); }
    std::uint64_t Value() const { return m_Hash; }

private:
    std::uint64_t m_Hash = 0xCBF29CE484222325ull;
};

std::uint32_t CoinsTaken()
{
    const SaveData& save = g_SaveData;
    const int slot = save.CurrentSlot >= 0 && save.CurrentSlot < SaveData::kSlotCount ? save.CurrentSlot : 0;
    return save.TotalCoins[static_cast<std::size_t>(slot)];
}

// The attract demo's own ends.
constexpr int kDemoLastFrame = 2800;
constexpr int kDemoIdleFrames = 180;

// Frames in play past the route's limit before a run whose replay never reaches it is given up.
constexpr int kFramesStuckInPlay = 3000;

// States in which the stage is left: the route can do nothing more there.
bool Leaving(std::int32_t state)
{
    return state == StageSceneState::LeaveToStageSelect || state == StageSceneState::QuitToTitle;
}

// The stage's loading backdrop: a plain cell stretched over the whole screen at this priority.
constexpr std::uint16_t kLoadingBackdropPriority = 0xA70F;

} // namespace

std::uint64_t RoutePlayer::DrawQueueHash()
{
    for (const DrawCommand& c : g_DrawQueue)
        if (c.priority == kLoadingBackdropPriority && c.scaleX == 1920.0f && c.scaleY == 1080.0f)
            return kLoadingDraw;
    Fnv h;
    h.Add(static_cast<std::uint64_t>(g_DrawQueue.size()));
    for (const DrawCommand& c : g_DrawQueue) {
        // The sheet by its slot: its address differs from one game to the next. Sheets outside
        // the table (the fonts' glyph pages) have no slot; their source rectangles still say
        // which glyphs were drawn.
        std::ptrdiff_t slot = -1;
        if (c.sheet) {
            const CSpriteSheet* first = SpriteSheetTable.data();
            const bool inTable = std::less_equal<>()(first, c.sheet) && std::less<>()(c.sheet, first + SpriteSheetTable.size());
            slot = inTable ? c.sheet - first : -2;
        }
        h.Add(static_cast<std::uint64_t>(slot));
        h.Add(c.kind);
        h.Add(static_cast<std::int32_t>(c.priority));
        h.Add(static_cast<std::int32_t>(c.colour));
        for (const float f : {c.srcX, c.srcY, c.srcWidth, c.srcHeight, c.dstX, c.dstY, c.dstWidth, c.dstHeight, c.x,
                              c.y, c.scaleX, c.scaleY, c.startX, c.startY, c.endX, c.endY, c.centreX, c.centreY})
            h.Add(f);
        h.Add(c.cell);
        h.Add(static_cast<std::int32_t>(c.centred));
        h.Add(c.angle);
        h.Add(c.flip);
    }
    return h.Value();
}

std::uint64_t RoutePlayer::ObjectTableHash()
{
    Fnv h;
    // An absent decoy's fields are leftovers of its last outing, which its next drop sets anew.
    for (const cPlayer* body : {static_cast<const cPlayer*>(&cPlayerObj), static_cast<const cPlayer*>(&cDecoiObj)}) {
        if (!body->active)
            continue;
        h.Add(body->x);
        h.Add(body->y);
        h.Add(body->hp);
        h.Add(body->animationId);
    }
    const CharacterManager& manager = g_CharacterManager;
    h.Add(static_cast<std::uint64_t>(manager.objects.size()));
    for (const auto& o : manager.objects) {
        h.Add(o->kind);
        h.Add(static_cast<std::int32_t>(o->active | (o->removed << 8)));
        h.Add(o->x);
        h.Add(o->y);
        h.Add(o->frameCounter);
        h.Add(o->param);
        h.Add(o->angle);
        h.Add(o->speed);
        h.Add(o->direction);
        h.Add(o->hp);
        h.Add(o->cell);
    }
    for (const auto& coin : manager.coins) {
        if (!coin->active)
            continue;
        h.Add(coin->x);
        h.Add(coin->y);
        h.Add(coin->frameCounter);
    }
    // What else a frame leaves behind: the bodies' speeds, the chips (rotation and scrolling move
    // them), the shots of both sides, the effects, the view and the random generator's state, so
    // that a change in any of them is caught on the frame it happens.
    for (const cPlayer* body : {static_cast<const cPlayer*>(&cPlayerObj), static_cast<const cPlayer*>(&cDecoiObj)}) {
        if (!body->active)
            continue;
        h.Add(body->vx);
        h.Add(body->vy);
    }
    h.Add(static_cast<std::uint64_t>(manager.chips.size()));
    for (const auto& chip : manager.chips) {
        h.Add(chip->kind);
        h.Add(chip->x);
        h.Add(chip->y);
    }
    for (const auto& bullet : manager.enemyBullets) {
        if (!bullet->active)
            continue;
        h.Add(bullet->kind);
        h.Add(bullet->x);
        h.Add(bullet->y);
    }
    for (const auto& shot : manager.playerShots) {
        if (!shot->active)
            continue;
        h.Add(shot->x);
        h.Add(shot->y);
    }
    for (const auto* pool : {&manager.effects, &manager.effectsB})
        for (const auto& effect : *pool) {
            if (!effect->active)
                continue;
            h.Add(effect->x);
            h.Add(effect->y);
        }
    h.Add(g_StageCamera.ScrollX);
    h.Add(g_StageCamera.ScrollY);
    Brimel::RandomGenerator random = Brimel::GetRandomGenerator(); // a copy: the game's own draws stay as they are
    h.Add(static_cast<std::uint64_t>(random()) << 32 | random());
    return h.Value();
}

int RoutePlayer::FirstDifferingDraw(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i)
        if (a[i] != b[i] && a[i] != kLoadingDraw && b[i] != kLoadingDraw)
            return static_cast<int>(i) + 1;
    return a.size() != b.size() ? static_cast<int>(common) + 1 : 0;
}

int RoutePlayer::FirstDifferingFrame(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b)
{
    const std::size_t common = std::min(a.size(), b.size());
    const auto differs = std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(common), b.begin());
    const std::size_t first = static_cast<std::size_t>(differs.first - a.begin());
    if (first < common || a.size() != b.size())
        return static_cast<int>(first) + 1;
    return 0;
}

bool RoutePlayer::WaitForPictures(RouteOutcome& outcome)
{
    cStageScene& scene = g_StageScene;
    // The pictures load on the loading thread; the replay stays at frame 0 while they do.
    WaitForLoading([&] { return scene.AssetsReady || Leaving(scene.State); }, [this] { m_Game.Frame(); });
    if (Leaving(scene.State)) {
        outcome.error = "the stage file could not be loaded";
        return false;
    }
    if (!scene.AssetsReady) {
        outcome.error = "the stage's pictures never came in";
        return false;
    }
    outcome.loaded = true;
    return true;
}

RouteOutcome RoutePlayer::Play(int world, int stage, const RouteOptions& options)
{
    RouteOutcome outcome;
    cStageScene& scene = g_StageScene;

    // What the title does to start a demo; the demo flag only when asked, as the demo's own ends
    // (frame 2800, 180 idle frames, a clear going back to the title) would cut a longer route short.
    scene.World = world;
    scene.Stage = stage;
    if (!LoadDemoReplay()) {
        outcome.error = "no readable replay " + DemoReplayPath(world, stage) + " in the data set";
        return outcome;
    }
    scene.CheckpointReached = false;
    cStageScene::AttractDemo = options.attractDemo;
    ReplayData::Recording = 0;
    ReplayData::Playback = 1;
    ReplayData::FrameIndex = 0;
    const std::uint32_t coinsBefore = CoinsTaken();
    HeadlessGame::OpenStage(world, stage);

    // The frame that sees the pictures in is the first in play: it reads the route's frame 0.
    const int limit = std::min(ReplayData::kFrameCount, options.routeFrames + options.graceFrames);
    std::int32_t lastState = scene.State;
    // Loading frames come on top of the route's, for as long as the loading thread may take.
    const auto loadingDeadline = std::chrono::steady_clock::now() + kLoadingPatience;
    for (int frameInPlay = 0; frameInPlay < limit + kFramesStuckInPlay;) {
        // The demo's idle end reads the count the frames before left; its own frame resets it.
        const std::int32_t idleBefore = cPlayerObj.idleFrames;
        if (scene.AssetsReady && ReplayData::FrameIndex == options.pictureFrame && outcome.picture.pixels.empty())
            outcome.picture = m_Game.PictureFrame();
        else
            m_Game.Frame();
        if (!scene.AssetsReady) {
            if (Leaving(scene.State) || std::chrono::steady_clock::now() >= loadingDeadline)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        ++frameInPlay;
        outcome.loaded = true;
        // The demo's end puts the replay back to frame 0 in the frame it ends.
        if (options.attractDemo && !cStageScene::AttractDemo) {
            ++outcome.framesPlayed;
            outcome.cleared = scene.MoonsCollected >= scene.MoonCount;
            outcome.clearFrame = outcome.cleared ? outcome.framesPlayed : -1;
            outcome.demoEnd = outcome.cleared ? "clear"
                : outcome.deaths > 0 ? "death"
                : outcome.framesPlayed >= kDemoLastFrame ? "length"
                : idleBefore >= kDemoIdleFrames ? "idle"
                                                            : "button";
            break;
        }
        outcome.framesPlayed = ReplayData::FrameIndex;
        if (scene.State == StageSceneState::Miss && lastState != StageSceneState::Miss)
            ++outcome.deaths;
        lastState = scene.State;
        if (options.traceFrames) {
            Fnv h;
            h.Add(static_cast<std::int32_t>(ReplayData::FrameIndex));
            h.Add(scene.State);
            h.Add(scene.MoonsCollected);
            h.Add(static_cast<std::int32_t>(CoinsTaken() - coinsBefore));
            h.Add(ObjectTableHash());
            outcome.frameHashes.push_back(h.Value());
            outcome.drawHashes.push_back(DrawQueueHash());
        }
        if (scene.State == StageSceneState::Goal) {
            outcome.cleared = true;
            outcome.clearFrame = ReplayData::FrameIndex;
            break;
        }
        if (Leaving(scene.State) || !ReplayData::Playback || ReplayData::FrameIndex >= limit)
            break;
    }
    cStageScene::AttractDemo = false;
    if (!outcome.loaded && outcome.error.empty())
        outcome.error =
            Leaving(scene.State) ? "the stage file could not be loaded" : "the stage's pictures never came in";
    outcome.moons = scene.MoonsCollected;
    outcome.moonCount = scene.MoonCount;
    outcome.coins = static_cast<int>(CoinsTaken() - coinsBefore);
    outcome.x = cPlayerObj.x;
    outcome.y = cPlayerObj.y;
    outcome.objectHash = ObjectTableHash();
    return outcome;
}

bool RoutePlayer::LoadOnly(int world, int stage, std::string& error)
{
    ReplayData::Playback = 0;
    ReplayData::FrameIndex = 0;
    HeadlessGame::OpenStage(world, stage);
    RouteOutcome outcome;
    const bool ok = WaitForPictures(outcome) && g_StageWorld.mapWidth > 0;
    error = ok ? std::string() : (outcome.error.empty() ? "the stage has no map" : outcome.error);
    return ok;
}

} // namespace gamerun
