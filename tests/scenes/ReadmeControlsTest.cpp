// The controls table of README.md against what a freshly started game (no KeyMap.json) really
// does: every key and pad button that raises an action's input counter must be the ones the
// table names for it. A key changed in the table, or a default changed in the code without the
// table, fails here.
#include "support/StageSceneFixture.hpp"

#include "app/GameHooks.hpp"
#include "app/cInputFunc.hpp"
#include "brimel/input/InputDevices.hpp"
#include "brimel/input/KeyCode.hpp"
#include "platform/headless/HeadlessInput.hpp"
#include "scenes/KeyBindings.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace In = Brimel::Input;
using platform::headless::HeadlessPadSetup;
using platform::headless::HeadlessPadState;
using platform::headless::InputFrame;

struct TableRow
{
    std::string action;
    std::vector<std::string> keys; // the backticked names of the keyboard cell
    std::vector<std::string> pad;  // and of the pad cell
};

std::string Trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string> Backticked(const std::string& cell)
{
    std::vector<std::string> names;
    for (std::size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open)) {
        const std::size_t close = cell.find('`', open + 1);
        if (close == std::string::npos)
            break;
        names.push_back(cell.substr(open + 1, close - open - 1));
        open = close + 1;
    }
    return names;
}

// The table whose header is "| Action | Keyboard | Pad |"; empty when there is none.
std::vector<TableRow> ReadControlsTable(const std::string& path)
{
    std::ifstream file(path);
    std::vector<TableRow> rows;
    std::string line;
    bool inTable = false;
    while (std::getline(file, line)) {
        if (!inTable) {
            inTable = line.rfind("| Action | Keyboard | Pad |", 0) == 0;
            if (inTable)
                std::getline(file, line); // the alignment row
            continue;
        }
        if (line.empty() || line[0] != '|')
            break;
        std::vector<std::string> cells;
        std::stringstream split(line.substr(1));
        for (std::string cell; std::getline(split, cell, '|');)
            cells.push_back(cell);
        if (cells.size() < 3)
            break;
        rows.push_back({Trim(cells[0]), Backticked(cells[1]), Backticked(cells[2])});
    }
    return rows;
}

std::string Upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// A pad input a player can name: a button, or a direction control pushed up, down, left, right.
struct PadInput
{
    const char* name;
    std::vector<HeadlessPadState> pushes;
};

HeadlessPadState Button(int index)
{
    HeadlessPadState s;
    s.directInput.Buttons[static_cast<std::size_t>(index)] = 0x80;
    return s;
}

HeadlessPadState Pov(std::uint32_t hundredthsOfADegree)
{
    HeadlessPadState s;
    s.directInput.POV[0] = hundredthsOfADegree;
    return s;
}

HeadlessPadState Stick(int x, int y)
{
    HeadlessPadState s;
    s.directInput.X = x;
    s.directInput.Y = y;
    return s;
}

// A game controller as the SDL backend reports it: buttons in this order, the d-pad as the first
// hat, the left stick as the first two axes (y down).
std::vector<PadInput> ControllerInputs()
{
    std::vector<PadInput> inputs;
    const char* const buttons[] = {"A", "B", "X", "Y", "LB", "RB", "Back", "Start", "LS", "RS"};
    for (int i = 0; i < 10; ++i)
        inputs.push_back({buttons[i], {Button(i)}});
    inputs.push_back({"D-pad", {Pov(0), Pov(18000), Pov(27000), Pov(9000)}});
    inputs.push_back({"Left stick", {Stick(0, -1000), Stick(0, 1000), Stick(-1000, 0), Stick(1000, 0)}});
    return inputs;
}

class ReadmeControlsTest : public testsupport::StageSceneFixture
{
protected:
    void SetUp() override
    {
        StageSceneFixture::SetUp();
        if (IsSkipped())
            return;
        // Plugged in before the start, as the game reads its pads once.
        ASSERT_TRUE(Backend().HeadlessInputPart().ConnectPad(HeadlessPadSetup {.name = "Controller", .xinput = true}));
        ASSERT_TRUE(StartGame());
        // The pads start once the first frame is on screen.
        Frames(2);
        // The headless game binds look and pause to keys of its own after the start; the start's
        // key-map load, run again, gives back what a player's game has.
        RunHook(g_GameHooks.loadKeyConfig);
    }

