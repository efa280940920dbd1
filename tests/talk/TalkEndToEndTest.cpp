// The talk system from the game's start with the generated data set: the start builds the Lua
// state from the generated start-up scripts, the demo talk runs through ADVManager::Start,
// Update and Draw to IsFinished with a player pressing keys, and its draw commands, music and
// sounds are checked; key moments are drawn at the 1920 x 1080 layout into a contact sheet. A
// script that fails prints its report, and the game goes on; a start-up script that would hold
// the game stops when the game is told to quit, and the game shuts down.
#include "TalkScriptSupport.hpp"
#include "talk/ScriptLimits.hpp"
#include "app/AppGlobals.hpp"
#include "app/FrameStep.hpp"
#include "app/cBgmManager.hpp"
#include "app/cSEManager.hpp"
#include "brimel/resource/AsyncLoadResourceList.hpp"
#include "common/PngWriter.hpp"
#include "platform/AsyncLoad.hpp"
#include "platform/QuitSignal.hpp"
#include "support/LayoutPicture.hpp"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>

namespace {

using namespace talktest;
using platform::DrawQuadRequest;

std::filesystem::path GeneratedData() { return BinaryFolder() / "data.bin"; }

// A key moment: its draw requests and its picture at a third of the layout's size.
struct Moment
{
    const char* name;
    std::vector<DrawQuadRequest> quads;
    std::vector<std::uint32_t> thumbnail; // 640 x 360
};

class TalkEndToEndTest : public TalkFixture
{
protected:
    void SetUp() override
    {
        TalkFixture::SetUp();
        if (!std::filesystem::exists(GeneratedData()))
            GTEST_SKIP() << "no generated data.bin beside the test binary";
        std::filesystem::create_symlink(GeneratedData(), Folder() / "data.bin");
        System().SetVirtualCurrentFolder(true);
        System().SetDesktopSize(800, 600);
    }

    void TearDown() override
    {
        m_Sounds.FinishWithin(2000);
        TalkFixture::TearDown();
    }

    // Runs the game; every title frame calls step (frame number) until it asks to stop.
    int RunGame(const std::function<bool(int)>& step)
    {
        int frame = 0;
        // Frames are checked by their draw requests; only the key moments are drawn, below.
        Graphics().SetRasterise(false);
        g_GameHooks.updateTitle = [&] {
            if (!step(frame++) || frame > 6000)
                g_QuitRequested = true;
        };
        return ApplicationMain();
    }

    // One talk frame inside the game's loop: step, draw, flush, present.
    void TalkFrame()
    {
        const std::size_t before = Graphics().Quads().size();
        ADVManager::GetInstance()->Update();
        ADVManager::GetInstance()->Draw();
        FlushDrawQueue();
        m_LastQuads.assign(Graphics().Quads().begin() + static_cast<std::ptrdiff_t>(before), Graphics().Quads().end());
        ClearDrawQueue();
        PresentFrame();
    }

    void QueueKeys(std::vector<int> keys)
    {
        Backend().HeadlessInputPart().QueueFrame(platform::headless::InputFrame {.keys = std::move(keys)});
    }

    // The talk's sounds belong to the stage's common set, which a stage entry loads.
    void LoadStageSounds()
    {
        cSEManager::QueueStageCommonSet(m_Sounds);
        m_Sounds.FinishWithin(5000);
        platform::WaitForLoadingThread();
    }

    int PlayCount(const char* path) { return Backend().HeadlessAudioPart().PlayCount(path); }

    // The quads of a frame drawn again at the talk's 1920 x 1080 layout.
    std::vector<std::uint32_t> Rasterise(const std::vector<DrawQuadRequest>& quads)
    {
        return testsupport::RasteriseAtLayout(Graphics(), quads).pixels;
    }

    // The frame at a third of the layout's size: the average of each 3 x 3 block.
    std::vector<std::uint32_t> Thumbnail(const std::vector<DrawQuadRequest>& quads)
    {
        const std::vector<std::uint32_t> pixels = Rasterise(quads);
        std::vector<std::uint32_t> small(640u * 360u);
        for (int y = 0; y < 360; ++y)
            for (int x = 0; x < 640; ++x) {
                std::uint32_t r = 0, g = 0, b = 0;
                for (int j = 0; j < 3; ++j)
                    for (int i = 0; i < 3; ++i) {
                        const std::uint32_t p = pixels[static_cast<std::size_t>(y * 3 + j) * 1920 + x * 3 + i];
                        r += (p >> 16) & 0xFFu;
                        g += (p >> 8) & 0xFFu;
                        b += p & 0xFFu;
                    }
                small[static_cast<std::size_t>(y) * 640 + x] = 0xFF000000u | (r / 9) << 16 | (g / 9) << 8 | (b / 9);
            }
        return small;
    }

