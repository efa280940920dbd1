/*
 * Reads from a borrowed byte block while keeping a position and an end-of-file flag. The position
 * stays within 0..m_Size. A null block makes every read and seek fail and reports size 0.
 */
#include "brimel/file/MemoryReadFile.hpp"

#include <cstring>

namespace Brimel::File {

MemoryReadFile::MemoryReadFile(const void* data, std::uint64_t size)
    : m_Data(static_cast<const std::uint8_t*>(data))
    , m_Size(data ? size : 0)
{
}

const std::string& MemoryReadFile::GetPath() const
{
    static const std::string kEmpty;
    return kEmpty;
}

std::size_t MemoryReadFile::Read(void* buffer, std::size_t bytes)
{
    if (!m_Data)
        return 0;
    std::uint64_t count = bytes;
    // Example: size 10, position 8, asking for 5 gives count 2, sets EOF and moves to 10. A
    // further read then has count 0, sets EOF and returns 0.
    if (count > m_Size - m_Position)
        count = m_Size - m_Position;
    if (count == 0) {
        m_EOF = true;
        return 0;
    }
    std::memcpy(buffer, m_Data + m_Position, static_cast<std::size_t>(count));
    if (count < bytes)
        m_EOF = true;
    m_Position += count;
    return static_cast<std::size_t>(count);
}

bool MemoryReadFile::Seek(std::int64_t offset, int origin)
{
    if (!m_Data)
        return false;
    m_EOF = false;
    std::uint64_t base = 0;
    switch (origin) {
    case SeekFromStart:
        base = 0;
        break;
    case SeekFromCurrent:
        base = m_Position;
        break;
    case SeekFromEnd:
        base = m_Size;
        break;
    default:
        return false;
    }
    if (offset < 0) {
        // Written as -(offset+1)+1 so that INT64_MIN does not overflow on negation. Example:
        // offset -3 from the end of a 10-byte block moves to 7; offset -20 clamps to 0.
        const std::uint64_t down = static_cast<std::uint64_t>(-(offset + 1)) + 1;
        m_Position = down > base ? 0 : base - down;
    } else {
        const std::uint64_t up = static_cast<std::uint64_t>(offset);
        // base never exceeds m_Size, so the subtraction cannot wrap, and a forward overshoot
        // clamps to the end.
        m_Position = up > m_Size - base ? m_Size : base + up;
    }
    return true;
}

} // namespace Brimel::File
