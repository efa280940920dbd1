#include "platform/SafeFileWriter.hpp"

#include "platform/Log.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

SafeFileWriter::eFailurePoint g_InjectedFailure = SafeFileWriter::eFailurePoint::None;

// Takes the injected failure when it is for this step, so it strikes exactly once.
bool Injected(SafeFileWriter::eFailurePoint point)
{
    if (g_InjectedFailure != point)
        return false;
    g_InjectedFailure = SafeFileWriter::eFailurePoint::None;
    errno = ENOSPC;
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
        m_Fd = ::open(m_Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        return m_Fd >= 0 || Fail("create");
    }

    bool Append(const char* data, std::size_t size)
    {
        if (g_InjectedFailure == SafeFileWriter::eFailurePoint::HalfWay) {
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
        // The rename itself reaches the disk only with the folder's own entry; without this a
        // power cut right after saving could bring back the old file. Best effort.
        const int folder = ::open(FolderOf(m_Target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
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

void SafeFileWriter::InjectFailure(eFailurePoint point) { g_InjectedFailure = point; }

bool SafeFileWriter::Write(const std::string& path, std::string_view bytes)
{
    TemporaryFile file(path);
    return file.Open() && file.Append(bytes.data(), bytes.size()) && file.Commit();
}

bool SafeFileWriter::Copy(const std::string& from, const std::string& to)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        platform::Log::Printf("could not copy %s: %s", from.c_str(), std::strerror(errno));
        return false;
    }
    TemporaryFile file(to);
    bool ok = file.Open();
    char buffer[64 * 1024];
    while (ok) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            platform::Log::Printf("could not copy %s: %s", from.c_str(), std::strerror(errno));
            ok = false;
        } else if (n == 0) {
            break;
        } else {
            ok = file.Append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(in);
    return ok && file.Commit();
}

} // namespace platform
