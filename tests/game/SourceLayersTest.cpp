// The source layers as src/README.md draws them: a lower layer never includes a higher one, and
// inside the game layer the world is the floor under the actors, the scenes and the talk system,
// with only the includes the README names running back up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
          "actors/bodies/cPlayerBullet.hpp", "actors/collectibles/Coin.hpp", "scenes/cStageScene.hpp"}},
        {"talk", {"game", "actors", "scenes"}, {"scenes/cWipeManager.hpp"}},
        {"scenes", {"game"}, {}},
        {"actors", {"game"}, {}},
    };
    for (const LayerRule& rule : rules) {
        for (const std::string& broken : BrokenIncludes(rule))
            ADD_FAILURE() << rule.folder << " includes from above: " << broken;
    }
}

} // namespace
