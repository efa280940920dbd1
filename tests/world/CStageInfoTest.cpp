// The stage file reader through the mounts: one table of well-formed and malformed files made
// with the data tools' writer (bent where a case needs it), the conversion rules element by
// element, and a failed load leaving the model as it was.
#include "WorldFixture.hpp"

#include "common/MsgValue.hpp"
#include "world/CStageInfo.hpp"

#include <cmath>
#include <functional>

namespace {

using toolkit::MsgValue;
using worldtest::Object;
using worldtest::OneMap;

// A stage with one 2 x 2 map and one object with every parameter set, as a value tree that a
// case can bend. Element paths: root[0] maps, maps[0] map, map[5] chips, map[8] objects.
toolkit::StageDocument BaseStage()
{
    // Every field gets its own nonzero value so that a check can tell which element landed in
    // which field and a swap of two elements would show.
    toolkit::StageDocument stage = OneMap(2, 2, 32);
    // Four ids for the 2 x 2 cells; the well-formed check reads 288 at index 1 and 991 at index 3,
    // so the list's order must survive the load.
    stage.maps[0].chips = {32, 288, 0, 991};
    // The well-formed check expects this object back as kind 37 at column 1, row 1.
    toolkit::StageObjectSource o = Object(37, 1, 1);
    o.p0 = 10;
    o.p1 = 11;
    o.p2 = 12;
    o.p4 = 14;
    o.p5 = 15;
    o.p6 = 16;
    o.p7 = 1;
    o.p8 = 18;
    o.speed = 2.5f;
    o.param = 3.0f;
    o.angle = 16384.0f;
    o.f12 = 0.25f;
    o.direction = 2;
    o.option = 7;
    o.i15 = 9;
    stage.maps[0].objects = {o};
    stage.int1 = 5;
    stage.str2 = "two";
    stage.str3 = "three";
    stage.int4 = 4;
    return stage;
}

// ObjectOf reaches through MapOf, so a case that shrinks the map below nine elements must not call
// ObjectOf afterwards.
MsgValue& MapOf(MsgValue& root) { return root.items[0].items[0]; }
MsgValue& ObjectOf(MsgValue& root) { return MapOf(root).items[8].items[0]; }

// One row of the load table: bytes builds the file only when the loop reaches the case, loads is
// the expected result of Load, and check runs only after a successful load and may be null.
struct FileCase
{
    const char* name;
    std::function<std::string()> bytes;
    bool loads;
    std::function<void(const CStageModel&)> check; // for a file that loads
};

// Starts from the encoded base stage as a value tree, lets the case edit it and encodes it again,
// so a malformed file differs from the good one only where the bend touched it.
std::string Bent(const std::function<void(MsgValue&)>& bend)
{
    MsgValue root = toolkit::StageToMsgValue(BaseStage());
    bend(root);
    return toolkit::EncodeMsgValue(root);
}

// Uses at, which throws on a missing map or object; inside a check gtest reports that as a failure
// instead of reading past the end.
const CObjectChip& FirstObject(const CStageModel& m) { return m.maps.at(0).objects.at(0); }

class CStageInfoTest : public worldtest::WorldFixture
{
};

TEST_F(CStageInfoTest, StageFileCasesLoadOrAreRefusedWithTheModelUnchanged)
{
    const std::vector<FileCase> cases = {
        {"well formed", [] { return toolkit::EncodeStageFile(BaseStage()); }, true,
         [](const CStageModel& m) {
             // ASSERT here returns only from this lambda, so a wrong map count skips the remaining
             // checks of this case while the loop goes on to the next.
             ASSERT_EQ(m.maps.size(), 1u);
             const CMapModel& map = m.maps[0];
             EXPECT_EQ(map.columns, 2);
             EXPECT_EQ(map.rows, 2);
             ASSERT_EQ(map.chips.size(), 4u);
             EXPECT_EQ(map.chips[1].chipId, 288);
             EXPECT_EQ(map.chips[3].chipId, 991);
             const CObjectChip& o = FirstObject(m);
             EXPECT_EQ(o.kind, 37);
             EXPECT_EQ(o.p0, 10);
             EXPECT_EQ(o.p1, 11);
             EXPECT_EQ(o.p2, 12);
             EXPECT_EQ(o.p4, 14);
             EXPECT_EQ(o.p5, 15);
             EXPECT_EQ(o.p6, 16);
             EXPECT_EQ(o.p7, 1);
             EXPECT_EQ(o.p8, 18);
             EXPECT_EQ(o.speed, 2.5f);
             EXPECT_EQ(o.param, 3.0f);
             EXPECT_EQ(o.angle, 16384.0f);
             EXPECT_EQ(o.f12, 0.25f);
             EXPECT_EQ(o.direction, 2);
             EXPECT_EQ(o.option, 7);
             EXPECT_EQ(o.i15, 9);
             EXPECT_EQ(o.column, 1);
             EXPECT_EQ(o.row, 1);
             EXPECT_EQ(m.int1, 5);
             EXPECT_EQ(m.str2, "two");
             EXPECT_EQ(m.str3, "three");
             EXPECT_EQ(m.int4, 4);
         }},
        {"object of 17 elements leaves row 0",
         [] { return Bent([](MsgValue& r) { ObjectOf(r).items.resize(17); }); }, true,
         [](const CStageModel& m) {
             // Resizing to 17 keeps indices 0 to 16: column is still read as 1 while row falls
             // back to 0, so a short object record defaults its missing trailing fields instead of
             // being refused.
             EXPECT_EQ(FirstObject(m).column, 1);
             EXPECT_EQ(FirstObject(m).row, 0);
         }},
        {"object of 3 elements is kind 0 at cell (0, 0)",
         [] { return Bent([](MsgValue& r) { ObjectOf(r).items.resize(3); }); }, true,
         [](const CStageModel& m) {
             // Three elements keep p2 at index 2 as 12, while kind at index 3, column and speed at
             // index 9 all read as zero.
             EXPECT_EQ(FirstObject(m).kind, 0);
             EXPECT_EQ(FirstObject(m).p2, 12);
             EXPECT_EQ(FirstObject(m).column, 0);
             EXPECT_EQ(FirstObject(m).speed, 0.0f);
         }},
        {"map of 12 elements leaves columns 0",
         [] { return Bent([](MsgValue& r) { MapOf(r).items.resize(12); }); }, true,
         [](const CStageModel& m) {
             // Twelve elements drop index 12 and beyond: columns reads 0 while rows, at a lower
             // index, is still 2.
             EXPECT_EQ(m.maps[0].columns, 0);
             EXPECT_EQ(m.maps[0].rows, 2);
         }},
        {"long records: extra elements are ignored",
         [] {
             return Bent([](MsgValue& r) {
                 // One extra element at each level: the root, the map, the object and the first
                 // chip's array.
                 r.items.push_back(MsgValue::Str("extra"));
                 MapOf(r).items.push_back(MsgValue::Nil());
                 ObjectOf(r).items.push_back(MsgValue::Array());
                 // A chip is itself an array whose first element is its id; an extra string after
                 // the id leaves chip 0 at 32.
                 MapOf(r).items[5].items[0].items.push_back(MsgValue::Str("more"));
             });
         },
         true,
         [](const CStageModel& m) {
             EXPECT_EQ(m.maps[0].chips[0].chipId, 32);
             EXPECT_EQ(FirstObject(m).row, 1);
             EXPECT_EQ(m.maps[0].columns, 2);
         }},
        {"empty chip array is an empty cell",
         [] { return Bent([](MsgValue& r) { MapOf(r).items[5].items[0] = MsgValue::Array(); }); }, true,
         [](const CStageModel& m) { EXPECT_EQ(m.maps[0].chips[0].chipId, 0); }},
        {"float element written as an integer is accepted",
         [] { return Bent([](MsgValue& r) { ObjectOf(r).items[9] = MsgValue::Int(2); }); }, true,
         [](const CStageModel& m) { EXPECT_EQ(FirstObject(m).speed, 2.0f); }},
        {"float element written as a 64-bit float is accepted",
         [] { return Bent([](MsgValue& r) { ObjectOf(r).items[10] = MsgValue::F64(-7.75); }); }, true,
         [](const CStageModel& m) { EXPECT_EQ(FirstObject(m).param, -7.75f); }},
        {"float beyond the float range becomes infinite",
         [] { return Bent([](MsgValue& r) { ObjectOf(r).items[11] = MsgValue::F64(1e300); }); }, true,
         [](const CStageModel& m) { EXPECT_TRUE(std::isinf(FirstObject(m).angle)); }},
        {"string element written as bin is accepted",
         [] { return Bent([](MsgValue& r) { r.items[2] = MsgValue::Bin("bin"); }); }, true,
         [](const CStageModel& m) { EXPECT_EQ(m.str2, "bin"); }},
        {"int32 limits are accepted",
         [] {
             return Bent([](MsgValue& r) {
                 ObjectOf(r).items[0] = MsgValue::Int(2147483647);
                 ObjectOf(r).items[1] = MsgValue::Int(-2147483648LL);
             });
         },
         true,
         [](const CStageModel& m) {
             EXPECT_EQ(FirstObject(m).p0, 2147483647);
             // -2147483647 - 1 spells the int32 minimum without a literal 2147483648, which does
             // not fit an int before negation.
             EXPECT_EQ(FirstObject(m).p1, -2147483647 - 1);
         }},
        {"duplicate map ids are kept in order",
         [] {
             toolkit::StageDocument s = BaseStage();
             // The copy keeps the first map's id, so the file holds two maps with the same id and
             // the load must keep both.
             s.maps.push_back(s.maps[0]);
             s.maps[1].columns = 9;
             return toolkit::EncodeStageFile(s);
         },
         true, [](const CStageModel& m) { EXPECT_EQ(m.maps.size(), 2u); }},
        {"int element written as a float is a type error",
         [] { return Bent([](MsgValue& r) { ObjectOf(r).items[3] = MsgValue::F32(37.0f); }); }, false, nullptr},
        {"integer beyond int32 is a type error",
         [] { return Bent([](MsgValue& r) { MapOf(r).items[12] = MsgValue::Int(2147483648LL); }); }, false, nullptr},
        {"integer below int32 is a type error",
         [] { return Bent([](MsgValue& r) { ObjectOf(r).items[16] = MsgValue::Int(-2147483649LL); }); }, false,
         nullptr},
        {"string element written as an integer is a type error",
         [] { return Bent([](MsgValue& r) { MapOf(r).items[0] = MsgValue::Int(1); }); }, false, nullptr},
        {"nil where an int belongs is a type error",
         [] { return Bent([](MsgValue& r) { MapOf(r).items[4] = MsgValue::Nil(); }); }, false, nullptr},
        {"a map that is not an array",
         [] { return Bent([](MsgValue& r) { r.items[0].items[0] = MsgValue::Int(3); }); }, false, nullptr},
        {"chips that are not an array",
         [] { return Bent([](MsgValue& r) { MapOf(r).items[5] = MsgValue::Str("chips"); }); }, false, nullptr},
        {"a chip that is not an array",
         [] { return Bent([](MsgValue& r) { MapOf(r).items[5].items[1] = MsgValue::Int(32); }); }, false, nullptr},
        {"root that is not an array", [] { return toolkit::EncodeMsgValue(MsgValue::Int(7)); }, false, nullptr},
        {"empty file", [] { return std::string(); }, false, nullptr},
        {"truncated file",
         [] {
             const std::string whole = toolkit::EncodeStageFile(BaseStage());
             // Dropping the last five bytes of a valid file leaves the encoding incomplete; the
             // load must refuse it.
             return whole.substr(0, whole.size() - 5);
         },
         false, nullptr},
        {"array claiming four billion elements", [] { return std::string("\xdd\xff\xff\xff\xf0\x01\x02", 7); }, false,
         nullptr},
        {"string claiming more bytes than the file", [] { return std::string("\x95\x90\x00\xdb\x7f\xff\xff\xff", 8); },
         false, nullptr},
        {"nesting deeper than a stage", [] { return std::string(64, '\x91'); }, false, nullptr},
    };

    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rewrites the file for stage 1_1, which Load below reads through the path
        // stage/1_1.dsm.
        WriteStageBytes(1, 1, c.bytes());
        CStageInfo info;
        // A model that a failed load must leave as it was.
        info.model.str2 = "before";
        // Three maps and the string set before the load make any partial fill or clearing by a
        // failed load visible in the checks below.
        info.model.maps.resize(3);
        const bool loaded = info.Load("stage/1_1.dsm");
        // On a mismatch the streamed LastError shows why the file was refused or what message was
        // left.
        EXPECT_EQ(loaded, c.loads) << info.LastError();
        if (loaded) {
            // A successful load must leave LastError empty.
            EXPECT_TRUE(info.LastError().empty());
            if (c.check)
                c.check(info.model);
        } else {
            EXPECT_FALSE(info.LastError().empty());
            EXPECT_EQ(info.model.str2, "before");
            EXPECT_EQ(info.model.maps.size(), 3u);
        }
    }
}

