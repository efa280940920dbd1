#include "platform/RegularFileReader.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

const char* RegularFileReader::DescribeType(unsigned mode)
{
    switch (mode & S_IFMT) {
    case S_IFREG:
        return "a regular file";
    case S_IFDIR:
        return "a folder";
    case S_IFIFO:
        return "a FIFO";
    case S_IFCHR:
        return "a character device";
    case S_IFBLK:
        return "a block device";
    case S_IFSOCK:
        return "a socket";
    case S_IFLNK:
        return "a symbolic link";
    default:
        return "of an unknown type";
    }
}

RegularFileReader::eResult RegularFileReader::Open(const std::string& path, std::uint64_t maxBytes, int& fd,
                                                   std::uint64_t& size, std::string& reason)
{
    const eResult result = OpenDescriptor(path, maxBytes, fd, size, reason);
    // A regular file never blocks a read, but the flag would stay with the descriptor. Of the
    // status flags F_SETFL sets, the open gave it O_NONBLOCK alone, so setting none clears just
    // that (the access mode and the open-time flags are not F_SETFL's to change).
    if (result == eResult::Ok)
        ::fcntl(fd, F_SETFL, 0);
    return result;
}

RegularFileReader::eResult RegularFileReader::OpenDescriptor(const std::string& path, std::uint64_t maxBytes, int& fd,
                                                             std::uint64_t& size, std::string& reason)
{
    fd = -1;
    size = 0;
    reason.clear();
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const int opened = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (opened < 0) {
        if (errno == ENOENT)
            return eResult::Missing;
        reason = std::string("could not be opened: ") + std::strerror(errno);
        return eResult::Refused;
    }
    struct stat info {};
    if (::fstat(opened, &info) != 0) {
        reason = std::string("could not be examined: ") + std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        reason = std::string("not a regular file (") + DescribeType(info.st_mode) + ")";
    } else if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        reason = "larger than " + std::to_string(maxBytes) + " bytes (" + std::to_string(info.st_size) + ")";
    } else {
        fd = opened;
        size = static_cast<std::uint64_t>(info.st_size);
        return eResult::Ok;
    }
    ::close(opened);
    return eResult::Refused;
}

RegularFileReader::eResult RegularFileReader::Read(const std::string& path, std::size_t maxBytes, std::string& bytes,
                                                   std::string& reason)
{
    bytes.clear();
    int fd = -1;
    std::uint64_t size = 0;
    // The descriptor is closed here, so its non-blocking flag, which never delays a regular
    // file's read, is left as it was opened.
    eResult result = OpenDescriptor(path, maxBytes, fd, size, reason);
    if (result != eResult::Ok)
        return result;
    // Read straight into the string, a step at a time: the size may change while reading, and
    // the cap holds for what is read, not for what stat said. Room for one byte more than stat
    // said lets the usual file end in one read and the read that finds its end.
    constexpr std::size_t kStep = 64 * 1024;
    std::size_t have = 0;
    bytes.resize(static_cast<std::size_t>(size) + 1);
    for (;;) {
        if (bytes.size() - have < 1)
            bytes.resize(have + kStep);
        const std::size_t room = std::min(bytes.size() - have, kStep);
        const ssize_t n = ::read(fd, bytes.data() + have, room);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            reason = std::string("could not be read: ") + std::strerror(errno);
            result = eResult::Refused;
            break;
        }
        if (n == 0)
            break;
        if (have + static_cast<std::size_t>(n) > maxBytes) {
            reason = "larger than " + std::to_string(maxBytes) + " bytes";
            result = eResult::Refused;
            break;
        }
        have += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(result == eResult::Ok ? have : 0);
    return result;
}

} // namespace platform
