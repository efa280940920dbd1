#include "platform/Log.hpp"

#include "platform/AsideName.hpp"
#include "platform/OsServices.hpp"
#include "platform/RegularFileReader.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::Log {
namespace {

// For WriteFromSignalHandler: a descriptor of the file opened last, a copy of its own so that it
// outlives Close (a bound that runs out after the shutdown closed the log still reaches the file,
// as a Write would by opening it again), given up where the log goes elsewhere; and the start.
std::atomic<int> g_SignalDescriptor {-1};
std::atomic<std::int64_t> g_StartMicroseconds {0};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<std::int64_t>::is_always_lock_free);

struct State
{
    std::mutex mutex;
    std::string folder;
    bool enabled = false;
    std::FILE* file = nullptr;
    bool opened = false; // the file was started afresh for the current folder
    bool failed = false; // the file could not be opened or written: lines go to standard error from then on
    // Lines written while a folder is set but the log is not yet switched on (the settings
    // files are read before the engine starts); they go to the file first once it is on.
    std::vector<std::string> pending;
    // Counted from the process's start, so a line's time stamp is the time since launch.
    std::chrono::steady_clock::time_point start {std::chrono::microseconds(os::ProcessStartMicroseconds())};

    State() { g_StartMicroseconds = os::ProcessStartMicroseconds(); }
};

State& S()
{
    static State s;
    return s;
}

void SetSignalDescriptor(int fd)
{
    const int old = g_SignalDescriptor.exchange(fd);
    if (old >= 0)
        ::close(old);
}

// Log.txt is only ever a regular file of its own: it is opened without following a link and
// checked after the open, and it is cut to nothing only after that check, so a link (symbolic or
// hard) can never lead the log into another file and truncate it. Anything else in its place (a
// link, a FIFO, a folder, a device) is moved aside as a refused save file is, and a fresh file
// made; what cannot be moved aside leaves the log on standard error, and so does a folder that
// cannot hold the file. The open never waits: O_NONBLOCK keeps a FIFO from holding the game.
struct Opened
{
    std::FILE* file = nullptr;
    std::string notice;  // a line for the log's head: what was moved aside
    std::string failure; // why there is no file: the log goes to standard error
};

constexpr const char* kHardLink = "a regular file with other names (a hard link)";

// A descriptor of a regular file at path with no other name, or -1. obstacle then says what
// stands there when that is the reason (a link, a FIFO, a folder...), else error is the open's.
int OpenRegular(const std::string& path, int extraFlags, std::string& obstacle, int& error)
{
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | extraFlags;
    struct stat info {};
    const int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) {
        error = errno;
        if (::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
            obstacle = RegularFileReader::DescribeType(info.st_mode);
        return -1;
    }
    if (::fstat(fd, &info) != 0) {
        error = errno;
    } else if (!S_ISREG(info.st_mode)) {
        obstacle = RegularFileReader::DescribeType(info.st_mode);
    } else if (info.st_nlink > 1) {
        obstacle = kHardLink;
    } else {
        return fd;
    }
    ::close(fd);
    return -1;
}

Opened OpenLogFile(const std::string& folder, bool append)
{
    const std::string path = folder + "Log.txt";
    Opened opened;
    std::string obstacle;
    int error = 0;
    int fd = OpenRegular(path, 0, obstacle, error);
    if (fd < 0 && !obstacle.empty()) {
        const std::string aside = AsideName(path, ".broken-");
        if (std::rename(path.c_str(), aside.c_str()) != 0) {
            opened.failure = path + " is " + obstacle + " and could not be moved aside (" + std::strerror(errno) + ")";
            return opened;
        }
        opened.notice = path + " was " + obstacle + "; moved aside as " + aside + ", and the log starts afresh";
        append = false;
        obstacle.clear();
        fd = OpenRegular(path, O_EXCL, obstacle, error);
    }
    if (fd < 0) {
        const std::string blocked = os::WhatBlocksFolder(folder);
        const std::string why = !obstacle.empty() ? "it is " + obstacle
            : blocked.empty()                     ? std::string(std::strerror(error))
                                                  : blocked;
        opened.failure = path + " could not be opened (" + why + ")";
        return opened;
    }
    // The first write of a run starts the file afresh; later reopenings append.
    if (!append && ::ftruncate(fd, 0) != 0) {
        opened.failure = path + " could not be started afresh (" + std::strerror(errno) + ")";
        ::close(fd);
        return opened;
    }
    opened.file = ::fdopen(fd, "ab");
    if (!opened.file) {
        opened.failure = path + " could not be opened (" + std::strerror(errno) + ")";
        ::close(fd);
    }
    return opened;
}

