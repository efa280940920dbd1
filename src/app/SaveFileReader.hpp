// Reads the msgpack that the save files are made of, straight from the bytes of a file, into
// the members of a save record. Every length is checked against the bytes left before it is
// used, so a damaged or hostile file can make reading fail but never read out of bounds or
// allocate from a count it has not checked. It throws nothing; the first failure sticks.
//
// The conversion rules: a member must be an array (a string or binary object for the character
// member) of at most its declared length; a shorter array fills its leading elements and leaves
// the rest as they are; members past the end of the member array keep their values; a value
// that does not fit the element type is an error.
#pragma once

#include "app/HeapTable.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class SaveFileReader
{
public:
    SaveFileReader(const unsigned char* data, std::size_t size);

    // The leading version number. False when the first object is not a non-negative integer.
    bool ReadVersion(std::uint64_t& version);
    // Opens the member array that follows the version. False when the next object is no array.
    bool BeginMembers();
    // Reads past a member array of any content, as a save of another version holds, which must
    // end the file. False when it is no well-formed msgpack array, or bytes follow it.
    bool SkipMembersToTheEnd();

    // One member each, in member order. After a failure, or past the end of the member array,
    // they leave the field untouched.
    void operator()(std::int32_t& field) { Member(field); }
    void operator()(std::uint32_t& field) { Member(field); }
    void operator()(std::uint16_t& field) { Member(field); }
    template <typename T, std::size_t N>
    void operator()(std::array<T, N>& field)
    {
        Member(field);
    }
    template <typename T>
    void operator()(HeapTable<T>& field)
    {
        Member(field.Get());
    }
    // A character array stored as a string of its bytes up to the first zero byte.
    void Chars(std::array<char, 3>& field);

    bool Ok() const { return !m_Failed; }
    // What went wrong and where, for the log.
    const std::string& Error() const { return m_Error; }

private:
    template <typename T>
    void Member(T& field)
    {
        if (m_Failed || m_MembersLeft == 0)
            return;
        --m_MembersLeft;
        ++m_MemberNumber;
        Read(field);
    }

    bool Read(std::int32_t& value);
    bool Read(std::uint32_t& value);
    bool Read(std::uint16_t& value);
    bool Read(std::u16string& value);
    template <typename T, std::size_t N>
    bool Read(std::array<T, N>& values)
    {
        std::uint32_t count = 0;
        if (!ReadArrayHeader(count))
            return false;
        if (count > N)
            return Fail("array longer than declared");
        for (std::uint32_t i = 0; i < count; ++i)
            if (!Read(values[i]))
                return false;
        return true;
    }

    // Any msgpack integer; negative tells which of the two holds the value.
    bool ReadInteger(bool& negative, std::uint64_t& positive, std::int64_t& signedValue);
    bool ReadIntegerInRange(std::int64_t low, std::uint64_t high, std::int64_t& value);
    bool ReadArrayHeader(std::uint32_t& count);
    bool ReadBigEndian(std::size_t bytes, std::uint64_t& value);
    // Reads past count whole msgpack objects of any type.
    bool SkipObjects(std::uint64_t count);
    bool Fail(const char* what);

    const unsigned char* m_Data;
    std::size_t m_Size;
    std::size_t m_Pos = 0;
    std::uint32_t m_MembersLeft = 0;
    int m_MemberNumber = 0;
    bool m_Failed = false;
    std::string m_Error;
};
