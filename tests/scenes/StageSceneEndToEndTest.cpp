// The stage scene end to end in the whole game, through the fixture that opens a stage as the
// stage select will: a compiled stage larger than the view from entry through play, the pause
// list, looking around, a scripted goal and the result to the stage select, with a picture of
// each step (headless, and in a real SDL window under Xvfb); and the clear's timeline with its
// music, jingle, clear count, result input, save file and hand-over.
#include "support/SdlWindowKeys.hpp"
#include "support/StageSceneFixture.hpp"

#include "app/SaveData.hpp"
#include "app/cBgmManager.hpp"
#include "brimel/sprite/DrawQueue.hpp"
#include "gamerun/HeadlessGame.hpp"
#include "gamerun/LoadingWait.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "platform/Platform.hpp"
#include "platform/headless/HeadlessAudio.hpp"
#include "platform/sdl/SdlBackend.hpp"
#include "platform/sdl/SdlGraphics.hpp"
#include "world/cStageCamera.hpp"
#include "scenes/cTitleScene.hpp"
#include "scenes/cWipeManager.hpp"
#include "world/CharacterManager.hpp"

#include <SDL.h>

#include <cstdlib>
#include <map>

namespace {

using testsupport::ChannelCancel;
using testsupport::ChannelDecide;
using testsupport::ChannelDown;
using testsupport::ChannelRight;
using testsupport::kLookKey;
using testsupport::kPauseKey;

std::string SceneStagePath(const std::string& name) { return std::string(SCENE_TEST_STAGES) + "/" + name; }

// What the scripted run needs from a backend: a frame with keys down, and a frame whose
// presented picture is kept.
class StageRunDriver
{
public:
    virtual ~StageRunDriver() = default;
    virtual void Frame(const std::set<int>& keys = {}) = 0;
    virtual platform::Bitmap Picture(const std::string& name) = 0;

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    // A key held for two frames: its counter reads 1 on the second.
    void Tap(int key)
    {
        Frame({key});
        Frame({key});
    }
};

// Replay input: `channel` reads value, value + 1, ... over the next `frames` frames.
void HoldChannel(int channel, int frames, int firstValue = 1)
{
    ReplayData::Playback = 1;
    for (int i = 0; i < frames; ++i)
        ReplayData::Channels[static_cast<std::size_t>(channel)][static_cast<std::size_t>(ReplayData::FrameIndex + i)] =
            firstValue + i;
}

// Every moon of the stage taken, as the moon pieces would (they stay listed, flagged removed).
void CollectAllMoons()
{
    for (const auto& o : g_CharacterManager.objects)
        if (o->kind == 212 && !o->removed) {
            o->removed = 1;
            ++g_StageScene.MoonsCollected;
        }
}

struct StageRunPictures
{
    platform::Bitmap entry, play, pause, look, result;
};

// The script both backends play on the large test stage (world 2, stage 1), once its images are
// in: play, the pause list with the cursor moved two rows down and cancelled, a look to the
// lower right and back, then every moon collected and the result shown.
StageRunPictures PlayScriptedStage(StageRunDriver& d)
{
    StageRunPictures pictures;
    cStageScene& s = g_StageScene;
    pictures.entry = d.Picture("stage_entry.png");
    EXPECT_EQ(s.State, StageSceneState::Play);

    d.Frames(40);
    pictures.play = d.Picture("stage_play.png");
    EXPECT_EQ(s.MoonCount, 3);
    EXPECT_EQ(s.PlayFrames, 43); // the first ready frame, the entry picture, 40, this picture

    d.Tap(kPauseKey);
    EXPECT_EQ(s.State, StageSceneState::Pause);
    HoldChannel(ChannelDown, 1);
    d.Frames(2);
    HoldChannel(ChannelDown, 1);
    d.Frames(20);
    EXPECT_EQ(s.PauseCursor, 2);
    pictures.pause = d.Picture("stage_pause.png");
    HoldChannel(ChannelCancel, 1);
    d.Frames(2);
    EXPECT_EQ(s.State, StageSceneState::Play);

    d.Tap(kLookKey);
    EXPECT_EQ(s.State, StageSceneState::LookAround);
    HoldChannel(ChannelRight, 60, 2);
    d.Frames(60);
    HoldChannel(ChannelDown, 40, 2);
    d.Frames(40);
    EXPECT_EQ(g_StageCamera.ScrollX, 240.0f);
    EXPECT_EQ(g_StageCamera.ScrollY, 160.0f);
    pictures.look = d.Picture("stage_look.png");
    d.Tap(kLookKey);
    EXPECT_EQ(s.State, StageSceneState::Play);
    EXPECT_EQ(g_StageCamera.ScrollX, 0.0f);
    d.Frames(2);

    CollectAllMoons();
    d.Frame();
    EXPECT_EQ(s.State, StageSceneState::Goal);
    d.Frames(30);
    EXPECT_EQ(s.SequencePhase, 2);
    pictures.result = d.Picture("stage_result.png");
    return pictures;
}

// Average brightness of a rectangle.
double Brightness(const platform::Bitmap& b, int x0, int y0, int x1, int y1)
{
    double sum = 0.0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t p = b.pixels[static_cast<std::size_t>(y * b.width + x)];
            sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
            ++n;
        }
    return n ? sum / (3.0 * n) : 0.0;
}

