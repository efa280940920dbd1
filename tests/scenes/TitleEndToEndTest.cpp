// The game from start-up as a player meets it, on the headless backend with the generated data:
// the title, an attract demo, the start, the board, a stage cleared, the result, the board with
// its mark, and back to the title; the full cycle of the four attract demos; the frames of a
// demo's end and the title's first frames back; the race on the 600th idle frame; the pictures
// of the title, the board and a demo; and the key configuration opened from the title by presses
// of any length, which binds nothing until configure is chosen.
// Input goes in through the keyboard (the default bindings: arrows, Z decide, X cancel, C jump),
// as a player's would; stage 1-1 is played by its recorded route, typed.
#include "TitleTestFixture.hpp"

#include "actors/bodies/cPlayer.hpp"
#include "app/SaveData.hpp"
#include "brimel/input/InputDevices.hpp"
#include "brimel/input/KeyCode.hpp"
#include "scenes/cKeyConfigMenu.hpp"
#include "scenes/cSettingsMenu.hpp"
#include "gamerun/LoadingWait.hpp"
#include "platform/SafeFileWriter.hpp"
#include "scenes/cWipeManager.hpp"
#include "support/DemoRoutes.hpp"
#include "world/cMapHitObjectBase.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Brimel::Input::KeyX;
using Brimel::Input::KeyZ;

const std::string kReplayFolder = std::string(DATA_SOURCE_FOLDER) + "/replays";

class TitleEndToEndTest : public scenetest::TitleTest
{
protected:
    // A key held for two frames (its counter reaches 1), then let go.
    void Press(int key)
    {
        Frame({key});
        Frame({key});
        Frame();
    }

    // Frames until `done` holds, at most `limit` of them past the loading; false when it never
    // did. Frames that only wait for pictures loading in the background give the loading thread
    // time and are not counted, for as long as the loading thread may take.
    template <typename Done>
    bool FramesUntil(Done done, int limit)
    {
        const auto loadingDeadline = std::chrono::steady_clock::now() + gamerun::kLoadingPatience;
        for (int i = 0; i < limit;) {
            if (done())
                return true;
            Frame();
            if ((g_GameScene == eGameScene::Stage || g_GameScene == eGameScene::StageSelect)
                && !g_StageScene.ImageLoadList.IsAllLoaded()) {
                if (std::chrono::steady_clock::now() >= loadingDeadline)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            } else {
                ++i;
            }
        }
        return done();
    }

    bool SaveFileWritten(const char* name) const { return Folder().Exists(std::string("save/") + name); }

    // A stage's recorded route typed on the keyboard from its first frame in play, as a player
    // would hold the keys; then nothing held. The first stage of a run first waits for its map
    // chips: the frame on which they are in is its first in play, and takes the route's first
    // frame (nothing held: every route starts by waiting out the input lock).
    void TypeRoute(int world, int stage, const std::function<void(std::size_t frame)>& afterFrame = {})
    {
        std::vector<std::set<int>> route = testsupport::RouteKeys(kReplayFolder, world, stage);
        bool waited = false;
        ASSERT_TRUE(gamerun::WaitForLoading([] { return g_StageScene.AssetsReady; },
                                                [&] {
                                                    Frame();
                                                    waited = true;
                                                }));
        ASSERT_FALSE(route.empty());
        ASSERT_TRUE(route.front().empty());
        for (std::size_t f = waited ? 1 : 0; f < route.size(); ++f) {
            Frame(route[f]);
            if (afterFrame)
                afterFrame(f);
        }
        Frame();
    }

    bool BoardShowsClearedMark(int world, int stage)
    {
        const float x = 40.0f * static_cast<float>(stage - 1) + 183.0f;
        const float y = 40.0f * static_cast<float>(world - 1) + 108.0f;
        for (const DrawCommand& c : CommandsOf(cStageSelectScene::kBoardSheet))
            if (c.cell == 3 && c.x == x && c.y == y + g_StageSelectScene.BoardY)
                return true;
        return false;
    }
};