    // Three moments to a row.
    void WriteContactSheet(const std::vector<Moment>& moments, const std::string& name)
    {
        const int rows = static_cast<int>((moments.size() + 2) / 3);
        platform::Bitmap sheet;
        sheet.width = 640 * 3;
        sheet.height = 360 * rows;
        sheet.pixels.assign(static_cast<std::size_t>(sheet.width) * static_cast<std::size_t>(sheet.height),
                            0xFF202020u);
        for (std::size_t m = 0; m < moments.size(); ++m) {
            const int ox = static_cast<int>(m % 3) * 640;
            const int oy = static_cast<int>(m / 3) * 360;
            for (int y = 0; y < 360; ++y)
                for (int x = 0; x < 640; ++x)
                    sheet.pixels[static_cast<std::size_t>(oy + y) * sheet.width + ox + x]
                        = moments[m].thumbnail[static_cast<std::size_t>(y) * 640 + x];
        }
        const std::filesystem::path shots = BinaryFolder() / "screenshots";
        std::filesystem::create_directories(shots);
        ASSERT_TRUE(toolkit::WritePngFile((shots / name).string(), sheet));
    }

    static bool HasQuadOfSize(const std::vector<DrawQuadRequest>& quads, int w, int h)
    {
        return std::any_of(quads.begin(), quads.end(),
                           [&](const DrawQuadRequest& q) { return q.srcWidth == w && q.srcHeight == h; });
    }

