#include "platform/SafeFileWriter.hpp"

#include "platform/Log.hpp"
#include "platform/PlatformState.hpp"
#include "platform/RegularFileReader.hpp"
#include "platform/Watchdog.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

unsigned Bit(SafeFileWriter::eFailurePoint point) { return 1u << static_cast<unsigned>(point); }

bool Armed(SafeFileWriter::eFailurePoint point) { return (g_PlatformState.injectedWriteFailures & Bit(point)) != 0; }

// Takes the injected failure when it is armed for this step, so that a one-off strikes exactly
// once.
bool Injected(SafeFileWriter::eFailurePoint point)
{
    if (!Armed(point))
        return false;
    if ((g_PlatformState.lastingWriteFailures & Bit(point)) == 0)
        g_PlatformState.injectedWriteFailures &= ~Bit(point);
    errno = point == SafeFileWriter::eFailurePoint::MoveAside ? EBUSY : ENOSPC;
    return true;
}

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A rename reaches the disk only with the folder's own entry; without this a power cut right
// after it could bring back the old name. Best effort.
void SyncFolderOf(const std::string& path)
{
    const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

// The temporary file for one target; it is removed again unless Commit renamed it into place.
class TemporaryFile
{
public:
    explicit TemporaryFile(const std::string& target)
        : m_Target(target)
        , m_Path(SafeFileWriter::TemporaryPath(target))
    {
    }
    ~TemporaryFile()
    {
        if (m_Fd >= 0)
            ::close(m_Fd);
        if (!m_Committed)
            ::unlink(m_Path.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool Open()
    {
        if (Injected(SafeFileWriter::eFailurePoint::Open))
            return Fail("create");
        // The temporary name is ours: whatever a crash or someone else left there goes, so that a
        // FIFO cannot block the write and a link cannot lead it elsewhere. The new file is made
        // afresh (O_EXCL) and is therefore always a regular file. Usually nothing is there, so
        // the name is cleared only when the first try finds it taken.
        constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
        m_Fd = ::open(m_Path.c_str(), kFlags, 0666);
        if (m_Fd < 0 && errno == EEXIST) {
            ::unlink(m_Path.c_str());
            m_Fd = ::open(m_Path.c_str(), kFlags, 0666);
        }
        return m_Fd >= 0 || Fail("create");
    }

    bool Append(const char* data, std::size_t size)
    {
        if (Armed(SafeFileWriter::eFailurePoint::HalfWay)) {
            WriteAll(m_Fd, data, size / 2);
            Injected(SafeFileWriter::eFailurePoint::HalfWay);
            return Fail("write");
        }
        return WriteAll(m_Fd, data, size) || Fail("write");
    }

    bool Commit()
    {
        if (Injected(SafeFileWriter::eFailurePoint::Sync) || ::fsync(m_Fd) != 0)
            return Fail("flush");
        const int fd = m_Fd;
        m_Fd = -1;
        if (::close(fd) != 0)
            return Fail("close");
        if (Injected(SafeFileWriter::eFailurePoint::Rename) || std::rename(m_Path.c_str(), m_Target.c_str()) != 0)
            return Fail("replace");
        m_Committed = true;
        SyncFolderOf(m_Target);
        return true;
    }

private:
    bool Fail(const char* step) const
    {
        platform::Log::Printf("could not write %s (%s failed: %s); the previous file is kept", m_Target.c_str(),
                              step, std::strerror(errno));
        return false;
    }

    std::string m_Target;
    std::string m_Path;
    int m_Fd = -1;
    bool m_Committed = false;
};

} // namespace

std::string SafeFileWriter::TemporaryPath(const std::string& path) { return path + ".tmp"; }

void SafeFileWriter::InjectFailure(eFailurePoint point, eInjection how)
{
    if (point == eFailurePoint::None) {
        g_PlatformState.injectedWriteFailures = 0;
        g_PlatformState.lastingWriteFailures = 0;
        return;
    }
    g_PlatformState.injectedWriteFailures |= Bit(point);
    if (how == eInjection::UntilDisarmed)
        g_PlatformState.lastingWriteFailures |= Bit(point);
    else
        g_PlatformState.lastingWriteFailures &= ~Bit(point);
}

bool SafeFileWriter::Write(const std::string& path, std::string_view bytes)
{
    // Whatever bound runs out meanwhile, the file is whole or as it was before.
    Watchdog::Hold hold;
    TemporaryFile file(path);
    return file.Open() && file.Append(bytes.data(), bytes.size()) && file.Commit();
}

bool SafeFileWriter::Copy(const std::string& from, const std::string& to, std::size_t maxBytes)
{
    std::string bytes;
    std::string reason;
    switch (RegularFileReader::Read(from, maxBytes, bytes, reason)) {
    case RegularFileReader::eResult::Ok:
        return Write(to, bytes);
    case RegularFileReader::eResult::Missing:
        reason = "it does not exist";
        break;
    case RegularFileReader::eResult::Refused:
        break;
    }
    platform::Log::Printf("could not copy %s: %s", from.c_str(), reason.c_str());
    return false;
}

bool SafeFileWriter::MoveAside(const std::string& from, const std::string& to)
{
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0)
        errno = EEXIST;
    else if (!Injected(eFailurePoint::MoveAside) && std::rename(from.c_str(), to.c_str()) == 0) {
        SyncFolderOf(to);
        return true;
    }
    platform::Log::Printf("could not move %s to %s: %s", from.c_str(), to.c_str(), std::strerror(errno));
    return false;
}

} // namespace platform
