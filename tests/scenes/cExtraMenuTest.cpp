// The extras menu: the top menu, the gallery's steps, full view and scroll, the sound test's ids,
// page steps and repeat, what each kind of sound-test entry plays (without restarting what
// plays), and the talk mode running the demo talk to its end in the started game.
#include "TitleTestFixture.hpp"

#include "app/GlobalSaveData.hpp"
#include "app/cBgmManager.hpp"
#include "brimel/input/InputDevices.hpp"
#include "brimel/input/KeyCode.hpp"
#include "scenes/SoundTestTable.hpp"
#include "scenes/cExtraMenu.hpp"
#include "scenes/cWipeManager.hpp"
#include "talk/ADVManager.hpp"
#include "talk/zimzimADV.hpp"
#include "talk/zimzimADVDrawLayer.hpp"

namespace {

using Button = int cInputFunc::*;
constexpr Button kNone = nullptr;
constexpr Button kDown = &cInputFunc::HoldDown;
constexpr Button kUp = &cInputFunc::HoldUp;
constexpr Button kLeft = &cInputFunc::HoldLeft;
constexpr Button kRight = &cInputFunc::HoldRight;
constexpr Button kDecide = &cInputFunc::HoldDecide;
constexpr Button kCancel = &cInputFunc::HoldCancel;

constexpr std::uint32_t kUpBit = 1u << 0;
constexpr std::uint32_t kDownBit = 1u << 1;

// One extras frame with `button`'s counter at `counter`; up and down also stand in the engine's
// held mask while their counter runs, as they do in the game.
void ExtrasFrame(Button button = kNone, int counter = 1)
{
    g_InputFunc = cInputFunc {};
    Brimel::Input::PlayerMasks[0] = {};
    Brimel::Input::PlayerMasks[0].idle = kUpBit | kDownBit;
    if (button) {
        g_InputFunc.*button = counter;
        if (button == kDown || button == kUp) {
            const std::uint32_t bit = button == kDown ? kDownBit : kUpBit;
            Brimel::Input::PlayerMasks[0].held = bit;
            Brimel::Input::PlayerMasks[0].idle &= ~bit;
        }
    }
    g_ExtraMenu.Update();
}

class ExtrasLogicTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_ExtraMenu.Reset();
        g_ExtraMenu.FrameCounter = 10;
    }
    void TearDown() override
    {
        g_ExtraMenu.Reset();
        g_InputFunc = cInputFunc {};
        Brimel::Input::PlayerMasks[0] = {};
    }
};

TEST_F(ExtrasLogicTest, TopMenuAndGallerySteps)
{
    // Right and left wrap over the two entries; decide or down opens the one chosen.
    ExtrasFrame(kRight);
    EXPECT_EQ(g_ExtraMenu.TopCursor, 1);
    ExtrasFrame(kRight);
    EXPECT_EQ(g_ExtraMenu.TopCursor, 0);
    ExtrasFrame(kLeft);
    EXPECT_EQ(g_ExtraMenu.TopCursor, 1);
    ExtrasFrame(kDown);
    EXPECT_EQ(g_ExtraMenu.Mode, cExtraMenu::kSoundTest);
    EXPECT_EQ(g_ExtraMenu.FrameCounter, 0);
    g_ExtraMenu.Mode = cExtraMenu::kTopMenu;
    g_ExtraMenu.TopCursor = 0;
    g_ExtraMenu.GalleryAlpha = 99;
    ExtrasFrame(kNone);
    ExtrasFrame(kDecide);
    EXPECT_EQ(g_ExtraMenu.Mode, cExtraMenu::kGallery);
    EXPECT_EQ(g_ExtraMenu.GalleryAlpha, 0);

    struct Step
    {
        int index;
        Button button;
        int index2;
        int mode;
    };
    for (const Step& s : {Step {10, kDown, 0, cExtraMenu::kGallery}, Step {3, kDown, 12, cExtraMenu::kGallery},
                          Step {12, kUp, 3, cExtraMenu::kGallery}, Step {5, kUp, 5, cExtraMenu::kTopMenu},
                          Step {16, kRight, 0, cExtraMenu::kGallery}, Step {0, kLeft, 16, cExtraMenu::kGallery}}) {
        g_ExtraMenu.Mode = cExtraMenu::kGallery;
        g_ExtraMenu.GalleryIndex = s.index;
        g_ExtraMenu.GalleryScroll = -50.0f;
        ExtrasFrame(s.button);
        EXPECT_EQ(g_ExtraMenu.GalleryIndex, s.index2) << s.index;
        EXPECT_EQ(g_ExtraMenu.Mode, s.mode) << s.index;
        EXPECT_EQ(g_ExtraMenu.GalleryAlpha, 0);
        if (s.button == kLeft || s.button == kRight) {
            EXPECT_EQ(g_ExtraMenu.GalleryScroll, 0.0f);
        }
    }
}

