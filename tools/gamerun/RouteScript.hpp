// A stage's recorded route (tools/data/replays/W_S.txt) compiled as the generator compiles it,
// with its length in frames, and the list of stages the demo data holds with or without a route,
// found in the data sources' folders. Reads files only; playing a route is RoutePlayer's.
#pragma once

#include "common/ReplayScript.hpp"

#include <string>
#include <vector>

namespace gamerun {

struct RouteScript
{
    toolkit::ReplayDocument replay;
    int frames = 0; // the sum of the script lines' frame counts
    std::string error;
};

// Compiles the script at `path`; on a failure `error` says why and the rest is empty.
RouteScript ReadRouteScript(const std::string& path);

// Puts a compiled route into ReplayData's channels from frame 0 (the frames past it zero).
void LoadRouteChannels(const toolkit::ReplayDocument& replay);

// A stage source of the data set (stages/W_S.stage) and its route (replays/W_S.txt), if any.
struct StageSource
{
    int world = 0;
    int stage = 0;
    std::string stagePath;
    std::string routePath; // empty: the stage has no route
    std::string Name() const { return std::to_string(world) + "-" + std::to_string(stage); }
    std::string FileStem() const { return std::to_string(world) + "_" + std::to_string(stage); }
};

// Every stage source under dataSource/stages, by world then stage number; files not named W_S
// (the README) are skipped. Empty when the folder cannot be read.
std::vector<StageSource> FindStageSources(const std::string& dataSource);

} // namespace gamerun
