// Chara portraits and the script API around them: faces numbered across both picture tables,
// names read once, face cells cut from bordered sheets and placed (also mirrored), the speaker
// and listener rules with their colours and depths, multi-speaker messages, calls during a skip,
// the window layouts, and picture tables that are broken.
#include "TalkScriptSupport.hpp"
#include "talk/CharaGraphicXml.hpp"
#include "talk/ImageDrawObject.hpp"
#include "talk/MultiDrawObject.hpp"
#include "talk/NullDrawObject.hpp"
#include "talk/stNewFormatCharaGraphicData.hpp"

#include <rapidxml.hpp>

namespace {

using namespace talktest;

// Builds one image element with the given name and the png extension, then appends the caller's
// field elements verbatim inside it.
std::string Picture(const std::string& name, const std::string& fields)
{
    return "<image><name>" + name + "</name><ext>png</ext>" + fields + "</image>";
}

// Wraps the pictures in the talk root element; BrokenPictureTables shows that text without this
// root yields no pictures at all.
std::string Table(const std::string& pictures) { return "<?xml version=\"1.0\"?><talk>" + pictures + "</talk>"; }

// A template picture: width 300, height 400, anchor 150, three faces to a row of 100 x 120.
std::string NewFields(int faces, const std::string& extra = "")
{
    return "<width>300</width><height>400</height><center_x>150</center_x><side_face_num>3</side_face_num>"
           "<face_num>"
        + std::to_string(faces)
        + "</face_num><face_x>50</face_x><face_y>40</face_y><face_width>100</face_width>"
          "<face_height>120</face_height>"
        + extra;
}
// A sheet picture: width 200, height 300, anchor 60, two faces to a row, and no face cell fields,
// so each face is a whole 200 x 300 cell.
std::string OldFields(int faces)
{
    return "<width>200</width><height>300</height><center_x>60</center_x><side_face_num>2</side_face_num>"
           "<face_num>"
        + std::to_string(faces) + "</face_num>";
}

// Each test starts with three charas registered by regData.lua: a with both table kinds, b with a
// sheet table only, and c with no tables.
class CharaPortraitTest : public TalkScriptFixture
{
protected:
    void SetUp() override
    {
        // The base setup runs before any table or script below is written.
        TalkScriptFixture::SetUp();
        // a: two template pictures (faces 0-3, 4-6) and a sheet picture (7); "dup" in both.
        WriteData("talk/chara/a/setting.xml",
                  Table(Picture("body", NewFields(4)) + Picture("dup", NewFields(3))));
        // This table also names dup (9 faces), but setting.xml already holds dup, so only sheet (2
        // faces) is added from here and it numbers on from 7.
        WriteData("talk/chara/a/old_setting.xml", Table(Picture("dup", OldFields(9)) + Picture("sheet", OldFields(2))));
        // b: sheet pictures only.
        WriteData("talk/chara/b/old_setting.xml", Table(Picture("owl", OldFields(4))));
        // a's path has no trailing slash and b's has one, so both path forms are covered; c's
        // folder has no tables.
        WriteScript("talk/script/regData.lua", "g_ADVObject:regChara('a', 'talk/chara/a', 'Ann') "
                                               "g_ADVObject:regChara('b', 'talk/chara/b/', 'Bo') "
                                               "g_ADVObject:regChara('c', 'talk/chara/none', 'Cy')");
    }

