#include "brimel/file/DirectFile.hpp"

#include "platform/OsServices.hpp"
#include "platform/Platform.hpp"

#include <sys/stat.h>

namespace Brimel::File::Direct {
namespace {

// Windows-style separators in data names still find the file on Linux.
std::string NativePath(const std::string& path)
{
    std::string out = path;
    for (char& c : out)
        if (c == '\\')
            c = '/';
    if (!out.empty() && out.front() != '/') {
        std::string folder = CurrentFolder();
        if (!folder.empty()) {
            if (folder.back() != '/')
                folder.push_back('/');
            out = folder + out;
        }
    }
    return out;
}

} // namespace

Handle Open(const std::string& path, int, int, int)
{
    if (path.empty())
        return nullptr;
    std::FILE* f = std::fopen(NativePath(path).c_str(), "rb");
    if (!f)
        return nullptr;
    // fopen accepts a folder on Linux; only regular files are data files.
    struct stat st {};
    if (::fstat(::fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(f);
        return nullptr;
    }
    return f;
}

std::size_t Read(void* buffer, std::size_t elementSize, std::size_t count, Handle file)
{
    if (!file || !buffer || elementSize == 0 || count == 0)
        return 0;
    return std::fread(buffer, elementSize, count, file);
}

int Seek(Handle file, std::int64_t offset, int origin)
{
    if (!file || origin < 0 || origin > 2)
        return -1;
    static constexpr int kOrigins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    return ::fseeko(file, static_cast<off_t>(offset), kOrigins[origin]) == 0 ? 0 : -1;
}

std::int64_t Tell(Handle file) { return file ? static_cast<std::int64_t>(::ftello(file)) : -1; }

void Close(Handle file)
{
    if (file)
        std::fclose(file);
}

std::string CurrentFolder()
{
    return platform::IsInstalled() ? platform::System().CurrentFolder() : platform::os::CurrentFolder();
}

bool ChangeFolder(const std::string& path)
{
    return platform::IsInstalled() ? platform::System().SetCurrentFolder(path) : platform::os::SetCurrentFolder(path);
}

} // namespace Brimel::File::Direct
