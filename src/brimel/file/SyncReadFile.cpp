/*
 * Wraps whatever reader OpenEngineFile returns, adding its own end-of-file flag and cached size;
 * on a reader that was not found, every call returns 0, false or -1.
 */
#include "brimel/file/SyncReadFile.hpp"

#include "brimel/file/OpenEngineFile.hpp"

namespace Brimel::File {

SyncReadFile::SyncReadFile(const std::string& path)
    : m_Path(path)
{
    if (!path.empty())
        m_Inner = OpenEngineFile(path, 0, 1, 0);
}

SyncReadFile::~SyncReadFile() = default;

std::size_t SyncReadFile::Read(void* buffer, std::size_t bytes)
{
    if (!m_Inner)
        return 0;
    const std::size_t got = m_Inner->Read(buffer, bytes);
    if (got < bytes)
        m_EOF = true;
    return got;
}

bool SyncReadFile::Seek(std::int64_t offset, int origin)
{
    if (!m_Inner)
        return false;
    m_EOF = false;
    return m_Inner->Seek(offset, origin);
}

std::int64_t SyncReadFile::GetSize()
{
    if (m_Size >= 0 || !m_Inner)
        return m_Size;
    // Measures only through the inner reader's Seek and Tell, so it works for any reader kind, and
    // puts the position back afterwards.
    const std::int64_t position = m_Inner->Tell();
    if (m_Inner->Seek(0, SeekFromEnd))
        m_Size = m_Inner->Tell();
    m_Inner->Seek(position, SeekFromStart);
    return m_Size;
}

std::int64_t SyncReadFile::Tell() { return m_Inner ? m_Inner->Tell() : -1; }

bool SyncReadFile::ReadAll(std::vector<std::uint8_t>& out, std::size_t maxBytes) { return ReadAllInto(out, maxBytes, 0); }

bool SyncReadFile::ReadAll(std::vector<char>& out, std::size_t maxBytes, std::size_t spare)
{
    return ReadAllInto(out, maxBytes, spare);
}

template <typename Byte>
bool SyncReadFile::ReadAllInto(std::vector<Byte>& out, std::size_t maxBytes, std::size_t spare)
{
    out.clear();
    const std::int64_t size = GetSize();
    if (size < 0 || static_cast<std::uint64_t>(size) > maxBytes || !Seek(0, SeekFromStart))
        return false;
    // Reserving size + spare up front lets the caller append its spare characters without
    // reallocating, so pointers into the buffer stay valid.
    if (spare > 0)
        out.reserve(static_cast<std::size_t>(size) + spare);
    out.resize(static_cast<std::size_t>(size));
    // An empty file skips the read and succeeds with an empty vector.
    if (size > 0 && Read(out.data(), out.size()) != out.size()) {
        out.clear();
        return false;
    }
    return true;
}

} // namespace Brimel::File
