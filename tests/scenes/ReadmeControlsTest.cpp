// The controls section of README.md against what a freshly started game (no KeyMap.json) really
// does. Headless: every key and pad button that raises an action's input counter must be the
// ones the table names for it. On the SDL backend, with a game controller SDL makes up: each
// button and direction of the table's pad column does its action in the game, and the key
// configuration's pad set-up binds its rows and numbers its buttons as the README says. A key
// changed in the README, or a default changed in the code without the README, fails here.
#include "support/SdlWindowKeys.hpp"
#include "support/StageSceneFixture.hpp"
#include "support/TempFolder.hpp"

#include "actors/bodies/StageBodies.hpp"
#include "app/GameHooks.hpp"
#include "app/cInputFunc.hpp"
#include "brimel/EngineState.hpp"
#include "brimel/input/InputDevices.hpp"
#include "brimel/input/KeyCode.hpp"
#include "gamerun/LoadingWait.hpp"
#include "platform/OsServices.hpp"
#include "platform/Platform.hpp"
#include "platform/headless/HeadlessInput.hpp"
#include "platform/sdl/SdlBackend.hpp"
#include "platform/sdl/SdlSubsystemLock.hpp"
#include "scenes/KeyBindings.hpp"
#include "scenes/cKeyConfigMenu.hpp"
#include "scenes/cSettingsMenu.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <regex>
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

// ---- A game controller SDL makes up, in the game on the SDL backend ------------------------------

// One input of a game controller as SDL has it: a button held, or an axis pushed to a value.
struct ControllerPush
{
    int button = SDL_CONTROLLER_BUTTON_INVALID;
    int axis = SDL_CONTROLLER_AXIS_INVALID;
    Sint16 value = 0;
};

ControllerPush Pressed(SDL_GameControllerButton button) { return {.button = button}; }
ControllerPush Pushed(SDL_GameControllerAxis axis, Sint16 value) { return {.axis = axis, .value = value}; }

// The README's names of a controller's inputs as SDL's buttons and axes; a direction control is
// pushed up, down, left and right, in that order.
const std::map<std::string, std::vector<ControllerPush>>& ControllerPushes()
{
    static const std::map<std::string, std::vector<ControllerPush>> pushes {
        {"A", {Pressed(SDL_CONTROLLER_BUTTON_A)}},
        {"B", {Pressed(SDL_CONTROLLER_BUTTON_B)}},
        {"X", {Pressed(SDL_CONTROLLER_BUTTON_X)}},
        {"Y", {Pressed(SDL_CONTROLLER_BUTTON_Y)}},
        {"LB", {Pressed(SDL_CONTROLLER_BUTTON_LEFTSHOULDER)}},
        {"RB", {Pressed(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)}},
        {"Back", {Pressed(SDL_CONTROLLER_BUTTON_BACK)}},
        {"Start", {Pressed(SDL_CONTROLLER_BUTTON_START)}},
        {"LS", {Pressed(SDL_CONTROLLER_BUTTON_LEFTSTICK)}},
        {"RS", {Pressed(SDL_CONTROLLER_BUTTON_RIGHTSTICK)}},
        {"LT", {Pushed(SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MAX)}},
        {"RT", {Pushed(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MAX)}},
        {"D-pad",
         {Pressed(SDL_CONTROLLER_BUTTON_DPAD_UP), Pressed(SDL_CONTROLLER_BUTTON_DPAD_DOWN),
          Pressed(SDL_CONTROLLER_BUTTON_DPAD_LEFT), Pressed(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)}},
        {"Left stick",
         {Pushed(SDL_CONTROLLER_AXIS_LEFTY, SDL_JOYSTICK_AXIS_MIN),
          Pushed(SDL_CONTROLLER_AXIS_LEFTY, SDL_JOYSTICK_AXIS_MAX),
          Pushed(SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MIN),
          Pushed(SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MAX)}},
    };
    return pushes;
}

const char* const kDirections[] = {"up", "down", "left", "right"};

bool SameReading(const platform::DirectInputPadState& a, const platform::DirectInputPadState& b)
{
    return a.X == b.X && a.Y == b.Y && a.Z == b.Z && a.Rx == b.Rx && a.Ry == b.Ry && a.Rz == b.Rz && a.POV == b.POV
        && a.Buttons == b.Buttons;
}

// A game controller that SDL makes up: the game finds it among the joysticks and opens it as it
// opens a real one, and the test moves its buttons and axes. Attached before the game starts its
// pads; let go of before SDL ends.
class VirtualController
{
public:
    VirtualController() = default;
    VirtualController(const VirtualController&) = delete;
    VirtualController& operator=(const VirtualController&) = delete;
    ~VirtualController() { Detach(); }

