/*
 * Builds the aside name from path, tag and local time to the second, numbering it while a file of
 * that name exists.
 */
#include "platform/AsideName.hpp"

#include <ctime>
#include <sys/stat.h>

namespace platform {
namespace {

bool Taken(const std::string& path)
{
    struct stat info {};
    // lstat, so a dangling link still counts as taken.
    return ::lstat(path.c_str(), &info) == 0;
}

} // namespace

std::string AsideName(const std::string& path, const char* tag)
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + tag + stamp;
    std::string name = base;
    // Tries base-2 through base-999; if all are taken, base-999 is returned as it stands.
    for (int n = 2; Taken(name) && n < 1000; ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

} // namespace platform
