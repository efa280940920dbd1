// Image handles of the headless backend: loading at once and on the loading thread (1 loading,
// 0 loaded, -1 failed), derived and screen images, deletion while loading.
#include "common/PngWriter.hpp"
#include "platform/AsyncLoad.hpp"
#include "support/PlatformFixture.hpp"

namespace {

class HeadlessImagesTest : public testsupport::PlatformFixture
{
protected:
    // Pixel i has low byte i, so pixel (x, y) of this 8-wide picture has low byte y*8+x. The
    // derive tests read positions back from that. Loads run at once unless a test turns the
    // loading thread on.
    void SetUp() override
    {
        PlatformFixture::SetUp();
        platform::SetUseASyncLoadFlag(false);
        platform::Bitmap b;
        b.width = 8;
        b.height = 4;
        for (int i = 0; i < 32; ++i)
            b.pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(i));
        ASSERT_TRUE(toolkit::WritePngFile(Folder() / "pic.png", b));
        // The file starts with a valid PNG signature, so only decoding can refuse it, not the
        // read.
        ASSERT_TRUE(Folder().Write("broken.png", "\x89PNG\r\n\x1a\n-not-a-png"));
    }

    // The held loading thread is released and drained first, so no background load from a test is
    // left when the base fixture tears down.
    void TearDown() override
    {
        platform::HoldLoadingThread(false);
        platform::WaitForLoadingThread();
        platform::SetUseASyncLoadFlag(false);
        PlatformFixture::TearDown();
    }
};

TEST_F(HeadlessImagesTest, LoadsAtOnceAndDerivesSubImages)
{
    auto& g = Graphics();
    const int image = g.LoadImage(Folder() / "pic.png");
    ASSERT_GT(image, 0);
    EXPECT_EQ(platform::CheckHandleASyncLoad(image), 0);
    int w = 0, h = 0;
    ASSERT_TRUE(g.GetImageSize(image, w, h));
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 4);

    // The arguments are x, y, width, height and source. The top-left pixel of this 3x2 part is
    // source (2, 1): 1*8+2 = 10.
    const int part = g.DeriveImage(2, 1, 3, 2, image);
    ASSERT_GT(part, 0);
    const platform::Bitmap pixels = g.ImagePixels(part);
    ASSERT_EQ(pixels.width, 3);
    EXPECT_EQ(pixels.At(0, 0) & 0xFF, 10u); // (2, 1) of an 8-wide picture
    // A derived image outlives its source.
    EXPECT_TRUE(g.DeleteImage(image));
    // Part (2, 1) is source (4, 2): 2*8+4 = 20. It still reads correctly after the source is gone.
    EXPECT_EQ(g.ImagePixels(part).At(2, 1) & 0xFF, 20u);

    // x 6 plus width 3 is 9, past the part's width of 3.
    EXPECT_EQ(g.DeriveImage(6, 0, 3, 1, part), -1) << "rectangle leaves the image";
    EXPECT_EQ(g.DeriveImage(0, 0, 0, 1, part), -1) << "empty rectangle";
    EXPECT_EQ(g.DeriveImage(0, 0, 1, 1, 999999), -1) << "unknown source";
    EXPECT_EQ(g.LoadImage(Folder() / "missing.png"), -1);
    EXPECT_EQ(g.LoadImage(Folder() / "broken.png"), -1);
    // Only the derived part remains. Failed loads and refused derives make no handle.
    EXPECT_EQ(g.ImageCount(), 1);
}

TEST_F(HeadlessImagesTest, BackgroundLoadsReportLoadingThenLoadedOrFailed)
{
    auto& g = Graphics();
    platform::SetUseASyncLoadFlag(true);
    // With the thread held, every load stays at state 1 while the checks below run.
    platform::HoldLoadingThread(true);
    const int good = g.LoadImage(Folder() / "pic.png");
    const int bad = g.LoadImage(Folder() / "missing.png");
    const int dropped = g.LoadImage(Folder() / "pic.png");
    ASSERT_GT(good, 0);
    // A missing file still gets a handle here, because it fails only when the loading thread
    // reaches it.
    ASSERT_GT(bad, 0);
    EXPECT_EQ(platform::CheckHandleASyncLoad(good), 1);
    EXPECT_EQ(platform::CheckHandleASyncLoad(bad), 1);
    int w = 0, h = 0;
    EXPECT_FALSE(g.GetImageSize(good, w, h)) << "no size while loading";
    EXPECT_EQ(g.DeriveImage(0, 0, 1, 1, good), -1) << "nothing derived while loading";
    EXPECT_TRUE(g.DeleteImage(dropped)) << "a loading image can be deleted";

    platform::HoldLoadingThread(false);
    platform::WaitForLoadingThread();
    EXPECT_EQ(platform::CheckHandleASyncLoad(good), 0);
    EXPECT_EQ(platform::CheckHandleASyncLoad(bad), -1);
    EXPECT_EQ(platform::CheckHandleASyncLoad(dropped), -1);
    EXPECT_TRUE(g.GetImageSize(good, w, h));
    // Both good and bad count. A background load that failed keeps its handle, while the deleted
    // one does not.
    EXPECT_EQ(g.ImageCount(), 2);
    EXPECT_EQ(platform::CheckHandleASyncLoad(0), -1);
    EXPECT_EQ(platform::CheckHandleASyncLoad(-1), -1);
}

TEST_F(HeadlessImagesTest, ScreenImagesTakeDrawingAndCanBeDrawn)
{
    auto& g = Graphics();
    ASSERT_TRUE(System().Start({}));
    g.ClearScreen();
    const int image = g.LoadImage(Folder() / "pic.png");
    const int screen = g.MakeScreenImage(4, 4);
    ASSERT_GT(screen, 0);
    EXPECT_FALSE(g.SetDrawTarget(image)) << "only screen images are targets";
    ASSERT_TRUE(g.SetDrawTarget(screen));
    platform::DrawQuadRequest q;
    q.image = image;
    // The source is the single pixel (5, 0), with low byte 5. It is stretched over the whole 4x4
    // target, so pixel (3, 3) reads 0xFF000005.
    q.srcX = 5;
    q.srcY = 0;
    q.srcWidth = 1;
    q.srcHeight = 1;
    const float xs[4] = {0, 4, 4, 0};
    const float ys[4] = {0, 0, 4, 4};
    std::copy(xs, xs + 4, q.x);
    std::copy(ys, ys + 4, q.y);
    g.DrawQuad(q);
    EXPECT_EQ(g.ImagePixels(screen).At(3, 3), 0xFF000005u);
    EXPECT_EQ(g.Pixel(1, 1), 0xFF000000u) << "the back buffer was not drawn";
    // Target -1 sends drawing back to the back buffer. Drawing the whole screen image there then
    // puts its pixels on screen.
    ASSERT_TRUE(g.SetDrawTarget(-1));
    q.image = screen;
    q.srcX = 0;
    q.srcWidth = 4;
    q.srcHeight = 4;
    g.DrawQuad(q);
    EXPECT_EQ(g.Pixel(1, 1), 0xFF000005u);
    // Zero width and an oversized width are both refused with -1.
    EXPECT_EQ(g.MakeScreenImage(0, 4), -1);
    EXPECT_EQ(g.MakeScreenImage(100000, 4), -1);
}

} // namespace
