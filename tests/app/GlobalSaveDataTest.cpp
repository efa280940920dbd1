/*
 * Checks how the global save record is encoded, saved, loaded and set aside when a file is bad.
 * Encode writes a version followed by an array of 24 members, and Save writes through
 * SafeFileWriter. Load reports Loaded, Missing, Broken or OtherVersion. Bytes builds files member
 * by member, so tests can compare exact bytes or feed short, damaged or foreign files. A broken
 * file leaves the record as it was and is copied aside under a broken- name. A foreign version is
 * copied aside under an other-version- name at the next Save. The second fixture runs
 * ConfigureApplication to show that start-up survives bad files.
 */
#include "app/Application.hpp"
#include "app/GlobalSaveData.hpp"
#include "platform/SafeFileWriter.hpp"
#include "app/SaveData.hpp"
#include "support/HeadlessFixture.hpp"

#include "SaveTestSupport.hpp"

#include <climits>

using savetest::Bytes;
using savetest::Hex;

namespace {

using GlobalSaveDataTest = savetest::SaveFolderTest;

// The bytes of a record with every initial value, spelled out member by member.
std::string DefaultGlobalFile()
{
    Bytes b;
    // A version, then an array of the 24 members; the numbers in the trailing comments are member
    // positions.
    b.Version().Array(24);
    // Members 1 to 6 hold SeVolume, BgmVolume, ThirdVolume, StageEntryCount, TotalPlaySeconds and
    // ScreenSizeMode, as the short file in a later test shows.
    b.Int(65).Int(65).Int(80).Int(0).Int(0).Int(0).Int(0); // 1..7
    // Member 8, SystemTable, is 10 rows of 100 zeros.
    b.Array(10);
    for (int i = 0; i < 10; ++i)
        b.Zeros(100); // 8
    // Members 11 to 13 are tables of 30, 30 and 50 entries; the third is AchievementState.
    b.Int(0).Int(0).Zeros(30).Zeros(30).Zeros(50);                        // 9..13
    b.Int(0).Int(0).Int(0).Int(0).Int(0).Int(0).Zeros(200);                // 14..20
    // Member 21 is 10 rows of 30, and Table21[9][29] is its last entry.
    b.Array(10);
    for (int i = 0; i < 10; ++i)
        b.Zeros(30); // 21
    b.Int(0).Int(0).Int(0); // 22..24
    return b.Data();
}

TEST_F(GlobalSaveDataTest, DefaultFileHasTheExactBytes)
{
    const std::string expected = DefaultGlobalFile();
    ASSERT_EQ(expected.size(), 1710u);
    EXPECT_EQ(Hex(expected.substr(0, 16)), "CE 01 34 8B 31 DC 00 18 41 41 50 00 00 00 00 9A");

    // Saving the untouched global record must match byte for byte and leave no temporary file from
    // SafeFileWriter.
    ASSERT_TRUE(g_GlobalSaveData.Save());
    EXPECT_EQ(Hex(Folder().Read("globalsave.dat")), Hex(expected));
    EXPECT_FALSE(Folder().Exists(platform::SafeFileWriter::TemporaryPath("globalsave.dat")));
}

TEST_F(GlobalSaveDataTest, IntegersTakeTheirSmallestForm)
{
    // Values sit at the edges of narrower integer forms in both signs, so the expected bytes show
    // each value taking the smallest form that holds it.
    GlobalSaveData g;
    g.SeVolume = -1;
    g.BgmVolume = -100;
    g.ThirdVolume = -30000;
    g.StageEntryCount = INT_MIN;
    g.TotalPlaySeconds = 200;
    g.ScreenSizeMode = 65535;
    g.Unused7 = 70000;
    g.SystemTable[0][0] = -33;
    // Table21 is unsigned, so its entries can reach 4294967295.
    g.Table21[9][29] = 4294967295u;
    g.SlotCursor = 127;
    const std::string file = g.Encode();
    EXPECT_EQ(Hex(file.substr(0, 35)), "CE 01 34 8B 31 DC 00 18 "
                                       "FF D0 9C D1 8A D0 D2 80 00 00 00 CC C8 CD FF FF CE 00 01 11 70 "
                                       "9A DC 00 64 D0 DF");
    // Member 21 ends with the largest unsigned value, then members 22..24.
    EXPECT_EQ(Hex(file.substr(file.size() - 8)), "CE FF FF FF FF 00 00 7F");
}

TEST_F(GlobalSaveDataTest, RoundTripKeepsEveryStoredMember)
{
    GlobalSaveData& g = g_GlobalSaveData;
    g.TotalPlaySeconds = 3'599'999;
    g.ScreenshotCounter = -2'000'000'000;
    g.MessageSpeed = 1;
    g.PauseWhenInactive = 1;
    g.SeVolume = 35;
    g.BgmVolume = 100;
    g.ThirdVolume = 5;
    g.DebugFlag = 1;
    g.ScreenSizeMode = 3;
    g.Unused7 = -7;
    g.MouseEnabled = 1;
    g.Toggle23 = 1;
    g.SwapDecideCancel = {0, 1};
    // Values sit just past the reach of smaller forms (-129, 32768, -32769, 65536) or at the
    // extremes (INT_MAX, 4,000,000,000), so each wider form must be read back.
    g.Table21[3][4] = 4'000'000'000u;
    g.Unused10 = 10;
    g.Unused9 = -9;
    g.StageEntryCount = 65536;
    g.Table11[29] = -129;
    g.Table12[0] = 32768;
    g.AchievementState[49] = 2;
    g.ItemRecord[199] = -32769;
    g.SystemTable[9][99] = INT_MAX;
    g.SlotCursor = 2;
    // After Save, SystemTable[0][0] reads 1 with slot 1 selected, so the snapshot is taken after
    // Save to include what it changed.
    g_SaveData.SelectSlot(1);
    ASSERT_TRUE(g.Save());
    const GlobalSaveData saved = g;
    EXPECT_EQ(saved.SystemTable[0][0], 1);

    // Starting from a fresh record means the equality below proves that Load restored every
    // member.
    g_GlobalSaveData = GlobalSaveData {};
    EXPECT_EQ(g_GlobalSaveData.Load(), eSaveLoadResult::Loaded);
    EXPECT_TRUE(g_GlobalSaveData == saved);
}

TEST_F(GlobalSaveDataTest, ShortFileFillsLeadingMembersOfAFreshRecord)
{
    ASSERT_TRUE(Folder().Write("globalsave.dat",
                               Bytes().Version().Array(6).Int(40).Int(45).Int(80).Int(7).Int(1234).Int(3).Data()));
    // Fields the file does not reach go back to their initial values, not to what this run set.
    g_GlobalSaveData.MouseEnabled = 1;
    g_GlobalSaveData.SwapDecideCancel = {1, 1};
    g_GlobalSaveData.MessageSpeed = 1;
    g_GlobalSaveData.WindowWidth = 640;
    int slotRow = -1;
    // Load passes the loaded SlotCursor to this link. The file ends before SlotCursor, so the link
    // receives the fresh value 0.
    GlobalSaveData::Links.setSlotScreenRow = [&](int row) { slotRow = row; };

    EXPECT_EQ(g_GlobalSaveData.Load(), eSaveLoadResult::Loaded);
    const GlobalSaveData& g = g_GlobalSaveData;
    EXPECT_EQ(g.SeVolume, 40);
    EXPECT_EQ(g.BgmVolume, 45);
    EXPECT_EQ(g.ThirdVolume, 80);
    EXPECT_EQ(g.StageEntryCount, 7);
    EXPECT_EQ(g.TotalPlaySeconds, 1234);
    EXPECT_EQ(g.ScreenSizeMode, 3);
    EXPECT_EQ(g.MouseEnabled, 0);
    EXPECT_EQ(g.SwapDecideCancel, (std::array<int, 2> {0, 0}));
    EXPECT_EQ(g.MessageSpeed, 0);
    EXPECT_EQ(g.WindowWidth, 1920);
    EXPECT_EQ(slotRow, 0);

    // A shorter table fills its leading entries; the rest keep the fresh record's zeros.
    Bytes b;
    b.Version().Array(13).Int(65).Int(65).Int(80).Int(0).Int(0).Int(0).Int(0);
    b.Array(1).Array(2).Int(2).Int(5); // SystemTable[0][0..1]
    // Members 9 to 13: two integers, empty Table11 and Table12, and an AchievementState with one
    // entry.
    b.Int(0).Int(0).Zeros(0).Zeros(0).Array(1).Int(2);
    ASSERT_TRUE(Folder().Write("globalsave.dat", b.Data()));
    EXPECT_EQ(g_GlobalSaveData.Load(), eSaveLoadResult::Loaded);
    EXPECT_EQ(g.SystemTable[0][0], 2);
    EXPECT_EQ(g.SystemTable[0][1], 5);
    EXPECT_EQ(g.SystemTable[0][2], 0);
    EXPECT_EQ(g.AchievementState[0], 2);
    EXPECT_EQ(g.AchievementState[1], 0);
}

TEST_F(GlobalSaveDataTest, LoadedValuesUsedAsIndicesAreNormalised)
{
    struct Case
    {
        int se, bgm, mode, cursor;
        int wantSe, wantBgm, wantMode, wantCursor;
    };
    // Volumes clamp to 0..100, unaccepted screen modes become 2, and an out-of-range cursor
    // becomes 0. For example 150 → 100, -5 → 0, mode 7 → 2, mode -1 → 2 and cursor 5 → 0, while
    // INT_MAX and INT_MIN clamp to 100 and 0.
    const Case cases[] = {
        {150, -5, 7, 5, 100, 0, 2, 0},
        {0, 100, -1, -1, 0, 100, 2, 0},
        {55, 5, 3, 2, 55, 5, 3, 2},
        {INT_MAX, INT_MIN, 1, 1, 100, 0, 1, 1},
    };
    for (const Case& c : cases) {
        GlobalSaveData source;
        source.SeVolume = c.se;
        source.BgmVolume = c.bgm;
        source.ScreenSizeMode = c.mode;
        source.SlotCursor = c.cursor;
        ASSERT_TRUE(Folder().Write("globalsave.dat", source.Encode()));
        int slotRow = -1;
        GlobalSaveData::Links.setSlotScreenRow = [&](int row) { slotRow = row; };
        ASSERT_EQ(g_GlobalSaveData.Load(), eSaveLoadResult::Loaded);
        EXPECT_EQ(g_GlobalSaveData.SeVolume, c.wantSe);
        EXPECT_EQ(g_GlobalSaveData.BgmVolume, c.wantBgm);
        EXPECT_EQ(g_GlobalSaveData.ScreenSizeMode, c.wantMode);
        EXPECT_EQ(g_GlobalSaveData.SlotCursor, c.wantCursor);
        // The screen-row link receives the normalised cursor, not the stored one.
        EXPECT_EQ(slotRow, c.wantCursor);
    }
}

TEST_F(GlobalSaveDataTest, MissingFileKeepsTheRecord)
{
    g_GlobalSaveData.BgmVolume = 20;
    // A missing file reports Missing, changes nothing and leaves no copy behind.
    EXPECT_EQ(g_GlobalSaveData.Load(), eSaveLoadResult::Missing);
    EXPECT_EQ(g_GlobalSaveData.BgmVolume, 20);
    EXPECT_TRUE(FilesStartingWith("globalsave.dat").empty());
}

TEST_F(GlobalSaveDataTest, MalformedFilesLeaveTheRecordAndAreKeptAside)
{
    const std::string good = GlobalSaveData {}.Encode();
    // Thirteen members whose AchievementState has 51 entries, one more than the record holds.
    const std::string longAchievements = [] {
        Bytes b;
        b.Version().Array(13).Int(65).Int(65).Int(80).Int(0).Int(0).Int(0).Int(0);
        b.Array(0).Int(0).Int(0).Zeros(0).Zeros(0).Zeros(51);
        return b.Data();
    }();
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"garbage", "\xC1this is not a save file"},
        {"truncated in the version", good.substr(0, 3)},
        {"version only", good.substr(0, 5)},
        {"truncated half-way", good.substr(0, good.size() / 2)},
        {"last byte missing", good.substr(0, good.size() - 1)},
        {"negative version", Bytes().Int(-20220721).Array(0).Data()},
        {"version is a string", Bytes().String("20220721").Array(0).Data()},
        {"members not an array", Bytes().Version().Int(5).Data()},
        {"member is a string", Bytes().Version().Array(1).String("65").Data()},
        {"member is nil", Bytes().Version().Array(1).Raw("\xC0").Data()},
        {"member is a float", Bytes().Version().Array(1).Raw("\xCA\x42\x82\x00\x00").Data()},
        {"member above int range", Bytes().Version().Array(1).Uint(2147483648u).Data()},
        {"unsigned member negative",
         [] {
             Bytes b;
             // Twenty-one members ending with Table21, whose first row holds -1, a negative value
             // in an unsigned table.
             b.Version().Array(21).Int(65).Int(65).Int(80).Int(0).Int(0).Int(0).Int(0).Array(0);
             b.Int(0).Int(0).Zeros(0).Zeros(0).Zeros(0).Int(0).Int(0).Int(0).Int(0).Int(0).Int(0).Zeros(0);
             b.Array(1).Array(1).Int(-1);
             return b.Data();
         }()},
        {"table longer than declared", longAchievements},
        {"array count beyond the file", Bytes().Version().Raw("\xDD\xFF\xFF\xFF\xFF\x00").Data()},
        // Not a save of any version, though each starts with a byte that reads as a number.
        {"braces", "{}"},
        {"brackets", "[]"},
        {"a line of text", "screen=2\n"},
        {"other version, members not an array", Bytes().Version(20220720).Int(5).Data()},
        {"other version, members cut short", Bytes().Version(20220720).Array(3).Int(1).Int(2).Data()},
        {"other version, bytes after the members", Bytes().Version(20220720).Array(1).Int(1).Raw("x").Data()},
        {"other version, a byte no value starts with", Bytes().Version(20220720).Array(1).Raw("\xC1").Data()},
        {"other version, nested count beyond the file",
         Bytes().Version(20220720).Array(1).Raw("\xDF\x7F\xFF\xFF\xFF").Data()},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder per case, so each kept copy can be told apart.
        testsupport::TempFolder folder;
        g_SaveFolder = folder.Path() + "/";
        ASSERT_TRUE(folder.Write("globalsave.dat", c.bytes));
        g_GlobalSaveData = GlobalSaveData {};
        // Each case gets a different non-default value, so a Load that reset the record to fresh
        // values would fail the equality below.
        g_GlobalSaveData.BgmVolume = 30 + n++;
        const GlobalSaveData before = g_GlobalSaveData;