TEST_F(TitleEndToEndTest, StartUpDemoStartBoardStageResultBoardTitle)
{
    StartToTitle();
    Frame();
    EXPECT_EQ(g_GameScene, eGameScene::Title);
    EXPECT_EQ(CommandsOf(cTitleScene::kLogoSheet).size(), 1u);

    // Idle: after 600 menu frames the first demo (1-1) starts behind the blind wipe.
    ASSERT_TRUE(FramesUntil([] { return g_TitleScene.State == TitleState::AttractDemo; }, 700));
    EXPECT_EQ(g_StageScene.World, 1);
    EXPECT_EQ(g_StageScene.Stage, 1);
    ASSERT_TRUE(FramesUntil([] { return g_GameScene == eGameScene::Stage; }, 60));
    EXPECT_TRUE(cStageScene::AttractDemo);
    EXPECT_EQ(ReplayData::Playback, 1);
    // The demo plays 1-1's route and takes both moon pieces: the clear ends the demo as a demo
    // ends, back to the title in that frame, long before its 2800th frame, and nothing is saved.
    int demoMoons = 0;
    int demoFrames = 0;
    ASSERT_TRUE(FramesUntil(
        [&] {
            demoMoons = std::max(demoMoons, g_StageScene.MoonsCollected);
            if (g_GameScene == eGameScene::Stage)
                demoFrames = std::max(demoFrames, ReplayData::FrameIndex);
            return g_GameScene == eGameScene::Title;
        },
        3000));
    EXPECT_EQ(demoMoons, 2);
    EXPECT_GT(demoFrames, 200);
    EXPECT_LT(demoFrames, 2800);
    EXPECT_FALSE(cStageScene::AttractDemo);
    EXPECT_EQ(ReplayData::Playback, 0);
    EXPECT_EQ(g_TitleScene.State, TitleState::Menu);
    EXPECT_FALSE(SaveFileWritten("save.dat"));

    // Start: decide on the first row; the stage select follows 60 frames later.
    Frames(5);
    Press(KeyZ);
    EXPECT_EQ(g_TitleScene.State, TitleState::StartGame);
    ASSERT_TRUE(FramesUntil([] { return g_GameScene == eGameScene::StageSelect; }, 80));
    ASSERT_TRUE(FramesUntil([] { return g_StageSelectScene.AssetsReady && g_StageScene.AssetsReady; }, 3000));
    Frames(3);
    EXPECT_FALSE(BoardShowsClearedMark(1, 1));

    // The board: decide enters 1-1 after the wipe.
    Press(KeyZ);
    EXPECT_TRUE(g_StageSelectScene.Decided);
    ASSERT_TRUE(FramesUntil([] { return g_GameScene == eGameScene::Stage; }, 40));
    EXPECT_FALSE(cStageScene::AttractDemo);
    EXPECT_EQ(ReplayData::Playback, 0);

    // 1-1's route typed as a player would: the coins, the checkpoint, both moon pieces and the
    // clear on the second; the result waits for decide, then the blind wipe, and the board comes
    // back with the next stage selected.
    const std::uint32_t coinsBefore = g_SaveData.TotalCoins[0];
    TypeRoute(1, 1);
    EXPECT_EQ(g_StageScene.State, StageSceneState::Goal);
    EXPECT_EQ(g_StageScene.MoonsCollected, 2);
    EXPECT_TRUE(g_StageScene.CheckpointReached);
    const int liveMoney = g_SaveData.LiveMoney;
    EXPECT_GT(liveMoney, 0);
    EXPECT_EQ(g_SaveData.TotalCoins[0], coinsBefore + static_cast<std::uint32_t>(liveMoney));
    Frames(10);
    EXPECT_EQ(g_StageScene.SequencePhase, 2);
    Press(KeyZ);
    ASSERT_TRUE(FramesUntil([] { return g_GameScene == eGameScene::StageSelect; }, 80));
    EXPECT_EQ(g_StageScene.World, 1);
    EXPECT_EQ(g_StageScene.Stage, 2);
    EXPECT_TRUE(SaveFileWritten("save.dat"));
    EXPECT_TRUE(SaveFileWritten("save_replay.dat"));
    SaveData saved;
    std::string error;
    const std::string bytes = Folder().Read("save/save.dat");
    ASSERT_EQ(saved.Decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), error),
              eSaveLoadResult::Loaded);
    EXPECT_EQ(saved.ClearCount[0][1][1], 1);
    EXPECT_EQ(saved.ClearMoney[0], static_cast<std::uint32_t>(liveMoney));
    EXPECT_EQ(saved.TotalCoins[0], coinsBefore + static_cast<std::uint32_t>(liveMoney));

    // The board with its mark.
    Frames(30);
    EXPECT_TRUE(BoardShowsClearedMark(1, 1));
    EXPECT_FALSE(BoardShowsClearedMark(1, 2));

    // Cancel: the title again.
    Press(KeyX);
    EXPECT_EQ(g_GameScene, eGameScene::Title);
    Frames(5);
    EXPECT_EQ(g_TitleScene.State, TitleState::Menu);
    EXPECT_EQ(CommandsOf(cTitleScene::kLogoSheet).size(), 1u);
}