TEST_F(ExtrasLogicTest, GalleryFullViewAlphaAndScroll)
{
    g_ExtraMenu.Mode = cExtraMenu::kGallery;
    g_ExtraMenu.GalleryAlpha = 0;
    ExtrasFrame(kDecide);
    EXPECT_EQ(g_ExtraMenu.GalleryFullView, 1);
    EXPECT_EQ(g_ExtraMenu.GalleryAlpha, 7) << "on the same call";
    for (int call = 2; call <= 36; ++call)
        ExtrasFrame(kNone);
    EXPECT_EQ(g_ExtraMenu.GalleryAlpha, 252) << "the 36th call";
    ExtrasFrame(kNone);
    EXPECT_EQ(g_ExtraMenu.GalleryAlpha, 255) << "the 37th, clamped";

    // In full view up and down scroll while held, between -1000 and 0, and move no index.
    ExtrasFrame(kDown, 7);
    EXPECT_EQ(g_ExtraMenu.GalleryScroll, 0.0f);
    for (int i = 0; i < 250; ++i)
        ExtrasFrame(kUp, 1 + i);
    EXPECT_EQ(g_ExtraMenu.GalleryScroll, -1000.0f);
    ExtrasFrame(kDown, 3);
    EXPECT_EQ(g_ExtraMenu.GalleryScroll, -995.0f);
    EXPECT_EQ(g_ExtraMenu.GalleryIndex, 0);

    // Cancel leaves the full view, then the gallery.
    ExtrasFrame(kCancel);
    EXPECT_EQ(g_ExtraMenu.GalleryFullView, 0);
    EXPECT_EQ(g_ExtraMenu.Mode, cExtraMenu::kGallery);
    EXPECT_EQ(g_ExtraMenu.GalleryAlpha, 248);
    ExtrasFrame(kCancel);
    EXPECT_EQ(g_ExtraMenu.Mode, cExtraMenu::kTopMenu);
    EXPECT_EQ(g_ExtraMenu.FrameCounter, 0);
}

TEST_F(ExtrasLogicTest, SoundTestIdsPagesAndRepeat)
{
    struct Step
    {
        int id;
        Button button;
        int id2;
    };
    g_ExtraMenu.Mode = cExtraMenu::kSoundTest;
    for (const Step& s : {Step {3, kLeft, 33}, Step {5, kLeft, 35}, Step {13, kLeft, 3}, Step {30, kRight, 35},
                          Step {34, kRight, 4}, Step {20, kRight, 30}, Step {34, kDown, 0}, Step {0, kUp, 34},
                          Step {7, kDown, 8}}) {
        g_ExtraMenu.SoundTestId = s.id;
        ExtrasFrame(s.button);
        EXPECT_EQ(g_ExtraMenu.SoundTestId, s.id2) << s.id;
    }
    EXPECT_EQ(g_ExtraMenu.SoundTestMaximum, 34);

    // Holding down: a step on the press, then whenever the repeat counter reaches 18, 24, 30...;
    // from 34 the next step gives 0.
    g_ExtraMenu.SoundTestId = 31;
    ExtrasFrame(kNone);
    EXPECT_EQ(g_ExtraMenu.RepeatCounter, 0);
    std::vector<int> stepsAt;
    for (int counter = 1; counter <= 40; ++counter) {
        const int before = g_ExtraMenu.SoundTestId;
        ExtrasFrame(kDown, counter);
        EXPECT_EQ(g_ExtraMenu.RepeatCounter, counter);
        if (g_ExtraMenu.SoundTestId != before)
            stepsAt.push_back(counter);
    }
    EXPECT_EQ(stepsAt, (std::vector<int> {1, 18, 24, 30, 36}));
    EXPECT_EQ(g_ExtraMenu.SoundTestId, 1) << "31, 32, 33, 34, then 0 and 1";
    ExtrasFrame(kNone);
    EXPECT_EQ(g_ExtraMenu.RepeatCounter, 0) << "both idle";

    // Cancel back to the top menu.
    ExtrasFrame(kCancel);
    EXPECT_EQ(g_ExtraMenu.Mode, cExtraMenu::kTopMenu);
}

