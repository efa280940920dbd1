// KeyMap.json: what loading takes from it (a table of file texts and connected pads), the exact
// text a save writes and the one restoring the defaults writes, a write that fails, and a file
// that cannot be parsed kept aside before the next save replaces it. Plus the step-to-slot and
// key-name tables.
#include "StageSceneTestFixture.hpp"
#include "support/DefaultKeyMapFile.hpp"

#include "brimel/input/InputDevices.hpp"
#include "platform/Log.hpp"
#include "platform/SafeFileWriter.hpp"
#include "platform/headless/HeadlessInput.hpp"
#include "scenes/KeyBindings.hpp"
#include "scenes/cKeyConfigMenu.hpp"
#include "talk/ADVManager.hpp"

#include <filesystem>
#include <optional>

namespace {

namespace In = Brimel::Input;

// The exact text a save writes with default bindings. Tests compare saved files to it byte for
// byte and build their variants from it with DefaultFileWith.
const char* const kDefaultFile = testsupport::kDefaultKeyMapFile;

// Keys for the directions (up on W), decide (X) and cancel (C) and nothing else.
const char* const kNeededKeys = "\"13_KEY_UP\":17,\"14_KEY_DOWN\":208,\"15_KEY_RIGHT\":205,\"16_KEY_LEFT\":203,"
                                "\"17_KEY_DECIDE\":45,\"18_KEY_CANCEL\":46";

// Each test gets the stage-scene fixture's folder and state. The key config menu is initialised
// before the test body runs.
class KeyConfigFileTest : public scenetest::StageSceneTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, so Init below runs against the fixture's fresh state.
        StageSceneTest::SetUp();
        g_KeyConfigMenu.Init();
    }

    // Connects `count` headless pads named "Pad 0", "Pad 1" and so on. The helper is void so that
    // ASSERT may be used in it.
    void ConnectPads(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(Backend().HeadlessInputPart().ConnectPad({.name = "Pad " + std::to_string(i)}));
        // InitInput runs after the pads are connected, so the pad count it reports includes them;
        // the assert checks that it equals `count`.
        In::InitInput();
        ASSERT_EQ(In::GetPadCount(), count);
    }

    // Writes the key map into the test's own save folder and returns whether the write succeeded.
    bool WriteKeyMap(const std::string& text) const { return Folder().Write("save/KeyMap.json", text); }
    std::string KeyMap() const { return Folder().Read("save/KeyMap.json"); }
    // The files kept aside beside the key map.
    std::vector<std::string> BrokenCopies() const
    {
        // Returns full paths. Directory order is unspecified, so callers only count the copies or
        // read the single one.
        std::vector<std::string> out;
        // Only names beginning "KeyMap.json.broken-" count; the key map itself and Log.txt share
        // this folder.
        for (const auto& entry : std::filesystem::directory_iterator(Folder() / "save"))
            if (entry.path().filename().string().starts_with("KeyMap.json.broken-"))
                out.push_back(entry.path().string());
        return out;
    }
};

// A player-1 object with the given members, e.g. Player0({"\"00_PADNO\":1"}).
std::string Player0(const std::string& members) { return "{\"Player0\":{" + members + "}}"; }

// The default file with one key's value replaced (a missing key would read as 0).
std::string DefaultFileWith(const std::string& key, const std::string& value)
{
    // The key must appear in the default file. The value ends at the next comma or newline, so the
    // last member of an object can be replaced too.
    std::string text = kDefaultFile;
    const std::string needle = "\"" + key + "\":";
    const auto at = text.find(needle);
    const auto end = text.find_first_of(",\n", at + needle.size());
    // Example: key "17_KEY_DECIDE" with value "-5" turns "\"17_KEY_DECIDE\":44," into
    // "\"17_KEY_DECIDE\":-5,", and every other byte stays as it was.
    return text.replace(at + needle.size(), end - at - needle.size(), value);
}

