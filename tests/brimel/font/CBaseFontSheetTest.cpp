// The font file reader: what it accepts, what it refuses, and that a refused file leaves an
// empty font rather than a half-read one.
#include "brimel/font/CBaseFontSheet.hpp"
#include "brimel/font/CFontSprite2D.hpp"
#include "brimel/resource/AsyncLoadResourceList.hpp"
#include "brimel/resource/AsyncLoaderList.hpp"
#include "brimel/sprite/DrawQueue.hpp"
#include "platform/AsyncLoad.hpp"
#include "brimel/font/FontTestSupport.hpp"
#include "platform/Platform.hpp"
#include "support/HeadlessFixture.hpp"

#include <gtest/gtest.h>

namespace {

using Brimel::CBaseFontSheet;
using Brimel::CFontSprite2D;
using namespace fonttest;

// Adds nothing to HeadlessFixture; the tests use it for the scratch folder reached through
// Folder().
class FontFileTest : public testsupport::HeadlessFixture
{
};

// Returns a copy of bytes with v stored little-endian in the four bytes from at; the caller keeps
// at + 4 within the string. Example: v = 7 at 10 puts 07 00 00 00 in bytes 10 to 13.
std::string WithU32(std::string bytes, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return bytes;
}

TEST_F(FontFileTest, RefusesDamagedFiles)
{
    const std::string good = toolkit::EncodeJqv(SmallFont());
    // Pins the encoding of the six-glyph font at 14 header bytes plus six 16-byte records, so the
    // patches below at offsets 2, 5 and 10 to 13 all fall inside the header.
    ASSERT_EQ(good.size(), 14u + 16u * 6u);
    std::string badMagic = good;
    badMagic[2] = 'X';
    std::string tooManyPages = good;
    tooManyPages[5] = 33;
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    // The cuts stop one byte short of the header (13 of 14) and one byte short of the record
    // table; a count of 7 claims one record more than the six present.
    const Case cases[] = {
        {"empty", ""},
        {"header cut", good.substr(0, 13)},
        {"record table cut", good.substr(0, good.size() - 1)},
        {"count beyond the file", WithU32(good, 10, 7)},
        {"huge count", WithU32(good, 10, 0xFFFFFFFFu)},
        {"wrong magic", badMagic},
        {"33 pages", tooManyPages},
    };
    // Each case first parses the good bytes so the font holds six entries; the failed parse must
    // then leave zero entries and zero pages, so a refusal clears earlier state and keeps nothing
    // half-read.
    for (const Case& c : cases) {
        CFontSprite2D font;
        ASSERT_TRUE(font.ParseSheetTable("font.jqv", reinterpret_cast<const std::uint8_t*>(good.data()), good.size(),
                                         nullptr, nullptr));
        EXPECT_EQ(font.EntryCount(), 6u);
        EXPECT_FALSE(font.ParseSheetTable("font.jqv", reinterpret_cast<const std::uint8_t*>(c.bytes.data()),
                                          c.bytes.size(), nullptr, nullptr))
            << c.what;
        EXPECT_EQ(font.EntryCount(), 0u) << c.what;
        EXPECT_EQ(font.PageCount(), 0) << c.what;

        // The same damaged bytes must also be refused when they come from a file through Load.
        Folder().Write("bad.jqv", c.bytes);
        CFontSprite2D fromFile;
        EXPECT_FALSE(fromFile.Load(Folder() / "bad.jqv", ".tga")) << c.what;
    }
}

TEST_F(FontFileTest, ExactlySizedFileWithNoGlyphsIsAccepted)
{
    toolkit::JqvFont empty;
    empty.size = 12;
    // With no glyphs the encoding is the header alone, and the parse accepts it and still keeps
    // the size of 12.
    const std::string bytes = toolkit::EncodeJqv(empty);
    CFontSprite2D font;
    EXPECT_TRUE(font.ParseSheetTable("f.jqv", reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                     nullptr, nullptr));
    EXPECT_EQ(font.FontSize(), 12);
    EXPECT_EQ(font.EntryCount(), 0u);
}

TEST_F(FontFileTest, MissingFileFailsAndMissingPageDrawsNothing)
{
    CFontSprite2D font;
    EXPECT_FALSE(font.Load(Folder() / "none.jqv", ".tga"));

    // A font whose page image is missing still loads; its glyphs have no picture to draw from
    // but the text still advances.
    Folder().Write("lonely.jqv", toolkit::EncodeJqv(SmallFont()));
    // Only the .jqv is written here, so each page draw handle reports no image size, yet measuring
    // still works: "AB" gives 30, two half-width advances of 15 at size 30 with no spacing.
    ASSERT_TRUE(font.Load(Folder() / "lonely.jqv", ".tga"));
    for (int handle : font.Page(0).drawHandles) {
        int w = 0, h = 0;
        EXPECT_FALSE(platform::Graphics().GetImageSize(handle, w, h));
    }
    int x = 0, y = 0;
    font.MeasureString(x, y, u"AB", 0, 0);
    EXPECT_EQ(x, 30);
}

TEST_F(FontFileTest, ReloadReplacesGlyphsAndPages)
{
    CFontSprite2D font;
    // WriteSmallFont supplies a page image, which is why page 0 is filled after the first load.
    ASSERT_TRUE(font.Load(WriteSmallFont(Folder(), "one", SmallFont()), ".tga"));
    EXPECT_FALSE(font.Page(0).IsEmpty());
    toolkit::JqvFont other;
    other.size = 20;
    other.glyphs.push_back(Glyph(U'Q', 0, 10, 10));
    Folder().Write("two.jqv", toolkit::EncodeJqv(other));
    // The second load must drop the first file's glyphs and pages: 'A' disappears, and page 0
    // empties because "two" has no page image.
    ASSERT_TRUE(font.Load(Folder() / "two.jqv", ".tga"));
    EXPECT_EQ(font.FontSize(), 20);
    EXPECT_EQ(font.FindEntry('A'), nullptr);
    EXPECT_NE(font.FindEntry('Q'), nullptr);
    EXPECT_TRUE(font.Page(0).IsEmpty()); // the new file has no pages
}

TEST(FontPagePath, NamedAfterTheFontFile)
{
    // The last extension is cut from the font path, then "_", the page number in two digits and
    // the given extension are appended; only the final dot counts, and a name with no dot keeps
    // its whole text.
    EXPECT_EQ(CBaseFontSheet::PagePath("font_30.jqv", 0, ".tga"), "font_30_00.tga");
    EXPECT_EQ(CBaseFontSheet::PagePath("data/font_36.v2.jqv", 12, ".tga"), "data/font_36.v2_12.tga");
    EXPECT_EQ(CBaseFontSheet::PagePath("noext", 3, ".png"), "noext_03.png");
}

TEST(FontCodePointHash, IsFnv1aOverFourBytesLowFirst)
{
    // FNV-1a of the bytes 41 00 00 00.
    std::uint32_t h = 0x811C9DC5u;
    for (std::uint32_t b : {0x41u, 0u, 0u, 0u}) {
        h ^= b;
        h *= 0x01000193u;
    }
    EXPECT_EQ(Brimel::CodePointHash {}(0x41), h);
}

} // namespace

