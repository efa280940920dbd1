/*
 * Exercises cSEManager against a mounted test sound folder: its id table, the per-id cool-downs,
 * random variant choice and the player sets queued for the title and for the stage. SetUp resets
 * app state, installs a fresh default player group and writes one distinct effect for every named
 * set file. TearDown waits for both resource lists, resets state again and reseeds the shared
 * generator. Tests that need audible players call LoadBothSets first, then ForgetRequests so that
 * Played sees only the Play requests made afterwards. Cool-downs are read straight from
 * cSEManager::CoolDown, and tests lower them with LowerCoolDowns, one call per stage frame.
 */
#include "brimel/sound/MountedSoundFixture.hpp"

#include "app/AppState.hpp"
#include "app/cSEManager.hpp"
#include "brimel/math/Random.hpp"
#include "brimel/resource/AsyncLoadResourceList.hpp"
#include "brimel/sound/SoundPlayerList.hpp"

#include <random>
#include <set>
#include <vector>

namespace {

using platform::AudioRequest;

class cSEManagerTest : public soundtest::MountedSoundFixture
{
protected:
    void SetUp() override
    {
        MountedSoundFixture::SetUp();
        ResetAppState();
        // The group is created before any set is queued, so every player the sets create joins it;
        // RequeuingTheSetsCreatesNoNewPlayers checks that its member count equals the player list.
        SoundPlayer::g_DefaultPlayerGroupe = SoundPlayer::CreatePlayerGroupe();
        // A distinct short effect for every file the sets name.
        int n = 1;
        // Empty names are skipped and n grows only when a file is written, so the written values
        // run 100, 200, 300, … and no two files hold the same effect.
        for (const char* file : kSePlayerFiles)
            if (*file)
                WriteData(file, soundtest::Constant(50, static_cast<std::int16_t>(100 * n++)));
    }
    void TearDown() override
    {
        // Both lists get up to 2000 ms to finish loading before app state is reset under them.
        m_Titles.FinishWithin(2000);
        m_Stage.FinishWithin(2000);
        ResetAppState();
        // Restores the generator to the mt19937 default seed, so a seed set by one test does not
        // leak into the next.
        Brimel::SeedRandom(std::mt19937::default_seed);
        MountedSoundFixture::TearDown();
    }
    // The ASSERTs here return only from this helper; callers still run on, but the test is already
    // marked failed.
    void LoadBothSets()
    {
        cSEManager::QueueTitleSet(m_Titles);
        cSEManager::QueueStageCommonSet(m_Stage);
        platform::WaitForLoadingThread();
        ASSERT_TRUE(m_Titles.IsAllLoaded());
        ASSERT_TRUE(m_Stage.IsAllLoaded());
    }
    // Keeps only Play requests, in the order they were made, so each test can compare exact
    // sequences of paths.
    std::vector<std::string> Played()
    {
        std::vector<std::string> paths;
        for (const AudioRequest& r : Audio().Requests())
            if (r.op == AudioRequest::Play)
                paths.push_back(r.path);
        return paths;
    }

