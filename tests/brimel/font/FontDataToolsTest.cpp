// The tool side of the fonts: the TGA pages the generator writes must decode to the same pixels
// through the platform's decoder, and the character scan must take exactly the well-formed
// characters of a text.
#include "common/TextCharacterScan.hpp"
#include "common/TgaWriter.hpp"
#include "platform/ImageDecoder.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

namespace {

TEST(FontPageTga, RoundTripsThroughThePlatformDecoder)
{
    // Runs, single pixels and rows that end in the middle of a run, at odd sizes.
    const int w = 131, h = 3;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w * h), 0x00FFFFFF);
    for (int x = 0; x < w; ++x) {
        pixels[static_cast<std::size_t>(x)] = x % 3 == 0 ? 0xFFFFFFFF : 0x80FFFFFFu + static_cast<std::uint32_t>(x);
        pixels[static_cast<std::size_t>(w + x)] = x < 129 ? 0x12345678 : 0xFF000000;
    }
    for (bool rle : {false, true}) {
        const std::string bytes = toolkit::EncodeTga(w, h, pixels, rle);
        platform::Bitmap out;
        std::string error;
        ASSERT_TRUE(platform::DecodeTga(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), out, &error))
            << error;
        ASSERT_EQ(out.width, w);
        ASSERT_EQ(out.height, h);
        EXPECT_EQ(out.pixels, pixels) << (rle ? "run-length" : "raw");
    }
    EXPECT_TRUE(toolkit::EncodeTga(2, 2, pixels, true).empty()) << "pixel count must match the size";
}

TEST(FontCharacterScan, TakesWellFormedCharactersOnly)
{
    std::set<std::uint32_t> out;
    const std::string text = "A\xE3\x81\x82"   // あ
                             "\xF0\xA0\xAE\xB7" // U+20BB7
                             "\xC0\xAF"         // overlong '/'
                             "\xED\xA0\x80"     // a surrogate
                             "\xEF\xBB\xBF"     // byte-order mark
                             "\xC3\xA9"         // é
                             "\xE3\x81";        // cut off at the end
    toolkit::AddUtf8Characters(text, out);
    EXPECT_EQ(out, (std::set<std::uint32_t> {0xE9, 0x3042, 0x20BB7}));
}

TEST(FontCharacterScan, ScansTextFilesOfTheGivenKinds)
{
    testsupport::TempFolder folder;
    folder.Write("src/a.cpp", "auto t = u\"\xE6\x9C\x88\";");   // 月
    folder.Write("src/deep/b.hpp", "// \xE2\x98\x85");          // ★
    folder.Write("src/c.txt", "\xE6\x98\x9F");                  // not a source kind
    folder.Write("src/d.cpp", std::string("\xE8\x8A\xB1\0", 4)); // a zero byte: binary, skipped
    std::set<std::uint32_t> out;
    toolkit::AddFolderCharacters(folder / "src", {".cpp", ".hpp"}, out);
    EXPECT_EQ(out, (std::set<std::uint32_t> {0x2605, 0x6708}));
    toolkit::AddFolderCharacters(folder / "missing", {}, out);
    EXPECT_EQ(out.size(), 2u);
}

} // namespace
