// Step-queue loaders and the global loader list that the frame step walks.
#include "brimel/resource/AsyncLoadResourceList.hpp"
#include "brimel/resource/AsyncLoader.hpp"
#include "brimel/resource/AsyncLoaderList.hpp"
#include "common/PngWriter.hpp"
#include "platform/AsyncLoad.hpp"
#include "support/HeadlessFixture.hpp"

namespace {

using namespace Brimel::Resource;
using Code = eAsyncLoadReturnCode;

// The per-loader data that each step receives, where runs counts the steps that ran.
struct Counter
{
    int runs = 0;
};

class AsyncLoaderTest : public testsupport::HeadlessFixture
{
protected:
    // m_Loaded is loaded synchronously, so loaders tied to it never wait for their handle.
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        platform::Bitmap b;
        b.width = b.height = 1;
        b.pixels.assign(1, 0xFFFFFFFFu);
        ASSERT_TRUE(toolkit::WritePngFile(Folder() / "a.png", b));
        platform::SetUseASyncLoadFlag(false);
        m_Loaded = Graphics().LoadImage(Folder() / "a.png");
    }
    void TearDown() override
    {
        platform::HoldLoadingThread(false);
        platform::WaitForLoadingThread();
        platform::SetUseASyncLoadFlag(false);
        HeadlessFixture::TearDown();
    }
    int m_Loaded = -1;
};

TEST_F(AsyncLoaderTest, StepCodesDecideHowManyStepsRunPerFrame)
{
    // Every step returns 2: one step per frame.
    auto slow = AsyncLoader<Counter>::CreateAsyncLoader(m_Loaded);
    for (int i = 0; i < 3; ++i)
        slow->AddStep([](int, Counter& c) {
            ++c.runs;
            return Code::Wait;
        });
    // Every step returns 0: all run in the first frame, completion once.
    int completions = 0;
    auto fast = AsyncLoader<Counter>::CreateAsyncLoader(m_Loaded);
    for (int i = 0; i < 3; ++i)
        fast->AddStep([](int, Counter& c) {
            ++c.runs;
            return Code::Next;
        });
    fast->SetCompletionFunction([&] { ++completions; });
    // A step that returns 1 twice runs again next frame without waiting.
    int tries = 0;
    auto retry = AsyncLoader<Counter>::CreateAsyncLoader(m_Loaded);
    retry->AddStep([&](int, Counter&) { return ++tries < 3 ? Code::Again : Code::Next; });

    // Traced over three frames: slow runs one step per frame, fast ran all three of its steps and
    // completed in frame 1, and retry's tries reach 3 in frame 3, when its step returns Next.
    for (int frame = 1; frame <= 3; ++frame) {
        slow->Step();
        fast->Step();
        retry->Step();
        EXPECT_EQ(slow->Data().runs, frame);
        EXPECT_EQ(fast->Data().runs, 3);
        EXPECT_EQ(fast->Status(), 0);
        // Stepping a finished loader does not call its completion function again.
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(tries, frame);
    }
    EXPECT_EQ(retry->Status(), 0);
    // After slow's third step the loader still reports 1, and only the next Step takes it to 0.
    EXPECT_EQ(slow->Status(), 1) << "its last step asked to wait for the handle";
    slow->Step();
    EXPECT_EQ(slow->Status(), 0);
    fast->AddStep([](int, Counter&) { return Code::Next; });
    // AddStep on a finished loader does not make it pending again.
    EXPECT_EQ(fast->Status(), 0) << "steps added after the end are ignored";
}

TEST_F(AsyncLoaderTest, LoaderWaitsForItsHandleAndFailsWithIt)
{
    platform::SetUseASyncLoadFlag(true);
    platform::HoldLoadingThread(true);
    // Held on the loading thread, this handle stays pending.
    const int pending = Graphics().LoadImage(Folder() / "a.png");
    // The missing file gets a handle whose load fails on the loading thread.
    const int failing = Graphics().LoadImage(Folder() / "missing.png");
    auto waiting = AsyncLoader<Counter>::CreateAsyncLoader(pending);
    auto failed = AsyncLoader<Counter>::CreateAsyncLoader(failing);
    for (auto* l : {&waiting, &failed})
        (*l)->AddStep([](int, Counter& c) {
            ++c.runs;
            return Code::Next;
        });
    // While the handle is pending, Step runs no step and the status stays 1.
    waiting->Step();
    failed->Step();
    EXPECT_EQ(waiting->Data().runs, 0);
    EXPECT_EQ(waiting->Status(), 1);
    platform::HoldLoadingThread(false);
    platform::WaitForLoadingThread();
    waiting->Step();
    failed->Step();
    EXPECT_EQ(waiting->Data().runs, 1) << "runs in the first frame after the handle loaded";
    EXPECT_EQ(waiting->Status(), 0);
    EXPECT_EQ(failed->Data().runs, 0) << "steps dropped";
    // A failed handle makes the loader fail with -1 without running its steps.
    EXPECT_EQ(failed->Status(), -1);
}

TEST_F(AsyncLoaderTest, GlobalListDropsFinishedLoadersAndStepsTheOneBehind)
{
    auto done = AsyncLoader<Counter>::CreateAsyncLoader(m_Loaded);
    done->AddStep([](int, Counter& c) {
        ++c.runs;
        return Code::Next;
    });
    auto behind = AsyncLoader<Counter>::CreateAsyncLoader(m_Loaded);
    behind->AddStep([](int, Counter& c) {
        ++c.runs;
        return Code::Wait;
    });
    behind->AddStep([](int, Counter& c) {
        ++c.runs;
        return Code::Next;
    });
    // Both loaders join the global list that StepAsyncLoaders walks.
    AddAsyncLoader(done);
    AddAsyncLoader(behind);
    // A scene's list holds the same loader: it finishes there once the loader is done.
    AsyncLoadResourceList list;
    // The scene's list entry holds a second reference to behind.
    list.Add(AsyncLoadResourceEntry(behind, nullptr, nullptr));

    // done finishes in this walk and is removed, and the walk goes on to behind, whose first step
    // returns Wait.
    StepAsyncLoaders();
    EXPECT_EQ(g_AsyncLoaderList.size(), 1u);
    EXPECT_EQ(behind->Data().runs, 1) << "stepped in the same walk that removed the one before";
    EXPECT_FALSE(list.IsAllLoaded());
    // The second walk runs behind's last step, which finishes it, and removes it as well.
    StepAsyncLoaders();
    EXPECT_TRUE(g_AsyncLoaderList.empty());
    EXPECT_TRUE(list.IsAllLoaded());
    // Two references remain, the test's own and the list entry's, because the global list has
    // dropped its one.
    EXPECT_EQ(behind.use_count(), 2);
    list.Finish();
    // Finish releases the list entry's reference.
    EXPECT_EQ(behind.use_count(), 1);
}

} // namespace
