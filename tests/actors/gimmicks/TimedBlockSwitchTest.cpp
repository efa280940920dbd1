// The timed switches: a press adds the switch's time (p4, or its angle when p4 is 0) to the stage
// timer and sets the linked blocks; a second switch adds to the time left while the first cannot
// add again; when the timer runs out the blocks return and the switch is released; the hide
// switch is pressed also by standing on it; the gauge shows the time left.
#include "ContactGimmickTestFixture.hpp"

#include "actors/gimmicks/AppearBlockSwitch.hpp"
#include "actors/gimmicks/HiddenBlockSwitch.hpp"

#include <algorithm>

namespace {

using contacttest::ContactGimmickTest;

class TimedBlockSwitchTest : public ContactGimmickTest
{
protected:
    void SetUp() override
    {
        ContactGimmickTest::SetUp();
        ParkBodies();
        g_StageScene.AppearTimer = 0;
        g_StageScene.HideTimer = 0;
        LoadSoundPlayers({eSePlayer::SwitchCountOn, eSePlayer::SwitchTimeEnd});
    }

    // A switch made as the loader makes one, its p4 in extra0.
    template <typename T>
    T& Switch(int kind, float x, float y, float p4, int angle = 0)
    {
        cEnemyObjectBase* o = g_CharacterManager.CreateObject(
            {.kind = kind, .param = 0, .placeMark = 1, .angle = angle, .extra0 = p4, .x = x, .y = y});
        EXPECT_NE(o, nullptr);
        return *dynamic_cast<T*>(o);
    }
};

TEST_F(TimedBlockSwitchTest, APressAddsP4OrTheAngleWhenP4IsZero)
{
    auto& withTime = Switch<AppearBlockSwitch>(127, 100.0f, 300.0f, 90.0f, 40);
    Ready(cPlayerObj, 100.0f, 300.0f);
    withTime.Update();
    EXPECT_EQ(g_StageScene.AppearTimer, 90);
    EXPECT_EQ(withTime.pressed, 1);

    g_StageScene.AppearTimer = 0;
    auto& byAngle = Switch<AppearBlockSwitch>(127, 300.0f, 300.0f, 0.0f, 100);
    Ready(cPlayerObj, 300.0f, 300.0f);
    byAngle.Update();
    EXPECT_EQ(byAngle.extra0, 100.0f);
    EXPECT_EQ(g_StageScene.AppearTimer, 100);
}

TEST_F(TimedBlockSwitchTest, ASecondSwitchAddsToTheTimeLeftAndTheFirstCannotAddAgain)
{
    auto& first = Switch<AppearBlockSwitch>(127, 100.0f, 300.0f, 60.0f);
    auto& second = Switch<AppearBlockSwitch>(127, 300.0f, 300.0f, 50.0f);
    cEnemyObjectBase& block = Make(129, 200.0f, 100.0f);
    Ready(cPlayerObj, 100.0f, 300.0f);
    first.Update();
    EXPECT_EQ(block.param, 1);
    g_StageScene.AppearTimer = 25; // time has passed
    first.Update();                // still on it: pressed, nothing added
    EXPECT_EQ(g_StageScene.AppearTimer, 25);
    Ready(cPlayerObj, 300.0f, 300.0f);
    second.Update();
    EXPECT_EQ(g_StageScene.AppearTimer, 25 + 50);
    EXPECT_EQ(first.pressed, 1);
    EXPECT_EQ(second.pressed, 1);
}

TEST_F(TimedBlockSwitchTest, WhenTheTimeRunsOutTheBlocksReturnAndTheSwitchIsReleased)
{
    auto& sw = Switch<AppearBlockSwitch>(127, 100.0f, 300.0f, 5.0f);
    cEnemyObjectBase& block = Make(129, 200.0f, 100.0f);
    block.active = 1;
    ParkBodies();
    Ready(cPlayerObj, 100.0f, 300.0f);
    sw.Update();
    const std::string countOn = kSePlayerFiles[static_cast<std::size_t>(eSePlayer::SwitchCountOn)];
    EXPECT_EQ(TakePlayed(), std::vector<std::string> {countOn}); // on the first count
    ParkBodies();
    Place(cPlayerObj, 48, 436);
    for (int i = 0; i < 12 && sw.pressed; ++i)
        Frame();
    EXPECT_EQ(sw.pressed, 0);
    EXPECT_EQ(block.param, 0);
    EXPECT_EQ(block.blockKind, 0);
    const std::vector<std::string> played = TakePlayed();
    const auto count = [&](eSePlayer p) {
        return std::count(played.begin(), played.end(), kSePlayerFiles[static_cast<std::size_t>(p)]);
    };
    EXPECT_EQ(count(eSePlayer::SwitchCountOn), 0);
    EXPECT_EQ(count(eSePlayer::SwitchTimeEnd), 1);
}

TEST_F(TimedBlockSwitchTest, TheHideSwitchIsPressedByStandingOnItTheAppearSwitchIsNot)
{
    auto& appear = Switch<AppearBlockSwitch>(127, 100.0f, 300.0f, 60.0f);
    auto& hide = Switch<HiddenBlockSwitch>(128, 300.0f, 300.0f, 60.0f);
    cEnemyObjectBase& hidden = Make(130, 200.0f, 100.0f);
    Ready(cPlayerObj, 100.0f, 300.0f - 28.0f); // bottom on the top edge
    appear.Update();
    EXPECT_EQ(appear.pressed, 0);
    Ready(cPlayerObj, 300.0f, 300.0f - 28.0f);
    hide.Update();
    EXPECT_EQ(hide.pressed, 1);
    EXPECT_EQ(g_StageScene.HideTimer, 60);
    EXPECT_EQ(hidden.param, 1);
    hidden.Update();
    EXPECT_EQ(hidden.blockKind, 0);
}

TEST_F(TimedBlockSwitchTest, ADecoyPressesWithTheTopOfItsBoxInsideTheSwitch)
{
    auto& sw = Switch<AppearBlockSwitch>(127, 300.0f, 300.0f, 60.0f);
    Ready(cDecoiObj, 300.0f, 300.0f - 16.0f + 12.0f - 1.0f); // its top 1 px above the switch's
    sw.Update();
    EXPECT_EQ(sw.pressed, 0);
    Ready(cDecoiObj, 300.0f, 300.0f - 16.0f + 12.0f);
    sw.Update();
    EXPECT_EQ(sw.pressed, 1);
}

TEST_F(TimedBlockSwitchTest, ThePressedSwitchDrawsItsOverlayAndAGaugeOfTheTimeLeft)
{
    LoadSheetPicture(TimedBlockSwitch::kSheet, 1024, 768);
    auto& sw = Switch<AppearBlockSwitch>(127, 100.0f, 300.0f, 600.0f);
    Ready(cPlayerObj, 100.0f, 300.0f);
    sw.Update();
    g_StageScene.AppearTimer = 300;
    ClearDrawQueue();
    sw.Draw();
    const std::vector<DrawCommand> cmds = Commands(TimedBlockSwitch::kSheet);
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].srcX, 128.0f);
    EXPECT_EQ(cmds[1].srcX, 160.0f); // the overlay
    EXPECT_EQ(cmds[2].srcX, 143.0f); // the gauge: 300 / 6 = 50 px wide, centred, 19 px up
    EXPECT_EQ(cmds[2].dstWidth, 50.0f);
    EXPECT_EQ(cmds[2].dstX, 100.0f - 25.0f);
    EXPECT_EQ(cmds[2].dstY, 300.0f - 19.0f);
    EXPECT_EQ(cmds[2].colour, 0xBEFFFFFFu);

    // In the last second the overlay blinks from 55.
    g_StageScene.AppearTimer = 60;
    sw.Draw();
    EXPECT_EQ(sw.overlayAlpha, 55);
}

} // namespace