// The four demos in turn, each under the demo rules (no miss, never idle for 180 frames, input
// only from the replay) to its end: the clear of the stage, all its moon pieces collected, before
// the 2800th frame; and not one save file written.
TEST_F(TitleEndToEndTest, FullCycleOfTheFourDemosWritesNoFile)
{
    StartToTitle();
    const std::array<std::pair<int, int>, 4> stages {{{1, 1}, {2, 1}, {3, 8}, {3, 2}}};
    for (const auto& [world, stage] : stages) {
        ASSERT_TRUE(FramesUntil([] { return g_TitleScene.State == TitleState::AttractDemo; }, 700));
        ASSERT_EQ(g_StageScene.World, world);
        ASSERT_EQ(g_StageScene.Stage, stage);
        ASSERT_TRUE(FramesUntil([] { return g_GameScene == eGameScene::Stage; }, 60));

        int lastIndex = 0;
        int mostIdle = 0;
        bool missed = false;
        int frames = 0;
        bool pictured = false;
        // The replay waits at frame 0 while the stage's pictures load on the loading thread, and
        // those loads take real time however fast the frames run: a busy machine can hold the
        // demo's first frame for a long while, so the bound is generous.
        while (g_GameScene == eGameScene::Stage && frames < 20000) {
            if (cStageScene::AttractDemo) {
                lastIndex = std::max(lastIndex, ReplayData::FrameIndex);
                mostIdle = std::max(mostIdle, cPlayerObj.idleFrames);
                missed = missed || g_StageScene.State == StageSceneState::Miss;
            }
            if (world == 2 && ReplayData::FrameIndex == 250 && !pictured) {
                PictureFrame("title_attract_demo.png");
                pictured = true;
            } else {
                Frame();
            }
            // The first demo of the run waits for the stage's pictures, loaded in the background.
            if (!g_StageScene.AssetsReady)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++frames;
        }
        EXPECT_EQ(g_GameScene, eGameScene::Title) << world << "-" << stage;
        EXPECT_GT(lastIndex, 0) << world << "-" << stage;
        EXPECT_FALSE(missed) << world << "-" << stage;
        EXPECT_LT(mostIdle, 180) << world << "-" << stage;
        // The demo ran to the clear: its last moon piece ended it before the 2800th frame.
        EXPECT_GE(g_StageScene.MoonsCollected, g_StageScene.MoonCount) << world << "-" << stage;
        EXPECT_LT(lastIndex, 2799) << world << "-" << stage << " ended at replay frame " << lastIndex;
    }
    EXPECT_TRUE(Folder().Exists("save"));
    for (const char* file : {"save.dat", "globalsave.dat", "save_replay.dat"})
        EXPECT_FALSE(SaveFileWritten(file)) << file;
}

// How an attract demo ends: by its clear, or by a key press at a frame of its replay.
struct DemoEnd
{
    const char* what;
    int pressAt; // replay frame of the press; -1: none

    friend void PrintTo(const DemoEnd& end, std::ostream* out) { *out << end.what; }
};

class AttractDemoEndTest : public TitleEndToEndTest, public ::testing::WithParamInterface<DemoEnd>
{
protected:
    // What one frame drew of the stage, from its draw commands.
    struct StageDrawn
    {
        bool backdrop = false; // the view's background picture (one of the six worlds' skies)
        bool map = false;      // map chips
        bool heroine = false;
    };

    static StageDrawn Drawn()
    {
        StageDrawn drawn;
        const CSpriteSheet* hud = SpriteSheetAt(274);
        const CSpriteSheet* chips = SpriteSheetAt(cMapHitObjectBase::kMapChipSheet);
        const CSpriteSheet* body = SpriteSheetAt(cPlayer::kBodySheet);
        for (const DrawCommand& c : g_DrawQueue) {
            drawn.backdrop = drawn.backdrop || (c.sheet == hud && c.kind == DrawCommand::KindCell && c.cell >= 3 && c.cell <= 8);
            drawn.map = drawn.map || (c.sheet == chips && c.priority == cMapHitObjectBase::kDrawPriority);
            drawn.heroine = drawn.heroine || c.sheet == body;
        }
        return drawn;
    }
};