    // Expects a group and returns its child i as an image; in these tests child 0 is the body and
    // child 1 the face.
    const ImageDrawObject& Part(const std::shared_ptr<IDrawObject>& object, std::size_t i)
    {
        const auto* group = dynamic_cast<const MultiDrawObject*>(object.get());
        EXPECT_NE(group, nullptr);
        return static_cast<const ImageDrawObject&>(*group->GetChildren().at(i));
    }
};

TEST_F(CharaPortraitTest, FacesAreNumberedAcrossBothTablesAndNamesReadOnce)
{
    zimzimADV& talk = Talk();
    ASSERT_EQ(talk.CharaTable().count("a"), 1u);
    const stCharaData& a = talk.CharaTable().at("a");
    // The registered display name is stored wrapped in tume tags.
    EXPECT_EQ(a.displayName, "<tume>Ann</tume>");
    ASSERT_EQ(a.pictures.size(), 3u) << "dup is taken from setting.xml only";
    // Each picture's first face follows on from the previous count: 0 + 4 = 4, then 4 + 3 = 7.
    const int starts[] = {0, 4, 7};
    const int counts[] = {4, 3, 2};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(a.pictures[i].first->GetFaceStartNum(), starts[i]) << i;
        EXPECT_EQ(a.pictures[i].first->GetFaceNum(), counts[i]) << i;
    }
    // Each picture keeps the format of the table it came from.
    EXPECT_EQ(a.pictures[1].second, eCharaGraphicFormat::New);
    EXPECT_EQ(a.pictures[2].second, eCharaGraphicFormat::Old);
    EXPECT_EQ(talk.CharaTable().count("c"), 0u) << "a folder without tables registers nothing, quietly";
    // Registering pushes the id as a Lua global holding its own name; c was never registered, so
    // its global is nil.
    lua_State* L = talk.LuaState();
    lua_getglobal(L, "a");
    lua_getglobal(L, "c");
    // After the two pushes, index -2 holds a's global and -1 holds c's.
    EXPECT_STREQ(lua_tostring(L, -2), "a") << "the id becomes a global";
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_pop(L, 2);
}

TEST_F(CharaPortraitTest, FaceCellsAreCutFromBorderedSheetsAndMirrored)
{
    zimzimADV& talk = Talk();
    // Places a at position 0 showing face 5.
    talk.ActivateChara({"a"}, 0, {5});
    // Face 5 is the second picture's face 1: column 1, row 0 of its sheet.
    auto picture = talk.BuildCharaDrawObject(0, CADVPoint(500, 900), false, 5);
    // The body's top left is the point less the anchor and the height: 500 - 150 = 350 and 900 -
    // 400 = 500.
    const ImageDrawObject& body = Part(picture, 0);
    const ImageDrawObject& face = Part(picture, 1);
    EXPECT_EQ(body.Current().x, 350.0f);
    EXPECT_EQ(body.Current().y, 500.0f);
    // This fits a one-pixel border around each cell: x = 1 + column × 101, so column 1 gives 102;
    // y = 1 + row × 121, so row 0 gives 1.
    EXPECT_EQ(face.Source().p.Px, 102.0f);
    EXPECT_EQ(face.Source().p.Py, 1.0f);
    // The face sits at the body plus face_x and face_y: 350 + 50 = 400 and 500 + 40 = 540.
    EXPECT_EQ(face.Current().x, 400.0f);
    EXPECT_EQ(face.Current().y, 540.0f);

    // A picture whose sheet holds faces 0 to 5: face 5 sits at column 2, row 1.
    WriteData("talk/chara/d/setting.xml", Table(Picture("six", NewFields(6, "<height_space>20</height_space>"))));
    // Registers d straight from C++, after the fixture's script registration has already run.
    talk.LoadCharaSetting(nullptr, "d", "talk/chara/d", "Di");
    talk.ActivateChara({"d"}, 1, {5});
    // Face 5 with three faces to a row falls at column 5 % 3 = 2 and row 5 / 3 = 1, so the source
    // is 1 + 2 × 101 = 203 and 1 + 1 × 121 = 122.
    picture = talk.BuildCharaDrawObject(1, CADVPoint(500, 900), true, 5);
    EXPECT_EQ(Part(picture, 1).Source().p.Px, 203.0f);
    EXPECT_EQ(Part(picture, 1).Source().p.Py, 122.0f);
    EXPECT_EQ(Part(picture, 1).Source().Sx, 100.0f);
    EXPECT_EQ(Part(picture, 1).Source().Sy, 120.0f);
    // 900 - 400 - 20 = 480.
    EXPECT_EQ(Part(picture, 0).Current().y, 480.0f) << "the height space lifts the picture";
    // Mirroring measures the face from the other side: width - face_x - face_width.
    EXPECT_EQ(Part(picture, 1).Current().x - Part(picture, 0).Current().x, 150.0f) << "mirrored: 300 - 50 - 100";
    EXPECT_EQ(Part(picture, 1).Mirror(), 1);

    // Sheet pictures: no borders; the anchor counts from the right edge at positions 2 and 3.
    talk.ActivateChara({"b"}, 2, {3});
    // A sheet picture is a single image rather than a group. With two faces to a row, face 3 is
    // column 1, row 1, so its source is 1 × 200 and 1 × 300 with no borders.
    picture = talk.BuildCharaDrawObject(2, CADVPoint(700, 977), false, 3);
    const auto& owl = static_cast<const ImageDrawObject&>(*picture);
    EXPECT_EQ(owl.Source().p.Px, 200.0f);
    EXPECT_EQ(owl.Source().p.Py, 300.0f);
    // At this position the anchor counts from the right edge, so x = 700 - (200 - 60) = 560, and y
    // = 977 - 300 = 677.
    EXPECT_EQ(owl.Current().x, 700.0f - (200.0f - 60.0f));
    EXPECT_EQ(owl.Current().y, 677.0f);
    // No picture covers face 9.
    EXPECT_NE(dynamic_cast<NullDrawObject*>(talk.BuildCharaDrawObject(2, CADVPoint(0, 0), false, 9).get()), nullptr);
}

