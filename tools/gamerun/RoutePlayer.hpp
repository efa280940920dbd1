// Plays a stage's route on a running headless game exactly as the title's attract demo feeds a
// demo: the generated replay (txt/save_replayW_S.dat) read into the replay channels by the game's
// own loader, playback armed from frame 0 before the stage is entered, so the stage's first frame
// in play reads the route's frame 0. It watches each frame and reports what the route did; it
// never changes the game's state beyond what the title does to start a demo.
#pragma once

#include "gamerun/HeadlessGame.hpp"
#include "platform/ImageDecoder.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace gamerun {

struct RouteOutcome
{
    bool loaded = false;  // the stage file loaded and its pictures came in
    bool cleared = false; // every moon piece was taken
    int clearFrame = -1;  // route frames played up to and including the frame of the clear
    int framesPlayed = 0; // route frames played in all
    int moons = 0;
    int moonCount = 0;
    int coins = 0;  // coins taken (each one counted, also after a death)
    int deaths = 0; // times the heroine fell to the miss state
    float x = 0.0f; // the heroine at the end
    float y = 0.0f;
    std::uint64_t objectHash = 0;
    // One hash a route frame, of the position, counters and object table after it (when asked).
    std::vector<std::uint64_t> frameHashes;
    // With them, one hash a route frame of the draw commands it queued, in the order they were
    // drawn (the flush sorts stably by priority, so that order keeps each priority's own order).
    std::vector<std::uint64_t> drawHashes;
    platform::Bitmap picture; // the frame asked for, rasterised (when asked)
    // Played as the attract demo itself (RouteOptions::attractDemo): why the demo ended.
    std::string demoEnd; // "clear", "death", "length" (frame 2800), "idle" (180
    // frames without input), "button" (decide, cancel, look or pause), or empty
    std::string error;        // why the stage or its replay could not be played
};

struct RouteOptions
{
    // Stop this many frames after the route's last input when the stage is still not cleared
    // (never past the replay's 7200 frames).
    int routeFrames = 7200;
    int graceFrames = 600;
    bool traceFrames = false;
    int pictureFrame = -1; // the route frame (1 or later) to rasterise into RouteOutcome::picture
    // With the demo flag up, as the title raises it: the demo's own ends apply (its clear goes
    // back to the title instead of the result).
    bool attractDemo = false;
};

class RoutePlayer
{
public:
    explicit RoutePlayer(HeadlessGame& game) : m_Game(game) {}

    // Plays stage (world, stage) from its generated replay until it is cleared, the heroine
    // leaves the stage, or the route and its grace frames have run out.
    RouteOutcome Play(int world, int stage, const RouteOptions& options);

    // Enters a stage as the stage select does and waits for its pictures, without a replay:
    // whether the stage file loads (the preview room has no route).
    bool LoadOnly(int world, int stage, std::string& error);

    // The first route frame (counted from 1) whose hashes differ between two traces, a trace that
    // ends early differing on the frame after its last; 0 when the traces are alike.
    static int FirstDifferingFrame(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b);

    // The hash of what the play state is now: the bodies, map objects, coins, chips, shots,
    // effects, the view and the random generator.
    static std::uint64_t ObjectTableHash();
    // The hash of the draw queue now: after a frame, every command it drew; kLoadingDraw when the
    // frame showed the loading backdrop in place of the stage.
    static std::uint64_t DrawQueueHash();
    // A stage that queues a picture again (its chip sheet on a re-entry) shows the backdrop until
    // the loading thread brings it in, which that thread's speed decides, not the game.
    static constexpr std::uint64_t kLoadingDraw = 0;
    // FirstDifferingFrame for draw traces: a frame that either trace drew as kLoadingDraw matches.
    static int FirstDifferingDraw(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b);

private:
    bool WaitForPictures(RouteOutcome& outcome);

    HeadlessGame& m_Game;
};

} // namespace gamerun