// The stage is drawn whole to the demo's last frame, and the title takes over in the frame the
// demo ends: no frame shows the view's backdrop or the heroine without the map.
TEST_P(AttractDemoEndTest, EveryFrameDrawsTheStageWholeOrTheTitle)
{
    StartToTitle();
    ASSERT_TRUE(FramesUntil([] { return g_GameScene == eGameScene::Stage; }, 800));
    ASSERT_EQ(g_StageScene.World, 1);
    std::vector<StageDrawn> frames;
    std::size_t handOver = 0;
    for (int i = 0; i < 20000 && handOver == 0; ++i) {
        // The press is held for two frames, as the shortest a hand makes.
        const int at = ReplayData::FrameIndex;
        const bool press = g_StageScene.AssetsReady && GetParam().pressAt >= 0 && at >= GetParam().pressAt
            && at <= GetParam().pressAt + 1;
        Frame(press ? std::set<int> {KeyZ} : std::set<int> {});
        // The first demo of the run waits for the stage's pictures, loaded in the background.
        if (!g_StageScene.AssetsReady) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        frames.push_back(Drawn());
        if (g_GameScene == eGameScene::Title)
            handOver = frames.size() - 1;
    }
    ASSERT_GT(handOver, 1u) << "the demo never went back to the title";
    EXPECT_EQ(g_TitleScene.State, TitleState::Menu);
    if (GetParam().pressAt < 0) {
        EXPECT_EQ(g_StageScene.MoonsCollected, g_StageScene.MoonCount) << "the demo ended by its clear";
    }
    for (std::size_t f = 0; f <= handOver; ++f) {
        EXPECT_TRUE(frames[f].map || !frames[f].backdrop)
            << "frame " << f << " of " << handOver << " draws the backdrop without the map";
        EXPECT_TRUE(frames[f].map || !frames[f].heroine)
            << "frame " << f << " of " << handOver << " draws the heroine without the map";
    }
    EXPECT_TRUE(frames[handOver - 1].map && frames[handOver - 1].heroine) << "the demo's last frame";
    EXPECT_FALSE(frames[handOver].backdrop || frames[handOver].heroine) << "the hand-over draws no stage";
}

INSTANTIATE_TEST_SUITE_P(TitleEndToEndTest, AttractDemoEndTest,
                         ::testing::Values(DemoEnd {"ByItsClear", -1}, DemoEnd {"ByAPress", 120}),
                         [](const ::testing::TestParamInfo<DemoEnd>& param) { return std::string(param.param.what); });

// Back from the attract demo, the title's cursor stands on start's row from the first frame the
// title draws, under the fade-in: it does not glide up over the rows below.
TEST_F(TitleEndToEndTest, CursorStandsOnStartFromTheFirstFrameBackFromTheDemo)
{
    StartToTitle();
    ASSERT_TRUE(FramesUntil([] { return g_GameScene == eGameScene::Stage; }, 800));
    ASSERT_TRUE(FramesUntil([] { return g_GameScene == eGameScene::Title; }, 20000));
    ASSERT_EQ(g_TitleScene.MenuCursor, 0);
    std::vector<float> drawnAt;
    for (int f = 1; f <= 30; ++f) {
        Frame();
        const std::vector<DrawCommand> cursor = CommandsOf(cTitleScene::kCursorSheet);
        ASSERT_EQ(cursor.size(), 1u) << "title frame " << f;
        drawnAt.push_back(cursor[0].y);
    }
    EXPECT_EQ(drawnAt, std::vector<float>(30, 260.0f)) << "the cursor's y on the title's first 30 frames";
}

