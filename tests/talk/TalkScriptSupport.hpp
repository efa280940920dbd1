// Shared pieces of the script tests: a 1920 x 1080 headless screen with a talk font in slot 1,
// a data folder mounted where the talk system looks for its scripts and pictures, scripts
// written with their byte-order mark, and frames stepped with keys held on the headless keyboard.
#pragma once

#include "TalkSession.hpp"
#include "TalkTestSupport.hpp"
#include "brimel/file/FileSystem.hpp"
#include "brimel/input/InputDevices.hpp"
#include "brimel/sprite/DrawQueue.hpp"
#include "game/GameLayer.hpp"
#include "talk/BasicADVLayer.hpp"
#include "talk/InputFunctionLayer.hpp"
#include "talk/zimzimADV.hpp"
#include "talk/zimzimADVDrawLayer.hpp"
#include "world/CharacterManager.hpp"

#include <string>
#include <vector>

namespace talktest {

inline constexpr char kBom[] = "\xEF\xBB\xBF";

// Keys of the default bindings and the ones these tests bind themselves.
inline constexpr int kKeyDecide = 0x2C;   // Z
inline constexpr int kKeyCancel = 0x2D;   // X (also fast-forward)
inline constexpr int kKeyUp = 0xC8;
inline constexpr int kKeyDown = 0xD0;
inline constexpr int kKeySkip = 0x01;     // Escape
inline constexpr int kKeyAuto = 0x39;     // Space
inline constexpr int kKeyCtrl = 0x1D;     // fast-forward
inline constexpr int kKeyHide = 0x23;     // H, bound by the tests
inline constexpr int kKeyBacklog = 0x30;  // B, bound by the tests
inline constexpr int kKeyReload = 0x3F;   // F5, bound by the tests

class TalkScriptFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Headless.SetUp();
        m_Talk.SetUp();
        StartScreen(1920, 1080);
        ASSERT_TRUE(Folder().Write("game/data/.keep", ""));
        System().SetCurrentFolder(Folder() / "game");
        Brimel::File::SetArchiveMountSlot(15, "data", "data.bin");
        Brimel::File::InitFileSystem();
        LoadTalkFont(1);
        BuildObjectPools();
        // Start-up scripts that do nothing, unless a test writes its own.
        WriteScript("talk/script/lib.lua", "");
        WriteScript("talk/script/regData.lua", "");
    }

    void TearDown() override
    {
        ClearDrawQueue();
        m_Talk.TearDown();
        m_Headless.TearDown();
    }

    platform::headless::HeadlessBackend& Backend() { return m_Headless.Backend(); }
    platform::headless::HeadlessSystem& System() { return m_Headless.System(); }
    platform::headless::HeadlessGraphics& Graphics() { return m_Headless.Graphics(); }
    const testsupport::TempFolder& Folder() const { return m_Headless.Folder(); }

    void StartScreen(int width = 640, int height = 480, std::uint32_t background = 0xFF000000u)
    {
        m_Talk.StartScreen(width, height, background);
    }
    void LoadTalkFont(int slot, const toolkit::JqvFont& font = TalkFont()) { m_Talk.LoadTalkFont(slot, font); }

    // A file under the mounted data folder; scripts get the byte-order mark unless told.
    void WriteData(const std::string& relative, const std::string& bytes)
    {
        ASSERT_TRUE(Folder().Write("game/data/" + relative, bytes));
    }
    void WriteScript(const std::string& relative, const std::string& source, bool mark = true)
    {
        WriteData(relative, (mark ? std::string(kBom) : std::string()) + source);
    }

    // The manager and its game talk layer, made now (which builds the Lua state), with the
    // hide, backlog and reload buttons bound to keys.
    zimzimADV& Talk()
    {
        ADVManager* manager = ADVManager::GetInstance();
        auto* layer = static_cast<zimzimADV*>(manager->Layer());
        InputFunctionLayer& input = *manager->InputLayer();
        if (input.Keys(static_cast<int>(eADVButton::Hide)).empty()) {
            input.AddKey(static_cast<int>(eADVButton::Hide), kKeyHide);
            input.AddKey(static_cast<int>(eADVButton::Backlog), kKeyBacklog);
            input.AddKey(static_cast<int>(eADVButton::Reload), kKeyReload);
        }
        return *layer;
    }

    // One talk frame with these keys down: input, update, draw, flush.
    void Frame(std::vector<int> keys = {})
    {
        Backend().HeadlessInputPart().QueueFrame(platform::headless::InputFrame {.keys = std::move(keys)});
        Brimel::Input::UpdateInput();
        ADVManager::GetInstance()->Update();
        ADVManager::GetInstance()->Draw();
        FlushDrawQueue();
        ClearDrawQueue();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Presses a key for one frame, then releases it for one.
    void Tap(int key)
    {
        Frame({key});
        Frame();
    }

    // Starts a script and runs its first frame.
    void Start(const std::string& relative, const std::string& source)
    {
        WriteScript(relative, source);
        Talk();
        ADVManager::GetInstance()->Start(relative);
        Frame();
    }

    // A Lua global of the talk state as a number (0 when missing).
    double Global(const char* name)
    {
        lua_State* L = Talk().LuaState();
        lua_getglobal(L, name);
        const double value = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return value;
    }

private:
    testsupport::HeadlessSession m_Headless;
    TalkSession m_Talk {m_Headless};
};

} // namespace talktest
