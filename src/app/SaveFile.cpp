#include "app/SaveFile.hpp"

#include "platform/SafeFileWriter.hpp"
#include "platform/Log.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <set>
#include <sys/stat.h>

namespace {

// Files already copied aside in this run, by path, size and content (or modification time when
// the content was not read).
std::set<std::string> g_KeptFiles;

std::string Identity(const std::string& path, const std::string& bytes)
{
    std::uint32_t hash = 0x811C9DC5u;
    for (const char c : bytes)
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x01000193u;
    struct stat info {};
    long long size = -1;
    long long stamp = 0;
    if (::stat(path.c_str(), &info) == 0) {
        size = static_cast<long long>(info.st_size);
        if (static_cast<std::size_t>(size) != bytes.size())
            stamp = static_cast<long long>(info.st_mtim.tv_sec) * 1'000'000'000LL + info.st_mtim.tv_nsec;
    }
    return path + '|' + std::to_string(size) + '|' + std::to_string(hash) + '|' + std::to_string(stamp);
}

bool Exists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

} // namespace

bool SaveFile::Write(const std::string& path, std::string_view bytes) { return platform::SafeFileWriter::Write(path, bytes); }

SaveFile::eRead SaveFile::ReadWhole(const std::string& path, std::string& bytes)
{
    bytes.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        if (errno == ENOENT)
            return eRead::Missing;
        platform::Log::Printf("could not open %s: %s", path.c_str(), std::strerror(errno));
        return eRead::Failed;
    }
    char buffer[64 * 1024];
    bool ok = true;
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, file);
        if (bytes.size() + n > kMaxFileBytes) {
            platform::Log::Printf("%s is larger than %zu bytes", path.c_str(), kMaxFileBytes);
            ok = false;
            break;
        }
        bytes.append(buffer, n);
        if (n < sizeof buffer) {
            if (std::ferror(file)) {
                platform::Log::Printf("could not read %s: %s", path.c_str(), std::strerror(errno));
                ok = false;
            }
            break;
        }
    }
    std::fclose(file);
    return ok ? eRead::Ok : eRead::Failed;
}

void SaveFile::KeepAside(const std::string& path, const std::string& bytes, eSaveLoadResult why,
                         const std::string& reason)
{
    const bool foreign = why == eSaveLoadResult::OtherVersion;
    const std::string identity = Identity(path, bytes);
    if (g_KeptFiles.count(identity) != 0) {
        platform::Log::Printf("%s not loaded (%s); a copy was kept before", path.c_str(), reason.c_str());
        return;
    }

    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + (foreign ? ".other-version-" : ".broken-") + stamp;
    std::string aside = base;
    for (int n = 2; Exists(aside) && n < 1000; ++n)
        aside = base + "-" + std::to_string(n);

    if (platform::SafeFileWriter::Copy(path, aside)) {
        g_KeptFiles.insert(identity);
        platform::Log::Printf("%s not loaded (%s); kept a copy as %s", path.c_str(), reason.c_str(), aside.c_str());
    } else {
        platform::Log::Printf("%s not loaded (%s); no copy could be kept", path.c_str(), reason.c_str());
    }
}