// ---- Headless -----------------------------------------------------------------------------------

class StageSceneEndToEndTest : public testsupport::StageSceneFixture, public StageRunDriver
{
protected:
    void Frame(const std::set<int>& keys = {}) override { StageSceneFixture::Frame(keys); }
    platform::Bitmap Picture(const std::string& name) override { return PictureFrame(name); }
    using StageSceneFixture::Frames;

    platform::headless::HeadlessAudio& Audio()
    {
        return static_cast<platform::headless::HeadlessAudio&>(platform::Audio());
    }
};

TEST_F(StageSceneEndToEndTest, CompiledStageFromEntryThroughPauseAndLookToTheResult)
{
    const toolkit::StageDocument stage = testsupport::CompileStageSource(SceneStagePath("large.stage"));
    WriteStage(2, 1, stage);
    ASSERT_TRUE(StartGame());
    EXPECT_EQ(g_GameScene, eGameScene::Title); // the game still opens on its title
    int stageSelectFrames = 0;
    g_GameHooks.updateStageSelect = [&stageSelectFrames] { ++stageSelectFrames; };

    OpenStage(2, 1);
    ASSERT_TRUE(FramesUntilReady());
    const std::vector<int>& cells = stage.maps[0].chips;
    EXPECT_EQ(g_CharacterManager.chips.size(),
              static_cast<std::size_t>(std::count_if(cells.begin(), cells.end(), [](int id) { return id > 0; })));
    const StageRunPictures pictures = PlayScriptedStage(*this);

    // The pictures: the right panel is drawn from entry on; the pause list covers the left of the
    // view; looking around shows another part of the map; the result darkens its band.
    for (const platform::Bitmap* p : {&pictures.entry, &pictures.play, &pictures.pause, &pictures.look, &pictures.result})
        ASSERT_EQ(p->width, 640);
    EXPECT_GT(Brightness(pictures.play, 490, 20, 630, 60), 10.0);
    EXPECT_GT(std::abs(Brightness(pictures.pause, 40, 100, 260, 380) - Brightness(pictures.play, 40, 100, 260, 380)), 5.0);
    EXPECT_NE(pictures.look.pixels, pictures.play.pixels);
    EXPECT_LT(Brightness(pictures.result, 0, 100, 30, 280), Brightness(pictures.play, 0, 100, 30, 280));

    // Decide: the blind wipe, then the stage select with the stage saved as cleared.
    HoldChannel(ChannelDecide, 1);
    Frame();
    EXPECT_EQ(g_StageScene.SequencePhase, 3);
    for (int i = 0; i < 80 && g_GameScene == eGameScene::Stage; ++i)
        Frame();
    EXPECT_EQ(g_GameScene, eGameScene::StageSelect);
    Frame();
    EXPECT_EQ(stageSelectFrames, 1);
    EXPECT_EQ(g_StageScene.Stage, 2);
    EXPECT_EQ(ReplayData::Playback, 0);
    ASSERT_TRUE(Folder().Exists("save/save.dat"));
    SaveData saved;
    std::string error;
    const std::string bytes = Folder().Read("save/save.dat");
    ASSERT_EQ(saved.Decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), error),
              eSaveLoadResult::Loaded)
        << error;
    EXPECT_EQ(saved.ClearCount[0][2][1], 1);
    EXPECT_EQ(saved.World[0], 2);
    EXPECT_EQ(saved.Stage[0], 2);
}