// Each case loads one file text and checks player 0's pad, the pad decide button, the keyboard
// decide key and optionally two more keys. Players 2 to 4 are checked as well.
TEST_F(KeyConfigFileTest, LoadTakesInRangeNumbersAndKeepsDefaultsOtherwise)
{
    // The expected values for an untouched default are pad 0, pad decide 1, key decide 44 and key
    // up 200, matching the arrays in DefaultsCoverEveryBindingAndPlayer.
    struct Case
    {
        const char* what;
        std::string text;
        int pads;
        int padIndex;            // PlayerPadIndex[0] after the load
        int decidePad;           // PadButtonMap[0][4]
        int decideKey;           // KeyboardKeyMap[0][4]
        // Nearly every case gives 200 here, the default up key. "missing keys read as 0" gives 17,
        // the up key that kNeededKeys supplies.
        std::optional<int> upKey;   // KeyboardKeyMap[0][0], when the case says
        // Cases with seven initialisers leave this empty, so the menu key is checked only by the
        // two cases about button 22.
        std::optional<int> menuKey {}; // KeyboardKeyMap[0][9], when the case says
    };
    // Each case built with `all` differs from the default file in exactly one value, so the
    // expected results isolate that one member.
    const auto all = DefaultFileWith;
    const std::vector<Case> cases {
        {"pad -1: no pad", all("00_PADNO", "-1"), 2, -1, 1, 44, 200},
        {"pad -200 does not wrap into a pad", all("00_PADNO", "-200"), 2, -1, 1, 44, 200},
        {"pad 3 with two pads: no pad", all("00_PADNO", "3"), 2, -1, 1, 44, 200},
        {"pad 1 with two pads", all("00_PADNO", "1"), 2, 1, 1, 44, 200},
        {"pad 0 without pads: no pad", all("00_PADNO", "0"), 0, -1, 1, 44, 200},
        {"pad 1.9 truncates to 1", all("00_PADNO", "1.9"), 2, 1, 1, 44, 200},
        {"key -5 keeps the default", all("17_KEY_DECIDE", "-5"), 1, 0, 1, 44, 200},
        {"key 256 keeps the default", all("17_KEY_DECIDE", "256"), 1, 0, 1, 44, 200},
        {"key 5.7 truncates to 5", all("17_KEY_DECIDE", "5.7"), 1, 0, 1, 5, 200},
        {"key 255 on decide, which no key gives: all defaults", all("17_KEY_DECIDE", "255"), 1, 0, 1, 44, 200},
        {"key 255 on a button besides the six", all("22_KEY_MENU", "255"), 1, 0, 1, 44, 200, 255},
        {"a button besides the six may share decide's key", all("22_KEY_MENU", "44"), 1, 0, 1, 44, 200, 44},
        {"huge key keeps the default", all("17_KEY_DECIDE", "1e300"), 1, 0, 1, 44, 200},
        {"pad button 19", all("02_DECIDE", "19"), 1, 0, 19, 44, 200},
        {"pad button 20 keeps the default", all("02_DECIDE", "20"), 1, 0, 1, 44, 200},
        {"pad button 255 is none", all("02_DECIDE", "255"), 1, 0, 255, 44, 200},
        {"pad button -1 keeps the default", all("02_DECIDE", "-1"), 1, 0, 1, 44, 200},
        {"pad button -0.5 truncates to 0", all("02_DECIDE", "-0.5"), 1, 0, 0, 44, 200},
        {"1e999 is not JSON: all defaults", all("17_KEY_DECIDE", "1e999"), 1, 0, 1, 44, 200},
        {"a text where a number belongs reads as 0", all("02_DECIDE", "\"Z\""), 1, 0, 0, 44, 200},
        {"an object where a number belongs reads as 0", all("02_DECIDE", "{}"), 1, 0, 0, 44, 200},
        {"missing keys read as 0", Player0(kNeededKeys), 1, 0, 0, 45, 17},
        {"unparsable text: all defaults", "{\"Player0\":{\"13_KEY_UP\":17,", 1, 0, 1, 44, 200},
        {"a JSON array: all defaults", "[1,2,3]", 1, 0, 1, 44, 200},
        {"an empty file: all defaults", "", 1, 0, 1, 44, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replacing the headless input part drops the pads of the previous case. Without this,
        // ConnectPads would add to them and its count assert would fail.
        Backend().HeadlessInputPart() = platform::headless::HeadlessInput {};
        // Default bindings before each load, so a value "kept" by a case is the default and not
        // whatever the previous case loaded.
        In::SetDefaultBindings();
        ConnectPads(c.pads);
        ASSERT_TRUE(WriteKeyMap(c.text));
        // Loading reads save/KeyMap.json from the fixture folder; all checks below read the global
        // binding tables it fills.
        g_KeyConfigMenu.LoadKeyConfig();
        EXPECT_EQ(In::PlayerPadIndex[0], c.padIndex);
        EXPECT_EQ(In::PadButtonMap[0][4], c.decidePad);
        EXPECT_EQ(In::KeyboardKeyMap[0][4], c.decideKey);
        if (c.upKey) {
            EXPECT_EQ(In::KeyboardKeyMap[0][0], *c.upKey);
        }
        if (c.menuKey) {
            EXPECT_EQ(In::KeyboardKeyMap[0][9], *c.menuKey);
        }
        // The default file is written with the keyboard on for player 0, and no case turns it off
        // by a member.
        EXPECT_TRUE(In::KeyboardEnabled[0]); // "01_KEYBOARDFLAG" is written, never read
        // Players 2 to 4 keep no pad and no keyboard whatever the file says.
        for (int p = 1; p < In::kPlayerCount; ++p) {
            // Expected -1 even in cases that connect two pads.
            EXPECT_EQ(In::PlayerPadIndex[static_cast<std::size_t>(p)], -1);
            EXPECT_FALSE(In::KeyboardEnabled[static_cast<std::size_t>(p)]);
        }
        // The talk manager was made and took the bindings.
        EXPECT_NE(g_ADVManager, nullptr);
    }
}

TEST_F(KeyConfigFileTest, DefaultsCoverEveryBindingAndPlayer)
{
    // Junk values are filled in first so each expected entry proves SetDefaultKeyConfig wrote it
    // rather than left it.
    In::KeyboardKeyMap[0].fill(99);
    In::PadButtonMap[0].fill(7);
    In::PlayerPadIndex = {3, 2, 1, 0};
    In::KeyboardEnabled = {false, true, true, true};
    SetDefaultKeyConfig();
    // Only player 0 gets a pad (index 0) and the keyboard.
    EXPECT_EQ(In::PlayerPadIndex, (std::array<std::int8_t, 4> {0, -1, -1, -1}));
    EXPECT_EQ(In::KeyboardEnabled, (std::array<bool, 4> {true, false, false, false}));
    // 255 marks a pad slot with no button; slot 4, the decide slot the load test checks, defaults
    // to button 1.
    EXPECT_EQ(In::PadButtonMap[0], (std::array<int, 20> {255, 255, 255, 255, 1, 0, 1, 2, 8, 4, 255, 255, 255, 255, 255,
                                                         255, 255, 255, 255, 255}));
    // Slots 15 to 19 default to key 0, which KeyCodeToName names "unknown".
    EXPECT_EQ(In::KeyboardKeyMap[0],
              (std::array<int, 20> {200, 208, 203, 205, 44, 45, 45, 44, 46, 47, 32, 31, 2, 3, 1, 0, 0, 0, 0, 0}));
}

TEST_F(KeyConfigFileTest, SaveWritesTheGoldenTextAndALoadReadsItBack)
{
    // No file: the defaults, and a save writes exactly the default file.
    ConnectPads(2);
    // With no file written, loading falls back to the defaults and two pads are connected, so pad
    // 0 is valid.
    g_KeyConfigMenu.LoadKeyConfig();
    ASSERT_TRUE(g_KeyConfigMenu.SaveKeyConfig());
    // Compared byte for byte, including member order and line breaks.
    EXPECT_EQ(KeyMap(), kDefaultFile);

    // Changed bindings survive a save and a load; the file lists them by key name.
    In::PlayerPadIndex[0] = 1;
    // Pad slot 14 appears in the file as "12_PAUSE" and keyboard slot 10 as "24_KEY_R_TRIGGER";
    // 0x39 is written as decimal 57.
    In::PadButtonMap[0][14] = 11;
    In::KeyboardKeyMap[0][10] = 0x39;
    ASSERT_TRUE(g_KeyConfigMenu.SaveKeyConfig());
    std::string expected = kDefaultFile;
    // The lengths are those of the old members: "\"00_PADNO\":0" is 12 characters,
    // "\"12_PAUSE\":255" is 14 and "\"24_KEY_R_TRIGGER\":32" is 21.
    expected.replace(expected.find("\"00_PADNO\":0"), 12, "\"00_PADNO\":1");
    expected.replace(expected.find("\"12_PAUSE\":255"), 14, "\"12_PAUSE\":11");
    expected.replace(expected.find("\"24_KEY_R_TRIGGER\":32"), 21, "\"24_KEY_R_TRIGGER\":57");
    EXPECT_EQ(KeyMap(), expected);
    // Resetting to defaults before the load shows the three values come back from the file and not
    // from memory.
    SetDefaultKeyConfig();
    g_KeyConfigMenu.LoadKeyConfig();
    EXPECT_EQ(In::PlayerPadIndex[0], 1);
    EXPECT_EQ(In::PadButtonMap[0][14], 11);
    EXPECT_EQ(In::KeyboardKeyMap[0][10], 0x39);

    // A player's pad of none is written as -1, which loads back as none.
    In::PlayerPadIndex[0] = -1;
    ASSERT_TRUE(g_KeyConfigMenu.SaveKeyConfig());
    // The trailing comma pins the value to exactly -1, not a longer number beginning with it.
    EXPECT_NE(KeyMap().find("\"00_PADNO\":-1,"), std::string::npos);

    // Members the game does not know stay in the file.
    std::string withPlayer1 = DefaultFileWith("13_KEY_UP", "17");
    // Inserted right after the default file's opening brace, so an unknown Player1 object precedes
    // Player0.
    withPlayer1.insert(1, "\"Player1\":{\"X\":2},");
    ASSERT_TRUE(WriteKeyMap(withPlayer1));
    g_KeyConfigMenu.LoadKeyConfig();
    ASSERT_TRUE(g_KeyConfigMenu.SaveKeyConfig());
    // The saved file writes the kept object's members on their own lines.
    EXPECT_NE(KeyMap().find("\"Player1\":{\n\"X\":2\n}"), std::string::npos);
    // The loaded up key (17) is saved alongside the unknown member.
    EXPECT_NE(KeyMap().find("\"13_KEY_UP\":17,"), std::string::npos);
}

TEST_F(KeyConfigFileTest, AFailedWriteLeavesTheOldFileAndSaysSo)
{
    // Logging goes to save/Log.txt so the failure message can be read afterwards.
    platform::Log::SetFolder(Folder() / "save");
    platform::Log::Enable(true);
    const std::string upOnQ = DefaultFileWith("13_KEY_UP", "17");
    ASSERT_TRUE(WriteKeyMap(upOnQ));
    g_KeyConfigMenu.LoadKeyConfig();
    // The up key now differs from the file's 17, so any write that got through would change the
    // file and fail the check below.
    In::KeyboardKeyMap[0][0] = 18;
    for (const auto point : {platform::SafeFileWriter::eFailurePoint::Open, platform::SafeFileWriter::eFailurePoint::HalfWay,
                             platform::SafeFileWriter::eFailurePoint::Rename}) {
        // Each injected point fails the save, and the file must still hold the text written
        // before.
        platform::SafeFileWriter::InjectFailure(point);
        EXPECT_FALSE(g_KeyConfigMenu.SaveKeyConfig());
        EXPECT_EQ(KeyMap(), upOnQ);
    }
    // The injection is cleared before the final save, which must then succeed and write 18.
    platform::SafeFileWriter::InjectFailure(platform::SafeFileWriter::eFailurePoint::None);
    platform::Log::Close();
    platform::Log::Enable(false);
    platform::Log::SetFolder("");
    // The log is read only after it is closed.
    EXPECT_NE(Folder().Read("save/Log.txt").find("KeyMap.json: the key bindings were not saved"), std::string::npos);
    EXPECT_TRUE(g_KeyConfigMenu.SaveKeyConfig());
    EXPECT_NE(KeyMap().find("\"13_KEY_UP\":18,"), std::string::npos);
}

TEST_F(KeyConfigFileTest, AnUnparsableFileIsKeptAsideBeforeTheNextSave)
{
    // The doubled comma makes the JSON unparsable.
    const std::string handEdited = "{\"Player0\":{\"13_KEY_UP\":17,,}}";
    ASSERT_TRUE(WriteKeyMap(handEdited));
    g_KeyConfigMenu.LoadKeyConfig();
    // 200 is the default up key, not the file's 17.
    EXPECT_EQ(In::KeyboardKeyMap[0][0], 200); // the defaults run
    const std::vector<std::string> copies = BrokenCopies();
    ASSERT_EQ(copies.size(), 1u);
    // The copy holds the original bytes unchanged.
    EXPECT_EQ(Folder().Read("save/" + std::filesystem::path(copies[0]).filename().string()), handEdited);
    EXPECT_EQ(KeyMap(), handEdited); // still in place until a save

    // Loading the same file again (an abandoned sequence) keeps no second copy.
    g_KeyConfigMenu.LoadKeyConfig();
    // A second load of the same broken file must not make another copy.
    EXPECT_EQ(BrokenCopies().size(), 1u);

    // The save replaces the broken file with the defaults, and the copy set aside stays.
    ASSERT_TRUE(g_KeyConfigMenu.SaveKeyConfig());
    EXPECT_EQ(KeyMap(), kDefaultFile);
    EXPECT_EQ(BrokenCopies().size(), 1u);
}

TEST_F(KeyConfigFileTest, ADamagedKeyMapIsKeptAsideAndTheDefaultsRun)
{
    const std::string unusable = "not a usable key map: ";
    struct Case
    {
        const char* what;
        std::string text;
        std::string refusal;
    };
    // Each refusal names the first problem found. Duplicates are reported as the earliest pair in
    // the order 13 to 18, so six keys on 44 report 13 and 14. 200 and 203 are the default up and
    // left keys, and 84 lies between two named codes.
    const std::vector<Case> cases {
        {"an empty file", "", "an empty file"},
        {"a byte-order mark and nothing else", "\xEF\xBB\xBF", "an empty file"},
        {"an empty object", "{}", unusable + "no \"Player0\" object"},
        {"another player's bindings only", "{\"Player1\":{" + std::string(kNeededKeys) + "}}",
         unusable + "no \"Player0\" object"},
        {"player 1 not an object", "{\"Player0\":[1,2]}", unusable + "no \"Player0\" object"},
        {"player 1 empty", Player0(""), unusable + "no key for 13_KEY_UP"},
        {"only up", Player0("\"13_KEY_UP\":17"), unusable + "no key for 14_KEY_DOWN"},
        {"left null", DefaultFileWith("16_KEY_LEFT", "null"), unusable + "no key for 16_KEY_LEFT"},
        {"decide 0", DefaultFileWith("17_KEY_DECIDE", "0"), unusable + "no key for 17_KEY_DECIDE"},
        {"cancel a text", DefaultFileWith("18_KEY_CANCEL", "\"X\""), unusable + "no key for 18_KEY_CANCEL"},
        // Keys that lock the player out: one press doing two things, or a key that is never there.
        {"all six on Z", Player0("\"13_KEY_UP\":44,\"14_KEY_DOWN\":44,\"15_KEY_RIGHT\":44,\"16_KEY_LEFT\":44,"
                                 "\"17_KEY_DECIDE\":44,\"18_KEY_CANCEL\":44"),
         unusable + "13_KEY_UP and 14_KEY_DOWN are both key code 44"},
        {"all six on 255", Player0("\"13_KEY_UP\":255,\"14_KEY_DOWN\":255,\"15_KEY_RIGHT\":255,\"16_KEY_LEFT\":255,"
                                   "\"17_KEY_DECIDE\":255,\"18_KEY_CANCEL\":255"),
         unusable + "13_KEY_UP is key code 255, which no key gives"},
        {"up and down on one key", DefaultFileWith("14_KEY_DOWN", "200"),
         unusable + "13_KEY_UP and 14_KEY_DOWN are both key code 200"},
        {"decide on left's key", DefaultFileWith("17_KEY_DECIDE", "203"),
         unusable + "16_KEY_LEFT and 17_KEY_DECIDE are both key code 203"},
        {"decide and cancel on one key", DefaultFileWith("18_KEY_CANCEL", "44"),
         unusable + "17_KEY_DECIDE and 18_KEY_CANCEL are both key code 44"},
        {"cancel on a code between two keys", DefaultFileWith("18_KEY_CANCEL", "84"),
         unusable + "18_KEY_CANCEL is key code 84, which no key gives"},
    };
    platform::Log::SetFolder(Folder() / "save");
    platform::Log::Enable(true);
    ConnectPads(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Copies from earlier cases are removed so the count of one below belongs to this case.
        for (const std::string& copy : BrokenCopies())
            std::filesystem::remove(copy);
        ASSERT_TRUE(WriteKeyMap(c.text));
        // The tables are first filled with non-default values, so the checks below prove the load
        // applied the defaults.
        In::KeyboardKeyMap[0].fill(0);
        In::PadButtonMap[0].fill(255);
        In::PlayerPadIndex[0] = -1;
        g_KeyConfigMenu.LoadKeyConfig();
        EXPECT_EQ(In::KeyboardKeyMap[0],
                  (std::array<int, 20> {200, 208, 203, 205, 44, 45, 45, 44, 46, 47, 32, 31, 2, 3, 1, 0, 0, 0, 0, 0}));
        EXPECT_EQ(In::PadButtonMap[0][4], 1);
        // Pad 0 comes back with the defaults, since one pad is connected.
        EXPECT_EQ(In::PlayerPadIndex[0], 0);
        EXPECT_TRUE(In::KeyboardEnabled[0]);
        const std::vector<std::string> copies = BrokenCopies();
        ASSERT_EQ(copies.size(), 1u);
        // The copy set aside is byte-identical to the refused text, even an empty one.
        EXPECT_EQ(Folder().Read("save/" + std::filesystem::path(copies[0]).filename().string()), c.text);
        EXPECT_EQ(KeyMap(), c.text); // in place until a save
    }
    // The next save writes the defaults alone: nothing of the refused file is carried over.
    ASSERT_TRUE(g_KeyConfigMenu.SaveKeyConfig());
    EXPECT_EQ(KeyMap(), kDefaultFile);
    platform::Log::Close();
    platform::Log::Enable(false);
    platform::Log::SetFolder("");
    const std::string log = Folder().Read("save/Log.txt");
    // Every case's reason must appear in the log, in the same wording the file load uses.
    for (const Case& c : cases)
        EXPECT_NE(log.find("KeyMap.json not loaded (" + c.refusal + "); kept a copy as"), std::string::npos) << c.what;
}

TEST_F(KeyConfigFileTest, AByteOrderMarkBeforeTheKeyMapIsSkipped)
{
    // The game's own file as an editor that writes a byte-order mark saves it back.
    const std::string edited = "\xEF\xBB\xBF" + DefaultFileWith("13_KEY_UP", "17");
    ConnectPads(1);
    ASSERT_TRUE(WriteKeyMap(edited));
    // The three mark bytes are skipped, the file is accepted and no copy is kept.
    g_KeyConfigMenu.LoadKeyConfig();
    EXPECT_EQ(In::KeyboardKeyMap[0][0], 17);
    EXPECT_TRUE(BrokenCopies().empty());
    std::string refusal;
    // The text load also accepts the marked text, and fills `refusal` only on failure.
    EXPECT_TRUE(g_KeyConfigMenu.LoadKeyConfigText(edited, refusal)) << refusal;
    EXPECT_EQ(In::KeyboardKeyMap[0][0], 17);
    // Saved back without the mark.
    ASSERT_TRUE(g_KeyConfigMenu.SaveKeyConfig());
    // The save is the plain file with up on 17 and no mark.
    EXPECT_EQ(KeyMap(), DefaultFileWith("13_KEY_UP", "17"));
}

TEST_F(KeyConfigFileTest, AKeyMapTextAtHandLoadsAsTheFileDoes)
{
    // Accepted, missing-member, unusable and unparsable texts, and none: the load from the text
    // sets the bindings and the document the file's load sets, and refuses exactly what the file's
    // load keeps aside, with the reason it logs.
    struct Case
    {
        // An empty `refusal` means the text is accepted.
        const char* what;
        std::string text;
        const char* refusal;
    };
    const std::vector<Case> cases {
        {"the defaults", kDefaultFile, ""},
        {"changed bindings", DefaultFileWith("02_DECIDE", "19"), ""},
        {"missing keys", Player0(kNeededKeys), ""},
        {"no text", "", "an empty file"},
        {"decide 0", DefaultFileWith("17_KEY_DECIDE", "0"), "not a usable key map: no key for 17_KEY_DECIDE"},
        {"an array", "[1,2,3]", "not a key map"},
        {"cut short", "{\"Player0\":{\"13_KEY_UP\":17,", "not a key map"},
    };
    platform::Log::SetFolder(Folder() / "save");
    platform::Log::Enable(true);
    ConnectPads(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& copy : BrokenCopies())
            std::filesystem::remove(copy);
        ASSERT_TRUE(WriteKeyMap(c.text));
        // The menu is reinitialised before each load, so the two loads start from the same state
        // and can be compared by ==.
        g_KeyConfigMenu.Init();
        In::KeyboardKeyMap[0].fill(0);
        g_KeyConfigMenu.LoadKeyConfig();
        // The menu and tables after the file load are saved as the reference for the text load.
        const cKeyConfigMenu fromFile = g_KeyConfigMenu;
        const auto keys = In::KeyboardKeyMap[0];
        const auto pad = In::PadButtonMap[0];
        // The file load keeps exactly one copy when the text is refused and none when it is
        // accepted.
        EXPECT_EQ(BrokenCopies().size(), *c.refusal ? 1u : 0u);

        g_KeyConfigMenu.Init();
        In::KeyboardKeyMap[0].fill(0);
        // Values differ from both the defaults and the file, so equality below shows the text load
        // set every slot.
        In::PadButtonMap[0].fill(7);
        In::KeyboardEnabled[0] = false;
        std::string refusal;
        // It returns true exactly when the expected refusal is empty.
        EXPECT_EQ(g_KeyConfigMenu.LoadKeyConfigText(c.text, refusal), !*c.refusal);
        EXPECT_EQ(refusal, c.refusal);
        EXPECT_TRUE(g_KeyConfigMenu == fromFile);
        EXPECT_EQ(In::KeyboardKeyMap[0], keys);
        EXPECT_EQ(In::PadButtonMap[0], pad);
        EXPECT_TRUE(In::KeyboardEnabled[0]);
        // The count is unchanged from the file load: the text load sets no copy aside.
        EXPECT_EQ(BrokenCopies().size(), *c.refusal ? 1u : 0u) << "the text is kept nowhere";
    }
    platform::Log::Close();
    platform::Log::Enable(false);
    platform::Log::SetFolder("");
    // A text that is not JSON is logged as the file is, by the file's path.
    const std::string log = Folder().Read("save/Log.txt");
    // Both "an array" and "cut short" are refused as not a key map.
    const std::string notJson = "KeyMap.json: the document is not a JSON object";
    const auto first = log.find(notJson);
    ASSERT_NE(first, std::string::npos);
    // The message must appear at least twice in the log.
    EXPECT_NE(log.find(notJson, first + 1), std::string::npos) << "the text's load does not log it";
}

