// PNG and TGA decoding of what our own writers produce, and refusal of malformed files.
#include "common/PngWriter.hpp"
#include "common/TgaWriter.hpp"
#include "platform/ImageDecoder.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>

namespace {

platform::Bitmap Sample(int w, int h)
{
    platform::Bitmap b;
    b.width = w;
    b.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.pixels.push_back((static_cast<std::uint32_t>(x * 40 + 15) << 24) | (static_cast<std::uint32_t>(x * 50) << 16)
                               | (static_cast<std::uint32_t>(y * 60) << 8) | static_cast<std::uint32_t>(x + y));
    return b;
}

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(ImageDecoderTest, PngAndTgaRoundTripEveryPixelWithAlpha)
{
    const platform::Bitmap original = Sample(5, 3);
    for (const bool rle : {false, true}) {
        const auto tga = Bytes(toolkit::EncodeTga(original.width, original.height, original.pixels, rle));
        platform::Bitmap decoded;
        ASSERT_TRUE(platform::DecodeImage(tga.data(), tga.size(), decoded)) << "rle " << rle;
        EXPECT_EQ(decoded.width, 5);
        EXPECT_EQ(decoded.height, 3);
        EXPECT_EQ(decoded.pixels, original.pixels) << "rle " << rle;
    }
    const auto png = Bytes(toolkit::EncodePng(original));
    platform::Bitmap decoded;
    ASSERT_TRUE(platform::DecodeImage(png.data(), png.size(), decoded));
    EXPECT_EQ(decoded.pixels, original.pixels);
}

TEST(ImageDecoderTest, PalettePngsGiveBackEveryPixel)
{
    struct Case
    {
        const char* what;
        int colours;
        bool alpha;
        std::uint8_t colourType; // of the header: 3 palette, 6 RGBA
    };
    const Case cases[] = {
        {"few opaque colours", 9, false, 3},
        {"see-through, transparent ones in several colours", 40, true, 3},
        {"256 colours", 256, true, 3},
        {"257 colours", 257, true, 6},
    };
    for (const Case& c : cases) {
        platform::Bitmap original;
        original.width = 37;
        original.height = 23;
        for (int i = 0; i < original.width * original.height; ++i) {
            const auto k = static_cast<std::uint32_t>((i * 7) % c.colours);
            // With alpha, every fourth colour is fully transparent, each keeping its own colour.
            const std::uint32_t alpha = !c.alpha ? 0xFF : k % 4 == 0 ? 0 : (k * 53) & 0xFF;
            original.pixels.push_back(alpha << 24 | ((k * 2654435761u) & 0xFFFFFF));
        }
        const auto png = Bytes(toolkit::EncodePalettePng(original));
        ASSERT_GT(png.size(), 33u) << c.what;
        EXPECT_EQ(png[25], c.colourType) << c.what;
        const bool transparencyChunk = std::search(png.begin(), png.end(), "tRNS", "tRNS" + 4) != png.end();
        EXPECT_EQ(transparencyChunk, c.alpha && c.colourType == 3) << c.what;
        platform::Bitmap decoded;
        ASSERT_TRUE(platform::DecodeImage(png.data(), png.size(), decoded)) << c.what;
        EXPECT_EQ(decoded.width, original.width) << c.what;
        EXPECT_EQ(decoded.pixels, original.pixels) << c.what;
    }
}

TEST(ImageDecoderTest, TopDownTgaKeepsRowOrder)
{
    // A 1x2 uncompressed 24-bit TGA stored top row first (descriptor bit 5).
    std::vector<std::uint8_t> tga(18, 0);
    tga[2] = 2;
    tga[12] = 1;
    tga[14] = 2;
    tga[16] = 24;
    tga[17] = 0x20;
    for (const std::uint8_t v : {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00}) // red, then blue (BGR order)
        tga.push_back(v);
    platform::Bitmap b;
    ASSERT_TRUE(platform::DecodeTga(tga.data(), tga.size(), b));
    EXPECT_EQ(b.At(0, 0), 0xFFFF0000u);
    EXPECT_EQ(b.At(0, 1), 0xFF0000FFu);
}

TEST(ImageDecoderTest, MalformedFilesAreRefusedWithoutReadingPastTheEnd)
{
    const platform::Bitmap original = Sample(4, 4);
    const auto png = Bytes(toolkit::EncodePng(original));
    const auto tga = Bytes(toolkit::EncodeTga(4, 4, original.pixels, true));

    std::vector<std::uint8_t> hugeTga(18, 0);
    hugeTga[2] = 2;
    hugeTga[12] = hugeTga[13] = hugeTga[14] = hugeTga[15] = 0xFF; // 65535 x 65535
    hugeTga[16] = 32;

    std::vector<std::uint8_t> runOverflow(18, 0);
    runOverflow[2] = 10;
    runOverflow[12] = 2;
    runOverflow[14] = 1;
    runOverflow[16] = 32;
    for (const std::uint8_t v : {0xFF, 1, 2, 3, 4}) // a run of 128 pixels into a 2-pixel image
        runOverflow.push_back(v);

    std::vector<std::uint8_t> badIndex(18, 0);
    badIndex[1] = 1;
    badIndex[2] = 1;
    badIndex[5] = 1; // one palette entry
    badIndex[7] = 24;
    badIndex[12] = 1;
    badIndex[14] = 1;
    badIndex[16] = 8;
    for (const std::uint8_t v : {1, 2, 3, 7}) // palette entry, then index 7
        badIndex.push_back(v);

    const struct
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"png cut in half", {png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2)}},
        {"png signature only", {png.begin(), png.begin() + 8}},
        {"tga header only", {tga.begin(), tga.begin() + 18}},
        {"tga cut short", {tga.begin(), tga.end() - 3}},
        {"tga of 65535 x 65535", hugeTga},
        {"tga run past the image", runOverflow},
        {"tga palette index out of range", badIndex},
    };
    for (const auto& c : cases) {
        platform::Bitmap b;
        std::string error;
        EXPECT_FALSE(platform::DecodeImage(c.bytes.data(), c.bytes.size(), b, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(ImageDecoderTest, RefusalsNameWhatWasFound)
{
    auto tgaHeader = [](int mapType, int type, int width, int height, int depth) {
        std::string h(18, '\0');
        h[1] = static_cast<char>(mapType);
        h[2] = static_cast<char>(type);
        h[12] = static_cast<char>(width);
        h[13] = static_cast<char>(width >> 8);
        h[14] = static_cast<char>(height);
        h[15] = static_cast<char>(height >> 8);
        h[16] = static_cast<char>(depth);
        return h + std::string(64, '\0');
    };
    std::string pngHeaderOnly = toolkit::EncodePng(Sample(2, 2)).substr(0, 8) + "IHDR garbage";
    // A real 2x2 PNG whose header claims the largest size accepted, checksum set to match.
    std::string hugePng = toolkit::EncodePng(Sample(2, 2));
    for (const int at : {16, 20}) // width, height (big-endian) in IHDR
        hugePng.replace(static_cast<std::size_t>(at), 4, std::string("\x00\x00\x40\x00", 4));
    const auto* ihdr = reinterpret_cast<const Bytef*>(hugePng.data() + 12);
    const uLong crc = ::crc32(0, ihdr, 17);
    for (int i = 0; i < 4; ++i)
        hugePng[29 + static_cast<std::size_t>(i)] = static_cast<char>(crc >> (24 - 8 * i));
    // A real 2x2 PNG with a chunk after its header that claims two gigabytes of a short file.
    std::string overlongChunk = toolkit::EncodePng(Sample(2, 2));
    overlongChunk.insert(33, std::string("\x7B\xA9\x00\x00sPLTabcd", 12));
    const struct
    {
        const char* what;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"JPEG", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11), "not a PNG or TGA file (looks like JPEG)"},
        {"GIF", "GIF89a\x01\x00\x01\x00", "not a PNG or TGA file (looks like GIF)"},
        {"BMP", "BM\x36\x00\x00\x00\x00\x00", "not a PNG or TGA file (looks like BMP)"},
        {"WebP", std::string("RIFF\x10\x00\x00\x00WEBPVP8 ", 16), "not a PNG or TGA file (looks like WebP)"},
        {"TIFF", std::string("II*\x00\x08\x00\x00\x00", 8) + std::string(16, '\0'), "not a PNG or TGA file (looks like TIFF)"},
        {"text", "This is not a picture at all.", "not a PNG or TGA file"},
        {"empty", "", "empty file"},
        {"TGA header cut short", std::string("\x00\x00\x02", 3), "TGA header cut short (3 bytes)"},
        {"TGA Huffman type", tgaHeader(0, 32, 2, 2, 24), "TGA image type 32 is not supported"},
        {"TGA without image", tgaHeader(0, 0, 2, 2, 24), "TGA image type 0 is not supported"},
        {"TGA depth 7", tgaHeader(0, 2, 2, 2, 7), "TGA true-colour depth 7 is not supported"},
        {"TGA of 20000 x 2", tgaHeader(0, 2, 20000, 2, 24), "TGA of 20000x2 pixels is not supported (at most 16384 on a side)"},
        {"PNG with a broken header", pngHeaderOnly, "PNG header not readable: "},
        // Read before the pixels and taken on trust, such a length was allocated and cleared.
        {"PNG chunk longer than the file", overlongChunk,
         "PNG header not readable: chunk sPLT claims 2074673152 bytes, more than the "},
        // Pixels are allocated before the data is read: a header may not claim a gigabyte.
        {"PNG claiming 16384 x 16384", hugePng, "PNG of 16384x16384 pixels cannot fit in its "},
        {"TGA claiming 16384 x 16384", tgaHeader(0, 2, 16384, 16384, 32), "TGA of 16384x16384 pixels cannot fit in its 82 bytes"},
        {"RLE TGA claiming 16384 x 16384", tgaHeader(0, 10, 16384, 16384, 32),
         "TGA of 16384x16384 pixels cannot fit in its 82 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bytes = Bytes(c.bytes);
        platform::Bitmap b;
        std::string error;
        EXPECT_FALSE(platform::DecodeImage(bytes.data(), bytes.size(), b, &error));
        EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << error;
    }
}

} // namespace
