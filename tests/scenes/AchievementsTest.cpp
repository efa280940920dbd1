// Achievements: an unlock's state, title, pop-up and sound; the titles in both languages; the
// unlock of achievement 0 past 34 unlocks; Achievement.bin only while it is enabled (also at
// shutdown), and the switch off at engine start.
#include "StageSceneTestFixture.hpp"

#include "app/GlobalSaveData.hpp"
#include "gamerun/LoadingWait.hpp"
#include "platform/Log.hpp"
#include "platform/SafeFileWriter.hpp"
#include "platform/headless/HeadlessAudio.hpp"
#include "scenes/Achievements.hpp"

#include <string>

namespace {

std::string Hex(const std::string& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (!out.empty())
            out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

using AchievementsTest = scenetest::StageSceneTest;

TEST_F(AchievementsTest, UnlockStoresTheStateAndRaisesThePopupOnce)
{
    std::array<int, 50>& states = g_GlobalSaveData.AchievementState;
    states[7] = 1; // 1 is locked as well
    for (const int id : {2, 7}) {
        SCOPED_TRACE(id);
        g_StageScene.Popup = StagePopup {};
        UnlockAchievement(id);
        EXPECT_EQ(states[static_cast<std::size_t>(id)], 2);
        const StagePopup& p = g_StageScene.Popup;
        EXPECT_TRUE(p.shown);
        EXPECT_EQ(p.x, 0.0f); // placed by each draw, by the area it is shown over
        EXPECT_EQ(p.y, cStageScene::kPopupHiddenY);
        EXPECT_EQ(p.speed, 16.0f);
        EXPECT_EQ(p.index, id);
        EXPECT_EQ(p.frames, 0);
        EXPECT_EQ(p.alpha, 10);
    }

    // Again: nothing changes and no pop-up comes up.
    g_StageScene.Popup = StagePopup {};
    const GlobalSaveData before = g_GlobalSaveData;
    UnlockAchievement(2);
    EXPECT_FALSE(g_StageScene.Popup.shown);
    EXPECT_TRUE(g_GlobalSaveData == before);

    // A state the game never writes (3, say, from a hand-edited globalsave.dat) is neither locked
    // nor unlocked: it stays as it is. Ids outside the table unlock nothing.
    states[9] = 3;
    UnlockAchievement(9);
    UnlockAchievement(-1);
    UnlockAchievement(50);
    EXPECT_EQ(states[9], 3);
    EXPECT_FALSE(g_StageScene.Popup.shown);
}

TEST_F(AchievementsTest, TheCountRunsOnEveryUnlockAndUnlocksAchievementZero)
{
    std::array<int, 50>& states = g_GlobalSaveData.AchievementState;
    // 35 unlocked without achievement 0 (as a globalsave.dat of an older run may hold them): the
    // next call, even for one already unlocked, unlocks 0 with its own pop-up.
    for (int id = 1; id <= 35; ++id)
        states[static_cast<std::size_t>(id)] = 2;
    UnlockAchievement(3);
    EXPECT_EQ(states[0], 2);
    EXPECT_TRUE(g_StageScene.Popup.shown);
    EXPECT_EQ(g_StageScene.Popup.index, 0);

    // 34 unlocked is not enough; the 35th brings achievement 0, whose pop-up replaces its own.
    states.fill(0);
    g_StageScene.Popup = StagePopup {};
    for (int id = 1; id <= 34; ++id)
        UnlockAchievement(id);
    EXPECT_EQ(states[0], 0);
    EXPECT_EQ(g_StageScene.Popup.index, 34);
    UnlockAchievement(49);
    EXPECT_EQ(states[0], 2);
    EXPECT_EQ(g_StageScene.Popup.index, 0);
    EXPECT_EQ(g_AchievementTitles[0], u"全能の精霊使い");

    // A state outside 0..2 in slot 0 is not unlocked (no pop-up) but still becomes 2.
    states.fill(2);
    states[0] = 5;
    g_StageScene.Popup = StagePopup {};
    UnlockAchievement(10);
    EXPECT_EQ(states[0], 2);
    EXPECT_FALSE(g_StageScene.Popup.shown);
}

TEST_F(AchievementsTest, TitlesInBothLanguages)
{
    g_GlobalSaveData.TextLanguage = 1;
    for (const int id : {1, 12, 16, 35})
        UnlockAchievement(id);
    // Titles of states that came from the file are written too; 36 to 49 have none.
    g_GlobalSaveData.AchievementState[27] = 2;
    g_GlobalSaveData.AchievementState[40] = 2;
    RefreshAchievementTitles();

    struct Row
    {
        int id;
        std::u16string japanese;
        std::u16string english;
    };
    const Row rows[] {
        {12, u"怪盗オルサ参上！？", u"Orsa Becomes a Thief?!"},
        {1, u"準備はバッチリ！ ", u"Prepped and Ready To Go!"},
        {16, u"はやい！ やすい！ 上手い！ ", u"Fast! Cheap! Tasty!"},
        {27, u"大富豪！ ", u"Millionaire!"},
        {35, u"運命の岐路の果て", u"The Crossroads' End"},
        {2, u"？？？", u"？？？"},  // locked
        {40, u"？？？", u"？？？"}, // no title
    };
    for (const Row& r : rows)
        EXPECT_EQ(g_AchievementTitles[static_cast<std::size_t>(r.id)], r.japanese) << r.id;

    g_GlobalSaveData.TextLanguage = 2;
    RefreshAchievementTitles();
    for (const Row& r : rows)
        EXPECT_EQ(g_AchievementTitles[static_cast<std::size_t>(r.id)], r.english) << r.id;

    // A title once written stays when its state is locked again: only unlocked ones are touched.
    g_GlobalSaveData.AchievementState[12] = 0;
    g_GlobalSaveData.TextLanguage = 1;
    RefreshAchievementTitles();
    EXPECT_EQ(g_AchievementTitles[12], u"Orsa Becomes a Thief?!");
    EXPECT_EQ(g_AchievementTitles[1], u"準備はバッチリ！ ");
}

TEST_F(AchievementsTest, AchievementFileOnlyWhileEnabled)
{
    ASSERT_EQ(AchievementFileEnabled, 0);
    UnlockAchievement(3);
    EXPECT_TRUE(SaveAchievementFile());
    EXPECT_FALSE(Folder().Exists("save/Achievement.bin"));
    EXPECT_TRUE(g_UnlockedAchievementIds.empty());

    platform::Log::SetFolder(Folder() / "save");
    platform::Log::Enable(true);
    AchievementFileEnabled = 1;
    UnlockAchievement(5);
    EXPECT_EQ(Hex(Folder().Read("save/Achievement.bin")), "91 05");
    UnlockAchievement(1);
    EXPECT_EQ(Hex(Folder().Read("save/Achievement.bin")), "92 01 05");
    // Already in the set: no second line.
    RecordAchievementUnlock(5);
    platform::Log::Close();
    platform::Log::Enable(false);
    const std::string log = Folder().Read("save/Log.txt");
    EXPECT_NE(log.find("Unlock Achievement: 5\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Unlock Achievement: 1\n"), std::string::npos);
    EXPECT_EQ(log.find("Unlock Achievement: 5\n"), log.rfind("Unlock Achievement: 5\n"));

    // Sixteen ids take the 16-bit array header.
    for (const int id : {49, 48, 47, 46, 45, 44, 43, 42, 41, 40, 39, 38, 37, 36})
        RecordAchievementUnlock(id);
    EXPECT_EQ(Hex(Folder().Read("save/Achievement.bin")),
              "DC 00 10 01 05 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F 30 31");

    // A failed write says so and keeps the previous file; the id stays in the set for the next.
    platform::SafeFileWriter::InjectFailure(platform::SafeFileWriter::eFailurePoint::Rename);
    UnlockAchievement(20);
    EXPECT_EQ(Folder().Read("save/Achievement.bin").size(), 19u);
    platform::SafeFileWriter::InjectFailure(platform::SafeFileWriter::eFailurePoint::HalfWay);
    EXPECT_FALSE(SaveAchievementFile());
    platform::SafeFileWriter::InjectFailure(platform::SafeFileWriter::eFailurePoint::None);
    EXPECT_EQ(Folder().Read("save/Achievement.bin").size(), 19u);
    EXPECT_TRUE(SaveAchievementFile());
    EXPECT_EQ(Folder().Read("save/Achievement.bin").size(), 20u);
}

// ---- In the whole game ------------------------------------------------------------------------

class AchievementsGameTest : public testsupport::StageSceneFixture
{
protected:
    int OneUps() const
    {
        return static_cast<const platform::headless::HeadlessAudio&>(platform::Audio()).PlayCount("SE/1UP.wav");
    }

    // The game started and a stage open with its sounds loaded.
    void OpenStageWithSounds()
    {
        WriteStage(1, 1, testsupport::CompileStageSource(std::string(SCENE_TEST_STAGES) + "/no_moons.stage"));
        ASSERT_TRUE(StartGame());
        OpenStage(1, 1);
        ASSERT_TRUE(FramesUntilReady());
        ASSERT_TRUE(
            gamerun::WaitForLoading([] { return g_StageScene.SoundLoadList.IsAllLoaded(); }, [this] { Frame(); }));
    }
};

TEST_F(AchievementsGameTest, ThirtyFifthUnlockAlsoUnlocksZeroWithItsOwnPopupAndSound)
{
    AchievementFileEnabled = 1; // the engine start switches it off again
    OpenStageWithSounds();
    EXPECT_EQ(AchievementFileEnabled, 0);
    AchievementFileEnabled = 1;

    const int before = OneUps();
    for (int id = 1; id <= 34; ++id)
        UnlockAchievement(id);
    EXPECT_EQ(OneUps(), before + 34);
    EXPECT_EQ(g_GlobalSaveData.AchievementState[0], 0);
    UnlockAchievement(35);
    EXPECT_EQ(OneUps(), before + 36);
    EXPECT_EQ(g_GlobalSaveData.AchievementState[0], 2);
    EXPECT_EQ(g_StageScene.Popup.index, 0);
    EXPECT_TRUE(g_StageScene.Popup.shown);

    // Achievement.bin: the 36 ids in order behind a 16-bit array header.
    std::string expected = "DC 00 24";
    for (int id = 0; id <= 35; ++id) {
        expected += ' ';
        expected += Hex(std::string(1, static_cast<char>(id)));
    }
    EXPECT_EQ(Hex(Folder().Read("save/Achievement.bin")), expected);

    // Shutdown writes the file once more (it was removed here to see that).
    ASSERT_TRUE(std::filesystem::remove(Folder() / "save/Achievement.bin"));
    StopGame();
    EXPECT_EQ(Hex(Folder().Read("save/Achievement.bin")), expected);
}

TEST_F(AchievementsGameTest, NoAchievementFileWhileSwitchedOff)
{
    OpenStageWithSounds();
    const int before = OneUps();
    UnlockAchievement(2);
    EXPECT_EQ(OneUps(), before + 1);
    StopGame();
    EXPECT_TRUE(Folder().Exists("save/globalsave.dat"));
    EXPECT_FALSE(Folder().Exists("save/Achievement.bin"));
}

} // namespace