class ExtrasTest : public scenetest::TitleTest
{
protected:
    void OpenSoundTest()
    {
        StartToTitle();
        g_TitleScene.State = TitleState::Extras;
        g_ExtraMenu.Reset();
        g_ExtraMenu.Mode = cExtraMenu::kSoundTest;
        g_ExtraMenu.FrameCounter = 10;
    }

    // Chooses an id with decide through the title's frame.
    void Choose(int id)
    {
        g_ExtraMenu.SoundTestId = id;
        Press(kDecide);
    }
};

TEST_F(ExtrasTest, SoundTestEntriesPlayWithoutRestartingWhatPlays)
{
    OpenSoundTest();
    // The title's own music plays; id 1 replaces it, and choosing it again changes nothing.
    Choose(1);
    ASSERT_NE(g_BgmPlayer, nullptr);
    const SoundPlayer::CSoundPlayer* world08 = g_BgmPlayer;
    EXPECT_EQ(cBgmManager::CurrentKind, 8);
    EXPECT_EQ(Plays("BGM/world08.ogg"), 1);
    EXPECT_FLOAT_EQ(g_BgmPlayer->Volume(), 0.65f);
    Choose(1);
    EXPECT_EQ(g_BgmPlayer, world08);
    EXPECT_EQ(Plays("BGM/world08.ogg"), 1);

    // A layer entry over a single track: the track plays, the layer indices follow the entry.
    Choose(5);
    EXPECT_EQ(cBgmManager::CurrentKind, 12);
    EXPECT_EQ(Plays("BGM/world12.ogg"), 1);
    EXPECT_TRUE(cBgmManager::layers.empty());
    EXPECT_EQ(cBgmManager::CurrentLayer, 1);
    EXPECT_EQ(cBgmManager::RequestedLayer, 1);
    Choose(4);
    EXPECT_EQ(Plays("BGM/world12.ogg"), 1) << "the same kind goes on";
    EXPECT_EQ(cBgmManager::CurrentLayer, 0);

    // The two-layer entries: both layers start once; the second entry only makes layer 1 heard.
    Choose(19);
    EXPECT_EQ(g_BgmPlayer, nullptr);
    ASSERT_EQ(cBgmManager::layers.size(), 2u);
    EXPECT_EQ(cBgmManager::CurrentKind, 15);
    EXPECT_EQ(Plays("BGM/utukusisugitasekai.ogg"), 1);
    EXPECT_EQ(Plays("BGM/utukusisugitasekai_w.ogg"), 1);
    EXPECT_EQ(cBgmManager::layers[0]->FadeTarget(), 1.0f);
    EXPECT_EQ(cBgmManager::layers[1]->FadeTarget(), 0.0f);
    Choose(20);
    EXPECT_EQ(Plays("BGM/utukusisugitasekai.ogg"), 1);
    EXPECT_EQ(cBgmManager::CurrentLayer, 1);
    EXPECT_EQ(cBgmManager::RequestedLayer, 1);
    EXPECT_EQ(cBgmManager::layers[0]->FadeTarget(), 0.0f);
    EXPECT_EQ(cBgmManager::layers[1]->FadeTarget(), 1.0f);

    // Silence stops everything and names its own kind, so the entry that played before plays
    // again when chosen (were the layered kind still named, it would count as playing).
    Choose(14);
    EXPECT_EQ(g_BgmPlayer, nullptr);
    EXPECT_TRUE(cBgmManager::layers.empty());
    EXPECT_EQ(cBgmManager::CurrentKind, 14);
    Choose(19);
    EXPECT_EQ(cBgmManager::layers.size(), 2u);
    EXPECT_EQ(Plays("BGM/utukusisugitasekai.ogg"), 2);
    Choose(15);
    EXPECT_TRUE(cBgmManager::layers.empty());
    Choose(9);
    EXPECT_EQ(Plays("BGM/world03.ogg"), 1);
    // A manager entry plays the manager's kind.
    Choose(2);
    EXPECT_EQ(cBgmManager::CurrentKind, 1);
    EXPECT_EQ(Plays("BGM/world01.ogg"), 1);
}

