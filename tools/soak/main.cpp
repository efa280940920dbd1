// Soak: the whole game run headless on the virtual clock for a long stretch of game time, as a
// restless player would use it: the title left idle until its attract demo has shown all four
// demo stages, then the game started, the stage select's board walked, and every stage of the
// data set played with random held keys (seeded, so a run can be repeated), back to the title
// through the pause menu, again and again. It reports frames per second (the rasteriser off),
// peak resident memory and the resident memory at the end of each cycle, and fails when the
// game stops or memory keeps growing after the first cycle. A benchmark-style tool: not run by
// the tests.
//
// usage: soak --data <tools/data> [--frames 216000] [--seed 1] [--stage-frames 1200] [--verbose]
#include "app/AppGlobals.hpp"
#include "brimel/input/InputDevices.hpp"
#include "common/HeadlessSandbox.hpp"
#include "gamerun/HeadlessGame.hpp"
#include "gamerun/RouteScript.hpp"
#include "scenes/cStageScene.hpp"
#include "scenes/cStageSelectScene.hpp"
#include "scenes/cTitleScene.hpp"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Logical buttons of the key map, player 0.
enum Button : int
{
    Up = 0,
    Down = 1,
    Left = 2,
    Right = 3,
    Decide = 4,
    Cancel = 5,
    Jump = 6,
    Decoy = 7,
    Pause = 9,
};

int KeyOf(Button b) { return Brimel::Input::KeyboardKeyMap[0][static_cast<std::size_t>(b)]; }

// Resident and peak resident memory in KiB, from the kernel's account of this process.
long StatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    return -1;
}

// The bytes malloc has handed out and not had back, in KiB: what the game holds, without the
// allocator's own slack.
long HeapInUseKiB() { return static_cast<long>(mallinfo2().uordblks / 1024); }

class Soak
{
public:
    // A demo starts after 600 idle title frames and lasts at most 2800 frames and its wipes.
    static constexpr long kDemoWaitLimit = 6000;

    // verbose: a line for each change of scene or title state.
    Soak(gamerun::HeadlessGame& game, long frames, unsigned seed, bool verbose)
        : m_Game(game), m_Limit(frames), m_Verbose(verbose), m_Random(seed)
    {
    }

    bool Done() const { return m_Frames >= m_Limit || m_Stopped; }
    long Frames() const { return m_Frames; }
    bool Stopped() const { return m_Stopped; }

    bool Frame(const std::set<int>& keys = {})
    {
        if (Done())
            return false;
        if (!m_Game.Frame(keys))
            m_Stopped = true;
        ++m_Frames;
        if (m_Verbose && (g_GameScene != m_LastScene || g_TitleScene.State != m_LastTitleState)) {
            std::printf("  frame %ld: scene %d, title state %d, stage %d-%d\n", m_Frames, g_GameScene,
                        g_TitleScene.State, g_StageScene.World, g_StageScene.Stage);
            m_LastScene = g_GameScene;
            m_LastTitleState = g_TitleScene.State;
        }
        // Pictures load on the loading thread in wall time while the frames run on the virtual
        // clock: give it the time a real frame would, or a scene waits thousands of frames.
        if (Loading())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return !m_Stopped;
    }

    // Holds `b` for two frames (a press the game counts) and lets go for `after` frames.
    void Press(Button b, int after = 10)
    {
        Frame({KeyOf(b)});
        Frame({KeyOf(b)});
        for (int i = 0; i < after && !Done(); ++i)
            Frame();
    }

    // Frames until the top-level scene is `scene`, at most `limit`.
    void WaitFor(int scene, int limit)
    {
        for (int i = 0; i < limit && !Done() && g_GameScene != scene; ++i)
            Frame();
    }

    // The title left alone until the attract demo has started `demos` times and come back.
    // False when a demo does not start in time.
    bool AttractDemos(int demos)
    {
        int started = 0;
        std::int32_t last = g_TitleScene.State;
        long lastStart = m_Frames;
        while (!Done()) {
            if (m_Frames - lastStart > kDemoWaitLimit)
                return false;
            Frame();
            const std::int32_t now = g_TitleScene.State;
            if (now == TitleState::AttractDemo && last != TitleState::AttractDemo) {
                ++started;
                lastStart = m_Frames;
            }
            last = now;
            if (started >= demos && g_GameScene == eGameScene::Title && now != TitleState::AttractDemo)
                return true;
        }
        return true;
    }

