/*
 * Confines a Direct handle to the byte window [m_Start, m_End) of an archive: reads are cut at
 * m_End and seeks are clamped into the window. Tell and GetSize report positions relative to
 * m_Start, while m_Current tracks the absolute offset.
 */
#include "brimel/file/SyncLimitDirectReadFile.hpp"

#include <limits>

namespace Brimel::File {

SyncLimitDirectReadFile::SyncLimitDirectReadFile(Direct::Handle handle, std::string archivePath, std::uint64_t start,
                                                 std::uint64_t end)
    : m_Handle(handle)
    , m_Path(std::move(archivePath))
    , m_Start(start)
    , m_End(end < start ? start : end)
    , m_Current(start)
{
}

SyncLimitDirectReadFile::~SyncLimitDirectReadFile() { Direct::Close(m_Handle); }

std::size_t SyncLimitDirectReadFile::Read(void* buffer, std::size_t bytes)
{
    if (!m_Handle)
        return 0;
    std::uint64_t count = bytes;
    // Example: window [100, 150), position 140, a 64-byte request reads 10; a further Read finds
    // count 0 and sets m_EOF.
    if (count > m_End - m_Current)
        count = m_End - m_Current;
    if (count == 0) {
        m_EOF = true;
        return 0;
    }
    const std::size_t got = Direct::Read(buffer, 1, static_cast<std::size_t>(count), m_Handle);
    if (got < bytes)
        m_EOF = true;
    m_Current += got;
    return got;
}

bool SyncLimitDirectReadFile::Seek(std::int64_t offset, int origin)
{
    if (!m_Handle)
        return false;
    m_EOF = false;
    std::uint64_t base = 0;
    switch (origin) {
    case SeekFromStart:
        base = m_Start;
        break;
    case SeekFromCurrent:
        base = m_Current;
        break;
    case SeekFromEnd:
        base = m_End;
        break;
    default:
        return false;
    }
    // Clamp in signed 128-bit-free arithmetic: move down or up from base without wrapping.
    std::uint64_t target = base;
    if (offset < 0) {
        // Negating offset + 1 before the cast keeps INT64_MIN from overflowing: offset -5 gives 4
        // + 1 = 5.
        const std::uint64_t down = static_cast<std::uint64_t>(-(offset + 1)) + 1;
        // base - m_Start is the room below base, so a move past the window start stops at m_Start
        // instead of wrapping.
        target = down > base - m_Start ? m_Start : base - down;
    } else {
        const std::uint64_t up = static_cast<std::uint64_t>(offset);
        target = up > m_End - base ? m_End : base + up;
    }
    m_Current = target;
    if (m_Current > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return false;
    return Direct::Seek(m_Handle, static_cast<std::int64_t>(m_Current), SeekFromStart) == 0;
}

std::int64_t SyncLimitDirectReadFile::GetSize() { return static_cast<std::int64_t>(m_End - m_Start); }

std::int64_t SyncLimitDirectReadFile::Tell() { return static_cast<std::int64_t>(m_Current - m_Start); }

} // namespace Brimel::File
