#include "platform/Log.hpp"

#include "platform/OsServices.hpp"

#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace platform::Log {
namespace {

struct State
{
    std::mutex mutex;
    std::string folder;
    bool enabled = false;
    std::FILE* file = nullptr;
    bool opened = false; // the file was started afresh for the current folder
    bool failed = false; // a write to the file failed: lines go to standard error from then on
    // Lines written while a folder is set but the log is not yet switched on (the settings
    // files are read before the engine starts); they go to the file first once it is on.
    std::vector<std::string> pending;
    // Counted from the process's start, so a line's time stamp is the time since launch.
    std::chrono::steady_clock::time_point start {std::chrono::microseconds(os::ProcessStartMicroseconds())};
};

State& S()
{
    static State s;
    return s;
}

// Log.txt is opened and written without ever waiting: a named pipe put in its place would
// otherwise hold the game at its first log line (no reader) or at a full pipe (a reader that
// stopped). The first fails to open and is tried again at the next line; the second is a failed
// write, which sends the log to standard error. Regular files and devices behave as before.
std::FILE* OpenLogFile(const std::string& path, bool append)
{
    const int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    const int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::fdopen(fd, append ? "ab" : "wb");
    if (!file)
        ::close(fd);
    return file;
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
    if (!on)
        CloseLocked(s);
}

bool IsEnabled()
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.enabled;
}

void Write(const std::string& line)
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - s.start)
                        .count();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%lld: ", static_cast<long long>(ms));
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
    if (!s.file) {
        // The first write of a run starts the file afresh; later reopenings append.
        s.file = OpenLogFile(s.folder + "Log.txt", s.opened);
        s.opened = true;
        if (!s.file) {
            std::fprintf(stderr, "%s%s\n", stamp, line.c_str());
            return;
        }
        for (const std::string& early : s.pending)
            std::fprintf(s.file, "%s\n", early.c_str());
        s.pending.clear();
    }
    std::fprintf(s.file, "%s%s\n", stamp, line.c_str());
    if (std::fflush(s.file) != 0 || std::ferror(s.file)) {
        // A full disk would otherwise swallow the very lines that say what went wrong.
        const int error = errno;
        CloseLocked(s);
        s.failed = true;
        std::fprintf(stderr, "%s%sLog.txt could not be written (%s); the log goes to standard error from here\n",
                     stamp, s.folder.c_str(), std::strerror(error));
        std::fprintf(stderr, "%s%s\n", stamp, line.c_str());
    }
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

void Close()
{
    State& s = S();
    std::lock_guard lock(s.mutex);
    CloseLocked(s);
}

} // namespace platform::Log
