// The stage compiler of the data tools: a table of bad sources, each refused with its file and
// line; what a good source compiles to; and compiled stages read back by the game's reader.
#include "WorldFixture.hpp"

#include "world/CStageInfo.hpp"
#include "world/ObjectKindTable.hpp"

#include <string>

namespace {

using toolkit::CompileStageSource;

// Adds nothing to WorldFixture; the tests below use its mounted game folder through Folder,
// WriteStage and CStageInfo::Load.
class StageCompilerTest : public worldtest::WorldFixture
{
};

// Each case is compiled under the name "bad.stage", and its message is checked only by prefix, so
// a case may leave off trailing detail such as the legend hint seen in the file test below.
TEST_F(StageCompilerTest, BadSourcesAreRefusedNamingFileAndLine)
{
    struct Case
    {
        std::string source;
        std::string error; // expected start of the message, after "bad.stage:"
    };
    // The message names the range a stage places, up to the loader's own bound.
    const std::string above = std::to_string(kHighestPlacedKind + 1);
    // Built from kHighestPlacedKind so the cases follow the loader's bound: one past it and 0 both
    // fall outside the accepted range.
    const std::string range = " is outside 1 to " + std::to_string(kHighestPlacedKind);
    const Case cases[] = {
        {"map 0\n|#|\n", "2: '#' in column 0 is not in the legend"},
        {"chip # 32\n|##|\nmap 0\n", "2: a grid row needs a 'map' line before it"},
        {"chip # 32\nmap 0\n|##|\n|#|\n", "4: this row is 1 cells wide, the map's first row 2"},
        {"chip # 32\nmap 0\n|##\n", "3: a grid row is written between bars"},
        {"chip # 32\nmap 0\n|#|#|\n", "3: a grid row holds one '|' at each end"},
        {"chip # 32\nchip # 33\n", "2: '#' already stands for chip 32"},
        {"chip # 32\nmark # 300\n", "2: '#' already stands for chip 32"},
        {"mark @ 300\nchip @ 32\n", "2: '@' already marks objects of kind 300"},
        {"chip # x32\n", "1: chip id 'x32' is not an integer"},
        {"chip # 992\n", "1: chip 992 does not exist"},
        {"chip # -1\n", "1: chip -1 does not exist"},
        {"chip ## 32\n", "1: write 'chip <character> <chip id>'"},
        {"chip | 32\n", "1: '|' closes grid rows"},
        {"mark @ " + above + "\n", "1: object kind " + above + range},
        {"mark @ 0\n", "1: object kind 0" + range},
        {"mark @ 37 speed\n", "1: parameter 'speed' is not written as name=value"},
        {"mark @ 37 colour=3\n", "1: unknown parameter 'colour'"},
        {"mark @ 37 p1=2 p1=3\n", "1: parameter p1 is given twice"},
        {"mark @ 37 p1=2.5\n", "1: parameter p1 takes an integer, not '2.5'"},
        {"mark @ 37 p1=2147483648\n", "1: parameter p1 takes an integer"},
        {"mark @ 37 speed=fast\n", "1: parameter speed takes a number, not 'fast'"},
        {"mark @ 37 speed=nan\n", "1: parameter speed takes a number"},
        {"mark @ 37 speed=1e99\n", "1: parameter speed takes a number"},
        {"object 37 1 1\n", "1: an object line needs a 'map' line before it"},
        {"map 0\n|.|\nobject 37 1\n", "3: write 'object <kind> <column> <row>"},
        {"map 0\n|..|\n\n# note\nobject 37 2 0\n", "5: object at column 2, row 0 lies outside map 0 (2 x 1 cells)"},
        {"map 0\n|..|\nobject 37 0 -1\n", "3: object at column 0, row -1 lies outside map 0"},
        {"map 1\n|.|\n", "2: the stage has no map 0"},
        {"map 0\n|.|\nmap 0\n|.|\n", "3: map 0 is defined twice"},
        {"map 0\n\nmap 1\n|.|\n", "1: map 0 has no grid rows"},
        {"map zero\n", "1: map id 'zero' is not an integer"},
        {"stage 1\n", "1: unknown line 'stage'"},
        {"map 0\n|\xc3\xa9|\n", "2: only printable ASCII characters are allowed"},
        {"", "0: the stage has no map 0"},
    };
    // SCOPED_TRACE attaches the source to every failure, so a failing row of the table can be told
    // apart from the others.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        toolkit::StageDocument out;
        out.int1 = 42;
        std::string error;
        EXPECT_FALSE(CompileStageSource(c.source, "bad.stage", out, error));
        // rfind with position 0 is a starts-with test: it returns 0 only when the whole prefix
        // sits at the start, and npos otherwise.
        EXPECT_EQ(error.rfind(std::string("bad.stage:") + c.error, 0), 0u) << error;
        EXPECT_EQ(out.int1, 42); // nothing is handed out for a bad source
    }