    Brimel::Resource::AsyncLoadResourceList m_Sounds;
    std::vector<DrawQuadRequest> m_LastQuads;
};

TEST_F(TalkEndToEndTest, DemoTalkFromTheGameStartToItsEnd)
{
    struct Seen
    {
        bool stateBuilt = false;
        std::vector<std::string> charas;
        int startFrame = -1;
        int finishedFrame = -1;
        int firstKind = 0;
        int choiceRows = 0;
        bool sawTwoNamePlates = false;
        bool sawAutoState = false;
        bool sawEndingMode = false;
        int maxBacklog = 0;
        std::size_t peakScriptBytes = 0;
        long long mostScriptInstructions = 0;
    } seen;
    std::vector<Moment> moments;
    const auto capture = [&](const char* name) {
        if (std::none_of(moments.begin(), moments.end(), [&](const Moment& m) { return std::string(m.name) == name; }))
            moments.push_back({name, m_LastQuads, Thumbnail(m_LastQuads)});
    };

    const int code = RunGame([&](int frame) {
        ADVManager* manager = ADVManager::GetInstance();
        auto* talk = static_cast<zimzimADV*>(manager->Layer());
        if (frame == 0) {
            seen.stateBuilt = talk && talk->LuaState();
            for (const auto& [id, data] : talk->CharaTable())
                seen.charas.push_back(id);
            std::sort(seen.charas.begin(), seen.charas.end());
            LoadStageSounds();
            manager->Start("talk/script/demo.lua");
            seen.startFrame = frame;
        }
        TalkFrame();
        if (frame == 0)
            seen.firstKind = cBgmManager::CurrentKind;
        if (manager->IsFinished()) {
            seen.peakScriptBytes = talk->Limits().PeakBytes();
            seen.mostScriptInstructions = talk->Limits().MostInstructionsInARun();
            seen.finishedFrame = frame;
            return false;
        }
        zimzimADVDrawLayer& layer = talk->GameDrawLayer();
        seen.maxBacklog = std::max(seen.maxBacklog, static_cast<int>(talk->Backlog().size()));
        // Fully revealed: only the wait after the message is left.
        const bool shown = layer.CurrentMessage()
            && layer.CurrentMessage()->RevealCounter() < talk->MessageSetting().AfterMessageWait;
        // Key moments, each once, when its message is fully shown.
        if (shown && talk->Backlog().size() == 2)
            capture("two charas, the owl mirrored");
        if (shown && talk->Backlog().size() == 5 && frame % 5 == 0)
            capture("the moon piece");
        if (shown && layer.NamePlateCount() == 2) {
            seen.sawTwoNamePlates = true;
            capture("two speakers");
        }
        if (talk->InputState() == BasicADVLayer::kStateChoice && talk->Selection() == 1)
            capture("the choice");
        if (talk->InputState() == BasicADVLayer::kStateScriptAuto) {
            seen.sawAutoState = true;
            if (shown)
                capture("night, auto mode");
        }
        if (layer.WindowMode() == 1) {
            seen.sawEndingMode = true;
            if (shown)
                capture("the ending layout");
        }
        // The player: picks the second choice, else taps decide every eighth frame.
        std::vector<int> keys;
        if (talk->InputState() == BasicADVLayer::kStateChoice) {
            seen.choiceRows = static_cast<int>(layer.ChoiceRows().size());
            if (frame % 4 == 0)
                keys.push_back(talk->Selection() == 1 ? kKeyDecide : kKeyUp);
        } else if (frame % 8 == 0) {
            keys.push_back(kKeyDecide);
        }
        QueueKeys(keys);
        return true;
    });

    EXPECT_EQ(code, 0);
    EXPECT_TRUE(seen.stateBuilt) << "the game start ran lib.lua and regData.lua";
    EXPECT_EQ(seen.charas, (std::vector<std::string> {"mira", "miraCloak", "toto"}));
    ASSERT_GT(seen.finishedFrame, 0) << "the demo talk reached its end";
    EXPECT_EQ(seen.firstKind, 21) << "the town's music from the first frame";
    EXPECT_EQ(cBgmManager::CurrentKind, 22);
    EXPECT_EQ(PlayCount("BGM/town00.ogg"), 1);
    EXPECT_EQ(PlayCount("BGM/epiloguetalk.ogg"), 1);
    // playSE(0), and the choice's cursor move and decide, whose sound kinds are 0 as well.
    EXPECT_EQ(PlayCount("SE/stageclear.wav"), 3);
    EXPECT_EQ(PlayCount("SE/floorbrake.wav"), 1) << "playSE(1)";
    EXPECT_EQ(seen.choiceRows, 2);
    EXPECT_TRUE(seen.sawTwoNamePlates);
    EXPECT_TRUE(seen.sawAutoState);
    EXPECT_TRUE(seen.sawEndingMode);
    EXPECT_GE(seen.maxBacklog, 12);
    // The talk scripts' bounds leave the demo talk plenty of room (it takes about 80 KB and at
    // most a few hundred instructions between pauses).
    EXPECT_GT(seen.peakScriptBytes, 0u);
    EXPECT_LT(seen.peakScriptBytes, ScriptLimits::kMemoryBytes / 100);
    EXPECT_LT(seen.mostScriptInstructions, ScriptLimits::kInstructionsPerRun / 1000);

    ASSERT_GE(moments.size(), 5u);
    const auto& first = moments.front().quads;
    EXPECT_TRUE(HasQuadOfSize(first, 1552, 279)) << "the window frame";
    EXPECT_TRUE(HasQuadOfSize(first, 1280, 720)) << "the background";
    EXPECT_TRUE(HasQuadOfSize(first, 360, 640)) << "Mira's body template";
    EXPECT_TRUE(HasQuadOfSize(first, 120, 100)) << "a face cut from her sheet";
    EXPECT_TRUE(HasQuadOfSize(first, 300, 620)) << "the owl's whole face";
    const auto mirrored = std::count_if(first.begin(), first.end(), [](const DrawQuadRequest& q) {
        return q.srcWidth == 300 && q.x[0] > q.x[1];
    });
    EXPECT_EQ(mirrored, 1) << "the owl faces Mira";

    WriteContactSheet(moments, "talk_demo_contact_sheet.png");
}

TEST_F(TalkEndToEndTest, AScriptErrorShowsItsReportAndTheGameGoesOn)
{
    ASSERT_TRUE(Folder().Write("data/talk/script/broken.lua",
                               std::string(kBom) + "local adv = g_ADVObject\nadv:message(mira, 'hello')\n"
                                                   "adv:active('nobody', 9)\n"));
    std::string printed;
    int finishedAt = -1;
    int framesAfter = 0;
    const int code = RunGame([&](int frame) {
        ADVManager* manager = ADVManager::GetInstance();
        if (frame == 0) {
            static_cast<zimzimADV*>(manager->Layer())->active("mira", 0, 0);
            testing::internal::CaptureStdout();
            manager->Start("talk/script/broken.lua");
        }
        TalkFrame();
        if (frame == 0)
            QueueKeys({kKeyCtrl});
        if (finishedAt < 0 && manager->IsFinished()) {
            finishedAt = frame;
            printed = testing::internal::GetCapturedStdout();
        }
        if (finishedAt >= 0)
            ++framesAfter;
        return framesAfter < 30 && frame < 600;
    });
    EXPECT_EQ(code, 0);
    ASSERT_GE(finishedAt, 0);
    EXPECT_NE(printed.find("ERROR: talk/script/broken.lua:3: Invalid position No: 9"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Backtrace:\n#1 -- (called at line 3 in talk/script/broken.lua)"), std::string::npos)
        << printed;
    EXPECT_EQ(framesAfter, 30) << "the game went on";
    const std::string log = Folder().Read("save/Log.txt");
    EXPECT_NE(log.find("talk script: ERROR: talk/script/broken.lua:3: Invalid position No: 9"), std::string::npos);
}

TEST_F(TalkEndToEndTest, TheEnglishDataFolderSwitchesTheScriptsToEnglish)
{
    std::filesystem::create_symlink(BinaryFolder() / "data_en", Folder() / "data_en");
    System().SetCurrentFolder(Folder().Path());
    Brimel::File::SetArchiveMountSlot(12, "data_en", "data_en.bin");
    Brimel::File::SetArchiveMountSlot(15, "", "data.bin");
    Brimel::File::InitFileSystem();
    StartScreen(1920, 1080);
    auto* talk = static_cast<zimzimADV*>(ADVManager::GetInstance()->Layer());
    ASSERT_NE(talk->LuaState(), nullptr);
    lua_getglobal(talk->LuaState(), "TALK_LANG");
    EXPECT_STREQ(lua_tostring(talk->LuaState(), -1), "en");
    lua_pop(talk->LuaState(), 1);
    EXPECT_EQ(talk->CharaTable().at("mira").displayName, "<tume>Mira</tume>");
    EXPECT_EQ(talk->CharaTable().at("toto").displayName, "<tume>Toto</tume>");
}

// SIGINT and SIGTERM handled as the game's entry handles them, for one test; the test process's
// own handling comes back after it.
class QuitSignalHandling
{
public:
    QuitSignalHandling()
    {
        sigaction(SIGINT, nullptr, &m_Interrupt);
        sigaction(SIGTERM, nullptr, &m_Terminate);
        platform::InstallQuitSignalHandlers();
    }
    ~QuitSignalHandling()
    {
        sigaction(SIGINT, &m_Interrupt, nullptr);
        sigaction(SIGTERM, &m_Terminate, nullptr);
        platform::ClearQuitSignal();
    }
    QuitSignalHandling(const QuitSignalHandling&) = delete;
    QuitSignalHandling& operator=(const QuitSignalHandling&) = delete;

private:
    struct sigaction m_Interrupt {};
    struct sigaction m_Terminate {};
};

TEST_F(TalkEndToEndTest, AStartUpScriptThatWouldHoldTheGameEndsWhenTheGameIsToldToQuit)
{
    // Put first in lib.lua (data_win is searched before data.bin), the line would hold the game
    // for ever without its bounds; SIGTERM is there when the game starts and the script runs.
    ASSERT_TRUE(Folder().Write("data_win/talk/script/lib.lua",
                               std::string(kBom)
                                   + "xpcall(function() while true do end end, function() while true do end end)\n"));
    QuitSignalHandling quitSignals;
    std::raise(SIGTERM);
    ASSERT_TRUE(platform::QuitSignalled());
    testing::internal::CaptureStdout();
    const int code = RunGame([](int) { return false; });
    const std::string printed = testing::internal::GetCapturedStdout();

    EXPECT_EQ(code, 0) << "saves written";
    const std::string report = "ERROR: talk/script/lib.lua:1: the script was stopped: the game is quitting";
    EXPECT_NE(printed.find(report + "\n\nBacktrace:\n"), std::string::npos) << printed;
    const std::string log = Folder().Read("save/Log.txt");
    EXPECT_NE(log.find("talk script: " + report), std::string::npos) << log;
    EXPECT_NE(log.find("main loop ended; shutting down"), std::string::npos) << log;
    EXPECT_TRUE(Folder().Exists("save/globalsave.dat"));
}

} // namespace
