/*
 * Tests Json::JsonKeyConfig, which keeps a JSON document of numeric key bindings in one object per
 * player ("Player0", "Player2", ...) and saves it to and loads it from KeyMap.json. Every test
 * builds its configurations through MakeConfig, so a second instance made after a Save reads the
 * very file the first one wrote. Save writes only while the dirty flag is set, returns 0 on
 * success and 1 otherwise, and clears the flag only on success. Load returns 0, or 1 on refusal,
 * and a refusal leaves the in-memory document as it was. The tests cover the exact saved text,
 * type checks on read, refused files, a limit of 100 nesting levels, punctuation in member names,
 * non-regular files and failed writes.
 */
#include "brimel/json/JsonKeyConfig.hpp"

#include "support/DefaultKeyMapFile.hpp"
#include "support/HeadlessFixture.hpp"

#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// Fixture whose only addition to HeadlessFixture and its folder is MakeConfig.
class JsonKeyConfigTest : public testsupport::HeadlessFixture
{
protected:
    // Returns a configuration aimed at KeyMap.json in the fixture's folder, so separate instances
    // share one file.
    Json::JsonKeyConfig MakeConfig() const
    {
        Json::JsonKeyConfig config;
        config.SetFolder(Folder().Path() + "/");
        config.SetFileName(u"KeyMap.json");
        return config;
    }
};

// The key-binding file as the key configuration writes it with its default bindings.
const std::vector<std::pair<std::string, int>> kDefaultBindings {
    {"00_PADNO", 0},          {"01_KEYBOARDFLAG", 1},    {"02_DECIDE", 1},          {"03_CANCEL", 0},
    {"04_ATTACK", 2},         {"05_DASH", 1},            {"06_ATTACK", 8},          {"07_MENU", 4},
    {"08_L_TRIGGER", 255},    {"09_R_TRIGGER", 255},     {"10_SHORTCUT01", 255},    {"11_SHORTCUT02", 255},
    {"12_PAUSE", 255},        {"13_KEY_UP", 200},        {"14_KEY_DOWN", 208},      {"15_KEY_RIGHT", 205},
    {"16_KEY_LEFT", 203},     {"17_KEY_DECIDE", 44},     {"18_KEY_CANCEL", 45},     {"19_KEY_ATTACK", 44},
    {"20_KEY_DASH", 45},      {"21_KEY_ATTACK", 46},     {"22_KEY_MENU", 47},       {"23_KEY_L_TRIGGER", 31},
    {"24_KEY_R_TRIGGER", 32}, {"25_KEY_SHORTCUT01", 2},  {"26_KEY_SHORTCUT02", 3},  {"27_KEY_PAUSE", 1},
};

// The exact bytes Save must produce for kDefaultBindings, compared whole against the written file.
const char* const kDefaultFile = testsupport::kDefaultKeyMapFile;

TEST_F(JsonKeyConfigTest, SavedBindingDocumentHasOneMemberPerLine)
{
    Json::JsonKeyConfig config = MakeConfig();
    // SetKey returns true for each finite value, and every binding goes into Player0.
    for (const auto& [key, value] : kDefaultBindings)
        ASSERT_TRUE(config.SetKey(0, key, value));
    // SetKey alone does not mark the configuration dirty, and Save writes nothing unless it is.
    config.SetDirty(true);
    ASSERT_EQ(config.Save(), 0);
    EXPECT_EQ(Folder().Read("KeyMap.json"), kDefaultFile);
    EXPECT_FALSE(config.IsDirty());
    // Save writes through KeyMap.json.tmp and renames it, and no temporary may be left after a
    // successful save.
    EXPECT_FALSE(Folder().Exists("KeyMap.json.tmp"));

    Json::JsonKeyConfig loaded = MakeConfig();
    ASSERT_EQ(loaded.Load(), 0);
    for (const auto& [key, value] : kDefaultBindings)
        EXPECT_EQ(loaded.GetKey(0, key), static_cast<double>(value)) << key;
    // Nothing changed since the load: nothing is written.
    EXPECT_EQ(loaded.Save(), 1);
}

