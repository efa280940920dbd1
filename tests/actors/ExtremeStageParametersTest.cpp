// Stage files are outside data: every kind a stage can place, given extreme numbers in every
// parameter the stage loader reads (0, 1, -1, the int32 limits, 1e6, -1e9, 3e38 and NaN; an int
// element takes the nearest int32, 0 for NaN), is played in the whole game on the headless
// backend while the heroine runs, jumps and drops her decoy among them. The sanitizers of the test
// build stop the run at the first undefined behaviour; the bodies must come through with finite
// positions. GCC's -fsanitize=undefined leaves out float-to-int conversions: a build with
// -fsanitize=float-cast-overflow added runs this test clean as well. Skipped without the
// generated data.
#include "support/StageSceneFixture.hpp"

#include "actors/bodies/cDecoi.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "common/StageFileWriter.hpp"
#include "scenes/cStageScene.hpp"
#include "world/CharacterManager.hpp"
#include "world/ObjectKindTable.hpp"

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <vector>

namespace {

constexpr int kWorld = 9;
constexpr int kStage = 8;
constexpr int kColumns = 15;
constexpr int kRows = 15;
// Each kind is placed this many times a stage.
constexpr int kCopies = 3;

// Every kind id a stage file can place, from the factory's kind table.
std::vector<std::int32_t> PlaceableKinds()
{
    std::vector<std::int32_t> kinds;
    for (const ObjectKindRow& row : ObjectKinds::kTable)
        for (const int id : row.ids)
            if (id != 0 && id <= kHighestPlacedKind)
                kinds.push_back(id);
    return kinds;
}

// One extreme as an int element of a stage file and as a float element.
struct Extreme
{
    std::int32_t asInt;
    float asFloat;
};

constexpr Extreme kExtremes[] = {
    {0, 0.0f},
    {1, 1.0f},
    {-1, -1.0f},
    {INT_MAX, 2147483647.0f},
    {INT_MIN, -2147483648.0f},
    {1000000, 1e6f},
    {-1000000000, -1e9f},
    {INT_MAX, 3e38f},
    {0, std::numeric_limits<float>::quiet_NaN()},
};

// A room the size of the view, walled in, with the heroine's start and a moon piece shut in a
// cell of its own so that the stage never clears. Every kind is placed kCopies times: the first
// copy's parameters take the extremes in turn (parameter k the extreme stage + k), so that over
// as many stages as there are extremes each parameter of each kind meets each extreme; the others
// draw each parameter on its own, so that signs and sizes meet in other combinations.
toolkit::StageDocument ExtremeStage(int stage, std::mt19937& random)
{
    toolkit::StageMapSource map;
    map.columns = kColumns;
    map.rows = kRows;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            const bool wall = row == 0 || row == kRows - 1 || column == 0 || column == kColumns - 1;
            const bool cell = (row == 1 || row == 3) && column >= 11 && column <= 13;
            const bool side = row == 2 && (column == 11 || column == 13);
            map.chips.push_back(wall || cell || side ? 32 : 0);
        }
    map.objects.push_back({.kind = 300, .column = 2, .row = kRows - 2});
    map.objects.push_back({.kind = 212, .column = 12, .row = 2});
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kExtremes) - 1);
    std::uniform_int_distribution<std::int32_t> column(1, kColumns - 2);
    std::uniform_int_distribution<std::int32_t> row(1, kRows - 2);
    for (const std::int32_t kind : PlaceableKinds())
        for (int copy = 0; copy < kCopies; ++copy) {
            std::size_t parameter = 0;
            auto next = [&]() -> const Extreme& {
                const std::size_t turn = static_cast<std::size_t>(stage) + parameter++;
                return kExtremes[copy == 0 ? turn % std::size(kExtremes) : pick(random)];
            };
            auto i = [&] { return next().asInt; };
            auto f = [&] { return next().asFloat; };
            map.objects.push_back({.kind = kind, .column = column(random), .row = row(random), .p0 = i(), .p1 = i(),
                                   .p2 = i(), .p4 = i(), .p5 = i(), .p6 = i(), .p7 = i(), .p8 = i(), .speed = f(),
                                   .param = f(), .angle = f(), .f12 = f(), .direction = i(), .option = i(),
                                   .i15 = i()});
        }
    toolkit::StageDocument document;
    document.maps.push_back(std::move(map));
    return document;
}

constexpr int kRight = 0xCD;
constexpr int kLeft = 0xCB;
constexpr int kUp = 0xC8;
constexpr int kJump = 0x2D; // X
constexpr int kDecoy = 0x2C; // Z

class ExtremeStageParametersTest : public testsupport::StageSceneFixture
{
};

TEST_F(ExtremeStageParametersTest, EveryPlaceableKindPlaysWithExtremeParameters)
{
    ASSERT_TRUE(StartGame());
    std::mt19937 random(20240607);
    for (int stage = 0; stage < static_cast<int>(std::size(kExtremes)); ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        WriteStage(kWorld, kStage, ExtremeStage(stage, random));
        OpenStage(kWorld, kStage);
        ASSERT_TRUE(FramesUntilReady());
        // A few die at once or become pool coins; the rest are in play.
        EXPECT_GE(g_CharacterManager.objects.size(), PlaceableKinds().size() * kCopies / 2);
        const std::set<int> moves[] = {{kRight}, {kRight, kJump}, {kLeft}, {kLeft, kJump, kUp}, {kDecoy}, {}};
        for (int frame = 0; frame < 180; ++frame) {
            ASSERT_TRUE(Frame(moves[frame / 10 % std::size(moves)])) << "frame " << frame;
            for (const cPlayer* body : {&cPlayerObj, static_cast<cPlayer*>(&cDecoiObj)})
                ASSERT_TRUE(std::isfinite(body->x) && std::isfinite(body->y)) << "frame " << frame;
        }
    }
}

} // namespace
