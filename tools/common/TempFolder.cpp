/*
 * The constructor makes a uniquely named folder under $TMPDIR, or /tmp, with mkdtemp, and the
 * destructor deletes it recursively. Write, Read and Exists all resolve their paths relative to
 * that folder through operator/.
 */
#include "common/TempFolder.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace toolkit {

TempFolder::TempFolder()
{
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp replaces the six trailing X characters with a
    // unique suffix.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/gametest-XXXXXX";
    // mkdtemp rewrites its argument in place, so it needs a writable, NUL-terminated copy of the
    // pattern.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // If creation fails, m_Path stays empty and the destructor removes nothing.
    if (char* made = ::mkdtemp(buffer.data()))
        m_Path = made;
}

TempFolder::~TempFolder()
{
    // The error_code overload keeps removal failures from throwing out of the destructor.
    std::error_code ec;
    if (!m_Path.empty())
        std::filesystem::remove_all(m_Path, ec);
}

bool TempFolder::Write(const std::string& relative, const std::string& bytes) const
{
    const std::filesystem::path path = *this / relative;
    std::error_code ec;
    // Errors from create_directories are ignored here; if the folder is missing, the open below
    // fails and the stream state reports it.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // True only when the file opened and every byte was written.
    return static_cast<bool>(out);
}

std::string TempFolder::Read(const std::string& relative) const
{
    std::ifstream in(*this / relative, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool TempFolder::Exists(const std::string& relative) const { return std::filesystem::exists(*this / relative); }

} // namespace toolkit
