#include "app/SaveFileReader.hpp"

#include <array>
#include <cstdio>
#include <cstring>
#include <limits>

SaveFileReader::SaveFileReader(const unsigned char* data, std::size_t size)
    : m_Data(data)
    , m_Size(data ? size : 0)
{
}

bool SaveFileReader::Fail(const char* what)
{
    if (!m_Failed) {
        m_Failed = true;
        char text[160];
        if (m_MemberNumber > 0)
            std::snprintf(text, sizeof text, "%s in member %d at byte %zu", what, m_MemberNumber, m_Pos);
        else
            std::snprintf(text, sizeof text, "%s at byte %zu", what, m_Pos);
        m_Error = text;
    }
    return false;
}

bool SaveFileReader::ReadBigEndian(std::size_t bytes, std::uint64_t& value)
{
    if (m_Size - m_Pos < bytes)
        return Fail("file ends inside a value");
    value = 0;
    for (std::size_t i = 0; i < bytes; ++i)
        value = (value << 8) | m_Data[m_Pos + i];
    m_Pos += bytes;
    return true;
}

bool SaveFileReader::ReadInteger(bool& negative, std::uint64_t& positive, std::int64_t& signedValue)
{
    if (m_Pos >= m_Size)
        return Fail("file ends where a value was expected");
    const unsigned char tag = m_Data[m_Pos];
    std::uint64_t raw = 0;
    negative = false;
    if (tag <= 0x7F) {
        ++m_Pos;
        positive = tag;
        return true;
    }
    if (tag >= 0xE0) {
        ++m_Pos;
        negative = true;
        signedValue = static_cast<std::int8_t>(tag);
        return true;
    }
    static constexpr std::size_t kWidth[] = {1, 2, 4, 8};
    if (tag >= 0xCC && tag <= 0xCF) {
        ++m_Pos;
        if (!ReadBigEndian(kWidth[tag - 0xCC], positive))
            return false;
        return true;
    }
    if (tag >= 0xD0 && tag <= 0xD3) {
        ++m_Pos;
        const std::size_t width = kWidth[tag - 0xD0];
        if (!ReadBigEndian(width, raw))
            return false;
        // Sign-extend from the stored width.
        const unsigned shift = static_cast<unsigned>(64 - 8 * width);
        const std::int64_t value = static_cast<std::int64_t>(raw << shift) >> shift;
        // A signed form holding a non-negative number is an ordinary positive integer.
        if (value >= 0) {
            positive = static_cast<std::uint64_t>(value);
        } else {
            negative = true;
            signedValue = value;
        }
        return true;
    }
    return Fail("not an integer");
}

bool SaveFileReader::ReadIntegerInRange(std::int64_t low, std::uint64_t high, std::int64_t& value)
{
    bool negative = false;
    std::uint64_t positive = 0;
    std::int64_t signedValue = 0;
    if (!ReadInteger(negative, positive, signedValue))
        return false;
    if (negative ? signedValue < low : positive > high)
        return Fail("integer out of range");
    value = negative ? signedValue : static_cast<std::int64_t>(positive);
    return true;
}

bool SaveFileReader::Read(std::int32_t& value)
{
    std::int64_t v = 0;
    if (!ReadIntegerInRange(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), v))
        return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

bool SaveFileReader::Read(std::uint32_t& value)
{
    std::int64_t v = 0;
    if (!ReadIntegerInRange(0, std::numeric_limits<std::uint32_t>::max(), v))
        return false;
    value = static_cast<std::uint32_t>(v);
    return true;
}

bool SaveFileReader::Read(std::uint16_t& value)
{
    std::int64_t v = 0;
    if (!ReadIntegerInRange(0, std::numeric_limits<std::uint16_t>::max(), v))
        return false;
    value = static_cast<std::uint16_t>(v);
    return true;
}

bool SaveFileReader::Read(std::u16string& value)
{
    std::uint32_t count = 0;
    if (!ReadArrayHeader(count))
        return false;
    // The header check bounds count by the bytes left, so this allocates no more than the file holds.
    std::u16string units;
    units.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint16_t unit = 0;
        if (!Read(unit))
            return false;
        units.push_back(static_cast<char16_t>(unit));
    }
    value = std::move(units);
    return true;
}

bool SaveFileReader::ReadArrayHeader(std::uint32_t& count)
{
    if (m_Pos >= m_Size)
        return Fail("file ends where an array was expected");
    const unsigned char tag = m_Data[m_Pos];
    std::uint64_t n = 0;
    if (tag >= 0x90 && tag <= 0x9F) {
        ++m_Pos;
        n = tag & 0x0Fu;
    } else if (tag == 0xDC || tag == 0xDD) {
        ++m_Pos;
        if (!ReadBigEndian(tag == 0xDC ? 2 : 4, n))
            return false;
    } else {
        return Fail("not an array");
    }
    // Every element takes at least one byte.
    if (n > m_Size - m_Pos)
        return Fail("array longer than the file");
    count = static_cast<std::uint32_t>(n);
    return true;
}

bool SaveFileReader::ReadVersion(std::uint64_t& version)
{
    bool negative = false;
    std::int64_t signedValue = 0;
    if (!ReadInteger(negative, version, signedValue))
        return false;
    if (negative)
        return Fail("negative version number");
    return true;
}

bool SaveFileReader::BeginMembers()
{
    if (m_Failed)
        return false;
    return ReadArrayHeader(m_MembersLeft);
}

