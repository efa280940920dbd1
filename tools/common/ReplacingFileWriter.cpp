/*
 * Creates the target's parent folders, ignoring any error there, and leaves the write itself and
 * any failure report to the platform's safe writer.
 */
#include "common/ReplacingFileWriter.hpp"

#include "platform/SafeFileWriter.hpp"

#include <filesystem>

namespace toolkit {

bool WriteFileReplacing(const std::string& path, const std::string& bytes)
{
    std::error_code ec;
    const std::filesystem::path target(path);
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path(), ec);
    return platform::SafeFileWriter::Write(path, bytes);
}

} // namespace toolkit
