/*
 * Forwards each call to the Direct file functions on the owned handle, setting end-of-file after a
 * short read and caching the size after its first measurement.
 */
#include "brimel/file/SyncDirectReadFile.hpp"

namespace Brimel::File {

SyncDirectReadFile::SyncDirectReadFile(Direct::Handle handle, std::string path)
    : m_Handle(handle)
    , m_Path(std::move(path))
{
}

SyncDirectReadFile::~SyncDirectReadFile() { Direct::Close(m_Handle); }

std::size_t SyncDirectReadFile::Read(void* buffer, std::size_t bytes)
{
    if (!m_Handle)
        return 0;
    const std::size_t got = Direct::Read(buffer, 1, bytes, m_Handle);
    if (got < bytes)
        m_EOF = true;
    return got;
}

bool SyncDirectReadFile::Seek(std::int64_t offset, int origin)
{
    if (!m_Handle)
        return false;
    m_EOF = false;
    return Direct::Seek(m_Handle, offset, origin) == 0;
}

std::int64_t SyncDirectReadFile::GetSize()
{
    if (m_Size >= 0 || !m_Handle)
        return m_Size;
    // The size is measured by seeking to the end and reading the position, then the saved position
    // is restored; on a failed seek m_Size stays -1 and the next call tries again.
    const std::int64_t position = Direct::Tell(m_Handle);
    if (Direct::Seek(m_Handle, 0, SeekFromEnd) == 0)
        m_Size = Direct::Tell(m_Handle);
    Direct::Seek(m_Handle, position, SeekFromStart);
    return m_Size;
}

std::int64_t SyncDirectReadFile::Tell() { return m_Handle ? Direct::Tell(m_Handle) : -1; }

} // namespace Brimel::File
