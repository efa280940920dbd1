/*
 * Implements a stdio-backed default for the stream table, which opens only regular files, and the
 * global pointer that lets the table be swapped. It also keeps a per-thread record of why the last
 * open failed, and provides size and whole-file helpers. Those helpers always go through whichever
 * table is current, not stdio directly. Refusal reasons are noted inside an open function and read
 * afterwards on the same thread.
 */
#include "platform/Streams.hpp"

#include "platform/OsServices.hpp"
#include "platform/RegularFileReader.hpp"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace platform {
namespace {

// Only regular files, opened without waiting (a FIFO would wait for a writer).
StreamHandle PlainOpen(const char* path, int, int, int)
{
    // Cleared first so a reason left by an earlier open on this thread is not reported when this
    // file is simply not found.
    ClearOpenFailure();
    if (!path)
        return nullptr;
    int fd = -1;
    std::uint64_t size = 0;
    std::string reason;
    const RegularFileReader::eResult result = RegularFileReader::Open(path, UINT64_MAX, fd, size, reason);
    // Only a refusal records a reason; every other failure leaves it empty, so LastOpenFailure
    // reports "not found".
    if (result == RegularFileReader::eResult::Refused)
        NoteOpenRefusal(reason);
    if (result != RegularFileReader::eResult::Ok)
        return nullptr;
    std::FILE* f = ::fdopen(fd, "rb");
    // When fdopen fails no FILE owns the descriptor, so it is closed here to avoid leaking it.
    if (!f)
        ::close(fd);
    return f;
}

int PlainClose(StreamHandle h)
{
    if (h)
        std::fclose(static_cast<std::FILE*>(h));
    return 0;
}

std::int64_t PlainTell(StreamHandle h) { return h ? ::ftello(static_cast<std::FILE*>(h)) : -1; }

int PlainSeek(StreamHandle h, std::int64_t offset, int origin)
{
    if (!h || origin < SeekSet || origin > SeekEnd)
        return -1;
    // The range check above makes this index valid: SeekSet 0, SeekCur 1, SeekEnd 2 map to their
    // stdio counterparts.
    static constexpr int kOrigins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    return ::fseeko(static_cast<std::FILE*>(h), static_cast<off_t>(offset), kOrigins[origin]) == 0 ? 0 : -1;
}

std::size_t PlainRead(void* buffer, std::size_t size, std::size_t count, StreamHandle h)
{
    if (!h || size == 0)
        return 0;
    return std::fread(buffer, size, count, static_cast<std::FILE*>(h));
}

int PlainEof(StreamHandle h)
{
    if (!h)
        return -1;
    auto* f = static_cast<std::FILE*>(h);
    // Peeks one byte and pushes it back, so the end is seen before a read hits it; a read error
    // also counts as the end.
    const int c = std::fgetc(f);
    if (c == EOF)
        return -1;
    std::ungetc(c, f);
    return 0;
}

int PlainIdle(StreamHandle) { return 1; }
int PlainChangeFolder(const char* path) { return path && os::SetCurrentFolder(path) ? 0 : -1; }

int PlainGetFolder(char* buffer, std::size_t size)
{
    const std::string folder = os::CurrentFolder();
    // Room is needed for the terminating NUL: a folder of "/a" needs a size of at least 3.
    if (!buffer || size == 0 || folder.size() + 1 > size)
        return -1;
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return 0;
}

const StreamFunctions kPlainStreams {PlainOpen, PlainClose, PlainTell,  PlainSeek,         PlainRead,
                                     PlainEof,  PlainIdle,  PlainChangeFolder, PlainGetFolder};
const StreamFunctions* g_Streams = &kPlainStreams;

thread_local std::string t_OpenRefusal;

} // namespace

std::string LastOpenFailure() { return t_OpenRefusal.empty() ? std::string("not found") : t_OpenRefusal; }
std::string LastOpenRefusal() { return t_OpenRefusal; }
void ClearOpenFailure() { t_OpenRefusal.clear(); }
void NoteOpenRefusal(const std::string& reason) { t_OpenRefusal = reason; }

void ChangeStreamFunctions(const StreamFunctions* table) { g_Streams = table ? table : &kPlainStreams; }

const StreamFunctions& Streams() { return *g_Streams; }

bool StreamSize(const std::string& path, std::uint64_t& size)
{
    const StreamFunctions& s = Streams();
    StreamHandle h = s.open(path.c_str(), 0, 1, 0);
    if (!h)
        return false;
    const bool ok = s.seek(h, 0, SeekEnd) == 0;
    // Tell runs only after a successful seek to the end, so a failure of either one leaves end
    // negative.
    const std::int64_t end = ok ? s.tell(h) : -1;
    s.close(h);
    if (end < 0)
        return false;
    size = static_cast<std::uint64_t>(end);
    return true;
}

bool ReadWholeStream(const std::string& path, std::vector<std::uint8_t>& out, std::size_t maxBytes, std::string* why)
{
    const StreamFunctions& s = Streams();
    StreamHandle h = s.open(path.c_str(), 0, 1, 0);
    if (!h) {
        if (why)
            *why = LastOpenFailure();
        return false;
    }
    std::string reason;
    const std::int64_t size = s.seek(h, 0, SeekEnd) == 0 ? s.tell(h) : -1;
    // The stream must be rewound before reading; a failed rewind is reported the same way as an
    // unknown size.
    if (size < 0 || s.seek(h, 0, SeekSet) != 0) {
        reason = "its size cannot be told";
    } else if (static_cast<std::uint64_t>(size) > maxBytes) {
        reason = "larger than " + std::to_string(maxBytes) + " bytes (" + std::to_string(size) + ")";
    } else {
        out.resize(static_cast<std::size_t>(size));
        // An empty file skips the read and succeeds with out empty.
        if (size != 0 && s.read(out.data(), 1, out.size(), h) != out.size())
            reason = "could not be read";
    }
    s.close(h);
    if (reason.empty())
        return true;
    // On any failure out is cleared, so callers never see partial data.
    out.clear();
    if (why)
        *why = reason;
    return false;
}

} // namespace platform
