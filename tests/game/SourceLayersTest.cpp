// The source layers as src/README.md draws them: a lower layer never includes a higher one, and
// inside the game layer the world is the floor under the actors, the scenes and the talk system,
// with only the includes the README names running back up, and no include circle across folders
// but the one between the world and the actors that it names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

struct LayerRule
{
    const char* folder;                 // under src/
    std::set<std::string> forbidden;    // folders under src/ it must not include from
    std::set<std::string> namedAnyway;  // "folder/path" includes that run back up by design
};

// Every "folder/..." include of the files under src/<folder> that the rule forbids.
std::vector<std::string> BrokenIncludes(const LayerRule& rule)
{
    const std::filesystem::path root = std::filesystem::path(SOURCE_FOLDER) / rule.folder;
    const std::regex include(R"re(^\s*#\s*include\s*"([A-Za-z_]+)/([^"]+)")re");
    std::vector<std::string> broken;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".hpp"))
            continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (line.find("#include") == std::string::npos || !std::regex_search(line, m, include)
                || !rule.forbidden.count(m[1].str()))
                continue;
            if (rule.namedAnyway.count(m[1].str() + "/" + m[2].str()))
                continue;
            broken.push_back(std::filesystem::relative(entry.path(), SOURCE_FOLDER).string() + ":"
                             + std::to_string(number) + " " + m[1].str() + "/" + m[2].str());
        }
    }
    return broken;
}

TEST(SourceLayersTest, NoFolderIncludesFromAboveButWhatTheReadmeNames)
{
    const std::set<std::string> game {"game", "world", "actors", "scenes", "talk"};
    const LayerRule rules[] = {
        {"platform", {"brimel", "app", "game", "world", "actors", "scenes", "talk"}, {}},
        {"brimel", {"app", "game", "world", "actors", "scenes", "talk"}, {}},
        {"app", game, {}},
        {"world",
         {"game", "talk", "actors", "scenes"},
         {"actors/bodies/StageBodies.hpp", "actors/enemies/EnemyBullet.hpp", "actors/enemies/BulletLookTable.hpp",
          "actors/bodies/cPlayerBullet.hpp", "actors/collectibles/Coin.hpp"}},
        {"talk", {"game", "actors", "scenes"}, {"scenes/cWipeManager.hpp"}},
        {"scenes", {"game"}, {}},
        {"actors", {"game"}, {}},
    };
    for (const LayerRule& rule : rules) {
        for (const std::string& broken : BrokenIncludes(rule))
            ADD_FAILURE() << rule.folder << " includes from above: " << broken;
    }
}

// The includes of the game's folders as a graph of source/header pairs: a .cpp and its .hpp are
// one node ("world/CharacterManager"), and an include of either is an edge to the included pair.
std::map<std::string, std::set<std::string>> PairIncludes()
{
    const std::filesystem::path src(SOURCE_FOLDER);
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)\.[ch]pp")re");
    std::map<std::string, std::set<std::string>> edges;
    for (const char* folder : {"world", "actors", "scenes", "talk", "game"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(src / folder)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".hpp"))
                continue;
            std::filesystem::path pair = std::filesystem::relative(entry.path(), src);
            pair.replace_extension();
            std::set<std::string>& out = edges[pair.generic_string()];
            std::ifstream in(entry.path());
            std::string line;
            std::smatch m;
            while (std::getline(in, line))
                if (std::regex_search(line, m, include) && std::filesystem::exists(src / (m[1].str() + ".hpp")))
                    out.insert(m[1].str());
        }
    return edges;
}

// The strongly connected parts of the graph with more than one pair (Tarjan's algorithm).
std::vector<std::vector<std::string>> Circles(const std::map<std::string, std::set<std::string>>& edges)
{
    std::map<std::string, int> index;
    std::map<std::string, int> low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::vector<std::string>> circles;
    int next = 0;
    const std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        onStack.insert(v);
        const auto out = edges.find(v);
        if (out != edges.end())
            for (const std::string& w : out->second) {
                if (!index.count(w)) {
                    visit(w);
                    low[v] = std::min(low[v], low[w]);
                } else if (onStack.count(w)) {
                    low[v] = std::min(low[v], index[w]);
                }
            }
        if (low[v] != index[v])
            return;
        std::vector<std::string> part;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack.erase(w);
            part.push_back(w);
        } while (w != v);
        if (part.size() > 1)
            circles.push_back(part);
    };
    for (const auto& [v, out] : edges)
        if (!index.count(v))
            visit(v);
    return circles;
}

std::string FolderOf(const std::string& pair) { return pair.substr(0, pair.find('/')); }

TEST(SourceLayersTest, NoIncludeCircleSpansFoldersButTheWorldsAndTheActors)
{
    const auto edges = PairIncludes();
    for (const std::vector<std::string>& circle : Circles(edges)) {
        std::set<std::string> folders;
        for (const std::string& pair : circle)
            folders.insert(FolderOf(pair));
        if (folders.size() < 2 || folders == std::set<std::string> {"world", "actors"})
            continue;
        // Name the includes that cross folders inside the circle: one of them closes it.
        const std::set<std::string> members(circle.begin(), circle.end());
        std::string crossing;
        for (const std::string& pair : members)
            for (const std::string& to : edges.at(pair))
                if (members.count(to) && FolderOf(to) != FolderOf(pair))
                    crossing += "\n  " + pair + " -> " + to;
        ADD_FAILURE() << "an include circle of " << circle.size() << " pairs spans " << folders.size()
                      << " folders; its includes across folders:" << crossing;
    }
}

} // namespace