TEST_F(CharaPortraitTest, SpeakersAndListeners)
{
    zimzimADV& talk = Talk();
    zimzimADVDrawLayer& layer = talk.GameDrawLayer();
    DrawFunctionLayer& list = *talk.Context();
    // active takes an id, an optional position and an optional face; a new speaker turns the
    // earlier speaker into a listener.
    talk.active("a", 0, 0);
    talk.active("b", 2, 1);
    const auto aPicture = layer.CharaPicture(0);
    const auto bPicture = layer.CharaPicture(2);
    ASSERT_TRUE(aPicture && bPicture);
    EXPECT_FALSE(talk.CharaSlots()[0].active) << "a became a listener when b spoke";
    // A listener is drawn at depth 7 in a grey tint, with its alpha bits masked off here; the
    // speaker is drawn at depth 0.
    EXPECT_EQ(list.DepthOf(aPicture.get()), 7);
    EXPECT_EQ(aPicture->Base().colour & 0x00FFFFFFu, 0xAAAAAAu);
    EXPECT_EQ(list.DepthOf(bPicture.get()), 0);

    // With no position given, b stays where it is; the same face reuses the existing picture.
    talk.active("b", std::nullopt, 1);
    EXPECT_EQ(layer.CharaPicture(2), bPicture) << "same place and face: nothing happens";
    talk.active("b", std::nullopt, 2);
    EXPECT_NE(layer.CharaPicture(2), bPicture) << "another face: a new picture";
    // The replaced picture is flagged for deletion rather than dropped at once.
    EXPECT_TRUE(bPicture->IsDeleteFlagged());

    // A message by a brightens a's picture in place and greys b.
    talk.ShowMessage({"a"}, "hi", -1, {std::nullopt});
    // The speaker's picture is kept and only its depth and colour change.
    EXPECT_EQ(layer.CharaPicture(0), aPicture);
    EXPECT_EQ(list.DepthOf(aPicture.get()), 0);
    EXPECT_EQ(aPicture->Base().colour & 0x00FFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(list.DepthOf(layer.CharaPicture(2).get()), 7);
    EXPECT_TRUE(talk.CharaSlots()[0].active);
    EXPECT_FALSE(talk.CharaSlots()[2].active);
    // Only the speaker gets a name plate.
    ASSERT_NE(layer.NamePlate(0), nullptr);
    EXPECT_EQ(layer.NamePlate(2), nullptr);

    // Errors of the rules.
    const auto errorOf = [&](const std::string& id, std::optional<int> position) -> std::string {
        try {
            // Each probe passes only an id and a position, so only the position and registration
            // checks can throw.
            talk.active(id, position, std::nullopt);
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        return "(no error)";
    };
    // Position 4 and position -1 are both rejected with the same message format.
    EXPECT_EQ(errorOf("a", 4), "Invalid position No: 4");
    EXPECT_EQ(errorOf("a", -1), "Invalid position No: -1");
    // zz is not registered either, but with no position the placement check fails first.
    EXPECT_EQ(errorOf("zz", std::nullopt), "Not set pos chara: zz");
    // Given a position, an unknown id fails the registration check.
    EXPECT_EQ(errorOf("ghost", 1), "Not regist chara: ghost");

    // deleteChara frees a's slot and removes its picture from the layer.
    talk.deleteChara("a");
    EXPECT_FALSE(talk.CharaSlots()[0].occupied);
    EXPECT_EQ(layer.CharaPicture(0), nullptr);
    talk.deleteAllChara();
    for (const stCharaSlot& slot : talk.CharaSlots())
        EXPECT_FALSE(slot.occupied);
}

TEST_F(CharaPortraitTest, MultiSpeakerMessagesNameEveryoneAndGiveEachAFace)
{
    // messageMulti takes the ids joined by ';' and gives each speaker, in order, its own face from
    // the list.
    Start("talk/script/m.lua", "g_ADVObject:active(a, 0) g_ADVObject:inactive(b, 2) "
                               "g_ADVObject:messageMulti(a .. ';' .. b, 'together', {1, 2})");
    zimzimADV& talk = Talk();
    ASSERT_EQ(talk.Backlog().size(), 1u);
    const stBacklogEntry& entry = talk.BacklogEntry(0);
    // Each name is wrapped in tume tags and joined by a wrapped &.
    EXPECT_EQ(entry.DisplayName, "<tume>Ann</tume><tume>&</tume><tume>Bo</tume>");
    // The backlog keeps the first speaker's id, face and side.
    EXPECT_EQ(entry.SpeakerId, "a");
    EXPECT_EQ(entry.Face, 1);
    EXPECT_EQ(entry.Side, 0);
    EXPECT_EQ(talk.CharaSlots()[0].face, 1);
    EXPECT_EQ(talk.CharaSlots()[2].face, 2);
    EXPECT_TRUE(talk.CharaSlots()[0].active);
    EXPECT_TRUE(talk.CharaSlots()[2].active) << "both speak";
    // There is one name plate for each speaker.
    EXPECT_EQ(talk.GameDrawLayer().NamePlateCount(), 2);
}

TEST_F(CharaPortraitTest, CallsDuringASkipReturnAtOnce)
{
    // The message before active waits for input, so the skip tap below is what lets the rest of
    // the script run.
    Start("talk/script/k.lua", R"(
        local adv = g_ADVObject
        adv:messageNoName('wait here')
        adv:active(a, 0)
        adv:message(a, 'skipped')
        adv:wait(40)
        local obj = adv:drawImage(0, 'talk/x.png', CADVPoint(1, 2), CADVRect(0, 0, 4, 4), false)
        objCount = obj:GetCount()
        byPos = adv:getCharDrawObjByPos(0) ~= nil
        adv:regChara('late', 'talk/chara/b', 'Late')
        adv:setAutoMode(true, 7)
        step = 1
    )");
    zimzimADV& talk = Talk();
    Tap(kKeySkip);
    // The script ran to its end within that one tap.
    EXPECT_EQ(Global("step"), 1.0);
    EXPECT_FALSE(talk.CharaSlots()[0].occupied) << "active did nothing";
    EXPECT_EQ(talk.Backlog().size(), 1u) << "only the message before the skip";
    // wait(40) returned without starting a count.
    EXPECT_EQ(talk.WaitCounter(), 0);
    EXPECT_EQ(Global("objCount"), 0.0) << "drawImage still returned an object";
    lua_getglobal(talk.LuaState(), "byPos");
    // getCharDrawObjByPos still returns a non-nil value, although nothing was placed.
    EXPECT_TRUE(lua_toboolean(talk.LuaState(), -1));
    lua_pop(talk.LuaState(), 1);
    EXPECT_EQ(talk.CharaTable().count("late"), 1u) << "regChara works during a skip";
    EXPECT_EQ(talk.MessageSetting().CharacterWait, 7) << "so does setAutoMode";
}

TEST_F(CharaPortraitTest, WindowLayoutsAndTheMessagePosition)
{
    // Each call is followed by wait(1), so two frames later the test sees the effect of the next
    // call.
    Start("talk/script/l.lua", R"(
        g_MarnWispADVObject:setMessagePos(100, 200)
        g_ADVObject:wait(1)
        g_MarnWispADVObject:resetMessagePos()
        g_ADVObject:wait(1)
        g_MarnWispADVObject:setEndingMode(0)
        g_ADVObject:wait(1)
        g_MarnWispADVObject:setDefaultMode(12)
        g_ADVObject:wait(1)
        hasMessage = g_MarnWispADVObject.message == nil and g_ADVObject.setEndingMode == nil
    )");
    zimzimADV& talk = Talk();
    zimzimADVDrawLayer& layer = talk.GameDrawLayer();
    DrawFunctionLayer& list = *talk.Context();
    // Depth 3 holds the frame and the buttons, and depth -5 holds five more entries.
    EXPECT_EQ(list.CountAtDepth(3), 6u) << "after the start: frame and five buttons";
    EXPECT_EQ(list.CountAtDepth(-5), 5u);
    // setMessagePos takes effect before any frame is stepped.
    EXPECT_EQ(layer.MessagePosition().Px, 100.0f);
    EXPECT_EQ(layer.MessagePosition().Py, 200.0f);
    Frames(2);
    // After resetMessagePos the message returns to its default spot, 463 by 830.
    EXPECT_EQ(layer.MessagePosition().Px, 463.0f);
    EXPECT_EQ(layer.MessagePosition().Py, 830.0f);
    Frames(2);
    // setEndingMode(0) sets window mode 1 and keeps only a single frame at depth 3.
    EXPECT_EQ(layer.WindowMode(), 1);
    ASSERT_EQ(list.CountAtDepth(3), 1u) << "only the ending frame";
    const auto* frame = static_cast<const ImageDrawObject*>(layer.WindowFrame().get());
    // The ending frame is cut from source y 1444 and placed at y 355.
    EXPECT_EQ(frame->Source().p.Py, 1444.0f);
    EXPECT_EQ(frame->Current().y, 355.0f);
    EXPECT_EQ(list.CountAtDepth(-5), 5u) << "the glyph labels stay in the ending layout";
    Frames(2);
    // setDefaultMode(12) returns to mode 0 with the default frame, cut at 800 and placed at 445;
    // the depth -5 entries are removed.
    EXPECT_EQ(layer.WindowMode(), 0);
    ASSERT_EQ(list.CountAtDepth(3), 1u) << "the default frame; its buttons were let go";
    EXPECT_EQ(list.CountAtDepth(-5), 0u);
    frame = static_cast<const ImageDrawObject*>(layer.WindowFrame().get());
    EXPECT_EQ(frame->Source().p.Py, 800.0f);
    EXPECT_EQ(frame->Current().y, 445.0f);
    EXPECT_LT(frame->Current().colour >> 24, 0xFFu) << "fading in";
    // Fourteen more frames bring the frame's alpha to 255.
    Frames(14);
    EXPECT_EQ(frame->Current().colour >> 24, 0xFFu);
    // hasMessage is true only if the marn object lacks message and the main object lacks
    // setEndingMode.
    lua_getglobal(talk.LuaState(), "hasMessage");
    EXPECT_TRUE(lua_toboolean(talk.LuaState(), -1)) << "marnADV has no base: its object offers its four methods only";
    lua_pop(talk.LuaState(), 1);
}

TEST_F(CharaPortraitTest, BrokenPictureTables)
{
    struct Row
    {
        const char* name;
        std::string xml;
        std::size_t pictures;
    };
    // 5000 nested opening tags, to be refused as too deep before any picture is read.
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += "<talk>";
    // Expected picture counts: a missing width ends the reading of the whole file, so p3 after p2
    // is never read, and side_face_num 0 is treated as a missing field.
    const Row rows[] = {
        {"not xml", "<talk><image>", 0},
        {"no talk element", "<other/>", 0},
        {"missing width stops the file",
         Table(Picture("p1", OldFields(2)) + "<image><name>p2</name><ext>png</ext></image>" + Picture("p3", OldFields(1))),
         1},
        {"side_face_num 0 counts as missing",
         Table(Picture("p1", "<width>1</width><height>1</height><center_x>0</center_x><side_face_num>0</side_face_num>"
                             "<face_num>1</face_num>")),
         0},
        {"numbers read like atoi", Table(Picture("p1", "<width> +20x</width><height>-3</height><center_x>q</center_x>"
                                                       "<side_face_num>99999999999</side_face_num><face_num>2</face_num>"
                                                       "<face_start_num>2147483647</face_start_num>")),
         1},
        {"nested too deep", deep, 0},
    };
    for (const Row& row : rows) {
        // The reader takes a char vector, so the text is copied into one.
        std::vector<char> text(row.xml.begin(), row.xml.end());
        stCharaData record;
        CharaTableReading reading;
        int images = 0;
        // The loader counts each image request and returns nothing; matching this count to the
        // pictures kept shows an image is requested only for a picture that is kept.
        ReadCharaGraphicTable(text, record, eCharaGraphicFormat::Old, "f/", reading, [&](const std::string&) {
            ++images;
            return nullptr;
        });
        EXPECT_EQ(record.pictures.size(), row.pictures) << row.name;
        EXPECT_EQ(images, static_cast<int>(row.pictures)) << row.name;
    }
    // ReadTableInt skips leading space and a sign, stops at the first non-digit, gives 0 when no
    // digits are found, and clamps to the int range.
    EXPECT_EQ(ReadTableInt(" +20x"), 20);
    EXPECT_EQ(ReadTableInt("-3"), -3);
    EXPECT_EQ(ReadTableInt("q"), 0);
    EXPECT_EQ(ReadTableInt("99999999999"), 2147483647);
    // The minimum is written as -2147483647 - 1 because 2147483648 does not fit in an int.
    EXPECT_EQ(ReadTableInt("-99999999999"), -2147483647 - 1);
    // Marks cut off at the end of the text, and quotes and comments that hide what looks like
    // markup.
    const struct
    {
        // The deepest element nesting reached. Text in quotes, comments, CDATA and processing
        // instructions is skipped, a mark cut off at the end still counts as open, and closing
        // tags never take the depth below 0.
        const char* xml;
        int depth;
    } depths[] = {
        {"<a x='>'><b/><!-- <c> --><d></d></a>", 2},
        {"", 0},
        {"<", 1},
        {"<a", 1},
        {"<a/", 0},
        {"<!", 0},
        {"<!-", 0},
        {"<!--<a><b>", 0},
        {"<![CDATA[<a>]]><b>", 1},
        {"<![CDA<a>", 0},
        {"<?xml <a>?><b><c>", 2},
        {"<a title=\"x/\"/><b x='>\"'><c", 2},
        {"<a x='<b><c>", 1},
        {"<a></a><b></b><c></c>", 1},
        {"</a></b><a><b>", 0},
    };
    for (const auto& row : depths)
        EXPECT_EQ(XmlNestingDepth(row.xml), row.depth) << row.xml;
}

} // namespace
