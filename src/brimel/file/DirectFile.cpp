/*
 * Gives the file system plain stdio reads. A path gets '/' separators and, when relative, the
 * platform's current folder in front. The platform's regular-file reader then decides whether it
 * opens, and the descriptor it returns is wrapped in a FILE* that Read, Seek, Tell and Close act
 * on. Refusals are logged once per path through a set kept in the engine state, and are also
 * reported to the platform and the caller. CurrentFolder and ChangeFolder use the installed system
 * when there is one, otherwise the OS directly.
 */
#include "brimel/file/DirectFile.hpp"

#include "brimel/EngineState.hpp"

#include "platform/Log.hpp"
#include "platform/OsServices.hpp"
#include "platform/Platform.hpp"
#include "platform/RegularFileReader.hpp"
#include "platform/Streams.hpp"

#include <mutex>
#include <unistd.h>
#include <unordered_set>

namespace Brimel::File::Direct {
namespace {

// Windows-style separators in data names still find the file on Linux.
std::string NativePath(const std::string& path)
{
    // Example: "data\\a.bin" with current folder "/game" becomes "/game/data/a.bin". An empty
    // current folder leaves the path relative.
    std::string out = path;
    for (char& c : out)
        if (c == '\\')
            c = '/';
    if (!out.empty() && out.front() != '/') {
        std::string folder = CurrentFolder();
        if (!folder.empty()) {
            if (folder.back() != '/')
                folder.push_back('/');
            out = folder + out;
        }
    }
    return out;
}

// Opens run on the loading threads too, and the same refused file is asked for by every load
// that wants it: each refusal is logged once, under its own lock.
void LogRefusal(const std::string& path, const std::string& reason)
{
    {
        std::lock_guard lock(g_EngineState.refusalsMutex);
        // A failed insert means this path was already logged. The lock is dropped before printing,
        // so Printf never runs under it.
        if (!g_EngineState.loggedRefusals.insert(path).second)
            return;
    }
    platform::Log::Printf("data file %s refused: %s", path.c_str(), reason.c_str());
}

} // namespace

Handle Open(const std::string& path, int, int, int, std::uint64_t maxBytes, std::uint64_t* sizeOut,
            std::string* refusal)
{
    if (refusal)
        refusal->clear();
    if (path.empty())
        return nullptr;
    const std::string native = NativePath(path);
    int fd = -1;
    std::uint64_t size = 0;
    std::string reason;
    switch (platform::RegularFileReader::Open(native, maxBytes, fd, size, reason)) {
    case platform::RegularFileReader::eResult::Ok:
        break;
    case platform::RegularFileReader::eResult::Missing:
        return nullptr;
    case platform::RegularFileReader::eResult::Refused:
        LogRefusal(native, reason);
        platform::NoteOpenRefusal(reason);
        if (refusal)
            *refusal = reason;
        return nullptr;
    }
    // On success fdopen takes ownership of fd; on failure the descriptor is still ours and must be
    // closed here.
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        ::close(fd);
        return nullptr;
    }
    // The size is written only on a successful open.
    if (sizeOut)
        *sizeOut = size;
    return f;
}

std::size_t Read(void* buffer, std::size_t elementSize, std::size_t count, Handle file)
{
    // A zero element size or count returns 0 without touching the stream.
    if (!file || !buffer || elementSize == 0 || count == 0)
        return 0;
    return std::fread(buffer, elementSize, count, file);
}

int Seek(Handle file, std::int64_t offset, int origin)
{
    if (!file || origin < 0 || origin > 2)
        return -1;
    // Indexes 0, 1 and 2 line up with SeekFromStart, SeekFromCurrent and SeekFromEnd; the range
    // check above keeps the index in bounds.
    static constexpr int kOrigins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    return ::fseeko(file, static_cast<off_t>(offset), kOrigins[origin]) == 0 ? 0 : -1;
}

// ftello's -1 on error is passed through unchanged.
std::int64_t Tell(Handle file) { return file ? static_cast<std::int64_t>(::ftello(file)) : -1; }

void Close(Handle file)
{
    if (file)
        std::fclose(file);
}

std::string CurrentFolder()
{
    return platform::IsInstalled() ? platform::System().CurrentFolder() : platform::os::CurrentFolder();
}

bool ChangeFolder(const std::string& path)
{
    return platform::IsInstalled() ? platform::System().SetCurrentFolder(path) : platform::os::SetCurrentFolder(path);
}

} // namespace Brimel::File::Direct