// The race: a decide on the frame the idle time runs out starts the game, and the first stage
// plays the player's own input (no replay armed) and is saved.
TEST_F(TitleEndToEndTest, DecideOnTheSixHundredthIdleFrameStartsTheGameWithoutTheDemo)
{
    StartToTitle();
    ASSERT_TRUE(FramesUntil([] { return g_TitleScene.IdleCounter == 598; }, 700));
    Frame({KeyZ}); // idle 599; decide goes down (counter 0)
    EXPECT_EQ(g_TitleScene.State, TitleState::Menu);
    Frame({KeyZ}); // idle 600; decide counter 1
    EXPECT_EQ(g_TitleScene.IdleCounter, 600);
    EXPECT_EQ(g_TitleScene.State, TitleState::StartGame);
    EXPECT_FALSE(cStageScene::AttractDemo);
    Frame();

    ASSERT_TRUE(FramesUntil([] { return g_GameScene == eGameScene::StageSelect; }, 80));
    ASSERT_TRUE(FramesUntil([] { return g_StageSelectScene.AssetsReady && g_StageScene.AssetsReady; }, 3000));
    Frames(3);
    Press(KeyZ);
    ASSERT_TRUE(FramesUntil([] { return g_GameScene == eGameScene::Stage; }, 40));
    // The player's own keys clear it (1-1's route typed); no replay plays along.
    TypeRoute(1, 1);
    EXPECT_EQ(g_StageScene.State, StageSceneState::Goal);
    bool replayed = false;
    ASSERT_TRUE(FramesUntil(
        [&replayed] {
            replayed = replayed || ReplayData::Playback != 0 || cStageScene::AttractDemo;
            return g_StageScene.State == StageSceneState::Goal && g_StageScene.SequenceFrames > 6;
        },
        3000));
    EXPECT_FALSE(replayed);
    Press(KeyZ);
    ASSERT_TRUE(FramesUntil([] { return g_GameScene == eGameScene::StageSelect; }, 80));
    EXPECT_TRUE(SaveFileWritten("save.dat"));
    EXPECT_TRUE(SaveFileWritten("save_replay.dat"));
}

// A disk without room from the start of a new game: the clear of 1-1 is kept in memory, the
// board shows it and the stage's pop-up says it was not saved; the title's start (which loads
// the save) does not lose it; once there is room, the next save point (1-2's clear) writes both
// clears; and a shutdown whose save fails ends with the code that says so.
TEST_F(TitleEndToEndTest, ClearOnAFullDiskIsKeptThroughTheTitleUntilASaveWrites)
{
    using platform::SafeFileWriter;
    StartToTitle();
    SafeFileWriter::InjectFailure(SafeFileWriter::eFailurePoint::HalfWay, SafeFileWriter::eInjection::UntilDisarmed);
    Frames(5);
    Press(KeyZ);
    ASSERT_TRUE(FramesUntil([] { return g_GameScene == eGameScene::StageSelect; }, 80));
    ASSERT_TRUE(FramesUntil([] { return g_StageSelectScene.AssetsReady && g_StageScene.AssetsReady; }, 3000));
    Frames(3);
    Press(KeyZ);
    ASSERT_TRUE(FramesUntil([] { return g_GameScene == eGameScene::Stage; }, 40));
    TypeRoute(1, 1);
    ASSERT_EQ(g_StageScene.State, StageSceneState::Goal);
    Frames(10);
    Press(KeyZ);
    ASSERT_TRUE(FramesUntil([] { return g_GameScene == eGameScene::StageSelect; }, 80));

    // Nothing reached the disk; the record, the board and the pop-up hold the clear.
    EXPECT_FALSE(SaveFileWritten("save.dat"));
    EXPECT_FALSE(SaveFileWritten("globalsave.dat"));
    EXPECT_NE(Folder().Read("save/Log.txt").find("save.dat (write failed: No space left on device)"),
              std::string::npos);
    EXPECT_EQ(g_SaveData.ClearCount[0][1][1], 1);
    EXPECT_TRUE(g_StageScene.Popup.shown);
    EXPECT_EQ(g_StageScene.Popup.index, cStageScene::kSaveFailedPopup);
    Frames(30);
    EXPECT_TRUE(BoardShowsClearedMark(1, 1));

    // The title, then Start, which loads the save: the clear is still there.
    Press(KeyX);
    ASSERT_EQ(g_GameScene, eGameScene::Title);
    Frames(5);
    Press(KeyZ);
    ASSERT_TRUE(FramesUntil([] { return g_GameScene == eGameScene::StageSelect; }, 80));
    Frames(30);
    EXPECT_EQ(g_SaveData.ClearCount[0][1][1], 1);
    EXPECT_EQ(g_StageScene.Stage, 2) << "the failed save's stage";
    EXPECT_TRUE(BoardShowsClearedMark(1, 1));

    // Room again. 1-2 opens with the pop-up saying the last save failed; its clear saves both.
    SafeFileWriter::InjectFailure(SafeFileWriter::eFailurePoint::None);
    Press(KeyZ);
    ASSERT_TRUE(FramesUntil([] { return g_GameScene == eGameScene::Stage; }, 40));
    bool notSavedShown = false;
    TypeRoute(1, 2, [&](std::size_t) {
        for (const DrawCommand& c : CommandsOf(271))
            notSavedShown = notSavedShown || c.cell == 3;
    });
    EXPECT_TRUE(notSavedShown);
    ASSERT_EQ(g_StageScene.State, StageSceneState::Goal);
    Frames(10);
    Press(KeyZ);
    ASSERT_TRUE(FramesUntil([] { return g_GameScene == eGameScene::StageSelect; }, 80));
    EXPECT_FALSE(g_StageScene.Popup.shown && g_StageScene.Popup.index == cStageScene::kSaveFailedPopup);
    SaveData saved;
    std::string error;
    const std::string bytes = Folder().Read("save/save.dat");
    ASSERT_EQ(saved.Decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), error),
              eSaveLoadResult::Loaded)
        << error;
    EXPECT_EQ(saved.ClearCount[0][1][1], 1);
    EXPECT_EQ(saved.ClearCount[0][1][2], 1);
    EXPECT_EQ(saved.Stage[0], 3);
    EXPECT_TRUE(SaveFileWritten("globalsave.dat"));

    // The disk full again at exit: the shutdown's global save fails, and the game says so.
    SafeFileWriter::InjectFailure(SafeFileWriter::eFailurePoint::HalfWay, SafeFileWriter::eInjection::UntilDisarmed);
    EXPECT_FALSE(StopGame());
    SafeFileWriter::InjectFailure(SafeFileWriter::eFailurePoint::None);
}

