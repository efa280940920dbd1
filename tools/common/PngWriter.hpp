// Writer of PNG pictures for the data generator and the tests (8-bit RGBA, or a palette of up
// to 256 colours). Writes only; reading belongs to the platform's image loader.
#pragma once

#include "platform/ImageDecoder.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace toolkit {

// The PNG bytes of the bitmap; empty when the bitmap is malformed.
std::string EncodePng(const platform::Bitmap& bitmap);
// Writes the file (parent folders created) through a temporary beside it; false on failure.
bool WritePngFile(const std::string& path, const platform::Bitmap& bitmap);

// The PNG bytes of the bitmap as palette indices when it has at most 256 distinct colours
// (alpha included), else as EncodePng writes it. A reader then inflates a quarter of the
// bytes and gets the very same pixels back; a palette form that would not read back exactly
// is never written.
std::string EncodePalettePng(const platform::Bitmap& bitmap);
bool WritePalettePngFile(const std::string& path, const platform::Bitmap& bitmap);

} // namespace toolkit
