/*
 * Collects the files with the given extension from one folder of the data sources, sorts them, and
 * passes each one whose stem parses as a world and stage to the compile callback. A badly named or
 * failing source is reported and marks the result false, but the loop goes on.
 */
#include "datagen/NumberedSources.hpp"

#include "common/StageName.hpp"
#include "datagen/Generator.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace datagen {

bool CompileNumberedSources(const Generator& g, const std::string& folder, const std::string& extension,
                            const std::string& what, const SourceCompiler& compile)
{
    const std::filesystem::path path = std::filesystem::path(g.SourceFolder()) / folder;
    std::error_code ec;
    // A folder that is missing or cannot be checked fails the step before any source is compiled.
    if (!std::filesystem::is_directory(path, ec)) {
        std::fprintf(stderr, "datagen: no %s folder %s\n", what.c_str(), path.string().c_str());
        return false;
    }
    std::vector<std::filesystem::path> sources;
    for (const auto& entry : std::filesystem::directory_iterator(path, ec))
        if (entry.is_regular_file() && entry.path().extension() == extension)
            sources.push_back(entry.path());
    // Directory order is unspecified, and sorting compares text: "1_10" comes before "1_2".
    std::sort(sources.begin(), sources.end());
    bool ok = true;
    for (const std::filesystem::path& source : sources) {
        const std::string stem = source.stem().string();
        int world = 0;
        int stage = 0;
        if (!toolkit::ParseStageName(stem, world, stage)) {
            std::fprintf(stderr, "datagen: %s: a %s is named W_S%s (world and stage number)\n", source.string().c_str(),
                         what.c_str(), extension.c_str());
            ok = false;
            continue;
        }
        std::string error;
        // A compile failure sets ok to false but does not stop the remaining sources.
        if (!compile(source.string(), stem, error)) {
            std::fprintf(stderr, "datagen: %s\n", error.c_str());
            ok = false;
        }
    }
    return ok;
}

} // namespace datagen