namespace {

class FontAsyncTest : public testsupport::HeadlessFixture
{
protected:
    void TearDown() override
    {
        // Async loading is switched off before the base teardown, so later tests start out loading
        // synchronously.
        platform::SetUseASyncLoadFlag(false);
        HeadlessFixture::TearDown();
    }

    // Steps the loaders once per "frame" until the list reports everything in.
    bool RunUntilLoaded(Brimel::Resource::AsyncLoadResourceList& list)
    {
        // The 100-frame cap makes a load that never completes fail the test rather than hang it.
        for (int frame = 0; frame < 100; ++frame) {
            platform::WaitForLoadingThread();
            Brimel::Resource::StepAsyncLoaders();
            if (list.IsAllLoaded())
                return true;
        }
        return false;
    }
};

TEST_F(FontAsyncTest, LoadsInTheBackgroundThroughTheLoadList)
{
    const std::string path = WriteSmallFont(Folder(), "font_30", SmallFont());
    platform::SetUseASyncLoadFlag(true);
    CFontSprite2D font;
    Brimel::Resource::AsyncLoadResourceList list;
    // While the loading thread is held, AsyncLoad can only queue work, so the empty font and the
    // unfinished list can be checked.
    platform::HoldLoadingThread(true);
    ASSERT_TRUE(font.AsyncLoad(list, path, ".tga"));
    EXPECT_EQ(font.EntryCount(), 0u) << "nothing is read before the loading thread runs";
    EXPECT_EQ(list.Size(), 1u);
    Brimel::Resource::StepAsyncLoaders();
    EXPECT_FALSE(list.IsAllLoaded());
    platform::HoldLoadingThread(false);

    ASSERT_TRUE(RunUntilLoaded(list));
    EXPECT_EQ(font.EntryCount(), 6u);
    // The page image is added to the list only after the font file has been read, so the count
    // grows from 1 to 2.
    EXPECT_EQ(list.Size(), 2u) << "the page joined the list";
    int w = 0, h = 0;
    ASSERT_FALSE(font.Page(0).IsEmpty());
    EXPECT_TRUE(platform::Graphics().GetImageSize(font.Page(0).drawHandles[0], w, h));
    EXPECT_EQ(w, 64);
    list.Finish();
    EXPECT_TRUE(font.Page(0).IsEmpty()) << "finishing the list gives the pages back";
}

TEST_F(FontAsyncTest, MissingFileFailsQuietlyAndDeletedFontIsNotTouched)
{
    platform::SetUseASyncLoadFlag(true);
    Brimel::Resource::AsyncLoadResourceList list;
    {
        CFontSprite2D font;
        // AsyncLoad returns true even for a missing file; the failure shows only as an empty font
        // after the list completes.
        ASSERT_TRUE(font.AsyncLoad(list, Folder() / "none.jqv", ".tga"));
        ASSERT_TRUE(RunUntilLoaded(list));
        EXPECT_EQ(font.EntryCount(), 0u);
    }
    const std::string path = WriteSmallFont(Folder(), "font_30", SmallFont());
    auto font = std::make_unique<CFontSprite2D>();
    platform::HoldLoadingThread(true);
    ASSERT_TRUE(font->AsyncLoad(list, path, ".tga"));
    // The font is freed while the read is still held; the list must then finish without touching
    // it.
    font.reset(); // deleted while its file is still being read
    platform::HoldLoadingThread(false);
    EXPECT_TRUE(RunUntilLoaded(list));
    list.Finish();
}

} // namespace