TEST_F(StageSceneEndToEndTest, ClearTimeline)
{
    WriteStage(1, 9, testsupport::CompileStageSource(SceneStagePath("two_moons.stage")));
    ASSERT_TRUE(StartGame());
    std::vector<int> handOverStateFrames;
    g_GameHooks.updateStageSelect = [&handOverStateFrames] { handOverStateFrames.push_back(g_StageScene.StateFrames); };
    OpenStage(1, 9);
    ASSERT_TRUE(FramesUntilReady());
    Frames(3);
    ASSERT_NE(g_BgmPlayer, nullptr);
    EXPECT_EQ(g_BgmPlayer->GetState(), 1); // world 1's music plays

    CollectAllMoons();
    Frame();
    cStageScene& s = g_StageScene;
    ASSERT_EQ(s.State, StageSceneState::Goal);
    EXPECT_EQ(s.SequenceFrames, 0);
    const int jingles = Audio().PlayCount("SE/stageclear.wav");
    Frame();
    EXPECT_EQ(s.SequenceFrames, 1);
    EXPECT_EQ(s.SequencePhase, 2);
    EXPECT_EQ(g_BgmPlayer->GetState(), 0);
    EXPECT_EQ(Audio().PlayCount("SE/stageclear.wav"), jingles + 1);
    EXPECT_EQ(g_SaveData.ClearCount[0][1][9], 1);
    EXPECT_FALSE(Folder().Exists("save/save.dat"));

    // Decide is ignored up to the sixth frame and taken on the seventh.
    Frames(4);
    EXPECT_EQ(s.SequenceFrames, 5);
    HoldChannel(ChannelDecide, 1);
    Frame();
    EXPECT_EQ(s.SequenceFrames, 6);
    EXPECT_EQ(s.SequencePhase, 2);
    HoldChannel(ChannelDecide, 1);
    Frame();
    EXPECT_EQ(s.SequencePhase, 3);
    EXPECT_EQ(s.SequenceFrames, 0);
    EXPECT_EQ(g_WipeManager.Pattern, WipePaternNum::LeftBlind);

    // Twenty frames of wipe, then the next stage is saved: stage 9 leads to world 2, stage 1.
    Frames(20);
    EXPECT_EQ(s.State, StageSceneState::Goal);
    Frame();
    EXPECT_EQ(s.State, StageSceneState::LeaveToStageSelect);
    EXPECT_EQ(s.World, 2);
    EXPECT_EQ(s.Stage, 1);
    ASSERT_TRUE(Folder().Exists("save/save.dat"));
    SaveData saved;
    std::string error;
    const std::string bytes = Folder().Read("save/save.dat");
    ASSERT_EQ(saved.Decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), error),
              eSaveLoadResult::Loaded);
    EXPECT_EQ(saved.World[0], 2);
    EXPECT_EQ(saved.Stage[0], 1);
    EXPECT_EQ(saved.ClearCount[0][1][9], 1);

    // The stage select takes over once the wipe has covered the screen (state frames past 25).
    for (int i = 0; i < 40 && handOverStateFrames.empty(); ++i)
        Frame();
    ASSERT_EQ(handOverStateFrames.size(), 1u);
    EXPECT_EQ(handOverStateFrames[0], 26);
    EXPECT_EQ(g_GameScene, eGameScene::StageSelect);
    EXPECT_EQ(g_StageScene.State, StageSceneState::Play);
    // The stage's objects are gone; what is left is the stage select's preview room (stage/0_0).
    for (const auto& object : g_CharacterManager.objects)
        EXPECT_TRUE(object->kind == 212 || object->kind == 12 || object->kind == 207) << object->kind;
}

