// Writer of PNG pictures for the data generator and the tests (8-bit RGBA). Writes only;
// reading belongs to the platform's image loader.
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

} // namespace toolkit
