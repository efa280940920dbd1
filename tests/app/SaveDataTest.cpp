/*
 * Tests the save layer against real files in a temporary folder. SaveData encodes to a version
 * object followed by an array of 58 members, and reads that back with these rules: short arrays
 * fill their leading elements, a malformed file is set aside and leaves the record untouched, and
 * another version is ignored. Most tests drive the global g_SaveData with Load and Save, using
 * files hand-built with savetest::Bytes. SafeFileWriter failure injection stands in for a full
 * disk, and SaveData::Links hooks let tests observe resets, stage hand-offs and save results. A
 * table of per-slot members checks new-slot, erase and copy element by element. The last two tests
 * run the whole program through ApplicationMain.
 */
#include "app/GlobalSaveData.hpp"
#include "platform/SafeFileWriter.hpp"
#include "app/SaveData.hpp"

#include "AppFixture.hpp"
#include "SaveTestSupport.hpp"

#include <climits>
#include <filesystem>
#include <ctime>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>

using savetest::Bytes;
using savetest::Hex;

namespace {

using SaveDataTest = savetest::SaveFolderTest;

// Heap copy made with the copy constructor. Tests compare g_SaveData against it with == after
// later loads or saves have changed the global.
std::unique_ptr<SaveData> CopyOf(const SaveData& d) { return std::make_unique<SaveData>(d); }

// Members 1..3 in full, then the empty member 4: the start of many hand-made files.
Bytes& LeadingMembers(Bytes& b, std::uint32_t memberCount)
{
    // Writes the version, an array header announcing memberCount members, and three 3-element zero
    // arrays for members 1..3. The caller must append member 4 onward; the header count tells the
    // decoder how many members follow.
    return b.Version().Array(memberCount).Zeros(3).Zeros(3).Zeros(3);
}

TEST_F(SaveDataTest, DefaultFileHasTheExpectedShape)
{
    const std::string file = CopyOf(SaveData {})->Encode();
    // The exact size fixes the whole default layout, so any change to a member's dimensions or
    // default encoding breaks this check first.
    EXPECT_EQ(file.size(), 583023u);
    // Version, 58 members, members 1..3, then the 3 x 20 x 20 clear counts.
    EXPECT_EQ(Hex(file.substr(0, 24)),
              "CE 01 34 8B 31 DC 00 3A 93 00 00 00 93 00 00 00 93 00 00 00 93 DC 00 14");
    // Members 55 (1 in every slot), 56, 57 (an empty string) and 58.
    EXPECT_EQ(Hex(file.substr(file.size() - 13)), "93 01 01 01 93 00 00 00 A0 93 00 00 00");

    // The library's own reader sees 58 members of the declared shapes.
    msgpack::object_handle version = msgpack::unpack(file.data(), file.size());
    // The second unpack starts just after the version object that the first call read.
    std::size_t offset = 5;
    // This msgpack::unpack overload advances offset past the object it read. The later check that
    // offset equals the file size therefore proves nothing trails the member array.
    msgpack::object_handle members = msgpack::unpack(file.data(), file.size(), offset);
    EXPECT_EQ(version->as<unsigned>(), 20220721u);
    ASSERT_EQ(members->type, msgpack::type::ARRAY);
    ASSERT_EQ(members->via.array.size, 58u);
    EXPECT_EQ(offset, file.size());
    const msgpack::object* m = members->via.array.ptr;
    // Members are counted from 1 in these comments, so ptr[11] is member 12 and ptr[56] is member
    // 57.
    EXPECT_EQ(m[11].type, msgpack::type::POSITIVE_INTEGER); // member 12 is one integer
    EXPECT_EQ(m[56].type, msgpack::type::STR);
    // Member 51, slot 2, row 9 holds 500 entries, so Texts51[2][9][499] is the last valid string
    // in that row.
    EXPECT_EQ(m[50].via.array.ptr[2].via.array.ptr[9].via.array.size, 500u);
    // Member 14 nests five levels below the member, and the innermost holds 10 values, which
    // matches the Table14[s][19][19][19][9] corner used below.
    EXPECT_EQ(m[13].via.array.ptr[0].via.array.ptr[0].via.array.ptr[0].via.array.ptr[0].via.array.size, 10u);
}

TEST_F(SaveDataTest, RoundTripOfExtremeValues)
{
    SaveData& d = g_SaveData;
    // LiveMoney is not part of the file; it is set here only because Save stamps slot money from
    // it.
    d.LiveMoney = 999'999;
    d.World = {-1, 127, 128};
    d.Stage = {-100, -32, -33};
    d.SlotPlaySeconds = {-30000, 3'599'999, 65535};
    d.Money[1] = INT_MIN;
    d.Money[2] = INT_MAX;
    // The largest 32-bit unsigned value, stored in a member the decoder range-checks as unsigned.
    d.TotalCoins[2] = 4294967295u;
    d.ClearCount[2][19][19] = 65535;
    d.Value12 = -129;
    d.Table14[2][19][19][19][9] = 65535;
    d.Tables40To47[7][2][9][499] = -2'000'000'000;
    // Three UTF-16 units, the last two a surrogate pair. The round trip must keep both units, in
    // order.
    d.Texts51[2][9][499] = u"a\U0001F600"; // a surrogate pair
    d.Texts51[0][0][0] = u"\u6708";
    d.Chars57 = {'a', 'b', '\0'};
    d.Value55 = {1, 0, -1};
    d.Value58 = {0, 0, -2147483647 - 1};
    ASSERT_TRUE(d.Save());
    // The snapshot is taken after Save because Save stamps values such as the current slot's money
    // and date into the record.
    const auto saved = CopyOf(d);

    const std::string file = Folder().Read("save.dat");
    EXPECT_EQ(Hex(file.substr(0, 28)), "CE 01 34 8B 31 DC 00 3A 93 FF 7F CC 80 93 D0 9C E0 D0 DF "
                                       "93 D1 8A D0 CE 00 36 EE 7F");
    EXPECT_NE(file.find(std::string("\x93\x61\xCD\xD8\x3D\xCD\xDE\x00\x93\x93\x00\x00\x00", 13)), std::string::npos);
    EXPECT_EQ(Hex(file.substr(file.size() - 19)),
              "93 01 00 FF 93 00 00 00 A2 61 62 93 00 00 D2 80 00 00 00");

    // The record is cleared so that only what Load reads can make it equal the snapshot again.
    g_SaveData = SaveData {};
    // LiveMoney must match the saved record for == to hold, because Load does not overwrite it.
    g_SaveData.LiveMoney = 999'999; // not stored: loading keeps it
    EXPECT_EQ(g_SaveData.Load(), eSaveLoadResult::Loaded);
    EXPECT_TRUE(g_SaveData == *saved);
    EXPECT_EQ(g_SaveData.Texts51[2][9][499], u"a\U0001F600");
}

TEST_F(SaveDataTest, ShortArraysFillLeadingElementsAndLaterMembersKeepTheirValues)
{
    g_SaveData.World = {7, 8, 9};
    g_SaveData.Stage = {1, 1, 1};
    g_SaveData.Money = {5, 5, 5};
    g_SaveData.ClearCount[1][2][3] = 4;
    Bytes b;
    // Member count 4: member 1 has one element, so World becomes {2, 8, 9}; member 2 replaces all
    // three Stage values; member 3 is empty and changes nothing. Members 5 onward are absent,
    // which is why Money and Value55 keep their earlier values.
    b.Version().Array(4).Array(1).Int(2).Array(3).Int(4).Int(5).Int(6).Zeros(0);
    // Member 4 covers slot 0 with no worlds and slot 1 with one world holding one stage. Only
    // ClearCount[1][0][0] changes; ClearCount[1][2][3] keeps 4.
    b.Array(2).Array(0).Array(1).Array(1).Uint(65535); // ClearCount[1][0][0]
    ASSERT_TRUE(Folder().Write("save.dat", b.Data()));

    EXPECT_EQ(g_SaveData.Load(), eSaveLoadResult::Loaded);
    EXPECT_EQ(g_SaveData.World, (std::array<int, 3> {2, 8, 9}));
    EXPECT_EQ(g_SaveData.Stage, (std::array<int, 3> {4, 5, 6}));
    EXPECT_EQ(g_SaveData.ClearCount[1][0][0], 65535);
    EXPECT_EQ(g_SaveData.ClearCount[1][2][3], 4);
    EXPECT_EQ(g_SaveData.Money, (std::array<int, 3> {5, 5, 5}));
    // The default of 1 in every slot, untouched because member 55 is not in the file.
    EXPECT_EQ(g_SaveData.Value55, (std::array<int, 3> {1, 1, 1}));
}

TEST_F(SaveDataTest, SecondCopyOfTheClearCountsWins)
{
    // Members 1..19 with ClearCount[0][0][0] = 5 and [1][0][0] = 6 in member 4 and a member 19
    // that covers slot 0 only.
    auto build = [](std::uint32_t memberCount) {
        // Member 4 puts 5 in ClearCount[0][0][0] and 6 in ClearCount[1][0][0].
        Bytes b;
        LeadingMembers(b, memberCount);
        b.Array(2).Array(1).Array(1).Int(5).Array(1).Array(1).Int(6); // 4
        for (int member = 5; member <= 18; ++member) {
            // Member 12 is a single integer rather than an array, so it gets a scalar; every other
            // filler member is an empty array, which leaves its values as they were.
            if (member == 12)
                b.Int(0);
            else
                b.Array(0);
        }
        // Member 19 writes 7 into slot 0, world 0, stage 0 of the clear counts. Where both are
        // present, member 19 overrides member 4 for the slots it covers, and slot 1 keeps the 6
        // from member 4.
        if (memberCount >= 19)
            b.Array(1).Array(1).Array(1).Int(7); // 19
        return b.Data();
    };
    ASSERT_TRUE(Folder().Write("save.dat", build(19)));
    ASSERT_EQ(g_SaveData.Load(), eSaveLoadResult::Loaded);
    EXPECT_EQ(g_SaveData.ClearCount[0][0][0], 7);
    EXPECT_EQ(g_SaveData.ClearCount[1][0][0], 6);

    g_SaveData = SaveData {};
    ASSERT_TRUE(Folder().Write("save.dat", build(18)));
    ASSERT_EQ(g_SaveData.Load(), eSaveLoadResult::Loaded);
    // Without member 19, member 4's 5 stands.
    EXPECT_EQ(g_SaveData.ClearCount[0][0][0], 5);
}

TEST_F(SaveDataTest, CharacterMemberReadsShortStringsAndBinary)
{
    auto fileWith57 = [](const std::function<void(Bytes&)>& member57) {
        Bytes b;
        LeadingMembers(b, 57);
        // Member 4 is an empty array, and members 5..56 are fillers, so member 57 is the last
        // member and the only one the case varies.
        b.Zeros(0); // 4
        for (int member = 5; member <= 56; ++member) {
            if (member == 12)
                b.Int(0);
            else
                b.Array(0);
        }
        member57(b);
        return b.Data();
    };
    const struct
    {
        const char* what;
        std::function<void(Bytes&)> member;
        eSaveLoadResult result;
        std::array<char, 3> chars;
    } cases[] = {
        {"empty string", [](Bytes& b) { b.String(""); }, eSaveLoadResult::Loaded, {0, 0, 0}},
        {"two bytes", [](Bytes& b) { b.String("ab"); }, eSaveLoadResult::Loaded, {'a', 'b', 0}},
        {"three bytes", [](Bytes& b) { b.String("xyz"); }, eSaveLoadResult::Loaded, {'x', 'y', 'z'}},
        {"binary", [](Bytes& b) { b.Bin("q"); }, eSaveLoadResult::Loaded, {'q', 0, 0}},
        {"four bytes", [](Bytes& b) { b.String("abcd"); }, eSaveLoadResult::Broken, {'k', 'k', 'k'}},
        {"an integer", [](Bytes& b) { b.Int(1); }, eSaveLoadResult::Broken, {'k', 'k', 'k'}},
        {"an array", [](Bytes& b) { b.Zeros(3); }, eSaveLoadResult::Broken, {'k', 'k', 'k'}},
    };
    // Writing stops at the first zero byte.
    SaveData zeroFirst;
    // Chars57 holds one character per slot. Encoding stops at the first zero, so a zero in slot 0
    // drops slots 1 and 2 as well.
    zeroFirst.Chars57 = {'\0', 'x', 'y'};
    // The tail is member 57 as an empty string followed by member 58, the same as in a default
    // file.
    EXPECT_EQ(Hex(zeroFirst.Encode().substr(zeroFirst.Encode().size() - 5)), "A0 93 00 00 00");

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from 'k', so a Broken result can be seen to leave the member
        // unchanged. Accepted inputs are a string or binary of up to three bytes, with missing
        // slots read as zero.
        g_SaveData.Chars57 = {'k', 'k', 'k'};
        ASSERT_TRUE(Folder().Write("save.dat", fileWith57(c.member)));
        EXPECT_EQ(g_SaveData.Load(), c.result);
        EXPECT_EQ(g_SaveData.Chars57, c.chars);
    }
}

