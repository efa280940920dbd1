#include "platform/OsServices.hpp"

#include "platform/RegularFileReader.hpp"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::os {

std::string ExecutableFolder()
{
    std::vector<char> buffer(4096);
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0)
        return {};
    std::string path(buffer.data(), static_cast<std::size_t>(n));
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string CurrentFolder()
{
    // On the stack: every relative path the engine opens asks for the folder, and a page from
    // the heap each time cost more than the lookup.
    char buffer[4096];
    if (!::getcwd(buffer, sizeof buffer))
        return {};
    return buffer;
}

bool SetCurrentFolder(const std::string& path) { return ::chdir(path.c_str()) == 0; }

bool FolderExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateFolder(const std::string& path) { return ::mkdir(path.c_str(), 0755) == 0 || FolderExists(path); }

std::string WhatBlocksFolder(const std::string& path)
{
    // The deepest part of the path that exists is what is in the way, unless it is a folder.
    std::string part = path;
    while (part.size() > 1 && part.back() == '/')
        part.pop_back();
    struct stat info {};
    while (!part.empty() && ::stat(part.c_str(), &info) != 0) {
        const std::size_t slash = part.find_last_of('/');
        part = slash == std::string::npos ? std::string {} : part.substr(0, slash);
    }
    if (part.empty() || S_ISDIR(info.st_mode))
        return {};
    return part + " is not a folder but " + RegularFileReader::DescribeType(info.st_mode);
}

LocalTime Now()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm {};
    ::localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::int64_t CalendarSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

std::int64_t MonotonicMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t ThreadCpuMicroseconds()
{
    timespec used {};
    if (::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used) != 0)
        return 0;
    return static_cast<std::int64_t>(used.tv_sec) * 1'000'000 + used.tv_nsec / 1000;
}

namespace {

// The kernel keeps a process's start in clock ticks since boot (field 22 of /proc/self/stat),
// counted on the boot clock, which unlike the monotonic one goes on during suspend.
std::int64_t MeasureProcessStart()
{
    timespec boot {};
    const std::int64_t now = MonotonicMicroseconds();
    if (::clock_gettime(CLOCK_BOOTTIME, &boot) != 0)
        return now;
    std::ifstream file("/proc/self/stat");
    std::string line;
    std::getline(file, line);
    // The command name in parentheses may hold spaces and parentheses itself.
    const auto close = line.rfind(')');
    if (close == std::string::npos)
        return now;
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    long long ticks = -1;
    for (int index = 3; index <= 22 && fields >> field; ++index) {
        if (index == 22)
            ticks = std::atoll(field.c_str());
    }
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    if (ticks < 0 || perSecond <= 0)
        return now;
    const std::int64_t tick = 1'000'000 / perSecond;
    // The start was rounded down to a whole tick; the middle of that tick is the best guess.
    const std::int64_t started = ticks * 1'000'000 / perSecond + tick / 2;
    const std::int64_t bootNow = static_cast<std::int64_t>(boot.tv_sec) * 1'000'000 + boot.tv_nsec / 1000;
    const std::int64_t age = bootNow - started;
    return age > 0 ? now - age : now;
}

} // namespace

std::int64_t ProcessStartMicroseconds()
{
    static const std::int64_t start = MeasureProcessStart();
    return start;
}

} // namespace platform::os
