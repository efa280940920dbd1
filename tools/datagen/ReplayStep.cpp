// Generator step: compiles every replay script in tools/data/replays ("W_S.txt") into the demo
// replay "txt/save_replayW_S.dat" of the staging folder, which the title's attract demo plays on
// stage W-S. A script with an error fails the step with its file and line; the other files of
// the folder (the README) are not scripts.
#include "common/ReplayScript.hpp"
#include "datagen/Generator.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace datagen {

bool WriteReplays(Generator& g);

namespace {

// "W_S": world and stage number in decimal.
bool IsReplayName(const std::string& stem)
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

bool WriteReplays(Generator& g)
{
    const std::filesystem::path folder = std::filesystem::path(g.SourceFolder()) / "replays";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::fprintf(stderr, "datagen: no replay folder %s\n", folder.string().c_str());
        return false;
    }
    std::vector<std::filesystem::path> scripts;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".txt")
            scripts.push_back(entry.path());
    std::sort(scripts.begin(), scripts.end());
    bool ok = true;
    for (const std::filesystem::path& script : scripts) {
        const std::string stem = script.stem().string();
        if (!IsReplayName(stem)) {
            std::fprintf(stderr, "datagen: %s: a replay script is named W_S.txt (world and stage number)\n",
                         script.string().c_str());
            ok = false;
            continue;
        }
        std::string error;
        if (!toolkit::CompileReplayScriptFile(script.string(), g.StagingFolder() + "/txt/save_replay" + stem + ".dat",
                                              error)) {
            std::fprintf(stderr, "datagen: %s\n", error.c_str());
            ok = false;
        }
    }
    return ok;
}

} // namespace datagen