        const eSaveLoadResult result = g_GlobalSaveData.Load();
        // Every case must read as Broken, including the other-version ones whose bodies do not
        // parse.
        EXPECT_EQ(result, eSaveLoadResult::Broken);
        EXPECT_TRUE(g_GlobalSaveData == before);
        EXPECT_EQ(folder.Read("globalsave.dat"), c.bytes);
        // The damaged file is copied aside byte for byte.
        std::vector<std::string> kept;
        // Exactly one copy whose name starts with globalsave.dat.broken- must exist, holding the
        // original bytes.
        if (DIR* dir = ::opendir(folder.Path().c_str())) {
            while (const dirent* entry = ::readdir(dir))
                if (std::string(entry->d_name).rfind("globalsave.dat.broken-", 0) == 0)
                    kept.push_back(entry->d_name);
            ::closedir(dir);
        }
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(folder.Read(kept[0]), c.bytes);
    }
}

TEST_F(GlobalSaveDataTest, OtherVersionIsIgnoredAndKeptBeforeTheNextSave)
{
    const std::string foreign = Bytes().Version(20220720).Array(1).Int(5).Data();
    ASSERT_TRUE(Folder().Write("globalsave.dat", foreign));
    g_GlobalSaveData.SeVolume = 15;
    // A file of another version reports OtherVersion and leaves the record as it was.
    EXPECT_EQ(g_GlobalSaveData.Load(), eSaveLoadResult::OtherVersion);
    EXPECT_EQ(g_GlobalSaveData.SeVolume, 15);

    // The next Save copies the foreign file aside under an other-version- name, then writes its
    // own file, which loads.
    ASSERT_TRUE(g_GlobalSaveData.Save());
    const auto kept = FilesStartingWith("globalsave.dat.other-version-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Folder().Read(kept[0]), foreign);
    EXPECT_EQ(g_GlobalSaveData.Load(), eSaveLoadResult::Loaded);
    EXPECT_EQ(g_GlobalSaveData.SeVolume, 15);
}

TEST_F(GlobalSaveDataTest, FailedWriteLeavesThePreviousFileLoadableInTheNextRun)
{
    g_GlobalSaveData.SeVolume = 10;
    ASSERT_TRUE(g_GlobalSaveData.Save());
    const std::string previous = Folder().Read("globalsave.dat");

    using Point = platform::SafeFileWriter::eFailurePoint;
    // Each failure point, from opening to renaming, must leave the previous file in place and no
    // temporary file.
    for (const Point point : {Point::Open, Point::HalfWay, Point::Sync, Point::Rename}) {
        SCOPED_TRACE(static_cast<int>(point));
        g_GlobalSaveData.SeVolume = 90;
        platform::SafeFileWriter::InjectFailure(point);
        EXPECT_FALSE(g_GlobalSaveData.Save());
        EXPECT_EQ(Folder().Read("globalsave.dat"), previous);
        EXPECT_FALSE(Folder().Exists(platform::SafeFileWriter::TemporaryPath("globalsave.dat")));
        // This run keeps what it could not write; the next one starts from the previous file.
        ASSERT_EQ(g_GlobalSaveData.Load(), eSaveLoadResult::Loaded);
        EXPECT_EQ(g_GlobalSaveData.SeVolume, 90);
        // ResetRunState clears what this run kept, so the next load returns the file's 10.
        SaveFile::ResetRunState();
        ASSERT_EQ(g_GlobalSaveData.Load(), eSaveLoadResult::Loaded);
        EXPECT_EQ(g_GlobalSaveData.SeVolume, 10);
    }
    // The failure strikes once; the next save goes through.
    g_GlobalSaveData.SeVolume = 90;
    EXPECT_TRUE(g_GlobalSaveData.Save());
    ASSERT_EQ(g_GlobalSaveData.Load(), eSaveLoadResult::Loaded);
    EXPECT_EQ(g_GlobalSaveData.SeVolume, 90);
}

// Start-up reads globalsave.dat before the engine exists; a bad file must not stop it.
class GlobalSaveStartUpTest : public testsupport::HeadlessFixture
{
protected:
    // Clears application state and the Links hooks, including setSlotScreenRow, which earlier
    // tests pointed at their own local variables.
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        ResetApplicationState();
        GlobalSaveData::Links = {};
    }
    void TearDown() override
    {
        ResetApplicationState();
        HeadlessFixture::TearDown();
    }
};