TEST_F(StageSceneEndToEndTest, ReEntryAndDemosAddNoSheetsOrPlayers)
{
    WriteStage(1, 1, testsupport::CompileStageSource(SceneStagePath("two_moons.stage")));
    ASSERT_TRUE(StartGame());
    OpenStage(1, 1);
    ASSERT_TRUE(FramesUntilReady());
    const std::size_t images = g_StageScene.ImageLoadList.Size();
    const std::size_t sounds = g_StageScene.SoundLoadList.Size();
    const int liveImages = Graphics().ImageCount();
    // The title's list created the players the two sets share.
    EXPECT_GT(sounds + g_TitleScene.SoundLoadList.Size(), 70u);
    // What a second stage, a retry and an attract demo would queue again.
    for (int round = 0; round < 3; ++round) {
        g_StageScene.LoadCommonAssets();
        g_StageScene.Enter();
        Frames(2);
    }
    EXPECT_EQ(g_StageScene.SoundLoadList.Size(), sounds);
    // Only the chip sheet is queued again by each entry (the world loads it with the map).
    EXPECT_EQ(g_StageScene.ImageLoadList.Size(), images + 3);
    EXPECT_LE(Graphics().ImageCount(), liveImages + 3);
    for (const int slot : {274, 327, 270, 317, 303, 271, 94, 22, 18})
        EXPECT_FALSE(SpriteSheetTable[static_cast<std::size_t>(slot)].IsEmpty()) << slot;
}

// ---- A real window --------------------------------------------------------------------------------

// The SDL backend in a real window.
class SdlStageDriver : public StageRunDriver
{
public:
    void Frame(const std::set<int>& keys = {}) override { m_Keys.Frame(keys); }
    platform::Bitmap Picture(const std::string& name) override { return m_Keys.Picture(name); }

private:
    testsupport::SdlWindowKeys m_Keys {{{kLookKey, SDL_SCANCODE_D}, {kPauseKey, SDL_SCANCODE_S}}};
};

// The window picture scaled to the 640 x 480 screen (the window may be 2x), nearest pixel.
platform::Bitmap ToScreen(const platform::Bitmap& window)
{
    platform::Bitmap out {640, 480, std::vector<std::uint32_t>(640 * 480)};
    if (window.width <= 0 || window.height <= 0)
        return out;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            out.pixels[static_cast<std::size_t>(y * 640 + x)] =
                window.pixels[static_cast<std::size_t>((y * window.height / 480) * window.width + x * window.width / 640)];
    return out;
}

// The share of pixels whose channels are all within tolerance of the other picture's.
double MatchingShare(const platform::Bitmap& a, const platform::Bitmap& b, int tolerance)
{
    int close = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        int worst = 0;
        for (int shift = 0; shift < 24; shift += 8)
            worst = std::max(worst, std::abs(static_cast<int>((a.pixels[i] >> shift) & 0xFF)
                                             - static_cast<int>((b.pixels[i] >> shift) & 0xFF)));
        close += worst <= tolerance ? 1 : 0;
    }
    return static_cast<double>(close) / static_cast<double>(a.pixels.size());
}