TEST_F(JsonKeyConfigTest, MembersAndValues)
{
    Json::JsonKeyConfig config = MakeConfig();
    // An empty document reads as 0 for any member, the same value as a stored zero.
    EXPECT_EQ(config.GetKey(0, "00_PADNO"), 0.0);
    config.SetKey(0, "A", 1.0);
    // A second SetKey on the same member replaces the value rather than adding a member.
    config.SetKey(0, "A", 7.0);
    config.SetKey(2, "B", -1.0);
    config.SetKey(0, "C", 0.5);
    EXPECT_EQ(config.GetKey(0, "A"), 7.0);
    EXPECT_EQ(config.GetKey(2, "B"), -1.0);
    // Player1 was never set, and a player without its object reads 0.
    EXPECT_EQ(config.GetKey(1, "A"), 0.0);
    std::string text;
    // The text shows the layout. Only players that have members get an object, so there is no
    // Player1. Integral values are written without a fraction (7, -1) and 0.5 as written. A line
    // break follows each opening brace and each member and precedes each closing brace, and there
    // is no newline at the end.
    config.Serialize(text);
    EXPECT_EQ(text, "{\n\"Player0\":{\n\"A\":7,\n\"C\":0.5\n},\n\"Player2\":{\n\"B\":-1\n}\n}");

    // A value JSON cannot hold is refused and leaves the document alone.
    EXPECT_FALSE(config.SetKey(0, "A", std::nan("")));
    // Infinity is refused like NaN, and the read below shows that the earlier 7 survived both.
    EXPECT_FALSE(config.SetKey(0, "A", INFINITY));
    EXPECT_EQ(config.GetKey(0, "A"), 7.0);
}

TEST_F(JsonKeyConfigTest, ValueWrittenAsOneComesBackAsOne)
{
    Json::JsonKeyConfig config = MakeConfig();
    // The value is written as the text 1 without a fraction, as MembersAndValues shows, and it
    // must still read back as 1.0.
    config.SetKey(0, "01_KEYBOARDFLAG", 1.0);
    config.SetDirty(true);
    ASSERT_EQ(config.Save(), 0);
    Json::JsonKeyConfig loaded = MakeConfig();
    ASSERT_EQ(loaded.Load(), 0);
    EXPECT_EQ(loaded.GetKey(0, "01_KEYBOARDFLAG"), 1.0);
}

TEST_F(JsonKeyConfigTest, WrongTypesReadAsMissing)
{
    // Player0 holds one member of each JSON type, and Player1 is an array rather than an object.
    ASSERT_TRUE(Folder().Write("KeyMap.json", R"({"Player0":{"A":"text","B":{"x":1},"C":true,"D":3},"Player1":[1,2]})"));
    Json::JsonKeyConfig config = MakeConfig();
    ASSERT_EQ(config.Load(), 0);
    // A string, an object and a boolean all read as 0 like a missing member, and only the number D
    // keeps its value.
    EXPECT_EQ(config.GetKey(0, "A"), 0.0);
    EXPECT_EQ(config.GetKey(0, "B"), 0.0);
    EXPECT_EQ(config.GetKey(0, "C"), 0.0);
    EXPECT_EQ(config.GetKey(0, "D"), 3.0);
    // Any key of a player whose member is an array reads as 0.
    EXPECT_EQ(config.GetKey(1, "A"), 0.0);
    // Setting a key of a player whose member is not an object makes it one.
    ASSERT_TRUE(config.SetKey(1, "A", 4.0));
    EXPECT_EQ(config.GetKey(1, "A"), 4.0);
}

TEST_F(JsonKeyConfigTest, UnusableFilesLeaveTheDocumentUnchanged)
{
    // Each case gives the file's bytes. The missing case writes no file, and the empty case is
    // recognised by its name below and written with no bytes.
    const std::vector<std::pair<const char*, std::string>> cases {
        {"missing", ""},
        {"empty", "\x01"}, // written as an empty file below
        {"truncated", R"({"Player0":{"00_PADNO":3,)"},
        {"not JSON", "\x89PNG\r\n\x1a\n garbage"},
        {"root is an array", "[1,2,3]"},
        {"root is a number", "42"},
        {"trailing garbage", R"({"Player0":{"00_PADNO":3}} x)"},
        {"a number beyond a double", R"({"Player0":{"00_PADNO":1e999}})"},
        {"a negative number beyond a double", R"({"Player0":{"00_PADNO":-1e400}})"},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        // Removing the file first keeps the previous case's file from being read in the missing
        // case.
        std::filesystem::remove(Folder() / "KeyMap.json");
        if (std::string(what) == "empty") {
            ASSERT_TRUE(Folder().Write("KeyMap.json", ""));
        } else if (!bytes.empty()) {
            ASSERT_TRUE(Folder().Write("KeyMap.json", bytes));
        }
        Json::JsonKeyConfig config = MakeConfig();
        // Setting 1 first tells a kept document (1) apart from a cleared one (0) and from one that
        // took the file's 3.
        config.SetKey(0, "00_PADNO", 1.0);
        EXPECT_EQ(config.Load(), 1);
        EXPECT_EQ(config.GetKey(0, "00_PADNO"), 1.0);
        // Whatever the file's root was, the document's root remains an object.
        EXPECT_TRUE(config.Document().is<picojson::object>());
    }
}

