/*
 * Reads a route script whole, compiles it with the toolkit's replay compiler and adds up its frame
 * counts, copies a compiled replay into the game's replay channels, and lists the stage sources
 * under a data folder with their routes. LoadRouteChannels needs a replay that ReadRouteScript
 * compiled without error. FindStageSources works on its own.
 */
#include "gamerun/RouteScript.hpp"

#include "app/ReplayData.hpp"
#include "common/StageName.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

namespace gamerun {

RouteScript ReadRouteScript(const std::string& path)
{
    RouteScript s;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        s.error = "cannot read " + path;
        return s;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // On a failed compile the compiler fills s.error and the frame count stays 0.
    if (!toolkit::CompileReplayScript(text.str(), path, s.replay, s.error))
        return s;
    // The compiler has accepted every line, so each one that is not a comment starts with its count.
    std::istringstream lines(text.str());
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        int frames = 0;
        // rfind('#', 0) tests only the line's start, so a '#' line is skipped. For example, lines
        // beginning 30 and 12 give frames 42.
        if (line.rfind('#', 0) != 0 && words >> frames)
            s.frames += frames;
    }
    return s;
}

void LoadRouteChannels(const toolkit::ReplayDocument& replay)
{
    // Every slot is written. Values inside the replay are copied and the rest are zeroed, so a
    // shorter route leaves nothing of the last one behind. A longer replay is cut to the channels'
    // size.
    for (std::size_t k = 0; k < ReplayData::Channels.size(); ++k)
        for (std::size_t f = 0; f < ReplayData::Channels[k].size(); ++f)
            ReplayData::Channels[k][f] = k < replay.channels.size() && f < replay.channels[k].size()
                ? static_cast<std::int32_t>(replay.channels[k][f])
                : 0;
}

std::vector<StageSource> FindStageSources(const std::string& dataSource)
{
    namespace fs = std::filesystem;
    std::vector<StageSource> found;
    std::error_code ec;
    // With ec, a missing or unreadable folder gives no entries instead of throwing.
    for (const auto& entry : fs::directory_iterator(fs::path(dataSource) / "stages", ec)) {
        StageSource s;
        if (!entry.is_regular_file() || entry.path().extension() != ".stage"
            || !toolkit::ParseStageName(entry.path().stem().string(), s.world, s.stage))
            continue;
        s.stagePath = entry.path().string();
        // The route pairs by stem: stages/1_2.stage with replays/1_2.txt.
        const fs::path route = fs::path(dataSource) / "replays" / (entry.path().stem().string() + ".txt");
        if (fs::is_regular_file(route, ec))
            s.routePath = route.string();
        found.push_back(std::move(s));
    }
    // Directory order is not fixed, so the list is sorted by world, then stage.
    std::sort(found.begin(), found.end(),
              [](const StageSource& a, const StageSource& b) {
                  return std::tie(a.world, a.stage) < std::tie(b.world, b.stage);
              });
    return found;
}

} // namespace gamerun