void CloseLocked(State& s)
{
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
}

} // namespace

void SetFolder(const std::string& folder)
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    CloseLocked(s);
    SetSignalDescriptor(-1);
    if (folder != s.folder)
        s.pending.clear();
    s.folder = folder;
    if (!s.folder.empty() && s.folder.back() != '/')
        s.folder += '/';
    s.opened = false;
    s.failed = false;
}

void Enable(bool on)
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.enabled = on;
    if (!on) {
        CloseLocked(s);
        SetSignalDescriptor(-1);
    }
}

bool IsEnabled()
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.enabled;
}

namespace {

std::string Stamp(const State& s)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - s.start)
                        .count();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%lld: ", static_cast<long long>(ms));
    return stamp;
}

// Opens the file where the log goes to one (the lines held for it first); false when it cannot
// be had, said once with stamp: from then on every line goes to standard error.
bool OpenLocked(State& s, const char* stamp)
{
    const Opened opened = OpenLogFile(s.folder, s.opened);
    s.opened = true;
    if (!opened.file) {
        s.failed = true;
        SetSignalDescriptor(-1);
        std::fprintf(stderr, "%s%s; the log goes to standard error\n", stamp, opened.failure.c_str());
        return false;
    }
    s.file = opened.file;
    SetSignalDescriptor(::fcntl(::fileno(s.file), F_DUPFD_CLOEXEC, 0));
    for (const std::string& early : s.pending)
        std::fprintf(s.file, "%s\n", early.c_str());
    s.pending.clear();
    if (!opened.notice.empty())
        std::fprintf(s.file, "%s%s\n", stamp, opened.notice.c_str());
    return true;
}

// Writes one line where the log goes now: the file, or standard error.
void WriteLocked(State& s, const std::string& line)
{
    const std::string stampText = Stamp(s);
    const char* const stamp = stampText.c_str();
    if (s.failed) {
        std::fprintf(stderr, "%s%s\n", stamp, line.c_str());
        return;
    }
    if (!s.enabled || s.folder.empty()) {
        std::fprintf(stderr, "%s%s\n", stamp, line.c_str());
        constexpr std::size_t kMaxPending = 1000;
        if (!s.folder.empty() && s.pending.size() < kMaxPending)
            s.pending.push_back(stamp + line);
        return;
    }
    if (!s.file && !OpenLocked(s, stamp)) {
        std::fprintf(stderr, "%s%s\n", stamp, line.c_str());
        return;
    }
    std::fprintf(s.file, "%s%s\n", stamp, line.c_str());
    if (std::fflush(s.file) != 0 || std::ferror(s.file)) {
        // A full disk would otherwise swallow the very lines that say what went wrong.
        const int error = errno;
        CloseLocked(s);
        s.failed = true;
        SetSignalDescriptor(-1);
        std::fprintf(stderr, "%s%sLog.txt could not be written (%s); the log goes to standard error from here\n",
                     stamp, s.folder.c_str(), std::strerror(error));
        std::fprintf(stderr, "%s%s\n", stamp, line.c_str());
    }
}

} // namespace

void Write(const std::string& line)
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    WriteLocked(s, line);
}

void Printf(const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    Write(buffer);
}

void OpenNow()
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (s.enabled && !s.folder.empty() && !s.failed && !s.file && OpenLocked(s, Stamp(s).c_str()))
        std::fflush(s.file);
}

void WriteFromSignalHandler(const char* line, std::size_t length)
{
    const int fd = g_SignalDescriptor.load();
    if (fd < 0)
        return;
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const std::int64_t micros = static_cast<std::int64_t>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
    std::int64_t ms = std::max<std::int64_t>(0, (micros - g_StartMicroseconds.load()) / 1000);
    // "<ms>: <line>\n" in one write, as Write puts it; digits by hand (no snprintf here).
    char text[1200];
    char digits[24];
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + ms % 10);
        ms /= 10;
    } while (ms > 0);
    std::size_t at = 0;
    while (count > 0)
        text[at++] = digits[--count];
    text[at++] = ':';
    text[at++] = ' ';
    const std::size_t room = sizeof text - at - 1;
    const std::size_t taken = length < room ? length : room;
    std::memcpy(text + at, line, taken);
    at += taken;
    text[at++] = '\n';
    (void)!::write(fd, text, at);
}

void Close()
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    CloseLocked(s);
}

} // namespace platform::Log
