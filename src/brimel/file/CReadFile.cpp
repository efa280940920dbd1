/*
 * Reads a file through a platform stream handle taken from the stream table current at
 * construction. The size is measured once, when the file opens.
 */
#include "brimel/file/CReadFile.hpp"

#include "platform/Streams.hpp"

namespace Brimel {
namespace {

// The size by path, through the stream table like the open itself.
std::int64_t StreamSize(const platform::StreamFunctions& s, const std::string& path)
{
    platform::StreamHandle h = s.open(path.c_str(), 0, 1, 0);
    if (!h)
        return -1;
    // The size comes from a second handle seeked to the end, so the reader's own handle stays at
    // the start. A failed seek gives -1.
    const std::int64_t size = s.seek(h, 0, platform::SeekEnd) == 0 ? s.tell(h) : -1;
    s.close(h);
    return size;
}

} // namespace

CReadFile::CReadFile(const std::string& path)
    : m_Streams(&platform::Streams())
    , m_Path(path)
{
    if (!path.empty())
        m_Handle = m_Streams->open(path.c_str(), 0, 0, 0);
    if (m_Handle)
        m_Size = StreamSize(*m_Streams, path);
}

CReadFile::~CReadFile()
{
    if (m_Handle)
        m_Streams->close(m_Handle);
}

std::size_t CReadFile::Read(void* buffer, std::size_t bytes)
{
    if (!m_Handle)
        return 0;
    // Reads in one-byte items, so the count returned is in bytes. It is 0 when the file is not
    // open.
    return m_Streams->read(buffer, 1, bytes, m_Handle);
}

bool CReadFile::Seek(std::int64_t offset, int origin)
{
    if (!m_Handle)
        return false;
    return m_Streams->seek(m_Handle, offset, origin) == 0;
}

std::int64_t CReadFile::Tell() const { return m_Handle ? m_Streams->tell(m_Handle) : -1; }

} // namespace Brimel
