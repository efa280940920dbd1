// PNG and TGA decoding of what our own writers produce, and refusal of malformed files.
#include "common/PngWriter.hpp"
#include "common/TgaWriter.hpp"
#include "platform/ImageDecoder.hpp"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>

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

// A picture as an image editor would save it, through libpng's own writer: `channels` samples a
// pixel (grey, grey and alpha, RGB, RGBA), each given at 16 bits; an 8-bit file holds each sample
// rounded to 8 bits. Its colour chunk, when there is one, says the samples are sRGB.
enum class ColourChunk
{
    None,
    Gamma,   // gAMA of 1/2.2
    Srgb,    // sRGB
    Profile, // iCCP: an embedded ICC profile (not sRGB)
};

struct PngPicture
{
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<std::uint16_t> samples;
};

PngPicture Gradients(int width, int height, int channels)
{
    PngPicture p {width, height, channels, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
                p.samples.push_back(static_cast<std::uint16_t>((x * 4099 + y * 7919 + c * 21011 + x * y * 613) % 65536));
    return p;
}

// A minimal ICC display profile of the picture's colour space: a header and no tags.
std::string IccProfile(bool grey)
{
    std::string icc(132, '\0');
    icc[3] = static_cast<char>(132);
    icc.replace(8, 4, std::string("\x02\x10\x00\x00", 4));
    icc.replace(12, 4, "mntr");
    icc.replace(16, 4, grey ? "GRAY" : "RGB ");
    icc.replace(20, 4, "XYZ ");
    icc.replace(36, 4, "acsp");
    icc.replace(68, 12, std::string("\x00\x00\xF6\xD6\x00\x01\x00\x00\x00\x00\xD3\x2D", 12)); // D50
    return icc;
}

std::string WritePng(const PngPicture& picture, int bitDepth, bool interlaced, ColourChunk chunk)
{
    static constexpr int kColourTypes[] = {0, PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_COLOR_TYPE_RGB,
                                           PNG_COLOR_TYPE_RGB_ALPHA};
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write the test picture";
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), n);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), bitDepth,
                 kColourTypes[picture.channels], interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const std::string icc = IccProfile(picture.channels < 3);
    if (chunk == ColourChunk::Gamma)
        png_set_gAMA_fixed(png, info, 45455);
    else if (chunk == ColourChunk::Srgb)
        png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    else if (chunk == ColourChunk::Profile)
        png_set_iCCP(png, info, "editor", 0, reinterpret_cast<png_const_bytep>(icc.data()), static_cast<png_uint_32>(icc.size()));
    const std::size_t rowSamples = static_cast<std::size_t>(picture.width * picture.channels);
    std::vector<std::vector<png_byte>> rows(static_cast<std::size_t>(picture.height));
    std::vector<png_bytep> rowPointers;
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t i = 0; i < rowSamples; ++i) {
            const std::uint16_t v = picture.samples[y * rowSamples + i];
            if (bitDepth == 16) {
                rows[y].push_back(static_cast<png_byte>(v >> 8)); // big-endian, as PNG stores it
                rows[y].push_back(static_cast<png_byte>(v & 0xFF));
            } else {
                rows[y].push_back(static_cast<png_byte>((v + 128) / 257));
            }
        }
        rowPointers.push_back(rows[y].data());
    }
    png_set_rows(png, info, rowPointers.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

TEST(ImageDecoderTest, SixteenBitPngsGiveTheEightBitFilesPixels)
{
    // 16-bit files without a gAMA or sRGB chunk (as image editors save them) came out too bright,
    // read as linear light, and interlaced ones had about half their pixels wrong.
    const char* const kKinds[] = {"", "grey", "grey and alpha", "RGB", "RGBA"};
    const struct
    {
        ColourChunk chunk;
        const char* name;
    } chunks[] = {{ColourChunk::None, "no colour chunk"},
                  {ColourChunk::Gamma, "gAMA"},
                  {ColourChunk::Srgb, "sRGB"},
                  {ColourChunk::Profile, "ICC profile"}};
    for (int channels = 1; channels <= 4; ++channels) {
        const PngPicture picture = Gradients(13, 11, channels);
        for (const bool interlaced : {false, true}) {
            for (const auto& chunk : chunks) {
                SCOPED_TRACE(std::string(kKinds[channels]) + (interlaced ? ", interlaced, " : ", ") + chunk.name);
                const auto eight = Bytes(WritePng(picture, 8, interlaced, chunk.chunk));
                const auto sixteen = Bytes(WritePng(picture, 16, interlaced, chunk.chunk));
                platform::Bitmap fromEight, fromSixteen;
                std::string error;
                ASSERT_TRUE(platform::DecodePng(eight.data(), eight.size(), fromEight, &error)) << error;
                ASSERT_TRUE(platform::DecodePng(sixteen.data(), sixteen.size(), fromSixteen, &error)) << error;
                ASSERT_EQ(fromSixteen.width, 13);
                ASSERT_EQ(fromSixteen.height, 11);
                int worst = 0;
                for (std::size_t i = 0; i < fromEight.pixels.size(); ++i)
                    for (int shift = 0; shift < 32; shift += 8) {
                        const int a = static_cast<int>((fromEight.pixels[i] >> shift) & 0xFF);
                        const int b = static_cast<int>((fromSixteen.pixels[i] >> shift) & 0xFF);
                        worst = std::max(worst, std::abs(a - b));
                    }
                EXPECT_LE(worst, 1);
                // As for 8-bit files, what follows the pixels is not needed.
                platform::Bitmap withoutEnd;
                ASSERT_TRUE(platform::DecodePng(sixteen.data(), sixteen.size() - 12, withoutEnd, &error)) << error;
                EXPECT_EQ(withoutEnd.pixels, fromSixteen.pixels);
                // The 8-bit file itself reads as its samples: grey on all three colours, opaque
                // without alpha.
                const std::size_t at = 5 * 13 + 7;
                const auto sample = [&](int c) {
                    return static_cast<std::uint32_t>((picture.samples[at * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] + 128) / 257);
                };
                const std::uint32_t alpha = channels % 2 == 0 ? sample(channels - 1) : 0xFF;
                const std::uint32_t r = sample(0);
                const std::uint32_t g = channels >= 3 ? sample(1) : r;
                const std::uint32_t b = channels >= 3 ? sample(2) : r;
                EXPECT_EQ(fromEight.pixels[at], alpha << 24 | r << 16 | g << 8 | b);
            }
        }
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

TEST(ImageDecoderTest, TgaAlphaOnlyWhereTheDescriptorDeclaresAlphaBits)
{
    // One-pixel TGAs written by hand. The low four bits of the image descriptor count a pixel's
    // alpha bits: with none declared the picture is opaque, whatever the 16th bit of a 16-bit
    // pixel, the fourth byte of a 32-bit one or a colour map's entries hold.
    auto tga = [](int type, int depth, int descriptor, int mapDepth, std::vector<std::uint8_t> body) {
        std::vector<std::uint8_t> bytes(18, 0);
        bytes[2] = static_cast<std::uint8_t>(type);
        bytes[12] = 1;
        bytes[14] = 1;
        bytes[16] = static_cast<std::uint8_t>(depth);
        bytes[17] = static_cast<std::uint8_t>(descriptor);
        if (mapDepth != 0) {
            bytes[1] = 1;     // a colour map
            bytes[5] = 1;     // of one entry
            bytes[7] = static_cast<std::uint8_t>(mapDepth);
        }
        bytes.insert(bytes.end(), body.begin(), body.end());
        return bytes;
    };
    const struct
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::uint32_t pixel;
    } cases[] = {
        {"16-bit, no alpha bits, top bit clear", tga(2, 16, 0, 0, {0x1F, 0x7C}), 0xFFFF00FFu},
        {"16-bit, one alpha bit, top bit clear", tga(2, 16, 1, 0, {0x1F, 0x7C}), 0x00FF00FFu},
        {"16-bit, one alpha bit, top bit set", tga(2, 16, 1, 0, {0x1F, 0xFC}), 0xFFFF00FFu},
        {"32-bit, no alpha bits", tga(2, 32, 0, 0, {0x10, 0x20, 0x30, 0x00}), 0xFF302010u},
        {"32-bit, eight alpha bits", tga(2, 32, 8, 0, {0x10, 0x20, 0x30, 0x40}), 0x40302010u},
        {"32-bit run-length, no alpha bits", tga(10, 32, 0, 0, {0x80, 0x10, 0x20, 0x30, 0x00}), 0xFF302010u},
        {"32-bit top-down, no alpha bits", tga(2, 32, 0x20, 0, {0x10, 0x20, 0x30, 0x00}), 0xFF302010u},
        {"16-bit colour map, no alpha bits", tga(1, 8, 0, 16, {0xE0, 0x03, 0x00}), 0xFF00FF00u},
        {"32-bit colour map, no alpha bits", tga(1, 8, 0, 32, {0x01, 0x02, 0x03, 0x00, 0x00}), 0xFF030201u},
        {"32-bit colour map, eight alpha bits", tga(1, 8, 8, 32, {0x01, 0x02, 0x03, 0x80, 0x00}), 0x80030201u},
    };
    for (const auto& c : cases) {
        platform::Bitmap b;
        std::string error;
        ASSERT_TRUE(platform::DecodeTga(c.bytes.data(), c.bytes.size(), b, &error)) << c.what << ": " << error;
        EXPECT_EQ(b.At(0, 0), c.pixel) << c.what;
    }
}

TEST(ImageDecoderTest, TgaExtensionAreaSaysWhetherDeclaredAlphaBitsAreAlpha)
{
    // One-pixel TGAs that declare alpha bits holding zero, ending in the version 2 footer. Its
    // extension area's attributes type 0 (no alpha), 1 (undefined, ignore) or 2 (undefined,
    // retain) makes them opaque; 3 (alpha) and 4 (premultiplied) keep the alpha; a footer
    // without a usable extension area changes nothing.
    enum Layout
    {
        kExtension,  // the area right after the pixels, the footer pointing at it
        kNoArea,     // a footer whose extension offset is 0
        kPastEnd,    // an offset beyond the end of the file
        kIntoFooter, // an area that would run into the footer
        kShortArea,  // an area whose own size is too short to hold the attributes type
        kNoFooter,   // the area's bytes, but no signature after them
    };
    auto tga = [](int type, int depth, int mapDepth, std::vector<std::uint8_t> body, Layout layout, int attributes) {
        std::vector<std::uint8_t> bytes(18, 0);
        bytes[2] = static_cast<std::uint8_t>(type);
        bytes[12] = 1;
        bytes[14] = 1;
        bytes[16] = static_cast<std::uint8_t>(depth);
        bytes[17] = static_cast<std::uint8_t>(depth == 16 ? 1 : 8);
        if (mapDepth != 0) {
            bytes[1] = 1;
            bytes[5] = 1;
            bytes[7] = static_cast<std::uint8_t>(mapDepth);
        }
        bytes.insert(bytes.end(), body.begin(), body.end());
        std::uint32_t offset = static_cast<std::uint32_t>(bytes.size());
        std::vector<std::uint8_t> area(495, 0);
        area[0] = 495 & 0xFF;
        area[1] = 495 >> 8;
        area[494] = static_cast<std::uint8_t>(attributes);
        if (layout == kShortArea)
            area[0] = 494 & 0xFF;
        bytes.insert(bytes.end(), area.begin(), area.end());
        if (layout == kNoFooter)
            return bytes;
        if (layout == kNoArea)
            offset = 0;
        else if (layout == kPastEnd)
            offset = 0xFFFFFF00u;
        else if (layout == kIntoFooter)
            offset += 10;
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(offset >> (8 * i)));
        bytes.insert(bytes.end(), 4, 0); // no developer area
        const std::string signature = "TRUEVISION-XFILE.";
        bytes.insert(bytes.end(), signature.begin(), signature.end());
        bytes.push_back(0);
        return bytes;
    };
    const std::vector<std::uint8_t> pixel16 {0x1F, 0x7C};              // magenta, top bit clear
    const std::vector<std::uint8_t> pixel32 {0x10, 0x20, 0x30, 0x00};  // alpha byte 0
    const std::vector<std::uint8_t> mapped32 {0x01, 0x02, 0x03, 0x00, 0x00};
    const struct
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::uint32_t pixel;
    } cases[] = {
        {"16-bit, no alpha", tga(2, 16, 0, pixel16, kExtension, 0), 0xFFFF00FFu},
        {"16-bit, undefined, ignore", tga(2, 16, 0, pixel16, kExtension, 1), 0xFFFF00FFu},
        {"16-bit, undefined, retain", tga(2, 16, 0, pixel16, kExtension, 2), 0xFFFF00FFu},
        {"16-bit, alpha", tga(2, 16, 0, pixel16, kExtension, 3), 0x00FF00FFu},
        {"32-bit, no alpha", tga(2, 32, 0, pixel32, kExtension, 0), 0xFF302010u},
        {"32-bit, undefined, ignore", tga(2, 32, 0, pixel32, kExtension, 1), 0xFF302010u},
        {"32-bit, undefined, retain", tga(2, 32, 0, pixel32, kExtension, 2), 0xFF302010u},
        {"32-bit run-length, undefined, retain", tga(10, 32, 0, {0x80, 0x10, 0x20, 0x30, 0x00}, kExtension, 2),
         0xFF302010u},
        {"32-bit colour map, no alpha", tga(1, 8, 32, mapped32, kExtension, 0), 0xFF030201u},
        {"32-bit, alpha", tga(2, 32, 0, pixel32, kExtension, 3), 0x00302010u},
        {"32-bit, premultiplied alpha", tga(2, 32, 0, pixel32, kExtension, 4), 0x00302010u},
        {"32-bit, footer without an area", tga(2, 32, 0, pixel32, kNoArea, 0), 0x00302010u},
        {"32-bit, area past the end", tga(2, 32, 0, pixel32, kPastEnd, 0), 0x00302010u},
        {"32-bit, area running into the footer", tga(2, 32, 0, pixel32, kIntoFooter, 0), 0x00302010u},
        {"32-bit, area too short", tga(2, 32, 0, pixel32, kShortArea, 0), 0x00302010u},
        {"32-bit, no footer", tga(2, 32, 0, pixel32, kNoFooter, 0), 0x00302010u},
    };
    for (const auto& c : cases) {
        platform::Bitmap b;
        std::string error;
        ASSERT_TRUE(platform::DecodeImage(c.bytes.data(), c.bytes.size(), b, &error)) << c.what << ": " << error;
        EXPECT_EQ(b.At(0, 0), c.pixel) << c.what;
    }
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
