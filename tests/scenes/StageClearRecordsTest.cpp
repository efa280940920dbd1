// What a stage clear leaves behind, in the whole game: a stage cleared with input played from a
// demo replay through the replay channels, its result confirmed and left for the stage select;
// then save_replay.dat holds the replay's channels, achievement 2 is unlocked with its pop-up and
// sound and stored in globalsave.dat, and Achievement.bin lists it. A second clear unlocks nothing.
#include "support/StageSceneFixture.hpp"

#include "app/GlobalSaveData.hpp"
#include "common/ReplayFileWriter.hpp"
#include "platform/Platform.hpp"
#include "platform/headless/HeadlessAudio.hpp"
#include "scenes/Achievements.hpp"
#include "scenes/ReplayFiles.hpp"

#include <memory>
#include <string>

namespace {

using testsupport::ChannelDecide;

class StageClearRecordsTest : public testsupport::StageSceneFixture
{
protected:
    int OneUps() const
    {
        return static_cast<const platform::headless::HeadlessAudio&>(platform::Audio()).PlayCount("SE/1UP.wav");
    }

    // Frames until `done` holds, at most `limit`.
    template <typename Done>
    bool FramesUntil(Done done, int limit)
    {
        for (int i = 0; i < limit && !done(); ++i)
            Frame();
        return done();
    }

    // Decide pressed on replay frame `frame` and held one more frame (the counter keeps its
    // value on the release frame and falls to 0 after it).
    static void PressDecide(std::vector<std::uint32_t>& decide, int frame)
    {
        const auto f = static_cast<std::size_t>(frame);
        decide[f] = 1;
        decide[f + 1] = 2;
        decide[f + 2] = 2;
    }
};

TEST_F(StageClearRecordsTest, ClearByRecordedInputSavesTheReplayAndUnlocksAchievementTwoOnce)
{
    const toolkit::StageDocument stage =
        testsupport::CompileStageSource(std::string(SCENE_TEST_STAGES) + "/no_moons.stage");
    WriteStage(1, 1, stage);
    WriteStage(1, 2, stage);
    // The demo replay of stage 1: the result confirmed on its tenth frame, and the four channels
    // that only replay files carry filled with a pattern.
    toolkit::ReplayDocument demo = toolkit::ReplayDocument::Full();
    PressDecide(demo.channels[ChannelDecide], 10);
    for (std::size_t k = 8; k < 12; ++k)
        for (std::size_t f = 0; f < 7200; f += 7)
            demo.channels[k][f] = static_cast<std::uint32_t>(k * 100000 + f);
    ASSERT_TRUE(Folder().Write("data2/txt/save_replay1_1.dat", toolkit::EncodeReplayFile(demo)));

    ASSERT_TRUE(StartGame());
    AchievementFileEnabled = 1;
    g_StageScene.World = 1;
    g_StageScene.Stage = 1;
    ASSERT_TRUE(LoadDemoReplay());
    const auto recorded = std::make_unique<ReplayChannels>(ReplayData::Channels);
    EXPECT_EQ(ReplayData::Channels[8][700], 800700);

    OpenStage(1, 1);
    ASSERT_TRUE(FramesUntilReady());
    ASSERT_EQ(ReplayData::FrameIndex, 0);
    const int oneUps = OneUps();
    ReplayData::Playback = 1;

    // The stage has no moon piece: the goal comes at once, the result waits for decide.
    ASSERT_TRUE(FramesUntil([] { return g_StageScene.SequencePhase == 3; }, 100));
    EXPECT_EQ(ReplayData::FrameIndex, 11); // decide was read on replay frame 10
    EXPECT_EQ(g_GlobalSaveData.AchievementState[2], 2);
    EXPECT_EQ(OneUps(), oneUps + 1);
    const StagePopup& popup = g_StageScene.Popup;
    EXPECT_TRUE(popup.shown);
    EXPECT_EQ(popup.index, 2);
    EXPECT_EQ(popup.frames, 1); // raised this frame, drawn once since
    EXPECT_EQ(popup.alpha, 20);
    EXPECT_EQ(g_AchievementTitles[2], u"はじめの一歩");

    // The wipe, then the stage select.
    ASSERT_TRUE(FramesUntil([] { return g_GameScene == eGameScene::StageSelect; }, 100));
    EXPECT_EQ(ReplayData::Playback, 0);
    EXPECT_EQ(ReplayData::FrameIndex, 0);
    EXPECT_TRUE(ReplayData::Channels == *recorded);

    const std::string replayBytes = Folder().Read("save/save_replay.dat");
    EXPECT_EQ(replayBytes, toolkit::EncodeReplayFile(demo));
    auto saved = std::make_unique<ReplayChannels>();
    std::string error;
    ASSERT_TRUE(DecodeReplay(reinterpret_cast<const std::uint8_t*>(replayBytes.data()), replayBytes.size(), *saved,
                             error))
        << error;
    EXPECT_TRUE(*saved == ReplayData::Channels);

    GlobalSaveData global;
    const std::string globalBytes = Folder().Read("save/globalsave.dat");
    ASSERT_EQ(global.Decode(reinterpret_cast<const unsigned char*>(globalBytes.data()), globalBytes.size(), error),
              eSaveLoadResult::Loaded)
        << error;
    EXPECT_EQ(global.AchievementState[2], 2);
    EXPECT_EQ(Folder().Read("save/Achievement.bin"), std::string("\x91\x02", 2));

    // Clearing stage 2 with the result held until the pop-up of the first clear has faded.
    ASSERT_EQ(g_StageScene.Stage, 2);
    ReplayData::Channels[ChannelDecide].fill(0);
    ReplayData::Channels[ChannelDecide][420] = 1;
    ReplayData::Channels[ChannelDecide][421] = 2;
    ReplayData::Channels[ChannelDecide][422] = 2;
    OpenStage(1, 2);
    ASSERT_TRUE(FramesUntilReady());
    ReplayData::Playback = 1;
    ASSERT_TRUE(FramesUntil([] { return ReplayData::FrameIndex == 420; }, 500));
    EXPECT_EQ(g_StageScene.SequencePhase, 2);
    EXPECT_FALSE(popup.shown);
    Frame();
    EXPECT_EQ(g_StageScene.SequencePhase, 3);
    EXPECT_FALSE(popup.shown);
    EXPECT_EQ(OneUps(), oneUps + 1);
    ASSERT_TRUE(FramesUntil([] { return g_GameScene == eGameScene::StageSelect; }, 100));
    EXPECT_EQ(Folder().Read("save/save_replay.dat")[6 + 4 * (3 + 7200) + 3 + 420], '\x01');

    StopGame();
    EXPECT_EQ(Folder().Read("save/Achievement.bin"), std::string("\x91\x02", 2));
}

} // namespace
