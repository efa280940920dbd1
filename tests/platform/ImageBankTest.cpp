// Pictures decoded ahead: a load at once that takes one gives exactly what a plain load gives
// (pixels, refusals, handles), a file changed in between is decoded anew, the decodes need no
// loading thread, and a new list drops the old. Loads decoded behind: the same pixels and
// refusals, decoded by whoever comes first, the workers only once they are let start. At the end
// of a run, reads that do not end are waited for a bounded time and then left running.
#include "common/PngWriter.hpp"
#include "common/TgaWriter.hpp"
#include "gamerun/LoadingWait.hpp"
#include "platform/AsyncLoad.hpp"
#include "platform/ImageDecoder.hpp"
#include "platform/Streams.hpp"
#include "support/PlatformFixture.hpp"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

platform::Bitmap Picture(int width, int height, std::uint32_t seed)
{
    platform::Bitmap b;
    b.width = width;
    b.height = height;
    for (int i = 0; i < width * height; ++i)
        b.pixels.push_back((static_cast<std::uint32_t>(i) * 2654435761u) ^ seed);
    return b;
}

class ImageBankTest : public testsupport::PlatformFixture
{
protected:
    void SetUp() override
    {
        PlatformFixture::SetUp();
        platform::SetUseASyncLoadFlag(false);
        ASSERT_TRUE(toolkit::WritePngFile(Folder() / "pic.png", Picture(40, 30, 1)));
        const platform::Bitmap tga = Picture(33, 17, 2);
        ASSERT_TRUE(Folder().Write("page.tga", toolkit::EncodeTga(tga.width, tga.height, tga.pixels, true)));
        ASSERT_TRUE(Folder().Write("broken.png", "\x89PNG\r\n\x1a\n-not-a-png"));
    }

    void TearDown() override
    {
        platform::HoldLoadingThread(false);
        platform::WaitForLoadingThread();
        PlatformFixture::TearDown();
    }

    std::string PathOf(const std::string& name) const { return Folder() / name; }
    platform::ImageBank& Bank() { return Graphics().Images(); }
};

TEST_F(ImageBankTest, LoadsTakingDecodedPicturesGiveWhatPlainLoadsGive)
{
    auto& g = Graphics();
    const std::vector<std::string> names {"pic.png", "page.tga", "broken.png", "missing.png"};

    // Plain loads first: their handles and pixels are the reference.
    std::vector<int> plainHandles;
    std::vector<platform::Bitmap> plainPixels;
    for (const std::string& name : names) {
        plainHandles.push_back(g.LoadImage(PathOf(name)));
        plainPixels.push_back(plainHandles.back() > 0 ? g.ImagePixels(plainHandles.back()) : platform::Bitmap {});
    }
    EXPECT_GT(plainHandles[0], 0);
    EXPECT_GT(plainHandles[1], 0);
    EXPECT_EQ(plainHandles[2], -1);
    EXPECT_EQ(plainHandles[3], -1);
    for (const int handle : plainHandles)
        if (handle > 0)
            g.DeleteImage(handle);

    std::vector<std::string> paths;
    for (const std::string& name : names)
        paths.push_back(PathOf(name));
    g.DecodeImagesAhead(paths);
    EXPECT_EQ(g.ImageCount(), 0) << "decoding ahead makes no handle";

    // The handle counter only moves for loads, so the next load gets the next number.
    const int before = g.LoadImage(PathOf("pic.png"));
    ASSERT_GT(before, 0);
    g.DeleteImage(before);
    EXPECT_EQ(Bank().DecodedAheadTaken(), 1);
    g.DecodeImagesAhead(paths);
    int expected = before + 1;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const int handle = g.LoadImage(paths[i]);
        if (plainHandles[i] == -1) {
            EXPECT_EQ(handle, -1) << names[i];
            continue;
        }
        EXPECT_EQ(handle, expected++) << names[i];
        const platform::Bitmap pixels = g.ImagePixels(handle);
        EXPECT_EQ(pixels.width, plainPixels[i].width) << names[i];
        EXPECT_EQ(pixels.pixels, plainPixels[i].pixels) << names[i];
    }
    // The broken file's refusal came from its decode ahead too; the missing one's load stopped
    // at its own read.
    EXPECT_EQ(Bank().DecodedAheadTaken(), 4);
    EXPECT_EQ(g.ImageCount(), 2);
}