TEST_F(JsonKeyConfigTest, DeepNestingIsRefusedAndTheDocumentKept)
{
    // 100,000 levels would overflow the stack of a recursive parser; objects and arrays alike
    // are refused past the depth limit, the file is left alone and the document kept.
    std::string deepObject;
    // The openers are never closed, so the parser must stop at the depth limit before it reaches
    // the end of the text.
    for (int i = 0; i < 100000; ++i)
        deepObject += "{\"a\":";
    const std::vector<std::pair<const char*, std::string>> cases {
        {"objects", deepObject},
        {"arrays", "{\"Player0\":" + std::string(100000, '[')},
        {"objects inside arrays", "{\"Player0\":" + [] {
             std::string s;
             for (int i = 0; i < 60; ++i)
                 s += "[{\"x\":";
             return s + "1" + [] {
                 std::string close;
                 for (int i = 0; i < 60; ++i)
                     close += "}]";
                 return close;
             }() + "}";
         }()},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(Folder().Write("KeyMap.json", text));
        Json::JsonKeyConfig config = MakeConfig();
        config.SetKey(0, "00_PADNO", 2.0);
        // The reason for the refusal goes to standard error, which is captured here so that the
        // message can be checked.
        testing::internal::CaptureStderr();
        EXPECT_EQ(config.Load(), 1);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("KeyMap.json: not JSON (nested deeper than 100 levels)"), std::string::npos) << log;
        EXPECT_EQ(config.GetKey(0, "00_PADNO"), 2.0);
        // A refused load leaves the file's bytes untouched.
        EXPECT_EQ(Folder().Read("KeyMap.json"), text);
    }

    // The limit itself is accepted: 100 levels of objects, the root included.
    std::string hundred;
    // 99 openers plus the innermost {} give exactly 100 object levels, closed by 99 braces.
    for (int i = 0; i < 99; ++i)
        hundred += "{\"a\":";
    hundred += "{}" + std::string(99, '}');
    ASSERT_TRUE(Folder().Write("KeyMap.json", hundred));
    Json::JsonKeyConfig config = MakeConfig();
    EXPECT_EQ(config.Load(), 0);
}

TEST_F(JsonKeyConfigTest, MemberNamesWithJsonPunctuationSurviveARoundTrip)
{
    // Line breaks go between members only: text inside names and strings is never split.
    const std::vector<std::string> names {
        "a,b", "{", "}", "x}{y", ",\n", "quote\"inside", "back\\slash\\", "\\\"},{\"", "\xE3\x81\x82,}",
    };
    Json::JsonKeyConfig config = MakeConfig();
    for (std::size_t i = 0; i < names.size(); ++i)
        ASSERT_TRUE(config.SetKey(static_cast<int>(i % 2), names[i], static_cast<double>(i + 1)));
    // A string member is placed straight into the document, because SetKey stores only numbers, so
    // that string values are checked for splitting too.
    config.Document().get<picojson::object>()["Player1"].get<picojson::object>()["text"] = picojson::value("{,}");
    config.SetDirty(true);
    ASSERT_EQ(config.Save(), 0);
    const std::string saved = Folder().Read("KeyMap.json");
    // The line break follows the comma after the member's value, not the comma inside the name.
    EXPECT_NE(saved.find("\"a,b\":1,\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"text\":\"{,}\""), std::string::npos) << saved;

    Json::JsonKeyConfig loaded = MakeConfig();
    ASSERT_EQ(loaded.Load(), 0) << saved;
    // Whole-document equality also covers the string member, which GetKey would read as 0.
    EXPECT_TRUE(loaded.Document() == config.Document());
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(loaded.GetKey(static_cast<int>(i % 2), names[i]), static_cast<double>(i + 1)) << names[i];
}

