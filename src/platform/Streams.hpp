// The stream table through which the platform's own decoders (images, sounds) read files.
// The engine replaces it with its file system, so an image or sound loaded by name is found in
// the archives and folders exactly like any other data file, also on the loading thread.
// Without a replacement the table reads plain files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

using StreamHandle = void*; // null means no stream

enum StreamOrigin : int
{
    SeekSet = 0,
    SeekCur = 1,
    SeekEnd = 2,
};

struct StreamFunctions
{
    // Path is UTF-8. Returns null when not found.
    StreamHandle (*open)(const char* path, int useCache, int blockRead, int async) = nullptr;
    int (*close)(StreamHandle handle) = nullptr;
    std::int64_t (*tell)(StreamHandle handle) = nullptr;
    // 0 on success, -1 on failure.
    int (*seek)(StreamHandle handle, std::int64_t offset, int origin) = nullptr;
    // Whole elements read.
    std::size_t (*read)(void* buffer, std::size_t elementSize, std::size_t count, StreamHandle handle) = nullptr;
    // -1 at the end of the stream (or for a null handle), else 0.
    int (*eof)(StreamHandle handle) = nullptr;
    int (*idleCheck)(StreamHandle handle) = nullptr;
    int (*changeFolder)(const char* path) = nullptr;
    int (*getFolder)(char* buffer, std::size_t size) = nullptr;
};

// Replaces the table (null restores plain files). Set before any load; read without locks.
void ChangeStreamFunctions(const StreamFunctions* table);
const StreamFunctions& Streams();

// Why the last open through the table on this thread gave nothing: the reason a file that is
// there was refused ("not a regular file (a FIFO)"), else "not found". An open function clears
// it as it starts and notes each refusal.
std::string LastOpenFailure();
// The same reason, or nothing when no file was there.
std::string LastOpenRefusal();
void ClearOpenFailure();
void NoteOpenRefusal(const std::string& reason);

// Whether path opens through the table, and its size in bytes.
bool StreamSize(const std::string& path, std::uint64_t& size);
// Reads a whole stream through the table; false when it cannot be opened or read, with the
// reason in why (when given). A size beyond maxBytes is a failure rather than an allocation.
bool ReadWholeStream(const std::string& path, std::vector<std::uint8_t>& out,
                     std::size_t maxBytes = std::size_t {1} << 30, std::string* why = nullptr);

} // namespace platform