TEST_F(ImageBankTest, FileChangedAfterItsDecodeIsDecodedAnew)
{
    auto& g = Graphics();
    g.DecodeImagesAhead({PathOf("pic.png")});
    Bank().WaitForDecodesAhead();
    const platform::Bitmap changed = Picture(40, 30, 7);
    ASSERT_TRUE(toolkit::WritePngFile(Folder() / "pic.png", changed));

    const int handle = g.LoadImage(PathOf("pic.png"));
    ASSERT_GT(handle, 0);
    EXPECT_EQ(g.ImagePixels(handle).pixels, changed.pixels);
    EXPECT_EQ(Bank().DecodedAheadTaken(), 0);
}

TEST_F(ImageBankTest, DecodesAheadNeedNoLoadingThreadAndALoadWaitsForItsOwn)
{
    auto& g = Graphics();
    platform::HoldLoadingThread(true);
    g.DecodeImagesAhead({PathOf("pic.png"), PathOf("page.tga")});
    EXPECT_EQ(platform::PendingLoadingJobs(), 0);

    // Asked for at once, each load waits for its decode, whatever the loading thread does.
    const int pic = g.LoadImage(PathOf("pic.png"));
    const int page = g.LoadImage(PathOf("page.tga"));
    ASSERT_GT(pic, 0);
    ASSERT_GT(page, 0);
    EXPECT_EQ(platform::CheckHandleASyncLoad(pic), 0);
    EXPECT_EQ(g.ImagePixels(pic).pixels, Picture(40, 30, 1).pixels);
    EXPECT_EQ(g.ImagePixels(page).pixels, Picture(33, 17, 2).pixels);
    EXPECT_EQ(Bank().DecodedAheadTaken(), 2);
}

TEST_F(ImageBankTest, NewListDropsWhatNoLoadTookAndBackgroundLoadsIgnoreIt)
{
    auto& g = Graphics();
    g.DecodeImagesAhead({PathOf("pic.png"), PathOf("page.tga")});

    // A background load decodes on its own and leaves the decoded picture for a load at once.
    platform::SetUseASyncLoadFlag(true);
    const int background = g.LoadImage(PathOf("page.tga"));
    platform::WaitForLoadingThread();
    platform::SetUseASyncLoadFlag(false);
    EXPECT_EQ(platform::CheckHandleASyncLoad(background), 0);
    EXPECT_EQ(Bank().DecodedAheadTaken(), 0);

    g.DecodeImagesAhead({});
    EXPECT_GT(g.LoadImage(PathOf("pic.png")), 0);
    EXPECT_GT(g.LoadImage(PathOf("page.tga")), 0);
    EXPECT_EQ(Bank().DecodedAheadTaken(), 0);
}