    // False, with the reason, where SDL cannot make one.
    bool Attach(std::string& why)
    {
        const std::lock_guard lock(platform::sdl::SdlSubsystemLock());
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
            why = std::string("SDL's joystick subsystem does not start here: ") + SDL_GetError();
            return false;
        }
        m_SubsystemStarted = true;
        if (SDL_NumJoysticks() != 0) {
            why = "a joystick is connected here, which the game would take as its first pad";
            return false;
        }
        m_Device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                             SDL_CONTROLLER_BUTTON_MAX, 0);
        m_Joystick = m_Device >= 0 ? SDL_JoystickOpen(m_Device) : nullptr;
        if (!m_Joystick) {
            why = std::string("SDL makes no virtual game controller here: ") + SDL_GetError();
            return false;
        }
        Hold(nullptr);
        return true;
    }

    void Detach()
    {
        const std::lock_guard lock(platform::sdl::SdlSubsystemLock());
        if (m_Joystick)
            SDL_JoystickClose(m_Joystick);
        if (m_Device >= 0)
            SDL_JoystickDetachVirtual(m_Device);
        if (m_SubsystemStarted)
            SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        m_Joystick = nullptr;
        m_Device = -1;
        m_SubsystemStarted = false;
    }

    // Only `push` held from SDL's next look at the controller on (nothing at all with null). A
    // virtual controller's buttons and axes map one to one onto the game controller's; its
    // triggers rest at the low end of their axes.
    void Hold(const ControllerPush* push)
    {
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
            SDL_JoystickSetVirtualButton(m_Joystick, b, push && push->button == b ? SDL_PRESSED : SDL_RELEASED);
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
            const bool trigger = a == SDL_CONTROLLER_AXIS_TRIGGERLEFT || a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
            const Sint16 rest = trigger ? SDL_JOYSTICK_AXIS_MIN : 0;
            SDL_JoystickSetVirtualAxis(m_Joystick, a, push && push->axis == a ? push->value : rest);
        }
    }

private:
    bool m_SubsystemStarted = false;
    int m_Device = -1;
    SDL_Joystick* m_Joystick = nullptr;
};

// The README's key-configuration paragraph: which action each row the screen names for a pad
// stands for, the number its pad column shows for each button, and the numbers of the defaults.
struct PadRowsText
{
    std::vector<std::string> rows;
    std::vector<std::string> actions;
    std::map<std::string, int> numbers;
    std::vector<int> defaults;
};

// Every match of `pattern` in `text`, each as its groups (0 the whole match).
std::vector<std::vector<std::string>> MatchesOf(const std::string& text, const std::string& pattern)
{
    std::vector<std::vector<std::string>> out;
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
        std::vector<std::string> groups;
        for (const auto& group : *it)
            groups.push_back(group.str());
        out.push_back(groups);
    }
    return out;
}

PadRowsText ReadPadRows(const std::string& path)
{
    std::ifstream file(path);
    std::string paragraph;
    for (std::string line; std::getline(file, line);) {
        if (paragraph.empty() && line.rfind("To change the bindings", 0) != 0)
            continue;
        if (line.empty())
            break;
        paragraph += line + " ";
    }
    PadRowsText text;
    // "`A`, `B`, ... and `R1` are decide, cancel, ... and pause"
    const auto rows = MatchesOf(paragraph, R"(((?:`[^`]+`(?:, | and ))+`[^`]+`) are ([a-z]+(?:(?:, | and )[a-z]+)*))");
    if (!rows.empty()) {
        for (const auto& name : MatchesOf(rows[0][1], "`([^`]+)`"))
            text.rows.push_back(name[1]);
        for (const auto& word : MatchesOf(rows[0][2], "[a-z]+"))
            if (word[0] != "and")
                text.actions.push_back(word[0]);
    }
    // "0 `B`, 1 `A`, ..."
    for (const auto& numbered : MatchesOf(paragraph, R"((\d+) `([^`]+)`)"))
        text.numbers[numbered[2]] = std::stoi(numbered[1]);
    // "the defaults read 1 0 1 2 8 4"
    const auto defaults = MatchesOf(paragraph, R"(defaults read ((?:\d+ ){5}\d+))");
    if (!defaults.empty())
        for (const auto& number : MatchesOf(defaults[0][1], R"(\d+)"))
            text.defaults.push_back(std::stoi(number[0]));
    return text;
}