bool SaveFileReader::SkipMembersToTheEnd()
{
    std::uint32_t count = 0;
    if (!ReadArrayHeader(count) || !SkipObjects(count))
        return false;
    return m_Pos == m_Size || Fail("bytes after the member array");
}

namespace {

// What follows each msgpack tag from 0xC0 to 0xDF: fixed bytes, then a length of lengthWidth
// bytes (that many bytes more), or an element count of countWidth bytes (objects: one each in
// an array, two in a map).
struct TagLayout
{
    std::uint8_t bytes = 0;
    std::uint8_t lengthWidth = 0;
    std::uint8_t countWidth = 0;
    std::uint8_t objectsPerElement = 0;
    bool valid = true;
};
constexpr std::array<TagLayout, 32> kTagLayouts {{
    {},                  // C0 nil
    {.valid = false},    // C1 (never used)
    {},                  // C2 false
    {},                  // C3 true
    {.lengthWidth = 1},  // C4 bin 8
    {.lengthWidth = 2},  // C5 bin 16
    {.lengthWidth = 4},  // C6 bin 32
    {1, 1},              // C7 ext 8: its type byte, then the data
    {1, 2},              // C8 ext 16
    {1, 4},              // C9 ext 32
    {4},                 // CA float 32
    {8},                 // CB float 64
    {1},                 // CC uint 8
    {2},                 // CD uint 16
    {4},                 // CE uint 32
    {8},                 // CF uint 64
    {1},                 // D0 int 8
    {2},                 // D1 int 16
    {4},                 // D2 int 32
    {8},                 // D3 int 64
    {2},                 // D4 fixext 1, with its type byte
    {3},                 // D5 fixext 2
    {5},                 // D6 fixext 4
    {9},                 // D7 fixext 8
    {17},                // D8 fixext 16
    {.lengthWidth = 1},  // D9 str 8
    {.lengthWidth = 2},  // DA str 16
    {.lengthWidth = 4},  // DB str 32
    {0, 0, 2, 1},        // DC array 16
    {0, 0, 4, 1},        // DD array 32
    {0, 0, 2, 2},        // DE map 16
    {0, 0, 4, 2},        // DF map 32
}};

} // namespace

bool SaveFileReader::SkipObjects(std::uint64_t count)
{
    // One pass with a count of objects still owed, not a recursion: a file of arrays nested a
    // million deep must not reach the end of the stack. Every object owed takes at least one
    // byte, so the count never outgrows the bytes left.
    while (count > 0) {
        --count;
        if (m_Pos >= m_Size)
            return Fail("file ends where a value was expected");
        const unsigned char tag = m_Data[m_Pos++];
        TagLayout layout;
        std::uint64_t objects = 0;
        if (tag <= 0x7F || tag >= 0xE0) {
            // a small integer
        } else if (tag <= 0x8F) {
            objects = 2u * (tag & 0x0Fu); // fixmap
        } else if (tag <= 0x9F) {
            objects = tag & 0x0Fu; // fixarray
        } else if (tag <= 0xBF) {
            layout.bytes = tag & 0x1Fu; // fixstr
        } else {
            layout = kTagLayouts[tag - 0xC0];
        }
        if (!layout.valid)
            return Fail("not a msgpack value");
        std::uint64_t bytes = layout.bytes;
        std::uint64_t value = 0;
        if (layout.lengthWidth > 0) {
            if (!ReadBigEndian(layout.lengthWidth, value))
                return false;
            bytes += value;
        }
        if (layout.countWidth > 0) {
            if (!ReadBigEndian(layout.countWidth, value))
                return false;
            objects = value * layout.objectsPerElement;
        }
        if (bytes > m_Size - m_Pos)
            return Fail("value longer than the file");
        m_Pos += static_cast<std::size_t>(bytes);
        if (objects > m_Size - m_Pos || count > m_Size - m_Pos - objects)
            return Fail("array longer than the file");
        count += objects;
    }
    return true;
}

void SaveFileReader::Chars(std::array<char, 3>& field)
{
    if (m_Failed || m_MembersLeft == 0)
        return;
    --m_MembersLeft;
    ++m_MemberNumber;
    if (m_Pos >= m_Size) {
        Fail("file ends where a string was expected");
        return;
    }
    const unsigned char tag = m_Data[m_Pos];
    std::uint64_t length = 0;
    if (tag >= 0xA0 && tag <= 0xBF) {
        ++m_Pos;
        length = tag & 0x1Fu;
    } else if (tag == 0xD9 || tag == 0xC4) {
        ++m_Pos;
        if (!ReadBigEndian(1, length))
            return;
    } else if (tag == 0xDA || tag == 0xC5) {
        ++m_Pos;
        if (!ReadBigEndian(2, length))
            return;
    } else if (tag == 0xDB || tag == 0xC6) {
        ++m_Pos;
        if (!ReadBigEndian(4, length))
            return;
    } else {
        Fail("not a string");
        return;
    }
    if (length > m_Size - m_Pos) {
        Fail("string longer than the file");
        return;
    }
    if (length > field.size()) {
        Fail("string longer than declared");
        return;
    }
    // The bytes after a shorter string read as its terminating zeros.
    std::array<char, 3> chars {};
    std::memcpy(chars.data(), m_Data + m_Pos, static_cast<std::size_t>(length));
    m_Pos += static_cast<std::size_t>(length);
    field = chars;
}
