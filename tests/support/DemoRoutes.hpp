// The demo stages' recorded routes (tools/data/replays/W_S.txt) for tests: compiled into the
// replay channels the game plays back, or read as the keys a player would hold on each frame
// (through the keyboard bindings in force). Header-only; the caller names the replay folder.
#pragma once

#include "app/ReplayData.hpp"
#include "brimel/input/InputDevices.hpp"
#include "common/ReplayScript.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

inline std::string ReadRouteScript(const std::string& replayFolder, int world, int stage)
{
    const std::string path = replayFolder + "/" + std::to_string(world) + "_" + std::to_string(stage) + ".txt";
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "no route " << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The route compiled as the generator compiles it, put into ReplayData's channels from frame 0,
// playback on: the next frame of a stage in play reads the route's first frame.
inline void ArmRoute(const std::string& replayFolder, int world, int stage)
{
    toolkit::ReplayDocument doc;
    std::string error;
    ASSERT_TRUE(toolkit::CompileReplayScript(ReadRouteScript(replayFolder, world, stage), "route", doc, error))
        << error;
    for (std::size_t c = 0; c < ReplayData::Channels.size(); ++c)
        for (std::size_t f = 0; f < ReplayData::Channels[c].size(); ++f)
            ReplayData::Channels[c][f] = static_cast<std::int32_t>(doc.channels[c][f]);
    ReplayData::Playback = 1;
    ReplayData::FrameIndex = 0;
}

// The route as the keys held on each of its frames, by player 0's keyboard bindings.
inline std::vector<std::set<int>> RouteKeys(const std::string& replayFolder, int world, int stage)
{
    // Script buttons -> logical buttons of the bindings.
    const std::map<std::string, int> logical {{"up", 0},     {"down", 1},   {"left", 2},  {"right", 3},
                                              {"decide", 4}, {"cancel", 5}, {"jump", 6}, {"decoy", 7}};
    std::vector<std::set<int>> frames;
    std::istringstream lines(ReadRouteScript(replayFolder, world, stage));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string first;
        if (!(words >> first) || first[0] == '#')
            continue;
        std::set<int> keys;
        std::string button;
        while (words >> button)
            if (button != "-")
                keys.insert(Brimel::Input::KeyboardKeyMap[0][static_cast<std::size_t>(logical.at(button))]);
        frames.insert(frames.end(), static_cast<std::size_t>(std::stoi(first)), keys);
    }
    return frames;
}

} // namespace testsupport
