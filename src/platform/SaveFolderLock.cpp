#include "platform/SaveFolderLock.hpp"

#include "platform/AsideName.hpp"
#include "platform/RegularFileReader.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// How long a start waits for another one that is looking at the same folder's lock file just then,
// in steps of 5 ms, a second at most: the other one takes a few calls.
constexpr int kGuardAttempts = 200;
constexpr long kGuardStepNanoseconds = 5'000'000;
// A lock file that another process keeps moving is given up on after this many tries.
constexpr int kLockAttempts = 4;

// The folder's own lock, held only while this process looks at the lock file and fixes up what
// stands in its place: two copies starting at once must never move aside each other's fresh lock
// file. A folder that cannot be locked so (some network file systems) goes without this guard.
class FolderGuard
{
public:
    explicit FolderGuard(const std::string& folder)
        : m_Descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_Descriptor < 0)
            return;
        for (int attempt = 0; attempt < kGuardAttempts; ++attempt) {
            if (::flock(m_Descriptor, LOCK_EX | LOCK_NB) == 0)
                return;
            if (errno != EWOULDBLOCK && errno != EINTR)
                break;
            const timespec step {0, kGuardStepNanoseconds};
            ::nanosleep(&step, nullptr);
        }
        ::close(m_Descriptor);
        m_Descriptor = -1;
    }
    ~FolderGuard()
    {
        // Closing lets go of the lock.
        if (m_Descriptor >= 0)
            ::close(m_Descriptor);
    }
    FolderGuard(const FolderGuard&) = delete;
    FolderGuard& operator=(const FolderGuard&) = delete;

private:
    int m_Descriptor;
};

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

} // namespace

SaveFolderLock::eResult SaveFolderLock::Take(const std::string& folder, std::string& notice, std::string& why)
{
    notice.clear();
    why.clear();
    std::string base = folder;
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    const std::string path = base + "/" + kFileName;
    if (IsHeld() && m_Path == path)
        return eResult::Held;
    Release();

    const FolderGuard guard(base);
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        // Looked at before it is opened: opening a device or a FIFO can do things of its own.
        struct stat seen {};
        const char* obstacle = nullptr;
        int fd = -1;
        if (::lstat(path.c_str(), &seen) == 0 && !S_ISREG(seen.st_mode)) {
            obstacle = RegularFileReader::DescribeType(seen.st_mode);
        } else {
            // Never O_TRUNC: the file is another process's lock as much as this one's. Write access
            // is asked for only because some network file systems lock only files open for writing.
            constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
            fd = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
            if (fd < 0 && (errno == EACCES || errno == EROFS))
                fd = ::open(path.c_str(), O_RDONLY | kFlags);
            if (fd < 0) {
                const int error = errno;
                if (::lstat(path.c_str(), &seen) == 0 && !S_ISREG(seen.st_mode)) {
                    obstacle = RegularFileReader::DescribeType(seen.st_mode);
                } else {
                    why = path + " could not be opened (" + std::strerror(error) + ")";
                    return eResult::Unavailable;
                }
            } else if (::fstat(fd, &seen) != 0 || !S_ISREG(seen.st_mode)) {
                obstacle = RegularFileReader::DescribeType(seen.st_mode);
                ::close(fd);
                fd = -1;
            }
        }
        if (obstacle) {
            const std::string aside = AsideName(path, ".broken-");
            if (std::rename(path.c_str(), aside.c_str()) != 0) {
                why = path + " is " + obstacle + " and could not be moved aside (" + std::strerror(errno) + ")";
                return eResult::Unavailable;
            }
            notice = path + " was " + obstacle + "; moved aside as " + aside;
            continue;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                return eResult::HeldElsewhere;
            why = path + " could not be locked (" + std::strerror(error) + ")";
            return eResult::Unavailable;
        }
        // The file locked must still be the one at its name: a process that is not a copy of the
        // game may have moved it meanwhile, and a lock on a file no copy opens holds nothing.
        struct stat now {};
        if (::lstat(path.c_str(), &now) == 0 && SameFile(now, seen)) {
            m_Descriptor = fd;
            m_Path = path;
            return eResult::Held;
        }
        ::close(fd);
    }
    why = path + " kept being replaced while it was locked";
    return eResult::Unavailable;
}

void SaveFolderLock::Release()
{
    if (m_Descriptor >= 0)
        ::close(m_Descriptor);
    m_Descriptor = -1;
    m_Path.clear();
}

} // namespace platform
