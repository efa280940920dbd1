// Builds the bytes of a save file in memory: the version number, then the member array, every
// integer in msgpack's smallest form for its element type (signed forms for int members,
// unsigned forms for uint and ushort members) and every array header in its smallest form.
// It only encodes; writing the file is the caller's.
#pragma once

#include "app/HeapTable.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include <msgpack.hpp>

class SaveFileWriter
{
public:
    // Starts the file with the version number and the header of an array of memberCount members.
    SaveFileWriter(std::uint32_t version, std::uint32_t memberCount);

    void operator()(std::int32_t value) { m_Packer.pack_int(value); }
    void operator()(std::uint32_t value) { m_Packer.pack_unsigned_int(value); }
    void operator()(std::uint16_t value) { m_Packer.pack_unsigned_short(value); }
    // A wide string is the array of its UTF-16 code units.
    void operator()(const std::u16string& text);
    template <typename T, std::size_t N>
    void operator()(const std::array<T, N>& values)
    {
        m_Packer.pack_array(static_cast<std::uint32_t>(N));
        for (const T& value : values)
            (*this)(value);
    }
    template <typename T>
    void operator()(const HeapTable<T>& table)
    {
        (*this)(table.Get());
    }
    // A character array is a string of its bytes up to the first zero byte.
    void Chars(const std::array<char, 3>& chars);

    const char* Data() const { return m_Buffer.data(); }
    std::size_t Size() const { return m_Buffer.size(); }

private:
    msgpack::sbuffer m_Buffer;
    msgpack::packer<msgpack::sbuffer> m_Packer;
};