TEST_F(JsonKeyConfigTest, FileThatIsNotARegularFileIsNotRead)
{
    // A FIFO would block start-up until something wrote into it.
    ASSERT_EQ(::mkfifo((Folder() / "KeyMap.json").c_str(), 0600), 0);
    Json::JsonKeyConfig config = MakeConfig();
    config.SetKey(0, "00_PADNO", 3.0);
    // Loading on its own thread keeps a load that blocks from hanging the test itself.
    std::future<int> load = std::async(std::launch::async, [&config] { return config.Load(); });
    // A refused file is refused at once; a minute tells a load that blocks, however busy the machine.
    if (load.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        // Release the blocked reader so that the test ends.
        const int fd = ::open((Folder() / "KeyMap.json").c_str(), O_WRONLY | O_NONBLOCK);
        // If no reader is waiting the open fails, and there is nothing to close.
        if (fd >= 0)
            ::close(fd);
        // Waits for the load to return so that the thread no longer uses config, which it captured
        // by reference, when the test leaves.
        load.wait();
        FAIL() << "loading blocked on a FIFO";
    }
    EXPECT_EQ(load.get(), 1);
    // The refused FIFO leaves the value that was set before the load.
    EXPECT_EQ(config.GetKey(0, "00_PADNO"), 3.0);

    // Saving replaces it with a regular file.
    config.SetDirty(true);
    EXPECT_EQ(config.Save(), 0);
    // The rename puts a regular file in the FIFO's place.
    EXPECT_TRUE(std::filesystem::is_regular_file(Folder() / "KeyMap.json"));
}

TEST_F(JsonKeyConfigTest, FailedWriteKeepsTheOldFileAndTheDirtyFlag)
{
    Json::JsonKeyConfig config = MakeConfig();
    config.SetKey(0, "A", 1.0);
    // SetKey did not set the dirty flag, so nothing is written.
    EXPECT_EQ(config.Save(), 1); // not dirty

    // The file's place is taken by a folder: the rename cannot replace it.
    std::filesystem::create_directory(Folder() / "KeyMap.json");
    config.SetDirty(true);
    EXPECT_EQ(config.Save(), 1);
    // The flag stays set after the failed save, so a later Save tries again.
    EXPECT_TRUE(config.IsDirty());
    EXPECT_TRUE(std::filesystem::is_directory(Folder() / "KeyMap.json"));
    // The temporary written before the failed rename is removed.
    EXPECT_FALSE(Folder().Exists("KeyMap.json.tmp"));

    // A folder that does not exist.
    config.SetFolder(Folder() / "no/such/folder");
    EXPECT_EQ(config.Save(), 1);

    // A good save replaces an existing file whole.
    std::filesystem::remove(Folder() / "KeyMap.json");
    // The old file is far longer than the new text, so the exact read below would show any
    // leftover tail.
    ASSERT_TRUE(Folder().Write("KeyMap.json", std::string(4096, ' ') + "{}"));
    // Points the configuration back at the fixture's folder after the missing one.
    config.SetFolder(Folder().Path());
    EXPECT_EQ(config.Save(), 0);
    EXPECT_EQ(Folder().Read("KeyMap.json"), "{\n\"Player0\":{\n\"A\":1\n}\n}");
}

TEST_F(JsonKeyConfigTest, FileNameAndPath)
{
    Json::JsonKeyConfig config;
    config.SetFolder("/save");
    config.SetFileName(u"KeyMap.json");
    EXPECT_EQ(config.GetFileName(), u"KeyMap.json");
    // GetPath joins folder and file name with one separator, since the folder was given without a
    // trailing slash.
    EXPECT_EQ(config.GetPath(), "/save/KeyMap.json");
    EXPECT_EQ(config.GetVersion(), 1);
    config.SetFileName(std::u16string(1000, u'a'));
    // A longer name is cut to kFileNameCapacity UTF-16 units.
    EXPECT_EQ(config.GetFileName().size(), Json::JsonObject::kFileNameCapacity);
}

} // namespace
