/*
 * Encodes the save's opening version and member array header, a wide string as an array of code
 * units, and a character array as a string.
 */
#include "app/SaveFileWriter.hpp"

SaveFileWriter::SaveFileWriter(std::uint32_t version, std::uint32_t memberCount)
    : m_Buffer(1 << 16)
    , m_Packer(m_Buffer)
{
    m_Packer.pack_unsigned_int(version);
    m_Packer.pack_array(memberCount);
}

void SaveFileWriter::operator()(const std::u16string& text)
{
    m_Packer.pack_array(static_cast<std::uint32_t>(text.size()));
    for (const char16_t unit : text)
        m_Packer.pack_unsigned_short(static_cast<std::uint16_t>(unit));
}

void SaveFileWriter::Chars(const std::array<char, 3>& chars)
{
    std::uint32_t length = 0;
    // With no zero byte, all three bytes are written.
    while (length < chars.size() && chars[length] != '\0')
        ++length;
    m_Packer.pack_str(length);
    m_Packer.pack_str_body(chars.data(), length);
}
