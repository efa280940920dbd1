// The demo data set as a whole: every stage source compiles, and every object class a stage file
// can place stands in at least one demo stage, so each gimmick, figure and enemy the factory
// makes is met somewhere in play; only the classes whose rows say they are made by code only
// stand in none.
#include "common/StageCompiler.hpp"
#include "world/ObjectKindTable.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

TEST(DemoStageCoverageTest, EveryPlaceableClassStandsInADemoStage)
{
    const std::filesystem::path folder = std::filesystem::path(DATA_SOURCE_FOLDER) / "stages";
    std::set<int> kinds;
    int stages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".stage")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        toolkit::StageDocument stage;
        std::string error;
        ASSERT_TRUE(toolkit::CompileStageSource(text.str(), entry.path().filename().string(), stage, error)) << error;
        ++stages;
        for (const toolkit::StageMapSource& map : stage.maps)
            for (const toolkit::StageObjectSource& o : map.objects)
                kinds.insert(o.kind);
    }
    EXPECT_GE(stages, 28); // worlds 1 to 3 and the preview room

    for (const ObjectKindRow& row : ObjectKinds::kTable) {
        if (row.flags & ObjectKinds::C)
            continue;
        bool placed = false;
        for (const int id : row.ids)
            placed = placed || (id != 0 && kinds.count(id) > 0);
        EXPECT_TRUE(placed) << "no demo stage places " << row.className << " (kind " << row.ids[0] << ")";
    }
}

} // namespace