TEST_F(CStageInfoTest, RefusalsNameWhereTheFileWentWrong)
{
    WriteStageBytes(1, 1, Bent([](MsgValue& r) { ObjectOf(r).items[9] = MsgValue::Str("fast"); }));
    CStageInfo info;
    EXPECT_FALSE(info.Load("stage/1_1.dsm"));
    // The message gives the element's path by field name, then what was expected and what was
    // found.
    EXPECT_EQ(info.LastError(), "maps[0].objects[0].speed: expected a number, found a string");

    WriteStageBytes(1, 1, Bent([](MsgValue& r) { MapOf(r).items[5].items[1] = MsgValue::Int(32); }));
    EXPECT_FALSE(info.Load("stage/1_1.dsm"));
    // A chip that is not an array is reported by its index in the chip list and the type it had.
    EXPECT_EQ(info.LastError(), "maps[0].chips[1] is an integer, not an array");

    // The same info object loads a stage file that was never written; the earlier message is
    // replaced by "not found".
    EXPECT_FALSE(info.Load("stage/4_4.dsm"));
    EXPECT_EQ(info.LastError(), "not found");
}

TEST_F(CStageInfoTest, FileLargerThanTheLimitIsRefusedBeforeReading)
{
    // One byte over the limit; the refusal rests on the size alone, so the bytes' content plays no
    // part.
    WriteStageBytes(1, 2, std::string(CStageInfo::kMaxFileBytes + 1, '\x90'));
    CStageInfo info;
    EXPECT_FALSE(info.Load("stage/1_2.dsm"));
    // Only the phrase "larger than" is checked, leaving the rest of the message free to change.
    EXPECT_NE(info.LastError().find("larger than"), std::string::npos);
}

