// The image-handle cache: shared loads with counts, failed loads never cached, the path hash.
#include "brimel/resource/ImageCache.hpp"
#include "common/PngWriter.hpp"
#include "platform/AsyncLoad.hpp"
#include "support/HeadlessFixture.hpp"

namespace {

using namespace Brimel::Resource;

class ImageCacheTest : public testsupport::HeadlessFixture
{
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        platform::SetUseASyncLoadFlag(false);
    }
    void TearDown() override
    {
        platform::HoldLoadingThread(false);
        platform::WaitForLoadingThread();
        platform::SetUseASyncLoadFlag(false);
        HeadlessFixture::TearDown();
    }

    // Writes a 2×2 image under name in the fixture's folder and returns its full path.
    std::string WritePicture(const std::string& name)
    {
        platform::Bitmap b;
        b.width = b.height = 2;
        b.pixels.assign(4, 0xFF112233u);
        EXPECT_TRUE(toolkit::WritePngFile(Folder() / name, b));
        return Folder() / name;
    }
};

TEST_F(ImageCacheTest, ThreeAcquiresLoadOnceAndTheThirdReleaseDeletes)
{
    const std::string path = WritePicture("a.png");
    int loads = 0;
    int unloads = 0;
    // Wraps the platform loader to count how often the cache actually loads.
    const LoadImageFunction load = [&](const std::string& p) {
        ++loads;
        return PlatformLoadImage(p);
    };
    // The unload function turns the platform result into 7 or -7, so the test can see that the
    // last release hands it back.
    const UnloadImageFunction unload = [&](int h) {
        ++unloads;
        return PlatformDeleteImage(h) == 0 ? 7 : -7;
    };
    const int h1 = AcquireCachedHandle(load, unload, path);
    const int h2 = AcquireCachedHandle(load, unload, path);
    // Because the path text is the same, the second and third acquires get the first handle
    // without loading.
    const int h3 = AcquireCachedHandle(load, unload, path);
    ASSERT_GT(h1, 0);
    EXPECT_EQ(h2, h1);
    EXPECT_EQ(h3, h1);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(CachedReferenceCount(h1), 3);

    // Each release before the last lowers the count and returns 0.
    EXPECT_EQ(ReleaseCachedHandle(h1), 0);
    EXPECT_EQ(ReleaseCachedHandle(h1), 0);
    EXPECT_EQ(Graphics().ImageCount(), 1) << "still held by one user";
    EXPECT_EQ(ReleaseCachedHandle(h1), 7) << "the unload function's result";
    EXPECT_EQ(unloads, 1);
    EXPECT_EQ(Graphics().ImageCount(), 0);
    EXPECT_EQ(CachedImageCount(), 0);
    // A handle no longer in the cache, like -1, gives -1.
    EXPECT_EQ(ReleaseCachedHandle(h1), -1) << "no longer cached";
    EXPECT_EQ(ReleaseCachedHandle(-1), -1);
    // Lookup is by the exact text.
    const int other = AcquireCachedHandle(load, unload, Folder().Path() + "/./a.png");
    EXPECT_NE(other, h1);
    EXPECT_EQ(loads, 2);
}

TEST_F(ImageCacheTest, FailedLoadsAreNeverHandedOutAgain)
{
    int loads = 0;
    const LoadImageFunction load = [&](const std::string& p) {
        ++loads;
        return PlatformLoadImage(p);
    };
    // With synchronous loading, a missing file returns -1 and adds no entry.
    EXPECT_EQ(AcquireCachedHandle(load, &PlatformDeleteImage, Folder() / "missing.png"), -1);
    EXPECT_EQ(AcquireCachedHandle(load, &PlatformDeleteImage, Folder() / "missing.png"), -1);
    EXPECT_EQ(loads, 2) << "a failure is not cached";
    EXPECT_EQ(CachedImageCount(), 0);

    // A background load that fails later: the next acquire of the path loads again, and the
    // failed handle is still deleted by its own last release.
    platform::SetUseASyncLoadFlag(true);
    // In the background even a missing file gets a handle at once, and the load fails later.
    const int failed = AcquireCachedHandle(load, &PlatformDeleteImage, Folder() / "late.png");
    ASSERT_GT(failed, 0);
    // After this wait the load has failed, and only then is the file written.
    platform::WaitForLoadingThread();
    const std::string path = WritePicture("late.png");
    const int fresh = AcquireCachedHandle(load, &PlatformDeleteImage, path);
    EXPECT_NE(fresh, failed);
    // Four loads in all: two synchronous failures, the background one and the fresh load.
    EXPECT_EQ(loads, 4);
    EXPECT_EQ(CachedReferenceCount(failed), 1);
    // The failed handle's only release deletes it and removes its entry, leaving the fresh one.
    EXPECT_EQ(ReleaseCachedHandle(failed), 0);
    EXPECT_EQ(CachedImageCount(), 1);
    EXPECT_EQ(ReleaseCachedHandle(fresh), 0);
    EXPECT_EQ(Graphics().ImageCount(), 0);
}

TEST(ImageCacheHashTest, Fnv1aOverUtf16UnitsLowByteFirst)
{
    // An empty path gives the FNV-1a 32-bit offset basis unchanged.
    EXPECT_EQ(HashImagePath(""), 0x811C9DC5u);
    // "a" is the bytes 61 00; U+3042 the bytes 42 30; U+20BB7 the surrogates D842 DFB7.
    auto fnv = [](std::initializer_list<std::uint8_t> bytes) {
        std::uint32_t h = 0x811C9DC5u;
        for (const std::uint8_t b : bytes) {
            h ^= b;
            h *= 0x01000193u;
        }
        return h;
    };
    EXPECT_EQ(HashImagePath("a"), fnv({0x61, 0x00}));
    EXPECT_EQ(HashImagePath("\xE3\x81\x82"), fnv({0x42, 0x30}));
    EXPECT_EQ(HashImagePath("\xF0\xA0\xAE\xB7"), fnv({0x42, 0xD8, 0xB7, 0xDF}));
    EXPECT_EQ(HashImagePath("\xFF"), fnv({0xFD, 0xFF})) << "a malformed byte counts as U+FFFD";
}

} // namespace
