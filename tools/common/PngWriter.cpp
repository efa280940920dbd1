/*
 * Produces PNG bytes from a platform Bitmap. EncodePng delegates to the platform encoder.
 * EncodePalettePng tries a colour-mapped form through libpng's simplified write API, and falls
 * back to EncodePng whenever the palette route cannot be used or does not decode back to identical
 * pixels. Both write functions treat empty bytes as failure and otherwise go through the shared
 * replacing writer.
 */
#include "common/PngWriter.hpp"

#include "common/ReplacingFileWriter.hpp"

#include <png.h>

#include <algorithm>
#include <cstring>

namespace toolkit {

std::string EncodePng(const platform::Bitmap& bitmap)
{
    // Copies the platform encoder's byte vector into a string; a failed encode yields an empty
    // string.
    std::vector<std::uint8_t> bytes;
    if (!platform::EncodePng(bitmap, bytes))
        return {};
    return std::string(bytes.begin(), bytes.end());
}

bool WritePngFile(const std::string& path, const platform::Bitmap& bitmap)
{
    const std::string bytes = EncodePng(bitmap);
    return !bytes.empty() && WriteFileReplacing(path, bytes);
}

std::string EncodePalettePng(const platform::Bitmap& bitmap)
{
    // count is computed in size_t before the checks. A size that is not positive, or a pixel
    // vector of the wrong length, gives empty, which also guarantees that pixels[0] exists below.
    const std::size_t count = static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height);
    if (bitmap.width <= 0 || bitmap.height <= 0 || bitmap.pixels.size() != count)
        return {};
    // Colours in ascending order, so the same picture always gives the same file. Art comes in
    // runs of one colour, so a pixel is first compared with the one before it.
    std::vector<std::uint32_t> colours;
    // Starting from the complement of the first pixel makes sure the first pixel is never skipped
    // as a repeat.
    std::uint32_t previous = ~bitmap.pixels[0];
    for (const std::uint32_t argb : bitmap.pixels) {
        if (argb == previous)
            continue;
        previous = argb;
        // colours stays sorted and unique: a binary search finds the slot, a match is skipped, and
        // any other colour is inserted there.
        const auto at = std::lower_bound(colours.begin(), colours.end(), argb);
        if (at != colours.end() && *at == argb)
            continue;
        // A 257th distinct colour cannot be indexed by a byte, so the full-colour encoder is used
        // instead.
        if (colours.size() == 256)
            return EncodePng(bitmap);
        colours.insert(at, argb);
    }
    bool opaque = true;
    std::vector<std::uint8_t> colourMap; // BGRA bytes, as the pixels lie in memory
    for (const std::uint32_t argb : colours) {
        // Each ARGB value is split low byte first, which gives B, G, R, A in the map.
        colourMap.push_back(static_cast<std::uint8_t>(argb));
        colourMap.push_back(static_cast<std::uint8_t>(argb >> 8));
        colourMap.push_back(static_cast<std::uint8_t>(argb >> 16));
        colourMap.push_back(static_cast<std::uint8_t>(argb >> 24));
        opaque = opaque && (argb >> 24) == 0xFF;
    }
    std::vector<std::uint8_t> indices(count);
    std::uint8_t entry = 0;
    // Starting from colours[0] with entry 0 is correct, since pixels equal to the smallest colour
    // get index 0 without a search.
    previous = colours[0];
    for (std::size_t i = 0; i < count; ++i) {
        if (bitmap.pixels[i] != previous) {
            previous = bitmap.pixels[i];
            // The pixel's position in the sorted list. It is always found, because every pixel
            // colour was collected, and it fits a byte because there are at most 256.
            entry = static_cast<std::uint8_t>(std::lower_bound(colours.begin(), colours.end(), previous) - colours.begin());
        }
        indices[i] = entry;
    }

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bitmap.width);
    image.height = static_cast<png_uint_32>(bitmap.height);
    // Without a transparency chunk when nothing is see-through: the reader then skips it.
    image.format = PNG_FORMAT_BGRA_COLORMAP;
    if (opaque) {
        image.format = PNG_FORMAT_BGR_COLORMAP;
        // The entries are packed down to three bytes in place. Entry i moves from offset 4i to 3i,
        // which never overwrites an entry not yet moved, and memmove handles the overlap.
        for (std::size_t i = 0; i < colourMap.size() / 4; ++i)
            std::memmove(&colourMap[i * 3], &colourMap[i * 4], 3);
    }
    image.colormap_entries = static_cast<png_uint_32>(colours.size());
    png_alloc_size_t size = 0;
    // A first call with a null buffer only measures the size needed. The row stride is the width,
    // one index byte per pixel.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, indices.data(), bitmap.width, colourMap.data()))
        return EncodePng(bitmap);
    std::string bytes(size, '\0');
    // The second call writes into a buffer of that size and updates size to the bytes written, so
    // the resize trims any excess.
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, indices.data(), bitmap.width, colourMap.data()))
        return EncodePng(bitmap);
    bytes.resize(size);

    platform::Bitmap back;
    // The palette result is kept only if the platform decoder reproduces the exact dimensions and
    // pixels; any difference falls back to the full-colour encoding.
    if (!platform::DecodePng(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), back)
        || back.width != bitmap.width || back.height != bitmap.height || back.pixels != bitmap.pixels)
        return EncodePng(bitmap);
    return bytes;
}

bool WritePalettePngFile(const std::string& path, const platform::Bitmap& bitmap)
{
    const std::string bytes = EncodePalettePng(bitmap);
    return !bytes.empty() && WriteFileReplacing(path, bytes);
}

} // namespace toolkit