// Maps 1 and 2 share id 0 and differ only in columns, so columns 1 proves the search stops at the
// first match.
TEST_F(CStageInfoTest, FindMapReturnsTheFirstMapWithTheKey)
{
    CStageInfo info;
    info.model.maps.resize(3);
    info.model.maps[0].mapId = 4;
    info.model.maps[1].mapId = 0;
    info.model.maps[1].columns = 1;
    info.model.maps[2].mapId = 0;
    info.model.maps[2].columns = 2;
    ASSERT_NE(info.FindMap(0), nullptr);
    EXPECT_EQ(info.FindMap(0)->columns, 1);
    // FindMap returns a pointer into the model's own map list, not to a copy.
    EXPECT_EQ(info.FindMap(4), &info.model.maps[0]);
    EXPECT_EQ(info.FindMap(5), nullptr);
}

TEST_F(CStageInfoTest, ModelsCopyDeep)
{
    // Copying a map must copy its chips and objects, so editing the copy at 277 and 278 leaves the
    // original's kind 5 and chip id 0.
    CMapModel a;
    a.chips.resize(2);
    a.objects.resize(1);
    a.objects[0].kind = 5;
    CMapModel b = a;
    b.objects[0].kind = 6;
    b.chips[0].chipId = 9;
    EXPECT_EQ(a.objects[0].kind, 5);
    EXPECT_EQ(a.chips[0].chipId, 0);
}

} // namespace
