// The route checker's reading side: the stage list found in the data sources (so stages added
// there are checked with no edit) and route scripts compiled with their length.
#include "gamerun/RouteScript.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The stage files are written out of number order so that the expected rows check a numeric sort.
// A text sort would put 1-10 before 1-9 and 12-3 before 2-1.
TEST(RouteScriptTest, StagesAreFoundInNumberOrderWithTheirRoutes)
{
    testsupport::TempFolder data;
    for (const char* name : {"1_10", "1_9", "0_0", "2_1", "12_3"})
        ASSERT_TRUE(data.Write(std::string("stages/") + name + ".stage", "map 0\n|#|\n"));
    // Not stages: a README, a name that is not W_S, another extension.
    ASSERT_TRUE(data.Write("stages/README", "text"));
    ASSERT_TRUE(data.Write("stages/x_1.stage", "map 0\n"));
    ASSERT_TRUE(data.Write("stages/1_1.txt", "map 0\n"));
    // Routes are written for 1-9 and 2-1, and also for 5_5, which has no stage file. The expected
    // list has no 5-5 row, so a route with no stage file adds no stage.
    for (const char* name : {"1_9", "2_1", "5_5"})
        ASSERT_TRUE(data.Write(std::string("replays/") + name + ".txt", "10 -\n"));

    const std::vector<gamerun::StageSource> found = gamerun::FindStageSources(data.Path());
    struct Row
    {
        int world, stage;
        bool route;
        const char* name;
    };
    const std::vector<Row> expected {
        {0, 0, false, "0-0"}, {1, 9, true, "1-9"}, {1, 10, false, "1-10"}, {2, 1, true, "2-1"}, {12, 3, false, "12-3"},
    };
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(found[i].world, expected[i].world);
        EXPECT_EQ(found[i].stage, expected[i].stage);
        EXPECT_EQ(found[i].Name(), expected[i].name);
        // routePath is set only for stages that have a file under replays/.
        EXPECT_EQ(!found[i].routePath.empty(), expected[i].route);
    }
    // A folder that does not exist gives an empty list, not a failure.
    EXPECT_TRUE(gamerun::FindStageSources(data.Path() + "/nothing-here").empty());
}

TEST(RouteScriptTest, ScriptsCompileWithTheirLengthAndErrorsNameTheLine)
{
    testsupport::TempFolder data;
    // Only the three input lines count toward the length: 10 + 140 + 8 = 158 frames. The comment
    // line and the blank line add nothing.
    ASSERT_TRUE(data.Write("good.txt", "# a route\n10 -\n\n140 right\n8 right jump\n"));
    ASSERT_TRUE(data.Write("bad.txt", "10 -\n5 left right\n"));

    const gamerun::RouteScript good = gamerun::ReadRouteScript(data.Path() + "/good.txt");
    EXPECT_EQ(good.error, "");
    EXPECT_EQ(good.frames, 158);
    // The compiled replay holds 12 channels, even though the script names only a few buttons.
    ASSERT_EQ(good.replay.channels.size(), 12u);
    EXPECT_EQ(good.replay.channels[3][10], 0u); // right goes down on frame 10
    EXPECT_EQ(good.replay.channels[3][11], 1u);

    const gamerun::RouteScript bad = gamerun::ReadRouteScript(data.Path() + "/bad.txt");
    EXPECT_NE(bad.error.find("bad.txt:2"), std::string::npos) << bad.error;
    EXPECT_EQ(bad.frames, 0);

    const gamerun::RouteScript missing = gamerun::ReadRouteScript(data.Path() + "/none.txt");
    // A file that cannot be opened reports "cannot read" rather than compiling to an empty route.
    EXPECT_NE(missing.error.find("cannot read"), std::string::npos);
}

} // namespace