    // The devices and the input channels of one frame, as the main loop runs them.
    void Frame(const InputFrame& frame)
    {
        Backend().HeadlessInputPart().QueueFrame(frame);
        In::UpdateInput();
        g_InputFunc.Update();
    }

    // Holds the input for a few frames, then lets everything go long enough for the sticky
    // counters to drop; whether the counter rose meanwhile.
    bool Raises(const InputFrame& held, const int& counter)
    {
        int highest = 0;
        for (int f = 0; f < 3; ++f) {
            Frame(held);
            highest = std::max(highest, counter);
        }
        InputFrame none;
        none.pads[0] = HeadlessPadState {};
        for (int f = 0; f < 3; ++f)
            Frame(none);
        return highest >= 1;
    }

    // Every named key whose press raises the counter.
    std::set<std::string> KeysRaising(const int& counter)
    {
        std::set<std::string> names;
        for (int code = 1; code <= 255; ++code) {
            const std::string_view name = KeyCodeToName(code);
            if (name != "unknown" && Raises(InputFrame {.keys = {code}}, counter))
                names.insert(std::string(name));
        }
        return names;
    }

    // Every pad input that raises the counters: a button one counter, a direction control each
    // of the four direction counters in turn.
    std::set<std::string> PadInputsRaising(const std::vector<const int*>& counters)
    {
        std::set<std::string> names;
        for (const PadInput& input : ControllerInputs()) {
            if (input.pushes.size() != counters.size())
                continue;
            bool all = true;
            for (std::size_t i = 0; i < counters.size(); ++i) {
                InputFrame frame;
                frame.pads[0] = input.pushes[i];
                all = Raises(frame, *counters[i]) && all;
            }
            if (all)
                names.insert(input.name);
        }
        return names;
    }
};

TEST_F(ReadmeControlsTest, TheTableNamesExactlyTheDefaultKeysAndButtonsOfEachAction)
{
    cInputFunc& in = g_InputFunc;
    const std::map<std::string, std::vector<const int*>> actions {
        {"Move", {&in.HoldUp, &in.HoldDown, &in.HoldLeft, &in.HoldRight}},
        {"Jump", {&in.HoldJump}},
        {"Drop or recall the decoy", {&in.HoldDecoy}},
        {"Look around", {&in.HoldLook}},
        {"Pause", {&in.HoldPause}},
        {"Decide", {&in.HoldDecide}},
        {"Cancel", {&in.HoldCancel}},
    };
    // The key configuration's names for the keys the table calls by their usual names.
    const std::map<std::string, std::string> keyNames {{"ENTER", "RETURN"}, {"ESC", "ESCAPE"}};

    const std::vector<TableRow> rows = ReadControlsTable(README_FILE);
    ASSERT_EQ(rows.size(), actions.size()) << "the controls table of " << README_FILE;
    std::set<std::string> seen;
    for (const TableRow& row : rows) {
        SCOPED_TRACE(row.action);
        const auto action = actions.find(row.action);
        ASSERT_NE(action, actions.end()) << "not an action this test knows";
        EXPECT_TRUE(seen.insert(row.action).second) << "twice in the table";
        const std::vector<const int*>& counters = action->second;

        // Keys: one set per counter, so Move lists up, down, left and right in that order.
        std::vector<std::string> expectedKeys;
        for (const int* counter : counters) {
            const std::set<std::string> keys = KeysRaising(*counter);
            expectedKeys.insert(expectedKeys.end(), keys.begin(), keys.end());
        }
        std::vector<std::string> tableKeys;
        for (const std::string& name : row.keys) {
            const auto alias = keyNames.find(Upper(name));
            tableKeys.push_back(alias != keyNames.end() ? alias->second : Upper(name));
        }
        if (counters.size() == 1)
            std::sort(tableKeys.begin(), tableKeys.end());
        EXPECT_EQ(tableKeys, expectedKeys) << "keyboard";

        const std::set<std::string> expectedPad = PadInputsRaising(counters);
        EXPECT_EQ(std::set<std::string>(row.pad.begin(), row.pad.end()), expectedPad) << "pad";
    }
}

} // namespace