TEST_F(ImageBankTest, LoadsDecodedBehindGiveWhatPlainLoadsGive)
{
    auto& g = Graphics();
    int arrived = 0;
    Bank().onSurfaceReady = [&arrived](const std::shared_ptr<platform::ImageBank::Surface>&) { ++arrived; };

    EXPECT_EQ(g.LoadImageInBackground(PathOf("missing.png")), -1) << "an unreadable file fails at once";
    EXPECT_EQ(g.ImageCount(), 0);
    const int pic = g.LoadImageInBackground(PathOf("pic.png"));
    const int page = g.LoadImageInBackground(PathOf("page.tga"));
    const int broken = g.LoadImageInBackground(PathOf("broken.png"));
    const int dropped = g.LoadImageInBackground(PathOf("pic.png"));
    ASSERT_GT(pic, 0);
    ASSERT_GT(page, 0);
    ASSERT_GT(broken, 0) << "it opens; it fails when decoded";
    ASSERT_GT(dropped, 0);
    EXPECT_TRUE(g.DeleteImage(dropped)) << "a picture may go before its decode";

    // Until the workers are let start, nothing is decoded but what is asked for.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Bank().Pump();
    EXPECT_EQ(arrived, 0);
    EXPECT_EQ(g.ImagePixels(pic).pixels, Picture(40, 30, 1).pixels) << "the first use decodes it";
    EXPECT_EQ(arrived, 1);
    int width = 0;
    int height = 0;
    EXPECT_FALSE(g.GetImageSize(broken, width, height));
    EXPECT_EQ(platform::CheckHandleASyncLoad(broken), -1);
    EXPECT_EQ(g.DeriveImage(0, 0, 1, 1, broken), -1);

    // Let start, the workers decode the rest, and the frames' queries take it in unasked.
    const auto pumpUntil = [this, &arrived](int count) {
        gamerun::WaitForLoading([&arrived, count] { return arrived >= count; }, [this] { Bank().Pump(); });
    };
    g.DoDeferredWork();
    pumpUntil(2);
    EXPECT_EQ(arrived, 2);
    EXPECT_EQ(platform::CheckHandleASyncLoad(page), 0);
    EXPECT_TRUE(g.GetImageSize(page, width, height));
    EXPECT_EQ(width, 33);
    EXPECT_EQ(height, 17);
    EXPECT_EQ(g.ImagePixels(page).pixels, Picture(33, 17, 2).pixels);
    EXPECT_EQ(g.ImageCount(), 3);

    // Dropping the decodes ahead (as the engine does before its files go) holds the workers
    // until the next frame lets them go on.
    g.DecodeImagesAhead({});
    const int later = g.LoadImageInBackground(PathOf("pic.png"));
    ASSERT_GT(later, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Bank().Pump();
    EXPECT_EQ(arrived, 2);
    g.DoDeferredWork();
    pumpUntil(3);
    EXPECT_EQ(arrived, 3);
    Bank().onSurfaceReady = nullptr;
}

TEST_F(ImageBankTest, LoadBehindTakesAPictureDecodedAhead)
{
    auto& g = Graphics();
    g.DecodeImagesAhead({PathOf("page.tga")});
    const int page = g.LoadImageInBackground(PathOf("page.tga"));
    ASSERT_GT(page, 0);
    EXPECT_EQ(Bank().DecodedAheadTaken(), 1);
    EXPECT_EQ(g.ImagePixels(page).pixels, Picture(33, 17, 2).pixels);
}

// The plain stream table, except that reads of files named "stuck..." wait until let go, as a
// read of a file on a hung network share does. The table is static: a read left running still
// reads through it after the test.
class StuckReads
{
public:
    StuckReads()
    {
        s_LetGo = false;
        s_Stuck.clear();
        platform::ChangeStreamFunctions(nullptr);
        s_Plain = &platform::Streams();
        s_Table = *s_Plain;
        s_Table.open = &Open;
        s_Table.read = &Read;
        s_Table.close = &Close;
        platform::ChangeStreamFunctions(&s_Table);
    }
    ~StuckReads()
    {
        LetGo();
        // The reads left running end with their files.
        std::unique_lock lock(s_Mutex);
        s_Wake.wait(lock, [] { return s_Stuck.empty(); });
        lock.unlock();
        platform::ChangeStreamFunctions(nullptr);
    }

    static void LetGo()
    {
        {
            std::lock_guard lock(s_Mutex);
            s_LetGo = true;
        }
        s_Wake.notify_all();
    }
    static int Waiting()
    {
        std::lock_guard lock(s_Mutex);
        return s_Waiting;
    }

private:
    static platform::StreamHandle Open(const char* path, int useCache, int blockRead, int async)
    {
        platform::StreamHandle h = s_Plain->open(path, useCache, blockRead, async);
        if (h && std::string(path).find("/stuck") != std::string::npos) {
            std::lock_guard lock(s_Mutex);
            s_Stuck.insert(h);
        }
        return h;
    }
    static std::size_t Read(void* buffer, std::size_t size, std::size_t count, platform::StreamHandle h)
    {
        {
            std::unique_lock lock(s_Mutex);
            if (s_Stuck.count(h) != 0) {
                ++s_Waiting;
                s_Wake.wait(lock, [] { return s_LetGo; });
                --s_Waiting;
            }
        }
        return s_Plain->read(buffer, size, count, h);
    }
    static int Close(platform::StreamHandle h)
    {
        const int result = s_Plain->close(h);
        {
            std::lock_guard lock(s_Mutex);
            s_Stuck.erase(h);
        }
        s_Wake.notify_all();
        return result;
    }

    static inline platform::StreamFunctions s_Table;
    static inline const platform::StreamFunctions* s_Plain = nullptr;
    static inline std::mutex s_Mutex;
    static inline std::condition_variable s_Wake;
    static inline std::set<platform::StreamHandle> s_Stuck;
    static inline bool s_LetGo = false;
    static inline int s_Waiting = 0;
};

TEST_F(ImageBankTest, ReadsThatDoNotEndAreWaitedForABoundedTimeAndLeftRunning)
{
    ASSERT_TRUE(toolkit::WritePngFile(Folder() / "stuck_ahead.png", Picture(8, 8, 3)));
    ASSERT_TRUE(toolkit::WritePngFile(Folder() / "stuck_behind.png", Picture(8, 8, 4)));
    StuckReads stuck;
    auto& g = Graphics();
    g.DecodeImagesAhead({PathOf("stuck_ahead.png"), PathOf("pic.png")});
    const int behind = g.LoadImageInBackground(PathOf("stuck_behind.png"));
    ASSERT_GT(behind, 0);
    g.DoDeferredWork();
    gamerun::WaitForLoading([] { return StuckReads::Waiting() == 2; }, [] {});
    ASSERT_EQ(StuckReads::Waiting(), 2);

    // Gives up (the reads never end until let go below) rather than waiting them out.
    EXPECT_FALSE(g.StopBackgroundReads(100));
    EXPECT_EQ(StuckReads::Waiting(), 2) << "left running, not torn down under their reads";

    StuckReads::LetGo();
    EXPECT_TRUE(g.StopBackgroundReads(10'000)) << "the decode behind ends once its read does";
    EXPECT_GT(g.LoadImage(PathOf("pic.png")), 0);
    EXPECT_EQ(Bank().DecodedAheadTaken(), 0) << "the decodes ahead were dropped";
    EXPECT_EQ(g.ImagePixels(behind).pixels, Picture(8, 8, 4).pixels);
}

// A bank that packs (the SDL backend's) keeps every loaded picture packed, whichever way it was
// loaded and decoded, and unpacking gives the file's pixels.
TEST_F(ImageBankTest, PackingBankKeepsEveryLoadPacked)
{
    platform::ImageBank bank(true);
    const auto packedPixels = [&bank](int handle) {
        platform::ImageBank::View view;
        std::vector<std::uint32_t> pixels;
        if (!bank.Resolve(handle, view))
            return pixels;
        EXPECT_TRUE(view.surface->bitmap.pixels.empty()) << "the unpacked pixels are let go";
        view.surface->packed.Unpack(pixels);
        return pixels;
    };
    const std::vector<std::uint32_t> pic = Picture(40, 30, 1).pixels;
    const std::vector<std::uint32_t> page = Picture(33, 17, 2).pixels;

    EXPECT_EQ(packedPixels(bank.Load(PathOf("pic.png"), false)), pic) << "at once";
    bank.DecodeAhead({PathOf("page.tga")});
    EXPECT_EQ(packedPixels(bank.Load(PathOf("page.tga"), false)), page) << "decoded ahead";
    EXPECT_EQ(bank.DecodedAheadTaken(), 1);
    EXPECT_EQ(packedPixels(bank.LoadInBackground(PathOf("pic.png"))), pic) << "decoded behind";
    const int async = bank.Load(PathOf("page.tga"), true);
    gamerun::WaitForLoading([&] { return bank.HandleLoadState(async) != 1; }, [] {});
    EXPECT_EQ(packedPixels(async), page) << "on the loading thread";
    EXPECT_EQ(bank.Load(PathOf("broken.png"), false), -1);
    platform::WaitForLoadingThread();
}

} // namespace