TEST_F(ExtrasTest, EveryFileTheSoundTestNamesPlays)
{
    OpenSoundTest();
    for (const SoundTestRow& row : kSoundTestTable) {
        if (!row.file)
            continue;
        Choose(row.id);
        const char* expected = row.source == SoundTestSource::Layers ? row.layer1 : row.file;
        EXPECT_GE(Plays(expected), 1) << row.id << " " << expected;
    }
    EXPECT_EQ(Backend().HeadlessAudioPart().PlayCount("BGM/boss_world05.ogg"), 1);
}

TEST_F(ExtrasTest, TalkModeRunsTheDemoTalkToItsEndThenResets)
{
    StartToTitle();
    g_TitleScene.State = TitleState::Extras;
    g_ExtraMenu.Reset();
    g_ExtraMenu.Mode = cExtraMenu::kTalk;
    g_WipeManager.WipeSet(WipePaternNum::LeftBlind);
    ADVManager* manager = ADVManager::GetInstance();
    auto* talk = static_cast<zimzimADV*>(manager->Layer());
    ASSERT_NE(talk, nullptr);
    manager->Start("talk/script/demo.lua");

    // The talk runs inside the title's frames: its first line, then a skip to its end.
    bool sawMessage = false;
    int frame = 0;
    for (; frame < 2000 && g_ExtraMenu.Mode == cExtraMenu::kTalk; ++frame) {
        sawMessage = sawMessage || talk->GameDrawLayer().CurrentMessage() != nullptr;
        Frame(frame >= 120 && frame % 30 == 0 ? std::set<int> {Brimel::Input::KeyEscape} : std::set<int> {});
        if (g_ExtraMenu.Mode == cExtraMenu::kTalk) {
            EXPECT_FALSE(manager->IsFinished());
        }
    }
    ASSERT_EQ(g_ExtraMenu.Mode, cExtraMenu::kGallery) << "the talk ended";
    EXPECT_TRUE(sawMessage);
    EXPECT_GE(frame, 120);
    EXPECT_EQ(g_ExtraMenu.FrameCounter, 0);
    EXPECT_TRUE(manager->IsFinished());
    EXPECT_EQ(talk->GameDrawLayer().CurrentMessage(), nullptr) << "the layer was reset";
    EXPECT_EQ(talk->GameDrawLayer().WindowMode(), 0);
    EXPECT_EQ(cBgmManager::CurrentKind, 1);
    ASSERT_NE(g_BgmPlayer, nullptr);
    EXPECT_EQ(g_BgmPlayer->GetState(), 1);
    EXPECT_EQ(g_WipeManager.Pattern, WipePaternNum::None);
    EXPECT_EQ(g_WipeManager.Counter, 0);
    EXPECT_EQ(g_WipeManager.Alpha, 255);
    EXPECT_EQ(g_TitleScene.State, TitleState::Extras);
}

} // namespace
