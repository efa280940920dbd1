// Every mutable value of the platform layer that belongs to the program rather than to the
// process, in one record built before any other global of the program and rebuilt by
// ResetPlatformState. Left outside it, each for its reason: the installed backend (owned by
// whoever installed it: the game's entry or a test, and outliving a reset), the log (written from
// any thread, a read left running at shutdown included), the loading thread and the reads left
// running at shutdown (the process's; a reset must not wait for a stuck read), the stream table
// (the engine's, installed and removed with its mounts), the watchdog (its thread outlives every
// record, to the process's exit), and facts of the process and machine (start time, best raster
// kernel, the X display watch and its thread, thread-local scratch).
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace platform {

class IHandleOwner;

struct PlatformState
{
    // Loads started while on return a handle at once and finish on the loading thread.
    std::atomic<bool> useAsyncLoad {false};

    // Every live loading handle (image, sound, font file) and its owner; the next number to give.
    std::mutex handleMutex;
    std::unordered_map<int, IHandleOwner*> handles;
    int nextHandle = 1;

    // What the display loss report named (a static text), and whether it was logged.
    std::atomic<const char*> displayLost {nullptr};
    std::atomic<bool> displayLossLogged {false};

    // The first quit signal (SIGINT, SIGTERM, SIGHUP) and its sender, packed by its handler.
    std::atomic<std::int64_t> quitSignal {0};
    // Set when the main loop ends (read by the display watch's thread).
    std::atomic<bool> mainLoopEnded {false};

    // The safe file writer's armed failure points (tests), one bit each; those in lasting stay
    // armed after they strike.
    unsigned injectedWriteFailures = 0;
    unsigned lastingWriteFailures = 0;

    bool operator==(const PlatformState& other) const;
};

// Built before every other global of the program and destroyed after every other.
extern PlatformState g_PlatformState;

// Program-start state of the platform. Handles still live belong to a backend that outlives the
// reset (a test's, or the game's own between runs): their owners will still ask after them and
// give them back, so the table and its numbering go over to the new record as they are, and a
// number can never stand for two owners. With no handle live the numbering starts again at 1.
void ResetPlatformState() noexcept;

} // namespace platform
