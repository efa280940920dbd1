// Decoding and encoding of image files (PNG through libpng, TGA by hand) into ARGB bitmaps.
// Pure functions of their bytes: safe on the loading thread; they never read files themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Pixels are 0xAARRGGBB, rows top to bottom.
struct Bitmap
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The largest side accepted from a file; anything larger is refused rather than allocated.
inline constexpr int kMaxImageSide = 16384;

// PNG or TGA, told apart by the PNG signature. False (with a reason) for anything malformed.
bool DecodeImage(const std::uint8_t* data, std::size_t size, Bitmap& out, std::string* error = nullptr);
bool DecodePng(const std::uint8_t* data, std::size_t size, Bitmap& out, std::string* error = nullptr);
bool DecodeTga(const std::uint8_t* data, std::size_t size, Bitmap& out, std::string* error = nullptr);

// 8-bit RGBA PNG of the bitmap.
bool EncodePng(const Bitmap& bitmap, std::vector<std::uint8_t>& out);
// Writes EncodePng's bytes to a file (UTF-8 path) through a temporary file and a rename.
bool WritePngFile(const Bitmap& bitmap, const std::string& path);

} // namespace platform