TEST_F(SaveDataTest, MalformedFilesLeaveTheRecordAndAreKeptAside)
{
    // The default encoding is truncated at several points below to build the cut-off cases.
    const std::string good = CopyOf(SaveData {})->Encode();
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"garbage", std::string("\xC1\xFF\x00garbage", 10)},
        {"truncated in the version", good.substr(0, 4)},
        {"version only", good.substr(0, 5)},
        {"truncated in the member header", good.substr(0, 7)},
        {"truncated half-way", good.substr(0, good.size() / 2)},
        {"last byte missing", good.substr(0, good.size() - 1)},
        {"first object an array", Bytes().Array(1).Int(1).Data()},
        {"members not an array", Bytes().Version().String("x").Data()},
        {"member longer than declared", Bytes().Version().Array(1).Zeros(4).Data()},
        {"member is a scalar", Bytes().Version().Array(1).Int(3).Data()},
        {"int member above range", Bytes().Version().Array(1).Array(1).Uint(2147483648u).Data()},
        {"int member below range", Bytes().Version().Array(1).Array(1).Int(-2147483649LL).Data()},
        {"ushort member above range",
         Bytes().Version().Array(4).Zeros(3).Zeros(3).Zeros(3).Array(1).Array(1).Array(1).Uint(65536).Data()},
        {"uint member negative",
         [] {
             Bytes b;
             // Members 4..7 are empty, then member 8 (TotalCoins, an unsigned member) gets -1.
             LeadingMembers(b, 8).Zeros(0).Zeros(0).Zeros(0).Zeros(0).Array(1).Int(-1);
             return b.Data();
         }()},
        {"string unit above range",
         [] {
             Bytes b;
             // The member count is 51, so the file ends at member 51, the text table.
             LeadingMembers(b, 51).Zeros(0);
             for (int member = 5; member <= 50; ++member)
                 member == 12 ? b.Int(0) : b.Array(0);
             // Slot, row and string index each have one element, and the string's only unit is
             // 65536, one past the largest 16-bit unit.
             b.Array(1).Array(1).Array(1).Array(1).Uint(65536);
             return b.Data();
         }()},
        {"nested count beyond the file", Bytes().Version().Array(1).Raw("\xDD\x7F\xFF\xFF\xFF").Data()},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folder, so exactly one set-aside copy is expected and copies from
        // earlier cases cannot be counted.
        testsupport::TempFolder folder;
        // Save paths are built by appending file names to g_SaveFolder, so it needs the trailing
        // slash.
        g_SaveFolder = folder.Path() + "/";
        ASSERT_TRUE(folder.Write("save.dat", c.bytes));
        g_SaveData = SaveData {};
        // A different World[0] in each case makes each record distinct, so a record left over from
        // an earlier case fails the == check.
        g_SaveData.World[0] = 40 + n++;
        g_SaveData.ClearCount[2][3][4] = 9;
        const auto before = CopyOf(g_SaveData);

        EXPECT_EQ(g_SaveData.Load(), eSaveLoadResult::Broken);
        // A failed decode must change nothing. Members read before the fault do not reach the
        // record.
        EXPECT_TRUE(g_SaveData == *before);
        // The damaged file stays in place, and a byte-identical copy is kept under the
        // "save.dat.broken-" prefix.
        EXPECT_EQ(folder.Read("save.dat"), c.bytes);
        std::vector<std::string> kept;
        // opendir and readdir are used to list the folder's entries and collect those with the
        // broken-copy prefix.
        if (DIR* dir = ::opendir(folder.Path().c_str())) {
            while (const dirent* entry = ::readdir(dir))
                if (std::string(entry->d_name).rfind("save.dat.broken-", 0) == 0)
                    kept.push_back(entry->d_name);
            ::closedir(dir);
        }
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(folder.Read(kept[0]), c.bytes);
    }
}

