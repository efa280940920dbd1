/*
 * Adapts the engine's IReadFile readers to the platform's table of C-style stream callbacks. An
 * open goes through OpenEngineFile and releases the owned reader as an opaque handle. The other
 * callbacks cast that handle back, and StreamClose deletes it. Results follow the table's
 * conventions: 0 for success, -1 for failure, and element counts for reads.
 */
#include "brimel/file/EngineStreams.hpp"

#include "brimel/file/DirectFile.hpp"
#include "brimel/file/OpenEngineFile.hpp"

#include <cstring>
#include <limits>

namespace Brimel::File {
namespace {

IReadFile* AsReader(platform::StreamHandle handle) { return static_cast<IReadFile*>(handle); }

platform::StreamHandle StreamOpen(const char* path, int useCache, int blockRead, int async)
{
    // Runs before the null check, so it happens on every call, null path included.
    platform::ClearOpenFailure();
    if (!path)
        return nullptr;
    return OpenEngineFile(path, useCache, blockRead, async).release();
}

int StreamClose(platform::StreamHandle handle)
{
    // Deleting null does nothing, so closing a null handle still returns 0.
    delete AsReader(handle);
    return 0;
}

std::int64_t StreamTell(platform::StreamHandle handle) { return handle ? AsReader(handle)->Tell() : -1; }

int StreamSeek(platform::StreamHandle handle, std::int64_t offset, int origin)
{
    return handle && AsReader(handle)->Seek(offset, origin) ? 0 : -1;
}

std::size_t StreamRead(void* buffer, std::size_t elementSize, std::size_t count, platform::StreamHandle handle)
{
    if (!handle || elementSize == 0)
        return 0;
    // A request whose byte count does not fit is cut to whole elements that do.
    if (count > std::numeric_limits<std::size_t>::max() / elementSize)
        count = std::numeric_limits<std::size_t>::max() / elementSize;
    // Dividing by elementSize drops a trailing partial element. Example: 10 bytes read with
    // elementSize 4 returns 2.
    return AsReader(handle)->Read(buffer, elementSize * count) / elementSize;
}

// Reports -1 for a null handle as well as at end of file; 0 means more may follow.
int StreamEof(platform::StreamHandle handle) { return !handle || AsReader(handle)->IsEOF() ? -1 : 0; }

// Always reports 1, whatever the handle.
int StreamIdleCheck(platform::StreamHandle) { return 1; }

int StreamChangeFolder(const char* path) { return path && Direct::ChangeFolder(path) ? 0 : -1; }

int StreamGetFolder(char* buffer, std::size_t size)
{
    const std::string folder = Direct::CurrentFolder();
    // The buffer must hold the terminating NUL too: "/game" needs a size of at least 6.
    if (!buffer || size == 0 || folder.size() + 1 > size)
        return -1;
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return 0;
}

// Folder listing is not offered: the platform's table has no entries for it.
const platform::StreamFunctions kEngineStreams {StreamOpen, StreamClose,     StreamTell,         StreamSeek,
                                                StreamRead, StreamEof,       StreamIdleCheck,    StreamChangeFolder,
                                                StreamGetFolder};

} // namespace

const platform::StreamFunctions& GetEngineStreamFunctions() { return kEngineStreams; }

} // namespace Brimel::File