    // Start from the title menu's first row, then the board walked at random and a stage chosen
    // on it and played for a while.
    // True when a stage was entered from the board.
    bool StageSelect(int boardFrames, int stageFrames)
    {
        for (int tries = 0; tries < 10 && !Done() && g_GameScene != eGameScene::StageSelect; ++tries) {
            Press(Decide);
            WaitFor(eGameScene::StageSelect, 240);
        }
        ForgetHeldKeys();
        for (int i = 0; i < boardFrames && !Done() && g_GameScene == eGameScene::StageSelect; ++i)
            Frame(RandomKeys({Up, Down, Left, Right}));
        for (int tries = 0; tries < 10 && !Done() && g_GameScene == eGameScene::StageSelect; ++tries) {
            Press(Decide);
            WaitFor(eGameScene::Stage, 240);
        }
        if (g_GameScene != eGameScene::Stage)
            return false;
        PlayRandomly(stageFrames);
        return true;
    }

    // Every stage, entered as the stage select enters one, played with random keys.
    void EveryStage(const std::vector<gamerun::StageSource>& stages, int stageFrames)
    {
        for (const gamerun::StageSource& s : stages) {
            if (Done())
                return;
            g_GameScene = eGameScene::Stage;
            gamerun::HeadlessGame::OpenStage(s.world, s.stage);
            PlayRandomly(stageFrames);
        }
    }

    // Back to the title through the pause menu's third row (a cleared stage through its result
    // and the board).
    bool QuitToTitle()
    {
        for (int tries = 0; tries < 10 && !Done() && g_GameScene != eGameScene::Title; ++tries) {
            if (g_GameScene == eGameScene::Stage && g_StageScene.State == StageSceneState::Play) {
                Press(Pause, 30); // the pause list opens on its first row
                Press(Down, 8);
                Press(Down, 8);
                Press(Decide, 30);
            } else if (g_GameScene == eGameScene::Stage && g_StageScene.State == StageSceneState::Goal) {
                Press(Decide, 60);
            } else if (g_GameScene == eGameScene::StageSelect) {
                Press(Cancel, 30);
            } else if (g_GameScene != eGameScene::Stage) {
                Press(Decide, 30);
            }
            for (int i = 0; i < 300 && !Done() && g_GameScene != eGameScene::Title; ++i)
                Frame();
        }
        return g_GameScene == eGameScene::Title;
    }

private:
    static bool Loading()
    {
        switch (g_GameScene) {
        case eGameScene::Title: return !g_TitleScene.AssetsReady;
        case eGameScene::StageSelect: return !g_StageSelectScene.AssetsReady;
        case eGameScene::Stage: return !g_StageScene.AssetsReady;
        default: return false;
        }
    }

    // A random set of held buttons from `pool`, kept for a random 4 to 40 frames.
    std::set<int> RandomKeys(std::initializer_list<Button> pool)
    {
        if (m_HoldLeft-- > 0)
            return m_Held;
        m_HoldLeft = std::uniform_int_distribution<int>(4, 40)(m_Random);
        m_Held.clear();
        for (const Button b : pool)
            if (std::uniform_int_distribution<int>(0, 2)(m_Random) == 0)
                m_Held.insert(KeyOf(b));
        // Left with right (or up with down) held together means neither to the game.
        if (m_Held.contains(KeyOf(Left)) && m_Held.contains(KeyOf(Right)))
            m_Held.erase(KeyOf(Left));
        if (m_Held.contains(KeyOf(Up)) && m_Held.contains(KeyOf(Down)))
            m_Held.erase(KeyOf(Up));
        return m_Held;
    }

    // The keys held in a stage include jump and decoy, which share their keys with decide and
    // cancel: a menu must not see them still held.
    void ForgetHeldKeys()
    {
        m_Held.clear();
        m_HoldLeft = 0;
    }

    void PlayRandomly(int frames)
    {
        for (int i = 0; i < frames && !Done() && g_GameScene == eGameScene::Stage; ++i)
            Frame(RandomKeys({Up, Down, Left, Right, Jump, Jump, Decoy}));
        ForgetHeldKeys();
    }

    gamerun::HeadlessGame& m_Game;
    long m_Limit;
    bool m_Verbose;
    long m_Frames = 0;
    bool m_Stopped = false;
    std::mt19937 m_Random;
    std::set<int> m_Held;
    int m_HoldLeft = 0;
    int m_LastScene = -1;
    std::int32_t m_LastTitleState = -2;
};

} // namespace