TEST_F(SaveDataTest, BrokenFileIsKeptOnceThoughLoadedAgainAndSurvivesTheNextSave)
{
    // The header of a default file followed by a cut-off member 1, so decoding fails part-way.
    const std::string broken("\xCE\x01\x34\x8B\x31\xDC\x00\x3A\x93", 9);
    ASSERT_TRUE(Folder().Write("save.dat", broken));
    // Start-up and the return to the title both load the file.
    EXPECT_EQ(g_SaveData.Load(), eSaveLoadResult::Broken);
    EXPECT_EQ(g_SaveData.Load(), eSaveLoadResult::Broken);
    // Loading the same broken file a second time does not add a second copy.
    ASSERT_EQ(FilesStartingWith("save.dat.broken-").size(), 1u);

    g_SaveData.World[0] = 3;
    // The save replaces save.dat but leaves the kept copy as it was.
    ASSERT_TRUE(g_SaveData.Save());
    const auto kept = FilesStartingWith("save.dat.broken-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Folder().Read(kept[0]), broken);
    g_SaveData = SaveData {};
    ASSERT_EQ(g_SaveData.Load(), eSaveLoadResult::Loaded);
    EXPECT_EQ(g_SaveData.World[0], 3);
}

TEST_F(SaveDataTest, OtherVersionIsIgnoredAndKeptBeforeTheNextSave)
{
    // Version 20230101 differs from the 20220721 this code writes, so the rest of the file is not
    // read.
    const std::string foreign = Bytes().Version(20230101).Array(1).Zeros(3).Data();
    ASSERT_TRUE(Folder().Write("save.dat", foreign));
    g_SaveData.World = {1, 2, 3};
    int resets = 0;
    SaveData::Links.resetPlayer = [&] { ++resets; };
    EXPECT_EQ(g_SaveData.Load(), eSaveLoadResult::OtherVersion);
    EXPECT_EQ(g_SaveData.World, (std::array<int, 3> {1, 2, 3}));
    // Unlike a missing file, another version does not start a new game, so resetPlayer is not
    // called.
    EXPECT_EQ(resets, 0);
    ASSERT_TRUE(g_SaveData.Save());
    const auto kept = FilesStartingWith("save.dat.other-version-");
    // By the time this Save has finished, the foreign file has been kept under the
    // "save.dat.other-version-" prefix with its bytes unchanged.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Folder().Read(kept[0]), foreign);
}

TEST_F(SaveDataTest, MissingFileStartsANewGameInTheCurrentSlot)
{
    // The global debug flag is copied into the slot that the new game starts in.
    g_GlobalSaveData.DebugFlag = 1;
    g_SaveData.SelectSlot(2);
    g_SaveData.World = {4, 4, 4};
    g_SaveData.LiveMoney = 300;
    int resets = 0;
    SaveData::Links.resetPlayer = [&] { ++resets; };
    EXPECT_EQ(g_SaveData.Load(), eSaveLoadResult::Missing);
    EXPECT_EQ(resets, 1);
    // Only the current slot (2) is reset; slots 0 and 1 keep 4. resetPlayer runs once, and
    // LiveMoney is zeroed.
    EXPECT_EQ(g_SaveData.World, (std::array<int, 3> {4, 4, 0}));
    EXPECT_EQ(g_SaveData.DebugFlag, (std::array<int, 3> {0, 0, 1}));
    EXPECT_EQ(g_SaveData.LiveMoney, 0);
    // A missing file leads to defaults in memory only; Load writes nothing.
    EXPECT_FALSE(Folder().Exists("save.dat"));
}

TEST_F(SaveDataTest, FailedWriteKeepsThePreviousFileAndLoadsTheUnwrittenProgress)
{
    std::vector<bool> told;
    // afterSave reports each Save's outcome. The final vector lists one true, four failures from
    // the loop, two full-disk failures, then the true of the save that finds room.
    SaveData::Links.afterSave = [&](bool written) { told.push_back(written); };
    g_SaveData.World[0] = 3;
    ASSERT_TRUE(g_SaveData.Save());
    const std::string previous = Folder().Read("save.dat");
    const std::string previousGlobal = Folder().Read("globalsave.dat");

    using Point = platform::SafeFileWriter::eFailurePoint;
    for (const Point point : {Point::Open, Point::HalfWay, Point::Sync, Point::Rename}) {
        SCOPED_TRACE(static_cast<int>(point));
        g_SaveData.World[0] = 4;
        // Arms the failure at this point for the next Save.
        platform::SafeFileWriter::InjectFailure(point);
        EXPECT_FALSE(g_SaveData.Save());
        EXPECT_EQ(Folder().Read("save.dat"), previous);
        // No temporary file is left behind, whichever step failed.
        EXPECT_FALSE(Folder().Exists(platform::SafeFileWriter::TemporaryPath("save.dat")));
        // The global save still follows.
        EXPECT_EQ(Folder().Read("globalsave.dat"), previousGlobal);

        // What loads in this run is the failed save's progress, newer than the file...
        g_SaveData.World[0] = 0;
        // In the same run, Load returns the bytes of the failed save, held in
        // SaveFile::UnwrittenFiles, so World[0] reads 4.
        ASSERT_EQ(g_SaveData.Load(), eSaveLoadResult::Loaded);
        EXPECT_EQ(g_SaveData.World[0], 4);
        // ...while the file itself is still the previous save, whole.
        SaveFile::ResetRunState();
        g_SaveData.World[0] = 0;
        ASSERT_EQ(g_SaveData.Load(), eSaveLoadResult::Loaded);
        EXPECT_EQ(g_SaveData.World[0], 3);
    }

    // A disk that stays full: every save fails and the progress stays; once there is room, the
    // next save writes it.
    platform::SafeFileWriter::InjectFailure(Point::HalfWay, platform::SafeFileWriter::eInjection::UntilDisarmed);
    g_SaveData.World[0] = 5;
    EXPECT_FALSE(g_SaveData.Save());
    g_SaveData.World[0] = 0;
    ASSERT_EQ(g_SaveData.Load(), eSaveLoadResult::Loaded);
    EXPECT_EQ(g_SaveData.World[0], 5);
    EXPECT_FALSE(g_SaveData.Save());
    // Both failed saves have left unwritten entries behind them.
    EXPECT_EQ(SaveFile::UnwrittenFiles().size(), 2u);
    EXPECT_EQ(Folder().Read("save.dat"), previous);
    platform::SafeFileWriter::InjectFailure(Point::None);
    EXPECT_TRUE(g_SaveData.Save());
    // A successful save empties the unwritten list.
    EXPECT_TRUE(SaveFile::UnwrittenFiles().empty());
    SaveFile::ResetRunState();
    g_SaveData.World[0] = 0;
    ASSERT_EQ(g_SaveData.Load(), eSaveLoadResult::Loaded);
    EXPECT_EQ(g_SaveData.World[0], 5);
    EXPECT_EQ(told, (std::vector<bool> {true, false, false, false, false, false, false, true}));
}

TEST_F(SaveDataTest, FirstSaveThatFailsIsNotANewGameAtTheNextLoad)
{
    // No save.dat yet: without the unwritten bytes a load would start a new game.
    int resets = 0;
    SaveData::Links.resetPlayer = [&] { ++resets; };
    g_SaveData.AddClear(0, 1, 1);
    platform::SafeFileWriter::InjectFailure(platform::SafeFileWriter::eFailurePoint::Open);
    EXPECT_FALSE(g_SaveData.Save());
    // Neither the file nor a temporary copy exists. Without the unwritten bytes, Load would report
    // Missing and start a new game.
    EXPECT_FALSE(Folder().Exists("save.dat"));
    EXPECT_EQ(g_SaveData.Load(), eSaveLoadResult::Loaded);
    // The held bytes count as a loaded game, so resetPlayer is not called and the clear count
    // survives.
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(g_SaveData.ClearCount[0][1][1], 1);
}

TEST_F(SaveDataTest, SaveStampsMoneyDateAndTheStageOutsideTheTitle)
{
    // Supplies the world and stage the stage scene reports. Save uses it only outside the title.
    SaveData::Links.getStageSceneStage = [](int& world, int& stage) {
        world = 2;
        stage = 5;
    };
    g_SaveData.SelectSlot(1);
    g_SaveData.World[1] = 7;
    g_SaveData.Stage[1] = 8;
    g_SaveData.LiveMoney = 1234;

    // On the title, Save keeps the slot's own World and Stage, 7 and 8.
    g_GameScene = eGameScene::Title;
    ASSERT_TRUE(g_SaveData.Save());
    // The date is read after Save so it can be compared with the date stamped into
    // SlotRecord[1][0..2] as year, month and day.
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    // Reloads from disk into a cleared record with slot 1 selected and returns a copy of the
    // result.
    auto reloaded = [] {
        g_SaveData = SaveData {};
        g_SaveData.SelectSlot(1);
        EXPECT_EQ(g_SaveData.Load(), eSaveLoadResult::Loaded);
        return CopyOf(g_SaveData);
    };
    auto d = reloaded();
    EXPECT_EQ(d->World[1], 7);
    EXPECT_EQ(d->Stage[1], 8);
    EXPECT_EQ(d->Money[1], 1234);
    EXPECT_EQ(d->SlotRecord[1][0], local.tm_year + 1900);
    EXPECT_EQ(d->SlotRecord[1][1], local.tm_mon + 1);
    EXPECT_EQ(d->SlotRecord[1][2], local.tm_mday);
    // Only the current slot gets the date.
    EXPECT_EQ(d->SlotRecord[0][0], 0);

    g_GameScene = eGameScene::Stage;
    ASSERT_TRUE(g_SaveData.Save());
    d = reloaded();
    // In the stage scene, Save stamps the world and stage from getStageSceneStage over the slot's
    // values.
    EXPECT_EQ(d->World[1], 2);
    EXPECT_EQ(d->Stage[1], 5);

    // The global save is written along with it and records the slot in use.
    g_GlobalSaveData = GlobalSaveData {};
    ASSERT_EQ(g_GlobalSaveData.Load(), eSaveLoadResult::Loaded);
    // The global save was written by the same Save and records slot 1 in SystemTable[0][0].
    EXPECT_EQ(g_GlobalSaveData.SystemTable[0][0], 1);
}

TEST_F(SaveDataTest, LoadHandsTheStageToTheStageSceneAndCopiesSlotTables)
{
    g_SaveData.SelectSlot(1);
    g_SaveData.World[1] = 4;
    g_SaveData.Stage[1] = 6;
    g_SaveData.Table34[1] = {11, 12, 13};
    g_SaveData.Table35[1] = {21, 22, 23};
    g_SaveData.Table36[1] = {31, 32, 33};
    g_SaveData.Table34[0] = {91, 92, 93};
    ASSERT_TRUE(g_SaveData.Save());

    g_SaveData = SaveData {};
    g_SaveData.SelectSlot(1);
    int world = -1, stage = -1;
    // Load hands the loaded slot's World and Stage to this link.
    SaveData::Links.setStageSceneStage = [&](int w, int s) {
        world = w;
        stage = s;
    };
    ASSERT_EQ(g_SaveData.Load(), eSaveLoadResult::Loaded);
    EXPECT_EQ(world, 4);
    EXPECT_EQ(stage, 6);
    const auto& record = g_SaveData.SlotRecord[1];
    // Load copies the first two entries of Table34, 35 and 36 into SlotRecord at 20, 30 and 40.
    // With Table34[1] = {11, 12, 13}, record[20] = 11, record[21] = 12 and record[22] stays 0.
    EXPECT_EQ(record[20], 11);
    EXPECT_EQ(record[21], 12);
    EXPECT_EQ(record[22], 0);
    EXPECT_EQ(record[30], 21);
    EXPECT_EQ(record[31], 22);
    EXPECT_EQ(record[40], 31);
    EXPECT_EQ(record[41], 32);
    // The copy happens only for the selected slot; slot 0's Table34 values do not reach its
    // record.
    EXPECT_EQ(g_SaveData.SlotRecord[0][20], 0);
}

// One element of each per-slot member, and what new slot, erase and copy do with it.
struct SlotMember
{
    // Label shown by SCOPED_TRACE when an expectation fails.
    const char* name;
    // Writes one element of the member in slot s.
    std::function<void(SaveData&, std::size_t, int)> set;
    // Reads that element widened to long long, so signed, unsigned, 16-bit and char members all
    // compare against plain ints.
    std::function<long long(const SaveData&, std::size_t)> get;
    // Whether NewSlot zeroes this element in the current slot.
    bool newSlotClears;
    // Whether EraseSlot zeroes it.
    bool eraseClears;
    // Whether CopySlot copies it from the source slot to the target.
    bool copied;
};

// element is an expression in d and s, the lambda parameters. The set lambda casts the int to the
// element's own type, so narrow members such as chars accept the same test values.
#define SLOT_MEMBER(name, element, newSlot, erase, copy)                                                            \
    SlotMember                                                                                                      \
    {                                                                                                               \
        name, [](SaveData& d, std::size_t s, int v) { element = static_cast<std::remove_reference_t<decltype(element)>>(v); }, \
            [](const SaveData& d, std::size_t s) -> long long { return element; }, newSlot, erase, copy             \
    }

const std::vector<SlotMember>& SlotMembers()
{
    // Built once on first use. Elements sit at the far end of every dimension, such as
    // ClearCount[s][19][19], so an operation that stops short of an array's end shows up here.
    // Member 12 is not per-slot and is checked on its own.
    static const std::vector<SlotMember> members = {
        SLOT_MEMBER("1 World", d.World[s], true, true, true),
        SLOT_MEMBER("2 Stage", d.Stage[s], true, true, true),
        SLOT_MEMBER("3 SlotPlaySeconds", d.SlotPlaySeconds[s], true, true, true),
        SLOT_MEMBER("4 ClearCount", d.ClearCount[s][19][19], true, true, false),
        SLOT_MEMBER("5", d.Table5[s][9][29][99], true, true, false),
        SLOT_MEMBER("6 SlotRecord", d.SlotRecord[s][50], true, true, true),
        SLOT_MEMBER("7 Money", d.Money[s], true, true, true),
        SLOT_MEMBER("8 TotalCoins", d.TotalCoins[s], false, false, false),
        SLOT_MEMBER("9", d.Table9[s][99], true, true, false),
        SLOT_MEMBER("10", d.Value10[s], true, true, true),
        SLOT_MEMBER("11", d.Value11[s], true, true, true),
        SLOT_MEMBER("13", d.Value13[s], false, false, false),
        SLOT_MEMBER("14", d.Table14[s][19][19][19][9], true, true, false),
        SLOT_MEMBER("15 ClearMoney", d.ClearMoney[s], true, true, true),
        SLOT_MEMBER("16", d.Value16[s], true, true, true),
        SLOT_MEMBER("17", d.Value17[s], true, true, true),
        SLOT_MEMBER("18", d.Table18[s][9], true, true, true),
        SLOT_MEMBER("20", d.Value20[s], false, false, false),
        SLOT_MEMBER("21", d.Value21[s], false, false, false),
        SLOT_MEMBER("22", d.Tables22To25[0][s][99], true, true, false),
        SLOT_MEMBER("25", d.Tables22To25[3][s][0], true, true, false),
        SLOT_MEMBER("26 ProgressFlags", d.ProgressFlags[s][999], true, true, false),
        SLOT_MEMBER("27", d.Table27[s][999], true, true, false),
        SLOT_MEMBER("28 Floor", d.Floor[s], true, true, false),
        SLOT_MEMBER("29 PlaceKind", d.PlaceKind[s], false, false, false),
        SLOT_MEMBER("30", d.Table30[s][19], true, true, true),
        SLOT_MEMBER("31", d.Table31[s][19], true, true, false),
        SLOT_MEMBER("32", d.Value32[s], false, false, false),
        SLOT_MEMBER("34", d.Table34[s][2], true, true, true),
        SLOT_MEMBER("35", d.Table35[s][2], true, true, true),
        SLOT_MEMBER("36", d.Table36[s][2], true, true, true),
        SLOT_MEMBER("37 StageTimer", d.StageTimer[s], true, true, true),
        SLOT_MEMBER("38 TalkCounters", d.TalkCounters[s][29], false, false, false),
        SLOT_MEMBER("39", d.Table39[s][9], true, true, true),
        SLOT_MEMBER("40", d.Tables40To47[0][s][9][499], false, false, false),
        SLOT_MEMBER("47", d.Tables40To47[7][s][0][0], false, false, false),
        SLOT_MEMBER("48", d.Table48[s][2][9][499], false, false, false),
        SLOT_MEMBER("49", d.Table49[s][9][499], false, false, false),
        SLOT_MEMBER("50", d.Table50[s][9][499], false, false, false),
        SLOT_MEMBER("52", d.Table52[s][2], true, true, true),
        SLOT_MEMBER("53", d.Value53[s], false, true, true),
        SLOT_MEMBER("54", d.Value54[s], false, true, true),
        SLOT_MEMBER("55", d.Value55[s], false, false, false),
        SLOT_MEMBER("56", d.Value56[s], false, false, false),
        SLOT_MEMBER("57", d.Chars57[s], true, false, false),
        SLOT_MEMBER("58", d.Value58[s], true, true, true),
    };
    return members;
}

// Fills every table element of slot s with value, together with DebugFlag and one Texts51 string.
// These two are outside the table because NewSlot, erase and copy treat them separately.
void FillSlot(SaveData& d, std::size_t s, int value)
{
    for (const SlotMember& m : SlotMembers())
        m.set(d, s, value);
    d.DebugFlag[s] = value;
    d.Texts51[s][9][499] = u"kept";
}

TEST_F(SaveDataTest, NewSlotClearsTheCurrentSlotsProgress)
{
    SaveData& d = g_SaveData;
    for (std::size_t s = 0; s < 3; ++s)
        FillSlot(d, s, 7);
    d.Value12 = 7;
    d.LiveMoney = 500;
    g_GlobalSaveData.DebugFlag = 1;
    int resets = 0;
    SaveData::Links.resetPlayer = [&] { ++resets; };
    // NewSlot acts on the selected slot, 1.
    d.SelectSlot(1);

    d.NewSlot();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(d.LiveMoney, 0);
    EXPECT_EQ(d.Value12, 7);
    // Slot 1's debug flag becomes the global flag's 1; the other slots keep 7.
    EXPECT_EQ(d.DebugFlag, (std::array<int, 3> {7, 1, 7}));
    EXPECT_EQ(d.Texts51[1][9][499], u"kept");
    for (const SlotMember& m : SlotMembers()) {
        SCOPED_TRACE(m.name);
        EXPECT_EQ(m.get(d, 0), 7);
        EXPECT_EQ(m.get(d, 1), m.newSlotClears ? 0 : 7);
        EXPECT_EQ(m.get(d, 2), 7);
    }
    // Unlike erase and copy, NewSlot only changes memory.
    EXPECT_FALSE(Folder().Exists("save.dat")); // a new slot is not saved by itself
}

TEST_F(SaveDataTest, EraseSlotClearsOneSlotAndSaves)
{
    SaveData& d = g_SaveData;
    for (std::size_t s = 0; s < 3; ++s)
        FillSlot(d, s, 7);
    // Save writes LiveMoney into the current slot's Money. Setting it to 7 keeps slot 0 equal to
    // the other filled values.
    d.LiveMoney = 7; // the save stamps slot 0's money from it

    // EraseSlot saves after clearing and returns the save's result.
    ASSERT_TRUE(d.EraseSlot(2));
    for (const SlotMember& m : SlotMembers()) {
        SCOPED_TRACE(m.name);
        EXPECT_EQ(m.get(d, 1), 7);
        EXPECT_EQ(m.get(d, 2), m.eraseClears ? 0 : 7);
    }
    EXPECT_EQ(d.DebugFlag[2], 7);
    EXPECT_EQ(d.Texts51[2][9][499], u"kept");

    const auto erased = CopyOf(d);
    g_SaveData = SaveData {};
    // LiveMoney is not stored, so it is restored by hand for the == comparison.
    g_SaveData.LiveMoney = 7;
    ASSERT_EQ(g_SaveData.Load(), eSaveLoadResult::Loaded);
    EXPECT_TRUE(g_SaveData == *erased);

    // Slot indices outside 0..2 are refused with false.
    EXPECT_FALSE(g_SaveData.EraseSlot(3));
    EXPECT_FALSE(g_SaveData.EraseSlot(-1));
}

TEST_F(SaveDataTest, CopySlotCopiesProgressButNotClearCountsAndSaves)
{
    SaveData& d = g_SaveData;
    FillSlot(d, 1, 9);
    FillSlot(d, 2, 7);
    // Chars57 holds one char per slot, and encoding stops at the first zero byte. A nonzero slot 0
    // lets slots 1 and 2 survive the save and load below.
    d.Chars57[0] = 1; // the characters are stored up to the first zero byte

    // Copies from slot 1 to slot 2; flagged members take 9, the rest keep 7.
    ASSERT_TRUE(d.CopySlot(1, 2));
    for (const SlotMember& m : SlotMembers()) {
        SCOPED_TRACE(m.name);
        EXPECT_EQ(m.get(d, 1), 9);
        EXPECT_EQ(m.get(d, 2), m.copied ? 9 : 7);
    }
    EXPECT_EQ(d.DebugFlag[2], 7);
    const auto copied = CopyOf(d);
    g_SaveData = SaveData {};
    ASSERT_EQ(g_SaveData.Load(), eSaveLoadResult::Loaded);
    EXPECT_TRUE(g_SaveData == *copied);

    // A target or source outside 0..2 is refused.
    EXPECT_FALSE(g_SaveData.CopySlot(1, 3));
    EXPECT_FALSE(g_SaveData.CopySlot(-1, 0));
}

TEST_F(SaveDataTest, MoneyDisplayEasesTowardTheMoneyHeld)
{
    SaveData& d = g_SaveData;
    d.LiveMoney = 1000;
    std::vector<int> shown;
    // Each tick moves the current slot's Money toward LiveMoney. The loop caps at 100 frames in
    // case it never arrives.
    for (int frame = 0; frame < 100 && d.Money[0] != 1000; ++frame) {
        d.TickMoneyDisplay();
        shown.push_back(d.Money[0]);
    }
    ASSERT_GE(shown.size(), 15u);
    // 27 + 9 + 3 + 1 per frame while more than 400 apart.
    for (std::size_t i = 0; i < 15; ++i)
        EXPECT_EQ(shown[i], 40 * static_cast<int>(i + 1));
    for (std::size_t i = 1; i < shown.size(); ++i)
        EXPECT_GT(shown[i], shown[i - 1]);
    EXPECT_EQ(shown.back(), 1000);

    d.TickMoneyDisplay();
    EXPECT_EQ(d.Money[0], 1000);

    d.LiveMoney = 0;
    d.TickMoneyDisplay();
    // Going down uses the same step: a gap of 1000 takes 40 off.
    EXPECT_EQ(d.Money[0], 960);
    d.Money[0] = 5;
    d.TickMoneyDisplay();
    // A gap of 1 (5 toward 0) moves by 1.
    EXPECT_EQ(d.Money[0], 4);
    // A stored amount at the int limit moves without overflowing.
    d.Money[0] = INT_MIN;
    d.LiveMoney = 999'999;
    d.TickMoneyDisplay();
    // The gap from INT_MIN to 999999 does not fit in an int, yet the step is still 40.
    EXPECT_EQ(d.Money[0], INT_MIN + 40);
}

TEST_F(SaveDataTest, SlotIndicesAndClearCountsStayInRange)
{
    SaveData& d = g_SaveData;
    d.SelectSlot(2);
    EXPECT_EQ(d.CurrentSlot, 2);
    d.SelectSlot(3);
    // SelectSlot maps any index outside 0..2 to slot 0.
    EXPECT_EQ(d.CurrentSlot, 0);
    d.SelectSlot(-1);
    EXPECT_EQ(d.CurrentSlot, 0);

    // A slot set from outside to a bad value is treated as slot 0 and put right.
    d.CurrentSlot = 9;
    d.LiveMoney = 10;
    d.TickMoneyDisplay();
    // CurrentSlot 9 is read as slot 0: Money[0] moves from 0 to 1 on a gap of 10, and CurrentSlot
    // is reset to 0.
    EXPECT_EQ(d.Money[0], 1);
    EXPECT_EQ(d.CurrentSlot, 0);

    d.ClearCount[0][1][2] = 65534;
    d.AddClear(0, 1, 2);
    // Clear counts stop at 65535 instead of wrapping.
    EXPECT_EQ(d.ClearCount[0][1][2], 65535);
    d.AddClear(0, 1, 2);
    EXPECT_EQ(d.ClearCount[0][1][2], 65535);
    d.AddClear(2, 19, 19);
    // Slot 2, world 19, stage 19 is the last valid corner.
    EXPECT_EQ(d.ClearCount[2][19][19], 1);
    const auto before = CopyOf(d);
    const std::tuple<int, int, int> outside[] = {{3, 0, 0}, {0, 20, 0}, {0, 0, 20}, {-1, 0, 0}, {0, -1, 0}};
    for (const auto& [slot, world, stage] : outside)
        d.AddClear(slot, world, stage);
    EXPECT_TRUE(d == *before);
}

// The whole program with damaged save files: start-up goes on with defaults, both files are
// kept aside before anything is written, and shutdown writes a good global save.
using SaveStartUpTest = AppFixture;

TEST_F(SaveStartUpTest, DamagedSaveFilesDoNotStopTheGameAndAreKept)
{
    // Same header as a good file, with a damaged first member.
    const std::string damagedSave("\xCE\x01\x34\x8B\x31\xDC\x00\x3A\x93\x01", 10);
    const std::string damagedGlobal("\xCE\x01\x34\x8B", 4);
    ASSERT_TRUE(Folder().Write("save/save.dat", damagedSave));
    ASSERT_TRUE(Folder().Write("save/globalsave.dat", damagedGlobal));
    int titleFrames = 0;
    // The title hook counts frames and requests quit on the second, so the run ends after two
    // title updates.
    g_GameHooks.updateTitle = [&] {
        if (++titleFrames == 2)
            g_QuitRequested = true;
    };

    EXPECT_EQ(ApplicationMain(), 0);
    EXPECT_EQ(titleFrames, 2);
    // The broken load left defaults: World 0 and Value55 of 1.
    EXPECT_EQ(g_SaveData.World[0], 0);
    EXPECT_EQ(g_SaveData.Value55[0], 1);

    std::vector<std::string> savedAside, globalAside;
    for (const auto& entry : std::filesystem::directory_iterator(Folder().Path() + "/save")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("save.dat.broken-", 0) == 0)
            savedAside.push_back(name);
        if (name.rfind("globalsave.dat.broken-", 0) == 0)
            globalAside.push_back(name);
    }
    ASSERT_EQ(savedAside.size(), 1u);
    ASSERT_EQ(globalAside.size(), 1u);
    EXPECT_EQ(Folder().Read("save/" + savedAside[0]), damagedSave);
    EXPECT_EQ(Folder().Read("save/" + globalAside[0]), damagedGlobal);
    // Nothing saved progress, so save.dat is as it was; shutdown replaced globalsave.dat.
    EXPECT_EQ(Folder().Read("save/save.dat"), damagedSave);
    // Points the global save at the program's save subfolder so this Load reads the file
    // ApplicationMain wrote.
    g_SaveFolder = Folder().Path() + "/save/";
    EXPECT_EQ(g_GlobalSaveData.Load(), eSaveLoadResult::Loaded);
}

