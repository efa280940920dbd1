// Writer of 32-bit TGA images (true colour with 8 alpha bits), uncompressed or run-length
// encoded, stored bottom row first as most readers expect. Writes only; reading belongs to the
// platform's image loader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace toolkit {

// pixels: width x height ARGB values, top row first. rle: image type 10 instead of 2.
std::string EncodeTga(int width, int height, const std::vector<std::uint32_t>& pixels, bool rle);

// Writes the file through a temporary beside it; false (with a message on stderr) on failure.
bool WriteTgaFile(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels,
                  bool rle = true);

} // namespace toolkit