TEST_F(StageSceneEndToEndTest, RealWindowPlaysTheSameStage)
{
    if (!std::getenv("STAGE_REAL_WINDOW"))
        GTEST_SKIP() << "set STAGE_REAL_WINDOW (and a display, e.g. Xvfb) to play the stage in a real window";
    // The headless run first, as the reference.
    WriteStage(2, 1, testsupport::CompileStageSource(SceneStagePath("large.stage")));
    ASSERT_TRUE(StartGame());
    OpenStage(2, 1);
    ASSERT_TRUE(FramesUntilReady());
    const StageRunPictures reference = PlayScriptedStage(*this);
    StopGame();
    ResetGameProgram();

    // The window plays from the test binary's own folder: its stage goes into data2 there for the
    // run and is taken away afterwards (the folder is not part of the generated data). It plays
    // twice: drawn by the renderer, then as the game draws under software GL, by the own
    // rasteriser (whose screenshots are the ones kept).
    using FramePath = platform::sdl::SdlGraphics::FramePath;
    for (const FramePath path : {FramePath::Renderer, FramePath::OwnRasteriser}) {
        const bool own = path == FramePath::OwnRasteriser;
        SCOPED_TRACE(own ? "drawn by the own rasteriser" : "drawn by the renderer");
        const std::filesystem::path binFolder = platform::os::ExecutableFolder();
        const std::filesystem::path data2 = binFolder / "data2";
        const bool hadData2 = std::filesystem::exists(data2);
        std::filesystem::create_directories(data2 / "stage");
        {
            std::ofstream out(data2 / "stage" / "2_1.dsm", std::ios::binary);
            const std::string bytes =
                toolkit::EncodeStageFile(testsupport::CompileStageSource(SceneStagePath("large.stage")));
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        const std::filesystem::path startFolder = std::filesystem::current_path();
        platform::Uninstall();
        static_cast<platform::sdl::SdlGraphics&>(platform::sdl::InstallSdl().Graphics()).ChooseFramePath(path);
        ResetGameProgram();
        PrepareApplication();
        const bool started = BeginGameMain();
        StageRunPictures window;
        bool drewItself = false;
        if (started) {
            Brimel::Input::KeyboardKeyMap[0][8] = kLookKey;
            Brimel::Input::KeyboardKeyMap[0][9] = kPauseKey;
            SdlStageDriver driver;
            gamerun::HeadlessGame::OpenStage(2, 1);
            EXPECT_TRUE(gamerun::WaitForLoading(&gamerun::HeadlessGame::StageReady, [&driver] { driver.Frame(); }));
            window = PlayScriptedStage(driver);
            drewItself = static_cast<platform::sdl::SdlGraphics&>(platform::Graphics()).DrawsFramesItself();
            EndGameMain();
        }
        ShutdownEngine();
        platform::Uninstall();
        std::filesystem::current_path(startFolder);
        std::filesystem::remove(data2 / "stage" / "2_1.dsm");
        if (!hadData2)
            std::filesystem::remove_all(data2);
        // The fixture's teardown expects its own backend back.
        platform::headless::InstallHeadless().HeadlessSystemPart().SetExecutableFolder(Folder().Path());
        ASSERT_TRUE(started) << platform::System().StartError();
        EXPECT_EQ(drewItself, own);

        // After the fade-in the frames are the same frames but for the moon pieces' sparkles, placed
        // at random (up to 0.2 % of the pixels): compare them pixel by pixel. The renderer's GPU
        // rounds its own way (70 to 96 % of its pixels are exact); the own rasteriser is the
        // headless one.
        struct Pair
        {
            const char* what;
            const platform::Bitmap* headless;
            const platform::Bitmap* real;
        };
        for (const Pair& p : {Pair {"play", &reference.play, &window.play}, Pair {"pause", &reference.pause, &window.pause},
                              Pair {"look", &reference.look, &window.look},
                              Pair {"result", &reference.result, &window.result}}) {
            const double share = MatchingShare(*p.headless, ToScreen(*p.real), own ? 0 : 24);
            std::printf("%s, %s: %.2f%% of the window's pixels %s the headless frame's\n", own ? "own rasteriser" : "renderer",
                        p.what, share * 100.0, own ? "equal to" : "within 24 of");
            EXPECT_GT(share, own ? 0.995 : 0.95) << p.what;
        }
    }
}

} // namespace
