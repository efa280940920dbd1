#include "common/PngWriter.hpp"

#include "common/ReplacingFileWriter.hpp"

namespace toolkit {

std::string EncodePng(const platform::Bitmap& bitmap)
{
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

} // namespace toolkit
