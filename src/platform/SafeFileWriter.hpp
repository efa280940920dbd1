// Writes the files the game owns (saves, key map, replays) so that a crash, a full disk or a
// failed write never leaves a half-written file: the bytes go to a temporary file in the same
// folder, are flushed to the disk, and only then renamed over the target. It does not care what
// the bytes mean; failures are logged once with the file name and returned.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class SafeFileWriter
{
public:
    // Where an injected failure strikes (tests): the next operation that reaches that step fails
    // there, once, or every one until disarmed (a full disk). Several points may be armed at the
    // same time.
    enum class eFailurePoint
    {
        None,      // disarms every point
        Open,      // the temporary file cannot be created
        HalfWay,   // the disk fills up after half of the bytes
        Sync,      // flushing to the disk fails
        Rename,    // the temporary file cannot replace the target
        MoveAside, // a file cannot be moved to another name
    };

    // Replaces path with exactly these bytes, or leaves the old file as it was and returns false.
    // A leftover at the temporary name (a FIFO or a link included) is removed, never written into.
    static bool Write(const std::string& path, std::string_view bytes);
    // Copies a whole file the same way (used to keep a damaged save beside the original). Only a
    // regular file of at most maxBytes is copied; anything else is refused without reading it.
    static bool Copy(const std::string& from, const std::string& to, std::size_t maxBytes);
    // Gives a file (of any type: nothing is read) another name in the same folder; false when
    // it cannot, and when something already has that name.
    static bool MoveAside(const std::string& from, const std::string& to);

    enum class eInjection
    {
        Once,
        UntilDisarmed,
    };
    static void InjectFailure(eFailurePoint point, eInjection how = eInjection::Once);
    // The temporary file name used for path (tests look for leftovers).
    static std::string TemporaryPath(const std::string& path);
};

} // namespace platform