    // Maps beyond the grid's size.
    std::string wide = "map 0\n|" + std::string(401, '.') + "|\n";
    std::string error;
    toolkit::StageDocument out;
    EXPECT_FALSE(CompileStageSource(wide, "wide.stage", out, error));
    EXPECT_EQ(error, "wide.stage:2: a map is at most 400 cells wide");
    std::string tall = "map 0\n";
    for (int i = 0; i < 301; ++i)
        tall += "|.|\n";
    EXPECT_FALSE(CompileStageSource(tall, "tall.stage", out, error));
    EXPECT_EQ(error, "tall.stage:302: a map is at most 300 rows high");
}

TEST_F(StageCompilerTest, SourceCompilesToMapsChipsAndObjectsInOrder)
{
    // The first grid row is indented, has trailing spaces and ends in CRLF, yet yields the cells
    // '#', 'm', ' ', '@'. An unmapped space compiles to chip 0, and a mark places an object while
    // leaving chip 0 in its cell.
    const std::string source = "# a comment\n"
                               "chip # 32\n"
                               "chip = 288\n"
                               "chip . 5\n"
                               "mark @ 300\n"
                               "mark m 212 param=1 angle=0x4000 p0=-5 speed=-2.5 f12=1e1\n"
                               "\n"
                               "map 0\n"
                               "  |#m @|  \r\n"
                               "|==m.|\n"
                               "object 37 3 1 direction=-0x10 option=7 p7=1 p8=1 i15=3 p1=1 p2=2 p4=4 p5=5 p6=6\n"
                               "map 2\n"
                               "|m|\n";
    toolkit::StageDocument stage;
    std::string error;
    ASSERT_TRUE(CompileStageSource(source, "good.stage", stage, error)) << error;
    ASSERT_EQ(stage.maps.size(), 2u);
    const toolkit::StageMapSource& map = stage.maps[0];
    EXPECT_EQ(map.mapId, 0);
    EXPECT_EQ(map.columns, 4);
    EXPECT_EQ(map.rows, 2);
    // Row 0 "#m @" gives 32, 0 (mark), 0 (space), 0 (mark); row 1 "==m." gives 288, 288, 0 (mark),
    // 5.
    EXPECT_EQ(map.chips, (std::vector<std::int32_t> {32, 0, 0, 0, 288, 288, 0, 5}));
    // Objects come in source order: 'm' at (1,0), '@' at (3,0), 'm' at (2,1), then the object
    // line's kind 37 at (3,1).
    ASSERT_EQ(map.objects.size(), 4u);
    EXPECT_EQ(map.objects[0].kind, 212);
    EXPECT_EQ(map.objects[0].column, 1);
    EXPECT_EQ(map.objects[0].row, 0);
    EXPECT_EQ(map.objects[0].param, 1.0f);
    // Float parameters accept hex and exponent forms: angle=0x4000 reads as 16384, and f12=1e1 as
    // 10.
    EXPECT_EQ(map.objects[0].angle, 16384.0f);
    EXPECT_EQ(map.objects[0].p0, -5);
    EXPECT_EQ(map.objects[0].speed, -2.5f);
    EXPECT_EQ(map.objects[0].f12, 10.0f);
    EXPECT_EQ(map.objects[1].kind, 300);
    EXPECT_EQ(map.objects[1].column, 3);
    EXPECT_EQ(map.objects[2].kind, 212);
    EXPECT_EQ(map.objects[2].row, 1);
    const toolkit::StageObjectSource& o = map.objects[3];
    EXPECT_EQ(o.kind, 37);
    // A sign before hex is accepted: direction=-0x10 reads as -16.
    EXPECT_EQ(o.direction, -16);
    EXPECT_EQ(o.option, 7);
    // The integer parameters named on the object line are checked together as one sum:
    // 1+2+4+5+6+1+1+3 = 23.
    EXPECT_EQ(o.p1 + o.p2 + o.p4 + o.p5 + o.p6 + o.p7 + o.p8 + o.i15, 1 + 2 + 4 + 5 + 6 + 1 + 1 + 3);
    EXPECT_EQ(stage.maps[1].mapId, 2);
    // Map 2 follows map 0 with no map 1 in between, and the compile still succeeds; its single 'm'
    // cell gives one object.
    EXPECT_EQ(stage.maps[1].objects.size(), 1u);
}

