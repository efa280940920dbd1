// Load lists: polling in order, on-loaded functions once, Finish and its refusal while loading,
// the bounded finish at shutdown.
#include "brimel/resource/AsyncLoadResourceList.hpp"
#include "brimel/resource/ImageCache.hpp"
#include "common/PngWriter.hpp"
#include "platform/AsyncLoad.hpp"
#include "support/HeadlessFixture.hpp"

namespace {

using namespace Brimel::Resource;

class AsyncLoadResourceListTest : public testsupport::HeadlessFixture
{
protected:
    // Writes two 2×2 images, with every pixel 0xFFFFFFFF, for the tests to load.
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        platform::Bitmap b;
        b.width = b.height = 2;
        b.pixels.assign(4, 0xFFFFFFFFu);
        ASSERT_TRUE(toolkit::WritePngFile(Folder() / "a.png", b));
        ASSERT_TRUE(toolkit::WritePngFile(Folder() / "b.png", b));
    }
    // Releasing the hold and waiting first means no background load is still running when the
    // fixture tears down.
    void TearDown() override
    {
        platform::HoldLoadingThread(false);
        platform::WaitForLoadingThread();
        platform::SetUseASyncLoadFlag(false);
        HeadlessFixture::TearDown();
    }

    // Loads through the image cache, so each acquire adds to its count and Finish must release it.
    int Acquire(const std::string& name)
    {
        return AcquireCachedHandle(&PlatformLoadImage, &PlatformDeleteImage, Folder() / name);
    }
};

TEST_F(AsyncLoadResourceListTest, PollingStopsAtTheFirstPendingEntryAndRunsEachOnLoadedOnce)
{
    // b.png is loaded at once, a.png in the background and held on the loading thread.
    platform::SetUseASyncLoadFlag(false);
    // Loaded synchronously, so it is ready before the list is polled.
    const int loaded = Acquire("b.png");
    platform::SetUseASyncLoadFlag(true);
    platform::HoldLoadingThread(true);
    const int pending = Acquire("a.png");
    // The missing file still gets a handle at once, and its failure shows only when the background
    // load runs.
    const int failing = Acquire("missing.png");

    std::vector<std::string> calls;
    AsyncLoadResourceList list;
    list.Add(AsyncLoadResourceEntry(pending, [&](bool ok) { calls.push_back(ok ? "a ok" : "a failed"); }, nullptr));
    list.Add(AsyncLoadResourceEntry(loaded, [&](bool ok) { calls.push_back(ok ? "b ok" : "b failed"); }, nullptr));
    list.Add(AsyncLoadResourceEntry(failing, [&](bool ok) { calls.push_back(ok ? "m ok" : "m failed"); }, nullptr));

    EXPECT_FALSE(list.IsAllLoaded());
    EXPECT_TRUE(calls.empty()) << "the loaded entry behind a pending one is not looked at";
    // Finish throws an int while an entry is still loading.
    EXPECT_THROW(list.Finish(), int);
    EXPECT_EQ(list.Size(), 3u) << "nothing released by a refused finish";
    // All three handles are cached, the failing one included, until they are released.
    EXPECT_EQ(CachedImageCount(), 3);

    platform::HoldLoadingThread(false);
    platform::WaitForLoadingThread();
    EXPECT_TRUE(list.IsAllLoaded());
    // A second poll finds everything loaded and calls no function again, as the list of calls
    // below shows.
    EXPECT_TRUE(list.IsAllLoaded());
    EXPECT_EQ(calls, (std::vector<std::string> {"a ok", "b ok", "m failed"}));

    std::vector<std::string> finished;
    // onFinish is set after loading. Finish calls it with each entry's result, skips the entry
    // that has none, and releases every handle.
    list.entries[0].onFinish = [&](bool ok) { finished.push_back(ok ? "a ok" : "a failed"); };
    list.entries[2].onFinish = [&](bool ok) { finished.push_back(ok ? "m ok" : "m failed"); };
    list.Finish();
    EXPECT_EQ(finished, (std::vector<std::string> {"a ok", "m failed"}));
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(CachedImageCount(), 0);
    EXPECT_EQ(Graphics().ImageCount(), 0);

    AsyncLoadResourceList empty;
    EXPECT_NO_THROW(empty.Finish());
}

TEST_F(AsyncLoadResourceListTest, ShutdownFinishWaitsBoundedThenReleasesEverythingOnce)
{
    platform::SetUseASyncLoadFlag(true);
    platform::HoldLoadingThread(true);
    AsyncLoadResourceList list;
    int finishes = 0;
    bool lastOk = true;
    list.Add(AsyncLoadResourceEntry(Acquire("a.png"), nullptr, [&](bool ok) {
        ++finishes;
        lastOk = ok;
    }));
    // With the load held, FinishWithin gives up after its bound, still calls onFinish once with
    // false, and releases the entry.
    EXPECT_FALSE(list.FinishWithin(20)) << "still held on the loading thread";
    EXPECT_EQ(finishes, 1);
    EXPECT_FALSE(lastOk);
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(CachedImageCount(), 0);
    EXPECT_EQ(Graphics().ImageCount(), 0) << "the loading image was deleted";

    platform::HoldLoadingThread(false);
    list.Add(AsyncLoadResourceEntry(Acquire("b.png"), nullptr, nullptr));
    // Once loads are no longer held, the bounded finish completes and returns true.
    EXPECT_TRUE(list.FinishWithin(5000));
    EXPECT_TRUE(list.Empty());
}

} // namespace