// A save that failed during the run is tried once more at exit, and the exit code says whether
// the game's saves reached the disk in the end.
TEST_F(SaveStartUpTest, ExitCodeSaysWhetherTheLastSavesReachedTheDisk)
{
    using platform::SafeFileWriter;
    struct Case
    {
        const char* what;
        bool roomAtExit;
        int code;
    };
    const Case cases[] = {
        {"room again by the exit: the failed save is written then", true, kExitOk},
        {"the disk stays full", false, kExitSavesNotWritten},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from fresh program state and no save folder, so nothing from the first
        // case is on disk in the second.
        ResetApplicationState();
        std::filesystem::remove_all(Folder() / "save");
        int titleFrames = 0;
        g_GameHooks.updateTitle = [&] {
            if (++titleFrames == 1) {
                // The first title frame fills the disk and saves, so the save fails and its bytes
                // stay unwritten.
                SafeFileWriter::InjectFailure(SafeFileWriter::eFailurePoint::HalfWay,
                                              SafeFileWriter::eInjection::UntilDisarmed);
                g_SaveData.World[0] = 6;
                EXPECT_FALSE(g_SaveData.Save());
                // Disarming here gives the exit-time retry room to write.
                if (c.roomAtExit)
                    SafeFileWriter::InjectFailure(SafeFileWriter::eFailurePoint::None);
            } else {
                // Any later title frame requests quit.
                g_QuitRequested = true;
            }
        };
        // Captures stderr to check the message printed when the retry also fails.
        testing::internal::CaptureStderr();
        const int code = ApplicationMain();
        const std::string printed = testing::internal::GetCapturedStderr();
        // Disarms after the run so a failure still armed does not leak into the next case or test.
        SafeFileWriter::InjectFailure(SafeFileWriter::eFailurePoint::None);
        EXPECT_EQ(code, c.code);
        if (c.roomAtExit) {
            const std::string bytes = Folder().Read("save/save.dat");
            auto saved = std::make_unique<SaveData>();
            std::string error;
            // Decode reads the bytes into a separate record, so g_SaveData is left as the run
            // ended. On failure, error holds the reason and is printed.
            ASSERT_EQ(saved->Decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), error),
                      eSaveLoadResult::Loaded)
                << error;
            EXPECT_EQ(saved->World[0], 6);
            EXPECT_TRUE(Folder().Exists("save/globalsave.dat"));
        } else {
            // The save folder started empty and every write failed, so neither file exists.
            EXPECT_FALSE(Folder().Exists("save/save.dat"));
            EXPECT_FALSE(Folder().Exists("save/globalsave.dat"));
            // The exit path reports the unwritten saves both on stderr and in the save folder's
            // Log.txt.
            EXPECT_NE(printed.find("could not write"), std::string::npos) << printed;
            EXPECT_NE(Folder().Read("save/Log.txt").find("not written at exit"), std::string::npos);
        }
    }
}

} // namespace