TEST_F(GlobalSaveStartUpTest, DamagedFileDoesNotStopStartUpAndIsKept)
{
    // An empty, a truncated and a garbage file. Each start must still succeed and must not touch
    // the file's bytes.
    for (const std::string& bytes : {std::string(), std::string("\xCE\x01\x34", 3), std::string("\xC1garbage!")}) {
        ResetApplicationState();
        ASSERT_TRUE(Folder().Write("save/globalsave.dat", bytes));
        EXPECT_TRUE(ConfigureApplication());
        // ConfigureApplication places the save folder at save/ inside the working folder and reads
        // globalsave.dat from there.
        EXPECT_EQ(g_SaveFolder, Folder().Path() + "/save/");
        // Initial values stand: a 1280x960 window, not a first run (the file exists).
        EXPECT_FALSE(g_IsFirstRun);
        EXPECT_EQ(g_GlobalSaveData.SeVolume, 65);
        EXPECT_EQ(g_GlobalSaveData.WindowWidth, 1280);
        EXPECT_EQ(Folder().Read("save/globalsave.dat"), bytes);
    }
    int kept = 0;
    if (DIR* dir = ::opendir((Folder().Path() + "/save").c_str())) {
        while (const dirent* entry = ::readdir(dir))
            kept += std::string(entry->d_name).rfind("globalsave.dat.broken-", 0) == 0;
        ::closedir(dir);
    }
    // One broken copy is kept per start, three in all.
    EXPECT_EQ(kept, 3);
}

TEST_F(GlobalSaveStartUpTest, StoredScreenModeAndMouseReachStartUp)
{
    // Screen mode 3 reaches start-up as a 640x480 window, and PauseWhenInactive is kept as stored.
    GlobalSaveData stored;
    stored.ScreenSizeMode = 3;
    stored.PauseWhenInactive = 1;
    ASSERT_TRUE(Folder().Write("save/globalsave.dat", stored.Encode()));
    EXPECT_TRUE(ConfigureApplication());
    EXPECT_EQ(g_GlobalSaveData.ScreenSizeMode, 3);
    EXPECT_EQ(g_GlobalSaveData.WindowWidth, 640);
    EXPECT_EQ(g_GlobalSaveData.WindowHeight, 480);
    EXPECT_EQ(g_GlobalSaveData.PauseWhenInactive, 1);
}

} // namespace
