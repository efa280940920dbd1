// A small msgpack value tree and its encoder, for writers that build a document before packing
// it and for tests that bend a well-formed document into a malformed one (a shorter array, a
// float where an integer belongs, bin for str). Writes only; reading is the game's business.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace toolkit {

struct MsgValue
{
    enum class Type
    {
        Nil,
        Bool,
        Int,     // packed in the smallest integer form (negative or positive)
        UInt,
        Float32,
        Float64,
        Str,
        Bin,
        Array,
    };

    Type type = Type::Nil;
    bool boolean = false;
    std::int64_t integer = 0;
    std::uint64_t unsignedInteger = 0;
    double real = 0.0;
    std::string bytes;          // Str and Bin
    std::vector<MsgValue> items; // Array

    static MsgValue Nil() { return {}; }
    static MsgValue Boolean(bool b);
    static MsgValue Int(std::int64_t v);
    static MsgValue UInt(std::uint64_t v);
    static MsgValue F32(float v);
    static MsgValue F64(double v);
    static MsgValue Str(std::string s);
    static MsgValue Bin(std::string s);
    static MsgValue Array(std::vector<MsgValue> items = {});
};

std::string EncodeMsgValue(const MsgValue& value);

} // namespace toolkit
