// The whole game run headless on the generated data set, as the tests and the headless tools
// drive it: the real start-up on an installed headless backend (data.bin beside the running
// binary, linked into the backend's executable folder), a stage entered as the stage select
// enters it, real StepFrame / RunMainLoopPass passes on the virtual clock with keys held, and
// the real shutdown. It installs no backend and owns no folder: its caller does both.
#pragma once

#include "brimel/input/KeyCode.hpp"
#include "platform/headless/HeadlessBackend.hpp"

#include <set>
#include <string>

namespace gamerun {

// Keys bound to the look and pause buttons over what the key map gave at start-up.
inline constexpr int kLookKey = Brimel::Input::KeyD;
inline constexpr int kPauseKey = Brimel::Input::KeyS;

class HeadlessGame
{
public:
    explicit HeadlessGame(platform::headless::HeadlessBackend& backend) : m_Backend(backend) {}
    // Shuts the game down when it still runs and puts every global back to program start.
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // The generated data set beside the running binary.
    static std::string DataBin();

    // Links the data set into `executableFolder` (the backend's), gives the backend an 800 x 600
    // desktop (a 640 x 480 window: one pixel a unit), wires the game layer and resets every
    // global. False when there is no generated data set.
    bool Prepare(const std::string& executableFolder);

    // The game's start-up up to its first frame, with rasterising off (PictureFrame-style callers
    // switch it on for a frame) and the look and pause keys bound.
    bool Start();
    // The game's shutdown, when it was started. False when a save file's last write failed and
    // failed again at shutdown (the game's exit code then says so).
    bool Stop();
    bool Started() const { return m_Started; }

    // What the stage select does to play a stage once its wipe has covered the screen.
    static void OpenStage(int world, int stage);
    // Whether the stage opened has its pictures in, as its first drawn frame needs them.
    static bool StageReady();

    // One main-loop pass on the virtual clock, with `keys` down (the others let go).
    bool Frame(const std::set<int>& keys = {});
    void Frames(int count, const std::set<int>& keys = {});
    // Frames until the stage's images are in (they load on the loading thread); false when the
    // loading thread's time ran out (see LoadingWait.hpp).
    bool FramesUntilReady();
    // Frames until the title's images are in.
    bool FramesUntilTitleReady();

    // One frame with the rasteriser on: the presented frame's pixels.
    platform::Bitmap PictureFrame(const std::set<int>& keys = {});

    int FramesRun() const { return m_Frames; }
    platform::headless::HeadlessBackend& Backend() { return m_Backend; }

private:
    platform::headless::HeadlessBackend& m_Backend;
    bool m_Started = false;
    bool m_Prepared = false;
    int m_Frames = 0;
    std::set<int> m_KeysDown;
};

} // namespace gamerun
