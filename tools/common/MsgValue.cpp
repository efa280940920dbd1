/*
 * Encodes a MsgValue tree into msgpack bytes. The static factories set the type tag and the one
 * payload field that tag uses, and EncodeMsgValue walks the tree depth-first through Pack. Most
 * kinds go through the library's packer. Both float kinds are written as raw bytes into the same
 * buffer, so the byte order follows the order of the calls.
 */
#include "common/MsgValue.hpp"

#include <msgpack.hpp>

#include <cstring>
#include <utility>

namespace toolkit {
namespace {

// The library's packer writes a float with an integral value as an integer; a stage file's
// float elements are meant to be floats, so they are written byte by byte.
void WriteFloat32(msgpack::sbuffer& out, float f)
{
    // memcpy copies the float's bit pattern without breaking aliasing rules, and the bytes are
    // then emitted most significant first, since msgpack stores numbers big-endian.
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    // 0xCA is msgpack's float 32 marker, followed by the four bytes, so 1.0f gives CA 3F 80 00 00.
    const char bytes[5] = {static_cast<char>(0xCA), static_cast<char>(bits >> 24), static_cast<char>(bits >> 16),
                           static_cast<char>(bits >> 8), static_cast<char>(bits)};
    out.write(bytes, sizeof bytes);
}

void WriteFloat64(msgpack::sbuffer& out, double d)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    // 0xCB is the float 64 marker. The loop fills bytes 1 to 8 from the top byte down, with a
    // shift of 56 for i = 0 down to 0 for i = 7.
    char bytes[9] = {static_cast<char>(0xCB)};
    for (int i = 0; i < 8; ++i)
        bytes[1 + i] = static_cast<char>(bits >> (56 - 8 * i));
    out.write(bytes, sizeof bytes);
}

// out and pk must refer to the same buffer: float writes go to out directly and everything else
// through pk, and nested values appear in the order of the recursive calls.
void Pack(msgpack::sbuffer& out, msgpack::packer<msgpack::sbuffer>& pk, const MsgValue& v)
{
    switch (v.type) {
    case MsgValue::Type::Nil: pk.pack_nil(); break;
    case MsgValue::Type::Bool:
        if (v.boolean)
            pk.pack_true();
        else
            pk.pack_false();
        break;
    case MsgValue::Type::Int: pk.pack_int64(v.integer); break;
    case MsgValue::Type::UInt: pk.pack_uint64(v.unsignedInteger); break;
    // real is held as a double, so an F32 value is narrowed back to float here; a value made by
    // F32 comes back exactly.
    case MsgValue::Type::Float32: WriteFloat32(out, static_cast<float>(v.real)); break;
    case MsgValue::Type::Float64: WriteFloat64(out, v.real); break;
    case MsgValue::Type::Str:
        // Sizes are cast to 32 bits, the widest length that msgpack's str and bin headers carry.
        pk.pack_str(static_cast<std::uint32_t>(v.bytes.size()));
        pk.pack_str_body(v.bytes.data(), static_cast<std::uint32_t>(v.bytes.size()));
        break;
    case MsgValue::Type::Bin:
        pk.pack_bin(static_cast<std::uint32_t>(v.bytes.size()));
        pk.pack_bin_body(v.bytes.data(), static_cast<std::uint32_t>(v.bytes.size()));
        break;
    case MsgValue::Type::Array:
        // The array header announces the item count, and each item is then packed recursively in
        // order; an empty items vector gives only the header.
        pk.pack_array(static_cast<std::uint32_t>(v.items.size()));
        for (const MsgValue& item : v.items)
            Pack(out, pk, item);
        break;
    }
}

} // namespace

// Each factory leaves every other field at its default, so only the field that matches type
// carries meaning.
MsgValue MsgValue::Boolean(bool b)
{
    MsgValue v;
    v.type = Type::Bool;
    v.boolean = b;
    return v;
}

MsgValue MsgValue::Int(std::int64_t i)
{
    MsgValue v;
    v.type = Type::Int;
    v.integer = i;
    return v;
}

MsgValue MsgValue::UInt(std::uint64_t u)
{
    MsgValue v;
    v.type = Type::UInt;
    v.unsignedInteger = u;
    return v;
}

MsgValue MsgValue::F32(float f)
{
    MsgValue v;
    v.type = Type::Float32;
    v.real = f;
    return v;
}

MsgValue MsgValue::F64(double d)
{
    MsgValue v;
    v.type = Type::Float64;
    v.real = d;
    return v;
}

MsgValue MsgValue::Str(std::string s)
{
    MsgValue v;
    v.type = Type::Str;
    v.bytes = std::move(s);
    return v;
}

MsgValue MsgValue::Bin(std::string s)
{
    MsgValue v;
    v.type = Type::Bin;
    v.bytes = std::move(s);
    return v;
}

MsgValue MsgValue::Array(std::vector<MsgValue> items)
{
    MsgValue v;
    v.type = Type::Array;
    v.items = std::move(items);
    return v;
}

std::string EncodeMsgValue(const MsgValue& value)
{
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> pk(buffer);
    Pack(buffer, pk, value);
    // Copies the buffer's contents out as a byte string; a Nil value yields the single byte 0xC0.
    return std::string(buffer.data(), buffer.size());
}

} // namespace toolkit
