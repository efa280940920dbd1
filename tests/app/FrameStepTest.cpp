/*
 * Tests the application's frame step and present on the headless platform. StepFrame paces each
 * frame to a budget from FrameBudgetMicroseconds, keeps that state in g_FrameTiming, and returns
 * false to end the loop. PresentFrame flips, draws letterbox bars and marks the first presented
 * frame; with vertical sync on, that mark is what lets pacing start. ApplyWindowScale derives the
 * window scale, bar offsets and content scale from g_EngineSettings and the scale presets. The
 * tests read back the sleeps, titles, boxes and pixels that the headless System and Graphics
 * record.
 */
#include "app/AppGlobals.hpp"
#include "app/FrameStep.hpp"
#include "brimel/core/EngineSettings.hpp"
#include "brimel/core/ScreenTransform.hpp"
#include "platform/Log.hpp"
#include "support/TempFolder.hpp"

#include "AppFixture.hpp"

#include <numeric>
#include <regex>

namespace {

class FrameStepTest : public AppFixture
{
protected:
    // Sets the title before Start, so the first entry in TitleHistory is the plain game title; the
    // title test counts that entry as the start title.
    void SetUp() override
    {
        AppFixture::SetUp();
        g_WindowTitle = kGameTitle;
        platform::WindowSettings window;
        window.title = g_WindowTitle;
        ASSERT_TRUE(System().Start(window));
    }
};

TEST_F(FrameStepTest, BudgetsOfOneSecondAreFractionalAndSumToOneSecond)
{
    std::int64_t sum = 0;
    for (int i = 0; i < 60; ++i) {
        // At rate 60 one second splits into 16,666.67 µs. Frames with i % 3 == 1 get 16,666 and
        // the rest get 16,667, so the 20 short and 40 long frames sum to 333,320 + 666,680 =
        // 1,000,000.
        const std::int64_t budget = FrameBudgetMicroseconds(i, 60);
        sum += budget;
        const bool shortFrame = i % 3 == 1; // frames 1, 4, 7, ..., 58
        EXPECT_EQ(budget, shortFrame ? 16'666 : 16'667) << "frame " << i;
    }
    EXPECT_EQ(sum, 1'000'000);
    // A rate of zero yields a budget of zero.
    EXPECT_EQ(FrameBudgetMicroseconds(0, 0), 0);
}

TEST_F(FrameStepTest, PacedFramesLastTheirBudgetFromTheEndOfTheLastWait)
{
    g_EngineSettings.waitVSync = false;
    ASSERT_TRUE(StepFrame()); // starts pacing, no wait
    ASSERT_NE(g_FrameTiming.PacingReference, 0);

    // 120 frames cover two seconds, so FrameInSecond wraps back to 0 at frames 60 and 120.
    for (int frame = 1; frame <= 120; ++frame) {
        const std::int64_t reference = g_FrameTiming.PacingReference;
        const std::size_t sleepsBefore = System().Sleeps().size();
        ASSERT_TRUE(StepFrame());
        const int index = static_cast<int>(g_FrameTiming.FrameInSecond);
        EXPECT_EQ(index, frame % 60);
        // The wait ends on the first clock read at or past the budget; the headless clock spends
        // one microsecond per read, so the next reference lies one microsecond later.
        EXPECT_EQ(g_FrameTiming.PacingReference - reference, FrameBudgetMicroseconds(index, 60) + 1);
        // It slept once, waking 2 ms early, and spun the rest.
        ASSERT_EQ(System().Sleeps().size(), sleepsBefore + 1);
        // Both budgets, 16,666 and 16,667 µs, give the same 14 ms sleep, which is 2 ms under their
        // 16 whole milliseconds.
        EXPECT_EQ(System().Sleeps().back(), 14);
    }
}

TEST_F(FrameStepTest, OverBudgetFrameDoesNotWaitAndNextBudgetCountsFromItsEnd)
{
    g_EngineSettings.waitVSync = false;
    ASSERT_TRUE(StepFrame());
    ASSERT_TRUE(StepFrame());

    // 40,000 µs exceeds two budgets (2 × 16,667 = 33,334), so the frame is already late when the
    // step checks it.
    System().AdvanceMicroseconds(40'000); // the scene's work took more than two budgets
    const std::size_t sleepsBefore = System().Sleeps().size();
    ASSERT_TRUE(StepFrame());
    // A late frame records no sleep at all.
    EXPECT_EQ(System().Sleeps().size(), sleepsBefore);
    const std::int64_t end = g_FrameTiming.PacingReference;

    // The next frame still gets a whole budget, counted from the end of the slow one.
    ASSERT_TRUE(StepFrame());
    EXPECT_EQ(g_FrameTiming.PacingReference - end,
              FrameBudgetMicroseconds(static_cast<int>(g_FrameTiming.FrameInSecond), 60) + 1);
}

TEST_F(FrameStepTest, SlowFirstStepsDelayPacingUntilTheTenthCall)
{
    g_EngineSettings.waitVSync = false;
    // Every clock read costs 5 ms, so each frame step's own work measures 5 ms.
    System().SetReadStepMicroseconds(5'000);
    // Ten calls of 5 ms each leave PacingReference at 0. The eleventh call starts pacing, and
    // PacedFrameCount then counts all 11 calls.
    for (int call = 0; call < 10; ++call) {
        ASSERT_TRUE(StepFrame());
        EXPECT_GE(g_StepMicroseconds, 5'000);
        EXPECT_EQ(g_FrameTiming.PacingReference, 0) << "call " << call;
    }
    ASSERT_TRUE(StepFrame());
    EXPECT_NE(g_FrameTiming.PacingReference, 0);
    EXPECT_EQ(g_FrameTiming.PacedFrameCount, 11);
}

TEST_F(FrameStepTest, WithVerticalSyncNothingIsPacedBeforeTheFirstPresentedFrame)
{
    // With vertical sync on and the game running, steps alone neither pace nor sleep until
    // PresentFrame has set g_FirstFramePresented.
    g_EngineSettings.waitVSync = true;
    g_GameRunning = true;
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(StepFrame());
    EXPECT_EQ(g_FrameTiming.PacingReference, 0);
    EXPECT_TRUE(System().Sleeps().empty());

    ASSERT_TRUE(PresentFrame());
    EXPECT_TRUE(g_FirstFramePresented);
    ASSERT_TRUE(StepFrame());
    EXPECT_NE(g_FrameTiming.PacingReference, 0);
}

TEST_F(FrameStepTest, FirstFrameCountsOnceItIsReallyPresented)
{
    testsupport::TempFolder folder;
    platform::Log::SetFolder(folder.Path());
    platform::Log::Enable(true);
    g_GameRunning = true;
    // A failed flip makes PresentFrame return false and leaves both the flag and the log line
    // unset.
    Graphics().SetFailFlip(true);
    EXPECT_FALSE(PresentFrame());
    EXPECT_FALSE(g_FirstFramePresented);
    platform::Log::Close();
    EXPECT_EQ(folder.Read("Log.txt").find("first frame presented"), std::string::npos);

    Graphics().SetFailFlip(false);
    ASSERT_TRUE(PresentFrame());
    EXPECT_TRUE(g_FirstFramePresented);
    // Only the successful flip is counted; the failed one is not.
    EXPECT_EQ(Graphics().FlipCount(), 1);
    // A second successful present must not write the first-frame line again.
    ASSERT_TRUE(PresentFrame());
    platform::Log::Close();
    platform::Log::Enable(false);
    platform::Log::SetFolder("");
    const std::string text = folder.Read("Log.txt");
    const auto first = text.find("first frame presented");
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find("first frame presented", first + 1), std::string::npos) << "written once";
}

TEST_F(FrameStepTest, PresentBeforeTheGameRunsDoesNotStartPacing)
{
    // Before the game runs, a present still flips but does not mark the first frame.
    g_GameRunning = false;
    ASSERT_TRUE(PresentFrame());
    EXPECT_FALSE(g_FirstFramePresented);
    EXPECT_EQ(Graphics().FlipCount(), 1);
}

TEST_F(FrameStepTest, WindowTitleCarriesTheMeasuredRateOncePerSecond)
{
    g_EngineSettings.waitVSync = false;
    g_FpsDisplayMode = 1;
    // 125 frames at about 60 per second complete three one-second measurements.
    for (int i = 0; i < 125; ++i)
        ASSERT_TRUE(StepFrame());
    // Titles: the start title, then one per measured second (125 frames: three measurements).
    const auto& titles = System().TitleHistory();
    ASSERT_EQ(titles.size(), 4u);
    // The first measurement starts from clock 0 and shows a rate near 0.
    EXPECT_EQ(titles[1], std::string(kGameTitle) + " FPS[0]");
    // The third measurement covers a whole paced second, and the pattern accepts a rate of 60 or
    // 61.
    EXPECT_TRUE(std::regex_match(titles[3], std::regex("VEXO VEXO NOOK ver1\\.01 FPS\\[6[01]\\]"))) << titles[3];

    // With display mode 0, the next measurement within 61 frames puts back the bare title.
    g_FpsDisplayMode = 0;
    for (int i = 0; i < 61; ++i)
        ASSERT_TRUE(StepFrame());
    EXPECT_EQ(System().TitleHistory().back(), kGameTitle);
}

TEST_F(FrameStepTest, QuitRequestAndClosedWindowEndTheFrameStep)
{
    // Either g_QuitRequested or a window close request makes StepFrame return false. The flag is
    // cleared first, so the second check tests the close request alone.
    ASSERT_TRUE(StepFrame());
    g_QuitRequested = true;
    EXPECT_FALSE(StepFrame());
    g_QuitRequested = false;
    System().RequestClose();
    EXPECT_FALSE(StepFrame());
}

// One window size with the scale, bar offsets and black boxes that PresentFrame should draw for a
// 640x480 logical screen.
struct LetterboxCase
{
    int windowWidth, windowHeight;
    double scale;
    float barX, barY;
    std::vector<platform::headless::HeadlessGraphics::Box> boxes;
};

TEST_F(FrameStepTest, LetterboxBarsFollowTheWindowShape)
{
    // The scale is the smaller of the two window-to-logical ratios, and each bar takes half the
    // leftover. For 1920x1080 the scale is min(3, 2.25) = 2.25, the content is 1440 wide, and the
    // bars are (1920 − 1440) / 2 = 240 wide, at x 0 and 1680. For 640x600 the scale is 1, with
    // bars of 60 above and below.
    const std::vector<LetterboxCase> cases {
        {640, 480, 1.0, 0, 0, {}},
        {1280, 960, 2.0, 0, 0, {}},
        {800, 480, 1.0, 80, 0, {{0, 0, 80, 480, 0xFF000000}, {720, 0, 802, 480, 0xFF000000}}},
        {640, 600, 1.0, 0, 60, {{0, 0, 640, 60, 0xFF000000}, {0, 540, 640, 602, 0xFF000000}}},
        {1920, 1080, 2.25, 240, 0, {{0, 0, 240, 1080, 0xFF000000}, {1680, 0, 1922, 1080, 0xFF000000}}},
    };
    for (const LetterboxCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight));
        g_EngineSettings.logicalWidth = 640;
        g_EngineSettings.logicalHeight = 480;
        g_EngineSettings.windowWidth = c.windowWidth;
        g_EngineSettings.windowHeight = c.windowHeight;
        System().SetWindowMode(true, c.windowWidth, c.windowHeight);
        // -1 selects no preset, so the content scale stays 1 and only the window scale and bars
        // follow the window.
        ApplyWindowScale(-1);
        EXPECT_DOUBLE_EQ(g_WindowScale, c.scale);
        EXPECT_FLOAT_EQ(g_LetterboxX, c.barX);
        EXPECT_FLOAT_EQ(g_LetterboxY, c.barY);
        EXPECT_DOUBLE_EQ(g_ContentScale, 1.0);

        // Clears earlier boxes so only this present's bars are compared.
        Graphics().ForgetBoxes();
        ASSERT_TRUE(PresentFrame());
        const auto& boxes = Graphics().Boxes();
        ASSERT_EQ(boxes.size(), c.boxes.size());
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_EQ(boxes[i].x1, c.boxes[i].x1);
            EXPECT_EQ(boxes[i].y1, c.boxes[i].y1);
            EXPECT_EQ(boxes[i].x2, c.boxes[i].x2);
            EXPECT_EQ(boxes[i].y2, c.boxes[i].y2);
        }
    }
    // The bars reach the back buffer's pixels.
    g_EngineSettings.windowWidth = 800;
    g_EngineSettings.windowHeight = 480;
    System().SetWindowMode(true, 800, 480);
    ApplyWindowScale(-1);
    // With bars 80 wide, column 79 takes the bar colour and column 80, the first content column,
    // does not.
    g_LetterboxColor = 0xFF102030;
    ASSERT_TRUE(PresentFrame());
    EXPECT_EQ(Graphics().Pixel(79, 10), 0xFF102030u);
    EXPECT_EQ(Graphics().Pixel(80, 10) , 0xFF000000u);
    EXPECT_EQ(Graphics().Pixel(799, 479), 0xFF102030u);
}

TEST_F(FrameStepTest, WindowScalePresetIndexOutsideThePresetsSelectsNone)
{
    g_EngineSettings.logicalWidth = 640;
    g_EngineSettings.logicalHeight = 480;
    g_EngineSettings.windowWidth = 640;
    g_EngineSettings.windowHeight = 480;
    // Preset 2 at 320 against a logical width of 640 gives a content scale of 640 / 320 = 2.
    g_WindowScalePresets[2] = 320;
    // Indices below 0 or past the presets all store -1 and put the content scale back to 1.
    for (int index : {-1, 10, 99, -100}) {
        ApplyWindowScale(index);
        EXPECT_EQ(g_EngineSettings.windowScalePresetIndex, -1) << index;
        EXPECT_DOUBLE_EQ(g_ContentScale, 1.0);
    }
    ApplyWindowScale(2);
    EXPECT_EQ(g_EngineSettings.windowScalePresetIndex, 2);
    EXPECT_DOUBLE_EQ(g_ContentScale, 2.0);
    ApplyWindowScale(0); // a preset width of 0 means the logical width
    EXPECT_DOUBLE_EQ(g_ContentScale, 1.0);
}

} // namespace