TEST_F(StageCompilerTest, CompiledStagesReadBackThroughTheGamesReader)
{
    for (const char* name : {"9_1.stage", "9_2.stage"}) {
        SCOPED_TRACE(name);
        const toolkit::StageDocument stage = worldtest::CompileTestStage(name);
        ASSERT_FALSE(stage.maps.empty());

        // Every record is written at full length, every float element as a 32-bit float.
        const toolkit::MsgValue tree = toolkit::StageToMsgValue(stage);
        // The encoded tree holds five top-level items with the maps at items[0]. Each map record
        // has 13 elements with its object list at element 8, and each object has 18 elements, of
        // which 9 to 12 must be Float32.
        ASSERT_EQ(tree.items.size(), 5u);
        const toolkit::MsgValue& map = tree.items[0].items[0];
        ASSERT_EQ(map.items.size(), 13u);
        for (const toolkit::MsgValue& object : map.items[8].items) {
            ASSERT_EQ(object.items.size(), 18u);
            for (const int i : {9, 10, 11, 12})
                EXPECT_EQ(object.items[static_cast<std::size_t>(i)].type, toolkit::MsgValue::Type::Float32);
        }

        // The stage is written as world 9, stage 9, which the game's reader then finds by the path
        // "stage/9_9.dsm".
        WriteStage(9, 9, stage);
        CStageInfo info;
        ASSERT_TRUE(info.Load("stage/9_9.dsm")) << info.LastError();
        ASSERT_EQ(info.model.maps.size(), stage.maps.size());
        for (std::size_t m = 0; m < stage.maps.size(); ++m) {
            const toolkit::StageMapSource& want = stage.maps[m];
            const CMapModel& got = info.model.maps[m];
            EXPECT_EQ(got.mapId, want.mapId);
            EXPECT_EQ(got.columns, want.columns);
            EXPECT_EQ(got.rows, want.rows);
            ASSERT_EQ(got.chips.size(), want.chips.size());
            for (std::size_t i = 0; i < want.chips.size(); ++i)
                ASSERT_EQ(got.chips[i].chipId, want.chips[i]) << i;
            ASSERT_EQ(got.objects.size(), want.objects.size());
            for (std::size_t i = 0; i < want.objects.size(); ++i) {
                const toolkit::StageObjectSource& w = want.objects[i];
                const CObjectChip& g = got.objects[i];
                EXPECT_EQ(g.kind, w.kind);
                EXPECT_EQ(g.column, w.column);
                EXPECT_EQ(g.row, w.row);
                EXPECT_EQ(g.p0, w.p0);
                EXPECT_EQ(g.p7, w.p7);
                // Speed, angle and param are compared exactly, so their round trip through Float32
                // elements must lose nothing.
                EXPECT_EQ(g.speed, w.speed);
                EXPECT_EQ(g.angle, w.angle);
                EXPECT_EQ(g.param, w.param);
                EXPECT_EQ(g.direction, w.direction);
            }
        }
    }
}

TEST_F(StageCompilerTest, CompilingAFileWritesTheStageOrNamesTheSourceLine)
{
    // 1_1 uses '@' as a mark of kind 300; 1_2 uses '?', which its legend never defines.
    ASSERT_TRUE(Folder().Write("src/1_1.stage", "chip # 32\nmark @ 300\nmap 0\n|#@#|\n"));
    ASSERT_TRUE(Folder().Write("src/1_2.stage", "chip # 32\nmap 0\n|#?#|\n"));
    std::string error;
    ASSERT_TRUE(toolkit::CompileStageFile(Folder() / "src/1_1.stage", Folder() / "game/data/stage/1_1.dsm", error))
        << error;
    CStageInfo info;
    ASSERT_TRUE(info.Load("stage/1_1.dsm"));
    // The only object in 1_1 is the '@' mark, so objects.at(0) must be kind 300.
    EXPECT_EQ(info.model.maps[0].objects.at(0).kind, 300);

    EXPECT_FALSE(toolkit::CompileStageFile(Folder() / "src/1_2.stage", Folder() / "game/data/stage/1_2.dsm", error));
    // The file form prefixes each error with the full source path and the line, and adds the hint
    // on how to define a legend character.
    EXPECT_EQ(error, Folder() / "src/1_2.stage" + ":3: '?' in column 1 is not in the legend (add a 'chip' or 'mark' line for it)");
    // A refused source leaves no output file behind.
    EXPECT_FALSE(Folder().Exists("game/data/stage/1_2.dsm"));
    EXPECT_FALSE(toolkit::CompileStageFile(Folder() / "src/missing.stage", Folder() / "x.dsm", error));
    // Only the phrase "cannot be read" is checked, since the rest of the message for an unreadable
    // source is not fixed by this test.
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

} // namespace
