#include "platform/ImageDecoder.hpp"

#include "platform/SafeFileWriter.hpp"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace platform {
namespace {

bool Fail(std::string* error, std::string why)
{
    if (error)
        *error = std::move(why);
    return false;
}

bool StartsWith(const std::uint8_t* data, std::size_t size, std::size_t at, const char* text)
{
    const std::size_t length = std::strlen(text);
    return size >= at + length && std::memcmp(data + at, text, length) == 0;
}

// Files of other kinds that are commonly given a picture's name. None of these signatures can
// begin a TGA file (its second byte, the colour-map type, is 0 or 1), so naming them never
// refuses a real TGA.
const char* OtherImageKind(const std::uint8_t* data, std::size_t size)
{
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return "JPEG";
    if (StartsWith(data, size, 0, "GIF87a") || StartsWith(data, size, 0, "GIF89a"))
        return "GIF";
    if (StartsWith(data, size, 0, "BM"))
        return "BMP";
    if (StartsWith(data, size, 0, "RIFF") && StartsWith(data, size, 8, "WEBP"))
        return "WebP";
    if (StartsWith(data, size, 0, "II*") || StartsWith(data, size, 0, "MM"))
        return "TIFF";
    if (StartsWith(data, size, 0, "8BPS"))
        return "Photoshop";
    return nullptr;
}

std::string SideText(std::uint64_t width, std::uint64_t height)
{
    return std::to_string(width) + "x" + std::to_string(height);
}

bool SizeAccepted(std::uint64_t width, std::uint64_t height)
{
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide;
}

std::uint32_t Expand5(std::uint32_t v) { return (v << 3) | (v >> 2); }

// One TGA pixel of the given depth at p (the caller checked there are enough bytes). Alpha comes
// from the pixel only when the header declares alpha bits; without them a 16-bit pixel's top bit
// and a 32-bit pixel's fourth byte are no alpha, and the picture is opaque.
std::uint32_t TgaPixel(const std::uint8_t* p, int depth, bool alpha)
{
    switch (depth) {
    case 8:
        return 0xFF000000u | (std::uint32_t {p[0]} << 16) | (std::uint32_t {p[0]} << 8) | p[0];
    case 15:
    case 16: {
        const std::uint32_t v = p[0] | (std::uint32_t {p[1]} << 8);
        const std::uint32_t a = (depth == 16 && alpha && !(v & 0x8000)) ? 0u : 0xFFu;
        return (a << 24) | (Expand5((v >> 10) & 31) << 16) | (Expand5((v >> 5) & 31) << 8) | Expand5(v & 31);
    }
    case 24:
        return 0xFF000000u | (std::uint32_t {p[2]} << 16) | (std::uint32_t {p[1]} << 8) | p[0];
    default: // 32
        return (alpha ? std::uint32_t {p[3]} << 24 : 0xFF000000u) | (std::uint32_t {p[2]} << 16)
            | (std::uint32_t {p[1]} << 8) | p[0];
    }
}

// TGA 2.0 files end in a footer that points to an extension area, whose attributes type says
// what the pixels' alpha bits hold: 0 nothing, 1 and 2 data to ignore (or to keep but not use),
// 3 alpha, 4 premultiplied alpha. -1 when the file has no footer, or its extension area does not
// lie whole between the header and the footer.
int TgaAttributesType(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kHeaderBytes = 18;
    constexpr std::size_t kFooterBytes = 26; // extension offset, developer offset, signature
    constexpr std::size_t kExtensionBytes = 495;
    constexpr std::size_t kAttributesTypeAt = 494;
    static constexpr char kSignature[] = "TRUEVISION-XFILE."; // and its terminating zero
    if (size < kHeaderBytes + kFooterBytes
        || std::memcmp(data + size - sizeof kSignature, kSignature, sizeof kSignature) != 0)
        return -1;
    const std::uint8_t* footer = data + size - kFooterBytes;
    const std::size_t offset = footer[0] | (std::size_t {footer[1]} << 8) | (std::size_t {footer[2]} << 16)
        | (std::size_t {footer[3]} << 24);
    const std::size_t footerAt = size - kFooterBytes;
    // Offset 0 means there is no extension area.
    if (offset < kHeaderBytes || offset > footerAt || footerAt - offset < kExtensionBytes)
        return -1;
    // The area starts with its own size; a shorter one has no attributes type.
    if ((data[offset] | (data[offset + 1] << 8)) < static_cast<int>(kExtensionBytes))
        return -1;
    return data[offset + kAttributesTypeAt];
}

std::uint32_t BigEndian32(const std::uint8_t* p)
{
    return (std::uint32_t {p[0]} << 24) | (std::uint32_t {p[1]} << 16) | (std::uint32_t {p[2]} << 8) | p[3];
}

// libpng reads each chunk before the image data whole, taking its length on trust: a forged
// length of two gigabytes was allocated and cleared before the read found the end of the file.
// The file is in memory, so no chunk can be longer than what is left of it. Returns why such a
// chunk stops the read, or nothing; the image data and what follows it are libpng's to read.
std::string OverlongChunkBeforeData(const std::uint8_t* data, std::size_t size)
{
    std::size_t at = 8; // past the signature
    while (at <= size && size - at >= 8) {
        const std::uint32_t length = BigEndian32(data + at);
        const std::uint8_t* type = data + at + 4;
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0)
            return {};
        const std::size_t left = size - at - 8;
        if (length > left) {
            std::string name;
            for (int i = 0; i < 4; ++i)
                name += std::isalpha(type[i]) ? static_cast<char>(type[i]) : '?';
            return "chunk " + name + " claims " + std::to_string(length) + " bytes, more than the "
                + std::to_string(left) + " left in the file";
        }
        at += 8 + std::size_t {length} + 4; // the data and its checksum
    }
    return {};
}