TEST_F(KeyConfigFileTest, AKeyMapThatCannotBeKeptAsideIsNotReplaced)
{
    // A folder in the file's place can be neither copied nor moved once moving is refused too.
    std::filesystem::create_directories(Folder() / "save/KeyMap.json");
    platform::SafeFileWriter::InjectFailure(platform::SafeFileWriter::eFailurePoint::MoveAside);
    // The load meets the folder where the file belongs. With moving it aside refused as well, the
    // save below fails and the folder is left standing.
    g_KeyConfigMenu.LoadKeyConfig();
    EXPECT_FALSE(g_KeyConfigMenu.SaveKeyConfig());
    EXPECT_TRUE(std::filesystem::is_directory(Folder() / "save/KeyMap.json"));
}

TEST_F(KeyConfigFileTest, StepsNameTheirSlots)
{
    // Steps outside the table (-1, 10, 16) give 20, one past the last index of the 20-slot binding
    // arrays. Steps 12, 13 and 15 map to slots 10, 12 and 14.
    const std::vector<std::pair<int, int>> steps {{-1, 20}, {0, 0},   {4, 4},   {9, 9},   {10, 20},
                                                  {11, 11}, {12, 10}, {13, 12}, {15, 14}, {16, 20}};
    for (const auto& [step, slot] : steps)
        EXPECT_EQ(KeyConfigStepToSlot(step), slot) << step;
}