TEST_F(TitleEndToEndTest, PicturesOfTheTitleAndTheBoard)
{
    StartToTitle();
    Frames(40); // the fade-in from black is over, the cursor has come up to its row
    const platform::Bitmap title = PictureFrame("title_menu.png");
    // The cursor's frame is drawn over the first row's plate.
    ASSERT_EQ(title.width, 640);
    EXPECT_NE(title.pixels[static_cast<std::size_t>(284 * 640 + 182)], title.pixels[static_cast<std::size_t>(284 * 640 + 150)]);

    g_StageScene.LoadCommonAssets();
    ASSERT_TRUE(FramesUntil([] { return g_StageScene.ImageLoadList.IsAllLoaded(); }, 3000));
    g_StageScene.World = 1;
    g_StageScene.Stage = 1;
    g_GameScene = eGameScene::StageSelect;
    g_StageSelectScene.Enter();
    Frames(40);
    PictureFrame("stage_select_fresh.png");

    for (int w = 1; w <= 18; ++w)
        for (int s = 1; s <= 9; ++s)
            g_SaveData.ClearCount[0][static_cast<std::size_t>(w)][static_cast<std::size_t>(s)] = 1;
    g_StageSelectScene.Enter();
    Frames(40);
    PictureFrame("stage_select_all_cleared.png");
    g_StageScene.World = 13;
    g_StageScene.Stage = 5;
    Frames(70);
    PictureFrame("stage_select_all_cleared_lower.png");
}

// A key map that would lock the player out of the menus: all six of up, down, left, right,
// decide and cancel on Z (one press would move the title's cursor to exit and choose it), all on
// a code no key gives, or up and down on one key (down out of reach).
struct LockOutKeyMap
{
    const char* what;
    const char* sixKeys; // the six members of "Player0"

    friend void PrintTo(const LockOutKeyMap& map, std::ostream* out) { *out << map.what; }
};

class LockOutKeyMapTest : public TitleEndToEndTest, public ::testing::WithParamInterface<LockOutKeyMap>
{
};

