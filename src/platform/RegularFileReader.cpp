#include "platform/RegularFileReader.hpp"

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
        // A regular file never blocks a read, but the flag would stay with the descriptor.
        const int flags = ::fcntl(opened, F_GETFL);
        if (flags >= 0)
            ::fcntl(opened, F_SETFL, flags & ~O_NONBLOCK);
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
    eResult result = Open(path, maxBytes, fd, size, reason);
    if (result != eResult::Ok)
        return result;
    // The size may change while reading; the cap holds for what is read, not for what stat said.
    bytes.reserve(static_cast<std::size_t>(size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            reason = std::string("could not be read: ") + std::strerror(errno);
            result = eResult::Refused;
            break;
        }
        if (n == 0)
            break;
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            reason = "larger than " + std::to_string(maxBytes) + " bytes";
            result = eResult::Refused;
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (result != eResult::Ok)
        bytes.clear();
    return result;
}

} // namespace platform