    Brimel::Resource::AsyncLoadResourceList m_Titles;
    Brimel::Resource::AsyncLoadResourceList m_Stage;
};

TEST_F(cSEManagerTest, TableRowsMatchTheirIds)
{
    // Each row must sit at the index of its own id, have 0, 1 or 3 variants, and have a zero
    // cool-down exactly when it has no variants.
    for (int id = 0; id < kSoundEffectCount; ++id) {
        const SoundEffectRow& row = kSoundEffectTable[static_cast<std::size_t>(id)];
        EXPECT_EQ(row.id, id);
        EXPECT_TRUE(row.variantCount == 0 || row.variantCount == 1 || row.variantCount == 3) << id;
        EXPECT_EQ(row.variantCount == 0, row.coolDown == 0) << id;
    }
    const std::set<int> noCase {7, 10, 24, 38, 39, 41, 42, 43, 44, 63, 69, 81, 95, 96};
    for (int id : noCase)
        EXPECT_EQ(kSoundEffectTable[static_cast<std::size_t>(id)].variantCount, 0) << id;
    EXPECT_EQ(kSoundEffectTable[32].coolDown, 45);
    EXPECT_EQ(kSoundEffectTable[74].coolDown, 30);
}

TEST_F(cSEManagerTest, Id32BlocksItselfFor45StageFrames)
{
    // Trace: Play sets 45; 44 rounds of lower-then-play bring it to 45 − 44 = 1, and each Play is
    // refused because the value is still nonzero. The 45th lowering reaches 0, so that Play is
    // accepted and sets 45 again.
    cSEManager::Play(32);
    EXPECT_EQ(cSEManager::CoolDown[32], 45);
    for (int frame = 0; frame < 44; ++frame) {
        cSEManager::LowerCoolDowns();
        cSEManager::Play(32);
    }
    EXPECT_EQ(cSEManager::CoolDown[32], 1); // still blocked: nothing was added
    cSEManager::LowerCoolDowns();
    cSEManager::Play(32);
    EXPECT_EQ(cSEManager::CoolDown[32], 45);

    // Without stage frames (the title) a played id stays blocked.
    LoadBothSets();
    Audio().ForgetRequests();
    // No LowerCoolDowns runs between the two calls, so the second is blocked: one jump.wav, and
    // the cool-down stays at 5.
    cSEManager::Play(19);
    cSEManager::Play(19);
    EXPECT_EQ(Played(), std::vector<std::string> {"SE/jump.wav"});
    EXPECT_EQ(cSEManager::CoolDown[19], 5);
}

TEST_F(cSEManagerTest, ThreeRequestsInOneFramePlayOnce)
{
    LoadBothSets();
    Audio().ForgetRequests();
    // Three requests in the same frame: only the first gets through, and its file can be any of
    // the three variants.
    for (int shot = 0; shot < 3; ++shot)
        cSEManager::Play(0);
    const std::vector<std::string> played = Played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(played[0] == "SE/shot_s.wav" || played[0] == "SE/playershot_s02.wav" || played[0] == "SE/playershot_s03.wav");
    EXPECT_EQ(cSEManager::CoolDown[0], 5);
}

TEST_F(cSEManagerTest, RandomVariantsFollowTheSeededGenerator)
{
    LoadBothSets();
    // The manager's generator and a local mt19937 get the same seed, so (reference() >> 1) % 3
    // repeats each pick the manager makes; index 2 is the silent variant.
    Brimel::SeedRandom(20240601);
    std::mt19937 reference(20240601);
    Audio().ForgetRequests();
    const char* variants[3] = {"SE/enemybullethit_s.wav", "SE/enemyhitbullet02.wav", nullptr};
    std::vector<std::string> expected;
    int silent = 0;
    for (int i = 0; i < 60; ++i) {
        cSEManager::Play(4);
        const unsigned pick = (reference() >> 1) % 3;
        if (variants[pick])
            expected.emplace_back(variants[pick]);
        else
            ++silent;
        // The silent variant still sets the cool-down.
        EXPECT_EQ(cSEManager::CoolDown[4], 3);
        // Three lowerings take the cool-down from 3 to 0, so the next round's Play is never
        // blocked.
        for (int f = 0; f < 3; ++f)
            cSEManager::LowerCoolDowns();
    }
    EXPECT_EQ(Played(), expected);
    EXPECT_GT(silent, 0);
    // Ids without a case neither play, draw, nor block.
    Brimel::SeedRandom(7);
    cSEManager::Play(7);
    cSEManager::Play(-1);
    cSEManager::Play(109);
    EXPECT_EQ(cSEManager::CoolDown[7], 0);
    std::mt19937 fresh(7);
    EXPECT_EQ(Brimel::RandNext(), fresh());
}

TEST_F(cSEManagerTest, AllSilentVariantsStillDrawAndBlock)
{
    // Id 35 has only silent variants, yet Play still draws once: the reference must skip one
    // output before it matches the manager's next number. The cool-down of 8 is set all the same.
    Brimel::SeedRandom(3);
    cSEManager::Play(35);
    std::mt19937 reference(3);
    reference();
    EXPECT_EQ(Brimel::RandNext(), reference());
    EXPECT_EQ(cSEManager::CoolDown[35], 8);
}

TEST_F(cSEManagerTest, RequeuingTheSetsCreatesNoNewPlayers)
{
    LoadBothSets();
    const std::size_t players = SoundPlayer::SoundPlayerList.size();
    const std::size_t sounds = Audio().SoundCount();
    // 42 + 42 − 8 = 76 players.
    EXPECT_EQ(players, 42u + 42u - 8u); // the sets share eight slots
    EXPECT_EQ(SoundPlayer::g_DefaultPlayerGroupe->MemberCount(), players);
    // Snapshots the player pointers, so the test can show that requeuing keeps the same objects
    // rather than making equal new ones.
    const auto playersNow = [] {
        std::vector<const SoundPlayer::CSoundPlayer*> now;
        for (const auto& player : cSEManager::Players)
            now.push_back(player.get());
        return now;
    };
    const auto before = playersNow();
    // Five more rounds of queuing, in both orders, must add no players, no sounds and no replaced
    // pointers.
    for (int entry = 0; entry < 5; ++entry) {
        cSEManager::QueueStageCommonSet(m_Stage);
        cSEManager::QueueTitleSet(m_Titles);
    }
    EXPECT_EQ(SoundPlayer::SoundPlayerList.size(), players);
    EXPECT_EQ(Audio().SoundCount(), sounds);
    EXPECT_EQ(playersNow(), before);

    // The group's volume reaches every effect.
    SoundPlayer::g_DefaultPlayerGroupe->SetVolume(65 / 100.0f);
    // A volume set on the group only must show up on the Jump player's own handle.
    EXPECT_EQ(Audio().LastVolume(cSEManager::Players[static_cast<std::size_t>(eSePlayer::Jump)]->Handle()), 165);

    // Releasing leaves nothing behind and empty slots play silence.
    cSEManager::ReleasePlayers();
    EXPECT_TRUE(SoundPlayer::SoundPlayerList.empty());
    EXPECT_EQ(Audio().SoundCount(), 0u);
    Audio().ForgetRequests();
    cSEManager::Player(eSePlayer::TitleFocus).Play();
    cSEManager::Player(eSePlayer::Balloon).Play();
    EXPECT_TRUE(Audio().Requests().empty());
}

TEST_F(cSEManagerTest, DirectPlayersAreTheNamedFiles)
{
    LoadBothSets();
    Audio().ForgetRequests();
    // Each named slot must play its own file, in call order.
    cSEManager::Player(eSePlayer::PauseOpen).Play();
    cSEManager::Player(eSePlayer::StageClear).Play();
    cSEManager::Player(eSePlayer::MenuCancel).Play();
    EXPECT_EQ(Played(), (std::vector<std::string> {"SE/menuopen.wav", "SE/stageclear.wav", "SE/menucancel.wav"}));
}

} // namespace