TEST_P(LockOutKeyMapTest, IsKeptAsideAndTheDefaultsLeadFromTheTitleToTheSettings)
{
    const std::string file = std::string("{\"Player0\":{") + GetParam().sixKeys + "}}";
    ASSERT_TRUE(Folder().Write("save/KeyMap.json", file));
    StartToTitle();
    namespace In = Brimel::Input;
    EXPECT_EQ((std::array<int, 6> {In::KeyboardKeyMap[0][0], In::KeyboardKeyMap[0][1], In::KeyboardKeyMap[0][2],
                                   In::KeyboardKeyMap[0][3], In::KeyboardKeyMap[0][4], In::KeyboardKeyMap[0][5]}),
              (std::array<int, 6> {In::KeyUp, In::KeyDown, In::KeyLeft, In::KeyRight, KeyZ, KeyX}));
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(Folder() / "save"))
        if (entry.path().filename().string().starts_with("KeyMap.json.broken-"))
            keptAside = Folder().Read("save/" + entry.path().filename().string()) == file;
    EXPECT_TRUE(keptAside);

    Frames(4);
    ASSERT_EQ(g_TitleScene.State, TitleState::Menu);
    ASSERT_EQ(g_TitleScene.MenuCursor, 0);
    Press(In::KeyDown);
    EXPECT_EQ(g_TitleScene.MenuCursor, 1);
    Press(KeyZ);
    EXPECT_EQ(g_TitleScene.State, TitleState::Settings);
    Press(KeyX);
    EXPECT_EQ(g_TitleScene.State, TitleState::Menu);
    EXPECT_FALSE(g_QuitRequested);
}

INSTANTIATE_TEST_SUITE_P(
    TitleEndToEndTest, LockOutKeyMapTest,
    ::testing::Values(LockOutKeyMap {"AllOnZ", "\"13_KEY_UP\":44,\"14_KEY_DOWN\":44,\"15_KEY_RIGHT\":44,"
                                               "\"16_KEY_LEFT\":44,\"17_KEY_DECIDE\":44,\"18_KEY_CANCEL\":44"},
                      LockOutKeyMap {"AllOnANonKey", "\"13_KEY_UP\":255,\"14_KEY_DOWN\":255,\"15_KEY_RIGHT\":255,"
                                                     "\"16_KEY_LEFT\":255,\"17_KEY_DECIDE\":255,\"18_KEY_CANCEL\":255"},
                      LockOutKeyMap {"UpAndDownOnOneKey", "\"13_KEY_UP\":200,\"14_KEY_DOWN\":200,\"15_KEY_RIGHT\":205,"
                                                          "\"16_KEY_LEFT\":203,\"17_KEY_DECIDE\":44,\"18_KEY_CANCEL\":45"}),
    [](const ::testing::TestParamInfo<LockOutKeyMap>& param) { return std::string(param.param.what); });

TEST_F(TitleEndToEndTest, KeyConfigurationTakesNoKeyUntilConfigureIsChosen)
{
    namespace In = Brimel::Input;
    StartToTitle();
    // Presses of different lengths, as hands make them: a quick tap (two frames down, the
    // shortest that counts, whose decide reads 1 on the frame of the release too) or longer.
    // The first opening of a fresh game comes first.
    for (const int down : {2, 3, 6, 2}) {
        SCOPED_TRACE(down);
        const auto keys = In::KeyboardKeyMap[0];
        const auto pads = In::PadButtonMap[0];
        const auto tap = [&](int key) {
            for (int i = 0; i < down; ++i)
                Frame({key});
            Frames(6);
        };
        Frames(4);
        ASSERT_EQ(g_TitleScene.State, TitleState::Menu);
        for (int i = 0; i < 3 && g_TitleScene.MenuCursor != 1; ++i)
            tap(In::KeyDown);
        tap(KeyZ); // settings
        ASSERT_EQ(g_TitleScene.State, TitleState::Settings);
        tap(In::KeyDown);
        tap(In::KeyDown);
        tap(KeyZ); // key configuration
        ASSERT_TRUE(g_SettingsMenu.keyConfigOpen);
        EXPECT_FALSE(g_KeyConfigMenu.running) << "opened, not started";
        tap(In::KeyDown);
        tap(In::KeyUp);
        EXPECT_FALSE(g_KeyConfigMenu.running);
        EXPECT_EQ(g_KeyConfigMenu.row, cKeyConfigMenu::kRowConfigure);
        EXPECT_EQ(In::KeyboardKeyMap[0], keys);
        EXPECT_EQ(In::PadButtonMap[0], pads);
        // Configure's own decide starts the sequence; escape gives it up.
        tap(KeyZ);
        EXPECT_TRUE(g_KeyConfigMenu.running);
        tap(In::KeyEscape);
        EXPECT_FALSE(g_KeyConfigMenu.running);
        // Back out to the title menu.
        for (int i = 0; i < 3 && g_TitleScene.State != TitleState::Menu; ++i)
            tap(KeyX);
        ASSERT_EQ(g_TitleScene.State, TitleState::Menu);
    }
}

} // namespace