// The game as its binary runs it, on the SDL backend, with a made-up controller attached before
// the start: it plays from the test binary's folder, where the data set is generated, its save
// folder put aside for the run and back afterwards, so that it starts on the default bindings.
// Frames are real main-loop passes on the real clock; keys go in as SDL key events. Under the
// test run SDL_VIDEODRIVER=dummy lets it start without a display.
class VirtualControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(gamerun::HeadlessGame::DataBin()))
            GTEST_SKIP() << "no generated data.bin beside the test binary";
        // SDL drops a pad's presses while no window of the process has the focus, which a
        // player's window in front always has and the dummy video driver never gives.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        std::string why;
        if (!m_Controller.Attach(why))
            GTEST_SKIP() << why;

        m_SaveFolder = platform::os::ExecutableFolder() + "/save";
        if (std::filesystem::exists(m_SaveFolder)) {
            std::filesystem::copy(m_SaveFolder, m_Kept / "save", std::filesystem::copy_options::recursive);
            std::filesystem::remove_all(m_SaveFolder);
        }
        m_StartFolder = std::filesystem::current_path();
        platform::Uninstall();
        platform::sdl::InstallSdl();
        m_Installed = true;
        ResetGameProgram();
        PrepareApplication();
        m_Started = BeginGameMain();
        if (!m_Started)
            GTEST_SKIP() << "the SDL backend does not start here: " << platform::System().StartError();
        // The pads start once the first frame is on screen.
        for (int i = 0; i < 10 && In::GetPadCount() == 0; ++i)
            Frame();
        ASSERT_EQ(In::GetPadCount(), 1) << "the game did not find the controller";
        platform::XInputPadState xinput;
        ASSERT_TRUE(platform::Input().GetXInputState(0, xinput)) << "opened as a game controller";
    }

    void TearDown() override
    {
        if (m_Started)
            EndGameMain();
        if (m_Installed)
            ShutdownEngine();
        m_Controller.Detach();
        if (m_Installed) {
            platform::Uninstall();
            ResetApplicationState();
            g_GameHooks = GameHooks {};
            ResetEngineState();
        }
        SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
        if (!m_StartFolder.empty())
            std::filesystem::current_path(m_StartFolder);
        if (!m_SaveFolder.empty()) {
            std::filesystem::remove_all(m_SaveFolder);
            if (std::filesystem::exists(m_Kept / "save"))
                std::filesystem::copy(m_Kept / "save", m_SaveFolder, std::filesystem::copy_options::recursive);
        }
    }

    // One main-loop pass with these keys down, and the controller as it was last set.
    void Frame(const std::set<int>& keys = {}) { m_Keys.Frame(keys); }
    void Frames(int count, const std::set<int>& keys = {})
    {
        for (int i = 0; i < count; ++i)
            Frame(keys);
    }
    // A key held three frames and let go for three: its counter reads 1 once.
    void PressKey(int key)
    {
        Frames(3, {key});
        Frames(3);
    }
    // The same with a controller input; `each` runs after every frame.
    void Press(const ControllerPush& push, const std::function<void()>& each = [] {})
    {
        m_Controller.Hold(&push);
        for (int i = 0; i < 6; ++i) {
            if (i == 3)
                m_Controller.Hold(nullptr);
            Frame();
            each();
        }
    }

    // What the stage select does to play a stage, the stage's pictures waited for.
    void ToStage(int world, int stage)
    {
        gamerun::HeadlessGame::OpenStage(world, stage);
        ASSERT_TRUE(gamerun::WaitForLoading(&gamerun::HeadlessGame::StageReady, [this] { Frame(); }));
        Frames(12); // past the input lock of the entry
    }

    // Back to play in the stage, with the keys: out of the key configuration, the settings, the
    // pause list or the look around.
    void ToPlay()
    {
        for (int i = 0; i < 8; ++i) {
            if (g_StageScene.State == StageSceneState::Play)
                return;
            PressKey(g_StageScene.State == StageSceneState::LookAround ? kLook : In::KeyX);
        }
        ADD_FAILURE() << "the stage did not go back to play";
    }
    // The stage's pause list with its cursor on `row`, with the keys.
    void ToPauseList(int row)
    {
        ToPlay();
        PressKey(kPause);
        for (int i = 0; i < 5 && g_StageScene.PauseCursor != row; ++i)
            PressKey(In::KeyDown);
        EXPECT_TRUE(g_StageScene.State == StageSceneState::Pause && g_StageScene.PauseOverlayMode == 2
                    && g_StageScene.PauseCursor == row)
            << "the pause list's row " << row;
    }

    // Whether the push, held three frames and let go, does what the README's controls table calls
    // `action` (for Move, in `direction`, 0 up to 3 right), where the game does it.
    bool Does(const std::string& action, int direction, const ControllerPush& push)
    {
        cStageScene& scene = g_StageScene;
        if (action == "Move" && direction >= 2) { // the heroine walks
            ToPlay();
            const float x = cPlayerObj.x;
            Press(push);
            return direction == 2 ? cPlayerObj.x < x - 1.0f : cPlayerObj.x > x + 1.0f;
        }
        if (action == "Move") { // a cursor moves: the pause list's, from its middle row
            ToPauseList(2);
            Press(push);
            return scene.PauseCursor == (direction == 0 ? 1 : 3);
        }
        if (action == "Jump") {
            ToPlay();
            for (int i = 0; i < 60 && cPlayerObj.onGround == 0; ++i)
                Frame();
            const float y = cPlayerObj.y;
            float top = y;
            Press(push, [&top] { top = std::min(top, cPlayerObj.y); });
            return top < y - 4.0f;
        }
        if (action == "Drop or recall the decoy") {
            ToPlay();
            const bool out = cDecoiObj.active != 0;
            bool done = false;
            // Out already: called back (it flies home, then is gone); else dropped.
            const auto acted = [out] {
                return out ? cDecoiObj.active == 0 || cDecoiObj.decoyMode == 4 : cDecoiObj.active != 0;
            };
            Press(push, [&] { done = done || acted(); });
            return done;
        }
        if (action == "Look around") {
            ToPlay();
            Press(push);
            return scene.State == StageSceneState::LookAround;
        }
        if (action == "Pause") {
            ToPlay();
            Press(push);
            return scene.State == StageSceneState::Pause && scene.PauseOverlayMode == 2;
        }
        if (action == "Decide") { // on the pause list's settings row: the settings open
            ToPauseList(3);
            Press(push);
            return scene.State == StageSceneState::Pause && scene.PauseOverlayMode == 1;
        }
        if (action == "Cancel") { // on the pause list: back to play
            ToPauseList(0);
            Press(push);
            return scene.State == StageSceneState::Play;
        }
        ADD_FAILURE() << "not an action this test knows: " << action;
        return false;
    }

    // Each button and direction of the controls table's pad column does its action in a stage;
    // what SDL reads of the controller is the controller the headless test above presses, so the
    // exact sets that test finds hold for a real pad.
    void PlayThePadColumn()
    {
        const auto& pushes = ControllerPushes();
        for (const PadInput& input : ControllerInputs()) {
            SCOPED_TRACE(input.name);
            const auto found = pushes.find(input.name);
            ASSERT_NE(found, pushes.end());
            ASSERT_EQ(found->second.size(), input.pushes.size());
            for (std::size_t i = 0; i < input.pushes.size(); ++i) {
                m_Controller.Hold(&found->second[i]);
                Frame();
                platform::DirectInputPadState read;
                ASSERT_TRUE(platform::Input().GetDirectInputState(0, read));
                EXPECT_TRUE(SameReading(read, input.pushes[i].directInput)) << "push " << i;
            }
        }
        m_Controller.Hold(nullptr);

        ToStage(1, 1);
        const std::vector<TableRow> rows = ReadControlsTable(README_FILE);
        ASSERT_FALSE(rows.empty()) << "the controls table of " << README_FILE;
        for (const TableRow& row : rows) {
            const bool move = row.action == "Move";
            for (const std::string& name : row.pad) {
                SCOPED_TRACE(row.action + ": " + name);
                const auto found = pushes.find(name);
                ASSERT_NE(found, pushes.end()) << "not a control of a game controller";
                ASSERT_EQ(found->second.size(), move ? 4u : 1u);
                for (std::size_t i = 0; i < found->second.size(); ++i)
                    EXPECT_TRUE(Does(row.action, move ? static_cast<int>(i) : -1, found->second[i]))
                        << (move ? kDirections[i] : "");
            }
        }
    }

    // The key configuration set up twice by the pad, a button for each row: the numbers the pad
    // column shows and the actions of the rows are the README's.
    void SetUpThePadRowByRow()
    {
        const PadRowsText readme = ReadPadRows(README_FILE);
        // The rows of a pad's set-up as the screen names them, top to bottom: its steps 4 to 9.
        const std::vector<std::string> screenRows {"A", "B", "X", "Y", "L1", "R1"};
        ASSERT_EQ(readme.rows, screenRows) << "the README's key configuration paragraph names the screen's rows";
        ASSERT_EQ(readme.actions.size(), screenRows.size());
        std::vector<int> defaults;
        for (int step = 4; step <= 9; ++step)
            defaults.push_back(In::PadButtonMap[0][static_cast<std::size_t>(KeyConfigStepToSlot(step))]);
        EXPECT_EQ(defaults, readme.defaults) << "the pad column's numbers for the default bindings";

        // Two set-ups, each giving the six rows buttons of their own: every button the README
        // numbers is taken once. The second set-up's buttons are then played.
        const std::array<std::array<std::string, 6>, 2> setUps {{{"LB", "LT", "RT", "LS", "RS", "Back"},
                                                                {"Y", "X", "RB", "Start", "A", "B"}}};
        std::set<std::string> pressed;
        for (const auto& buttons : setUps)
            pressed.insert(buttons.begin(), buttons.end());
        std::set<std::string> numbered;
        for (const auto& [name, number] : readme.numbers)
            numbered.insert(name);
        EXPECT_EQ(numbered, pressed) << "the README numbers the buttons a pad's rows can take";

        const auto& pushes = ControllerPushes();
        ToStage(1, 1);
        ToPauseList(3);
        PressKey(In::KeyZ);
        PressKey(In::KeyDown);
        PressKey(In::KeyDown);
        PressKey(In::KeyZ);
        ASSERT_TRUE(g_SettingsMenu.keyConfigOpen);
        for (const auto& buttons : setUps) {
            SCOPED_TRACE(buttons[0] + "...");
            for (int i = 0; i < 3 && g_KeyConfigMenu.row != cKeyConfigMenu::kRowConfigure; ++i)
                PressKey(In::KeyDown);
            PressKey(In::KeyZ);
            ASSERT_TRUE(g_KeyConfigMenu.running);
            // A pad's button as the first press: that pad, from the decide row on.
            Press(pushes.at("Y")[0]);
            ASSERT_EQ(g_KeyConfigMenu.step, 4);
            EXPECT_EQ(In::PlayerPadIndex[0], 0);
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                SCOPED_TRACE(screenRows[i] + ": " + buttons[i]);
                Press(pushes.at(buttons[i])[0]);
                const int slot = KeyConfigStepToSlot(static_cast<int>(i) + 4);
                EXPECT_EQ(In::PadButtonMap[0][static_cast<std::size_t>(slot)], readme.numbers.at(buttons[i]))
                    << "the number the pad column shows";
            }
            EXPECT_FALSE(g_KeyConfigMenu.running);
        }
        ToPlay();

        // Each row's button does the action the README says the row stands for; the directions are
        // the pad's own still.
        const std::map<std::string, std::string> actions {{"decide", "Decide"}, {"cancel", "Cancel"},
                                                          {"jump", "Jump"},     {"decoy", "Drop or recall the decoy"},
                                                          {"look", "Look around"}, {"pause", "Pause"}};
        for (std::size_t i = 0; i < screenRows.size(); ++i) {
            SCOPED_TRACE(screenRows[i] + " is " + readme.actions[i] + ", on " + setUps[1][i]);
            ASSERT_TRUE(actions.contains(readme.actions[i])) << "not an action of the controls table";
            EXPECT_TRUE(Does(actions.at(readme.actions[i]), -1, pushes.at(setUps[1][i])[0]));
        }
        EXPECT_TRUE(Does("Move", 3, pushes.at("D-pad")[3]));
        EXPECT_TRUE(Does("Move", 2, pushes.at("Left stick")[2]));
    }

    static constexpr int kLook = In::KeyC;  // the default bindings' look and pause keys
    static constexpr int kPause = In::KeyV;

    VirtualController m_Controller;

private:
    testsupport::TempFolder m_Kept;
    std::filesystem::path m_SaveFolder;
    std::filesystem::path m_StartFolder;
    bool m_Installed = false;
    bool m_Started = false;
    testsupport::SdlWindowKeys m_Keys {{{In::KeyZ, SDL_SCANCODE_Z},
                                        {In::KeyX, SDL_SCANCODE_X},
                                        {kLook, SDL_SCANCODE_C},
                                        {kPause, SDL_SCANCODE_V},
                                        {In::KeyUp, SDL_SCANCODE_UP},
                                        {In::KeyDown, SDL_SCANCODE_DOWN}}};
};

// Both parts in one game: two tests running at once would share the test binary's save folder.
TEST_F(VirtualControllerTest, ThePadColumnAndThePadSetUpDoWhatTheReadmeSays)
{
    PlayThePadColumn();
    if (HasFatalFailure())
        return;
    SetUpThePadRowByRow();
}

} // namespace
