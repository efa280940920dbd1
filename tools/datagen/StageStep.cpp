// Generator step: compiles every stage source in tools/data/stages ("W_S.stage") into the
// stage file "stage/W_S.dsm" of the staging folder. A source with an error fails the step with
// its file and line; the other files of the folder (the README) are not sources.
#include "common/StageCompiler.hpp"
#include "datagen/Generator.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace datagen {

bool WriteStages(Generator& g);

namespace {

// "W_S": world and stage number in decimal.
bool IsStageName(const std::string& stem)
{
    const std::size_t bar = stem.find('_');
    if (bar == std::string::npos || bar == 0 || bar + 1 == stem.size())
        return false;
    for (std::size_t i = 0; i < stem.size(); ++i)
        if (i != bar && !std::isdigit(static_cast<unsigned char>(stem[i])))
            return false;
    return true;
}

} // namespace

bool WriteStages(Generator& g)
{
    const std::filesystem::path folder = std::filesystem::path(g.SourceFolder()) / "stages";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::fprintf(stderr, "datagen: no stage folder %s\n", folder.string().c_str());
        return false;
    }
    std::vector<std::filesystem::path> sources;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".stage")
            sources.push_back(entry.path());
    std::sort(sources.begin(), sources.end());
    bool ok = true;
    for (const std::filesystem::path& source : sources) {
        const std::string stem = source.stem().string();
        if (!IsStageName(stem)) {
            std::fprintf(stderr, "datagen: %s: a stage source is named W_S.stage (world and stage number)\n",
                         source.string().c_str());
            ok = false;
            continue;
        }
        std::string error;
        if (!toolkit::CompileStageFile(source.string(), g.StagingFolder() + "/stage/" + stem + ".dsm", error)) {
            std::fprintf(stderr, "datagen: %s\n", error.c_str());
            ok = false;
        }
    }
    return ok;
}

} // namespace datagen
