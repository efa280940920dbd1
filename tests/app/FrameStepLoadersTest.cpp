// The frame step walks the global loader list: a loader finishing in a frame is dropped in that
// frame and the one behind it is still stepped; a shutdown with the engine's sprite sheets,
// draw queue and images released leaves nothing behind.
#include "app/FrameStep.hpp"
#include "brimel/core/EngineSettings.hpp"
#include "brimel/resource/AsyncLoader.hpp"
#include "brimel/resource/AsyncLoaderList.hpp"
#include "brimel/sprite/DrawQueue.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"

#include "AppFixture.hpp"

namespace {

using Brimel::Resource::AsyncLoader;
using Brimel::Resource::eAsyncLoadReturnCode;

struct Steps
{
    int count = 0;
};

class FrameStepLoadersTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        ASSERT_TRUE(System().Start({}));
        g_EngineSettings.waitVSync = true; // no pacing before a presented frame: no waits here
        // A screen image is loaded from the start: a handle the loaders need not wait for.
        m_Handle = Graphics().MakeScreenImage(1, 1);
    }
    int m_Handle = -1;
};

TEST_F(FrameStepLoadersTest, StepFrameStepsEveryLoaderAndDropsTheFinishedOnes)
{
    auto quick = AsyncLoader<Steps>::CreateAsyncLoader(m_Handle);
    quick->AddStep([](int, Steps& s) {
        ++s.count;
        return eAsyncLoadReturnCode::Next;
    });
    auto slow = AsyncLoader<Steps>::CreateAsyncLoader(m_Handle);
    for (int i = 0; i < 3; ++i)
        slow->AddStep([](int, Steps& s) {
            ++s.count;
            return eAsyncLoadReturnCode::Wait;
        });
    Brimel::Resource::AddAsyncLoader(quick);
    Brimel::Resource::AddAsyncLoader(slow);

    ASSERT_TRUE(StepFrame());
    EXPECT_EQ(quick->Data().count, 1);
    EXPECT_EQ(slow->Data().count, 1) << "stepped in the frame the loader before it was dropped";
    EXPECT_EQ(Brimel::Resource::g_AsyncLoaderList.size(), 1u);
    ASSERT_TRUE(StepFrame());
    ASSERT_TRUE(StepFrame());
    EXPECT_EQ(slow->Data().count, 3);
    // Its last step asked to wait for the handle once more: done in the frame after.
    EXPECT_EQ(Brimel::Resource::g_AsyncLoaderList.size(), 1u);
    ASSERT_TRUE(StepFrame());
    EXPECT_TRUE(Brimel::Resource::g_AsyncLoaderList.empty());
    EXPECT_EQ(slow->Status(), 0);
}

TEST_F(FrameStepLoadersTest, EngineStartReservesTheTableAndTheQueueAndShutdownReleasesThem)
{
    ConfigureApplication();
    ASSERT_TRUE(InitEngine());
    EXPECT_EQ(SpriteSheetTable.size(), 450u);
    EXPECT_GE(g_DrawQueue.capacity(), 1000u);
    ShutdownEngine();
    EXPECT_TRUE(SpriteSheetTable.empty());
    EXPECT_TRUE(g_DrawQueue.empty());
}

} // namespace