int main(int argc, char** argv)
{
    std::string data;
    long frames = 216'000;
    unsigned seed = 1;
    int stageFrames = 1200;
    bool verbose = false;
    bool known = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--verbose") {
            verbose = true;
            continue;
        }
        if (i + 1 >= argc) {
            known = false;
            break;
        }
        if (arg == "--data")
            data = argv[i + 1];
        else if (arg == "--frames")
            frames = std::strtol(argv[i + 1], nullptr, 10);
        else if (arg == "--seed")
            seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (arg == "--stage-frames")
            stageFrames = static_cast<int>(std::strtol(argv[i + 1], nullptr, 10));
        else
            known = false;
        ++i;
    }
    if (data.empty() || !known) {
        std::fprintf(stderr, "usage: soak --data <tools/data> [--frames 216000] [--seed 1] [--stage-frames 1200] "
                             "[--verbose]\n");
        return 2;
    }
    const std::vector<gamerun::StageSource> stages = gamerun::FindStageSources(data);

    toolkit::HeadlessSandbox sandbox;
    gamerun::HeadlessGame game(sandbox.Backend());
    if (!game.Prepare(sandbox.Folder().Path()) || !game.Start()) {
        std::fprintf(stderr, "soak: the game did not start (is the data set generated beside the tool?)\n");
        return 2;
    }
    Soak soak(game, frames, seed, verbose);
    std::vector<long> cycleRss;
    std::vector<long> cycleHeap;
    bool phaseFailed = false;
    const auto start = std::chrono::steady_clock::now();
    while (!soak.Done()) {
        const long begin = soak.Frames();
        const bool attract = soak.AttractDemos(4);
        const long demos = soak.Frames();
        const bool board = soak.StageSelect(600, stageFrames);
        const long select = soak.Frames();
        soak.EveryStage(stages, stageFrames);
        const long played = soak.Frames();
        const bool title = soak.QuitToTitle();
        // The headless backend keeps every sound request, window title and sleep for the tests
        // to read; a real device keeps none, so the soak lets them go rather than count them as
        // the game's memory.
        sandbox.Backend().HeadlessAudioPart().ForgetRequests();
        sandbox.Backend().HeadlessSystemPart().ForgetHistory();
        cycleRss.push_back(StatusKiB("VmRSS"));
        cycleHeap.push_back(HeapInUseKiB());
        // A phase cut short by the end of the run is not a failure.
        if (!soak.Done() && !(attract && board && title)) {
            std::printf("cycle %zu did not go round: %s\n", cycleRss.size(),
                        !attract ? "no attract demo started"
                        : !board ? "no stage entered from the board"
                                 : "no way back to the title");
            phaseFailed = true;
        }
        std::printf("cycle %zu: attract demos %ld frames, stage select %ld (%s), stages %ld, back to the title %s; "
                    "frame %ld, resident %ld KiB, heap in use %ld KiB%s\n",
                    cycleRss.size(), demos - begin, select - demos,
                    board ? "a stage entered from the board" : "NO STAGE ENTERED", played - select, title ? "yes" : "NO",
                    soak.Frames(), cycleRss.back(), cycleHeap.back(),
                    cycleHeap.back() == 0 ? " (not counted by this build's allocator)" : "");
        std::fflush(stdout);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    game.Stop();

    const long peak = StatusKiB("VmHWM");
    std::printf("frames %ld in %.1f s: %.0f frames per second headless (rasteriser off), %zu stages a cycle\n",
                soak.Frames(), seconds, static_cast<double>(soak.Frames()) / seconds, stages.size());
    std::printf("peak resident memory %ld KiB\n", peak);
    bool ok = !soak.Stopped() && !phaseFailed;
    if (soak.Stopped())
        std::printf("the game stopped after %ld frames\n", soak.Frames());
    // Flat: no later cycle ends with more than 4 MiB (or 5 %) above the first.
    if (cycleRss.size() >= 2) {
        const long first = cycleRss.front();
        const long most = *std::max_element(cycleRss.begin() + 1, cycleRss.end());
        const long allowed = std::max(4096L, first / 20);
        std::printf("resident memory after the first cycle: %ld KiB, at most %ld KiB later (%+ld KiB)\n", first, most,
                    most - first);
        const long heapMost = *std::max_element(cycleHeap.begin() + 1, cycleHeap.end());
        std::printf("heap in use after the first cycle: %ld KiB, at most %ld KiB later (%+ld KiB)\n", cycleHeap.front(),
                    heapMost, heapMost - cycleHeap.front());
        if (most - first > allowed) {
            std::printf("resident memory grows after the first cycle (more than %ld KiB)\n", allowed);
            ok = false;
        }
    } else {
        std::printf("fewer than two cycles ran: resident memory cannot be compared\n");
    }
    return ok ? 0 : 1;
}