// libpng's low-level reader over a file in memory. Its errors end in a longjmp back to the
// setjmp of DecodeSixteenBitPng, which keeps every object with a destructor outside its reach.
struct PngReadState
{
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t at = 0;
    char message[256] = {};
};

void ReadPngBytes(png_structp png, png_bytep out, png_size_t count)
{
    auto* state = static_cast<PngReadState*>(png_get_io_ptr(png));
    if (count > state->size - state->at)
        png_error(png, "file cut short");
    std::memcpy(out, state->data + state->at, count);
    state->at += count;
}

[[noreturn]] void OnPngError(png_structp png, png_const_charp message)
{
    auto* state = static_cast<PngReadState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", message);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// A 16-bit PNG as 8-bit sRGB, the way an image editor shows it and the way the simplified
// reader shows an 8-bit file: without a gAMA or sRGB chunk the samples are sRGB already (the
// simplified reader took them for linear light and brightened them), and each is rounded to 8
// bits. The simplified reader also got about half the pixels of interlaced 16-bit files wrong;
// the low-level reader gets them right. The header's size was checked by the caller.
bool DecodeSixteenBitPng(const std::uint8_t* data, std::size_t size, Bitmap& bitmap, std::string* error)
{
    // Nothing that lives in this frame changes between the setjmp and a longjmp, so nothing is
    // left indeterminate by one: the read state is on the heap, the rows are laid out first.
    const auto state = std::make_unique<PngReadState>();
    state->data = data;
    state->size = size;
    std::vector<png_bytep> rows(static_cast<std::size_t>(bitmap.height));
    for (std::size_t y = 0; y < rows.size(); ++y)
        rows[y] = reinterpret_cast<png_bytep>(bitmap.pixels.data() + y * static_cast<std::size_t>(bitmap.width));
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, state.get(), &OnPngError, &OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return Fail(error, "PNG data not readable: out of memory");
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Fail(error, std::string("PNG data not readable: ") + state->message);
    }
    png_set_read_fn(png, state.get(), &ReadPngBytes);
    png_read_info(png, info);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (!(png_get_color_type(png, info) & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(png);
    // Output sRGB; a file without a gAMA or sRGB chunk is taken as sRGB too.
    png_set_alpha_mode(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    png_set_scale_16(png);
    png_set_bgr(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // BGRA bytes are 0xAARRGGBB words on the little-endian machines we run on.
    if (png_get_image_width(png, info) != static_cast<png_uint_32>(bitmap.width)
        || png_get_image_height(png, info) != static_cast<png_uint_32>(bitmap.height)
        || png_get_rowbytes(png, info) != static_cast<std::size_t>(bitmap.width) * 4)
        png_error(png, "unexpected row layout");
    // What follows the image data is not read: like the simplified reader, a file cut after its
    // last pixels still gives them.
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace

bool DecodeImage(const std::uint8_t* data, std::size_t size, Bitmap& out, std::string* error)
{
    static constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (data && size >= 8 && std::memcmp(data, kPngSignature, 8) == 0)
        return DecodePng(data, size, out, error);
    if (!data || size == 0)
        return Fail(error, "empty file");
    if (const char* kind = OtherImageKind(data, size))
        return Fail(error, std::string("not a PNG or TGA file (looks like ") + kind + ")");
    return DecodeTga(data, size, out, error);
}

bool DecodePng(const std::uint8_t* data, std::size_t size, Bitmap& out, std::string* error)
{
    if (!data || size == 0)
        return Fail(error, "empty PNG");
    if (const std::string overlong = OverlongChunkBeforeData(data, size); !overlong.empty())
        return Fail(error, "PNG header not readable: " + overlong);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
        return Fail(error, std::string("PNG header not readable: ") + image.message);
    if (!SizeAccepted(image.width, image.height)) {
        png_image_free(&image);
        return Fail(error, "PNG of " + SideText(image.width, image.height) + " pixels is not supported (at most "
                               + std::to_string(kMaxImageSide) + " on a side)");
    }
    // The pixels are allocated before the compressed data is read, so a header must not claim
    // more than its file can hold: at least one bit a pixel and a filter byte a row, packed at
    // most 1032 to 1 (deflate's limit).
    const std::uint64_t leastRawBytes = std::uint64_t {image.height} * ((std::uint64_t {image.width} + 7) / 8 + 1);
    if (leastRawBytes > std::uint64_t {size} * 1032) {
        png_image_free(&image);
        return Fail(error, "PNG of " + SideText(image.width, image.height) + " pixels cannot fit in its "
                               + std::to_string(size) + " bytes");
    }
    Bitmap bitmap;
    bitmap.width = static_cast<int>(image.width);
    bitmap.height = static_cast<int>(image.height);
    bitmap.pixels.resize(static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height));
    if (image.format & PNG_FORMAT_FLAG_LINEAR) { // 16 bits a sample
        png_image_free(&image);
        if (!DecodeSixteenBitPng(data, size, bitmap, error))
            return false;
        out = std::move(bitmap);
        return true;
    }
    // BGRA bytes are 0xAARRGGBB words on the little-endian machines we run on.
    image.format = PNG_FORMAT_BGRA;
    if (!png_image_finish_read(&image, nullptr, bitmap.pixels.data(), bitmap.width * 4, nullptr)) {
        const std::string message = image.message;
        png_image_free(&image);
        return Fail(error, "PNG data not readable: " + message);
    }
    out = std::move(bitmap);
    return true;
}

bool DecodeTga(const std::uint8_t* data, std::size_t size, Bitmap& out, std::string* error)
{
    if (!data || size < 18)
        return Fail(error, size == 0 ? std::string("empty file") : "TGA header cut short (" + std::to_string(size) + " bytes)");
    const int idLength = data[0];
    const int mapType = data[1];
    const int type = data[2];
    const int mapFirst = data[3] | (data[4] << 8);
    const int mapLength = data[5] | (data[6] << 8);
    const int mapDepth = data[7];
    const int width = data[12] | (data[13] << 8);
    const int height = data[14] | (data[15] << 8);
    const int depth = data[16];
    const int descriptor = data[17];
    // The image descriptor's low four bits count each pixel's alpha (attribute) bits; they apply
    // to the colour map's entries of a colour-mapped picture as well. Writers commonly declare
    // them while filling them with zeros, and say so in the extension area: such bits are no
    // alpha, and the picture is opaque.
    const int attributesType = TgaAttributesType(data, size);
    const bool alpha = (descriptor & 0x0F) != 0 && !(attributesType >= 0 && attributesType <= 2);

    // TGA has no signature: a colour-map type or image type that no TGA writer uses means the
    // file is something else altogether.
    const bool knownType = type == 0 || type == 1 || type == 2 || type == 3 || type == 9 || type == 10
        || type == 11 || type == 32 || type == 33;
    if (mapType > 1 || !knownType)
        return Fail(error, "not a PNG or TGA file");
    const bool rle = type == 9 || type == 10 || type == 11;
    const int baseType = rle ? type - 8 : type;
    if (baseType != 1 && baseType != 2 && baseType != 3)
        return Fail(error, "TGA image type " + std::to_string(type) + " is not supported");
    if (!SizeAccepted(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height)))
        return Fail(error, "TGA of " + SideText(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height))
                               + " pixels is not supported (at most " + std::to_string(kMaxImageSide) + " on a side)");
    if (baseType == 1 && (mapType != 1 || depth != 8))
        return Fail(error, "TGA colour-mapped image with colour-map type " + std::to_string(mapType) + " and depth "
                               + std::to_string(depth) + " is not supported");
    if (baseType == 2 && depth != 15 && depth != 16 && depth != 24 && depth != 32)
        return Fail(error, "TGA true-colour depth " + std::to_string(depth) + " is not supported");
    if (baseType == 3 && depth != 8)
        return Fail(error, "TGA grey depth " + std::to_string(depth) + " is not supported");

    std::size_t pos = 18 + static_cast<std::size_t>(idLength);
    std::vector<std::uint32_t> palette;
    if (mapType == 1) {
        if (mapDepth != 15 && mapDepth != 16 && mapDepth != 24 && mapDepth != 32)
            return Fail(error, "TGA colour-map depth " + std::to_string(mapDepth) + " is not supported");
        const std::size_t entryBytes = static_cast<std::size_t>((mapDepth + 7) / 8);
        const std::size_t mapBytes = entryBytes * static_cast<std::size_t>(mapLength);
        if (pos > size || size - pos < mapBytes)
            return Fail(error, "TGA colour map cut short");
        palette.reserve(static_cast<std::size_t>(mapLength));
        for (int i = 0; i < mapLength; ++i)
            palette.push_back(TgaPixel(data + pos + entryBytes * static_cast<std::size_t>(i), mapDepth, alpha));
        pos += mapBytes;
    }

    const std::size_t pixelBytes = static_cast<std::size_t>((depth + 7) / 8);
    const std::size_t columns = static_cast<std::size_t>(width);
    const std::size_t count = columns * static_cast<std::size_t>(height);
    const int pixelDepth = baseType == 3 ? 8 : depth;
    // The pixels are allocated before they are read, so the header must not claim more than the
    // file holds: a pixel a stored pixel, or at most 128 pixels for each byte of run-length data.
    const std::size_t left = pos < size ? size - pos : 0;
    if (rle ? count / 128 > left : count > left / pixelBytes)
        return Fail(error, "TGA of " + SideText(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height))
                               + " pixels cannot fit in its " + std::to_string(size) + " bytes");
    auto decodeOne = [&](const std::uint8_t* p, std::uint32_t& argb) {
        if (baseType == 1) {
            const int index = p[0] - mapFirst;
            if (index < 0 || index >= static_cast<int>(palette.size()))
                return false;
            argb = palette[static_cast<std::size_t>(index)];
            return true;
        }
        argb = TgaPixel(p, pixelDepth, alpha);
        return true;
    };

    // Pixels are decoded straight into their place: rows are stored bottom-up unless the
    // descriptor says top-down, and each row may run right to left.
    const bool topDown = (descriptor & 0x20) != 0;
    const bool rightToLeft = (descriptor & 0x10) != 0;
    Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.pixels.resize(count);
    std::size_t done = 0;
    std::size_t storedRow = 0;
    std::size_t column = 0;
    while (done < count) {
        std::size_t run = count - done;
        bool repeat = false;
        if (rle) {
            if (pos >= size)
                return Fail(error, "TGA pixel data cut short");
            const std::uint8_t header = data[pos++];
            run = static_cast<std::size_t>(header & 0x7F) + 1;
            repeat = (header & 0x80) != 0;
            if (run > count - done)
                return Fail(error, "TGA run goes past the end of the image");
        }
        std::uint32_t repeated = 0;
        if (repeat) {
            if (pos > size || size - pos < pixelBytes)
                return Fail(error, "TGA pixel data cut short");
            if (!decodeOne(data + pos, repeated))
                return Fail(error, "TGA colour index outside its colour map");
            pos += pixelBytes;
        }
        // A run may go on into the next row.
        while (run > 0) {
            const std::size_t n = std::min(run, columns - column);
            std::uint32_t* row = bitmap.pixels.data() + (topDown ? storedRow : height - 1 - storedRow) * columns;
            std::uint32_t* dst = rightToLeft ? row + (columns - 1 - column) : row + column;
            const std::ptrdiff_t step = rightToLeft ? -1 : 1;
            if (repeat) {
                for (std::size_t i = 0; i < n; ++i, dst += step)
                    *dst = repeated;
            } else {
                const std::size_t available = pos <= size ? (size - pos) / pixelBytes : 0;
                const std::size_t literal = std::min(n, available);
                if (baseType != 1 && pixelDepth == 32) {
                    for (std::size_t i = 0; i < literal; ++i, dst += step, pos += 4)
                        *dst = TgaPixel(data + pos, 32, alpha);
                } else {
                    for (std::size_t i = 0; i < literal; ++i, dst += step, pos += pixelBytes) {
                        if (!decodeOne(data + pos, *dst))
                            return Fail(error, "TGA colour index outside its colour map");
                    }
                }
                if (literal < n)
                    return Fail(error, "TGA pixel data cut short");
            }
            done += n;
            run -= n;
            column += n;
            if (column == columns) {
                column = 0;
                ++storedRow;
            }
        }
    }
    out = std::move(bitmap);
    return true;
}

bool EncodePng(const Bitmap& bitmap, std::vector<std::uint8_t>& out)
{
    if (bitmap.width <= 0 || bitmap.height <= 0
        || bitmap.pixels.size() != static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height))
        return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bitmap.width);
    image.height = static_cast<png_uint_32>(bitmap.height);
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t bytes = 0;
    if (!png_image_write_to_memory(&image, nullptr, &bytes, 0, bitmap.pixels.data(), bitmap.width * 4, nullptr))
        return false;
    out.resize(bytes);
    if (!png_image_write_to_memory(&image, out.data(), &bytes, 0, bitmap.pixels.data(), bitmap.width * 4, nullptr)) {
        out.clear();
        return false;
    }
    out.resize(bytes);
    return true;
}

bool WritePngFile(const Bitmap& bitmap, const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    if (!EncodePng(bitmap, bytes))
        return false;
    return SafeFileWriter::Write(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace platform