TEST_F(KeyConfigFileTest, KeyNames)
{
    // Codes 0, 13, 40 and 255 give "unknown", as do -1 and 256 outside 0 to 255. Both 43 and 125
    // are named "\\".
    const std::vector<std::pair<int, std::string_view>> names {
        {1, "ESCAPE"},    {2, "1"},        {11, "0"},         {12, "MINUS"},   {13, "unknown"},  {14, "BACK"},
        {16, "Q"},        {25, "P"},       {26, "["},         {27, "]"},       {28, "RETURN"},   {30, "A"},
        {38, "L"},        {39, ";"},       {40, "unknown"},   {43, "\\"},      {125, "\\"},      {44, "Z"},
        {50, "M"},        {51, ","},       {53, "/"},         {55, "MULTIPLY"}, {57, "SPACE"},   {59, "F1"},
        {68, "F10"},      {71, "NUMPAD7"}, {74, "SUBTRACT"},  {78, "ADD"},     {82, "NUMPAD0"},  {83, "DECIMAL"},
        {87, "F11"},      {88, "F12"},     {112, "KANA"},     {121, "CONVERT"}, {144, "^"},      {145, "@"},
        {146, ":"},       {148, "KANJI"},  {157, "RCONTROL"}, {181, "DIVIDE"}, {184, "RALT"},    {197, "PAUSE"},
        {199, "HOME"},    {200, "UP"},     {201, "PageUp"},   {203, "LEFT"},   {205, "RIGHT"},   {207, "END"},
        {208, "DOWN"},    {209, "PageDown"}, {210, "INSERT"}, {211, "DELETE"}, {219, "LWIN"},    {220, "RWIN"},
        {221, "APPS"},    {0, "unknown"},  {255, "unknown"},  {-1, "unknown"}, {256, "unknown"},
    };
    for (const auto& [code, name] : names)
        EXPECT_EQ(KeyCodeToName(code), name) << code;
}

} // namespace
