/*
 * Reads a stage file into bytes and converts it into a fresh CStageModel, which replaces the model
 * only when every member converts. Load checks the file's size against kMaxFileBytes and reads it.
 * LoadFromMemory unpacks one msgpack document under limits set by the byte count and a depth of
 * eight, then hands the root to ModelReader. ModelReader reads each record as an array by position
 * and stops at the first element of the wrong type, building a message from the path and what was
 * found. Each refusal is logged and kept for LastError.
 */
#include "world/CStageInfo.hpp"

#include "brimel/file/MsgpackScratchZone.hpp"
#include "brimel/file/SyncReadFile.hpp"
#include "platform/Log.hpp"

#include <msgpack.hpp>

#include <cfloat>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Root -> maps -> map -> chips/objects -> record: five levels; a little headroom for the
// elements the reader ignores, and no more, so nesting cannot run deep.
constexpr std::size_t kMaxDepth = 8;

// Names what a msgpack element holds, for error messages only. Both integer signs and both float
// widths share one name.
const char* TypeName(const msgpack::object& o)
{
    switch (o.type) {
    case msgpack::type::NIL: return "nil";
    case msgpack::type::BOOLEAN: return "a boolean";
    case msgpack::type::POSITIVE_INTEGER:
    case msgpack::type::NEGATIVE_INTEGER: return "an integer";
    case msgpack::type::FLOAT32:
    case msgpack::type::FLOAT64: return "a float";
    case msgpack::type::STR: return "a string";
    case msgpack::type::BIN: return "binary data";
    case msgpack::type::ARRAY: return "an array";
    case msgpack::type::MAP: return "a map";
    case msgpack::type::EXT: return "an extension";
    }
    return "an unknown type";
}

// Converts the document member by member. A failure records where it happened ("maps[0].
// objects[3].speed") and what was found; conversion stops there.
class ModelReader
{
public:
    // The stage record's file order is maps, int1, str2, str3, int4. Each "n <= k ||" test skips a
    // missing tail element and keeps its default. The && chain stops at the first failure, so
    // m_Error holds only that one.
    bool Stage(const msgpack::object& o, CStageModel& m)
    {
        const msgpack::object* e = nullptr;
        std::uint32_t n = 0;
        // Only the root gets its own prefix here; a map, chip or object that is not an array is
        // prefixed by Array with its indexed member name.
        if (!Record(o, e, n))
            return Within("the stage");
        return (n <= 0 || Array(e[0], "maps", m.maps, &ModelReader::Map)) && (n <= 1 || Int(e[1], "int1", m.int1))
            && (n <= 2 || String(e[2], "str2", m.str2)) && (n <= 3 || String(e[3], "str3", m.str3))
            && (n <= 4 || Int(e[4], "int4", m.int4));
    }

    const std::string& Error() const { return m_Error; }

private:
    bool Map(const msgpack::object& o, CMapModel& m)
    {
        const msgpack::object* e = nullptr;
        std::uint32_t n = 0;
        if (!Record(o, e, n))
            return false;
        // The file order differs from the member order: rows is at 3, mapId at 4, chips at 5,
        // objects at 8 and columns last at 12.
        return (n <= 0 || String(e[0], "str0", m.str0)) && (n <= 1 || Int(e[1], "int1", m.int1))
            && (n <= 2 || Int(e[2], "int2", m.int2)) && (n <= 3 || Int(e[3], "rows", m.rows))
            && (n <= 4 || Int(e[4], "mapId", m.mapId)) && (n <= 5 || Array(e[5], "chips", m.chips, &ModelReader::Chip))
            && (n <= 6 || Int(e[6], "int6", m.int6)) && (n <= 7 || String(e[7], "str7", m.str7))
            && (n <= 8 || Array(e[8], "objects", m.objects, &ModelReader::Object))
            && (n <= 9 || Int(e[9], "int9", m.int9)) && (n <= 10 || Int(e[10], "int10", m.int10))
            && (n <= 11 || Int(e[11], "int11", m.int11)) && (n <= 12 || Int(e[12], "columns", m.columns));
    }

    bool Chip(const msgpack::object& o, CMapChip& c)
    {
        const msgpack::object* e = nullptr;
        std::uint32_t n = 0;
        if (!Record(o, e, n))
            return false;
        // An empty array is accepted and leaves chipId at 0, an empty cell.
        return n <= 0 || Int(e[0], "chipId", c.chipId);
    }

    bool Object(const msgpack::object& o, CObjectChip& c)
    {
        const msgpack::object* e = nullptr;
        std::uint32_t n = 0;
        if (!Record(o, e, n))
            return false;
        // kind sits at position 3, and column and row come last at 16 and 17, after the numeric
        // parameters.
        return (n <= 0 || Int(e[0], "p0", c.p0)) && (n <= 1 || Int(e[1], "p1", c.p1)) && (n <= 2 || Int(e[2], "p2", c.p2))
            && (n <= 3 || Int(e[3], "kind", c.kind)) && (n <= 4 || Int(e[4], "p4", c.p4))
            && (n <= 5 || Int(e[5], "p5", c.p5)) && (n <= 6 || Int(e[6], "p6", c.p6)) && (n <= 7 || Int(e[7], "p7", c.p7))
            && (n <= 8 || Int(e[8], "p8", c.p8)) && (n <= 9 || Float(e[9], "speed", c.speed))
            && (n <= 10 || Float(e[10], "param", c.param)) && (n <= 11 || Float(e[11], "angle", c.angle))
            && (n <= 12 || Float(e[12], "f12", c.f12)) && (n <= 13 || Int(e[13], "direction", c.direction))
            && (n <= 14 || Int(e[14], "option", c.option)) && (n <= 15 || Int(e[15], "i15", c.i15))
            && (n <= 16 || Int(e[16], "column", c.column)) && (n <= 17 || Int(e[17], "row", c.row));
    }

    // The failure text starts with a space, so Within joins it to a member name without a dot:
    // "maps[0] is an integer, not an array".
    bool Record(const msgpack::object& o, const msgpack::object*& elements, std::uint32_t& count)
    {
        if (o.type != msgpack::type::ARRAY)
            return Fail(std::string(" is ") + TypeName(o) + ", not an array");
        elements = o.via.array.ptr;
        count = o.via.array.size;
        return true;
    }

    template <typename T>
    bool Array(const msgpack::object& o, const char* member, std::vector<T>& out,
               bool (ModelReader::*convert)(const msgpack::object&, T&))
    {
        if (o.type != msgpack::type::ARRAY)
            return Fail(std::string(member) + ": expected an array, found " + TypeName(o));
        // The unpack limits already bound the length by the bytes of the file.
        out.resize(o.via.array.size);
        // Elements convert in place into the resized vector. A failure returns at index j, and
        // Within prefixes the error with that index.
        for (std::uint32_t j = 0; j < o.via.array.size; ++j)
            if (!(this->*convert)(o.via.array.ptr[j], out[j]))
                return Within(std::string(member) + "[" + std::to_string(j) + "]");
        return true;
    }

    bool Int(const msgpack::object& o, const char* member, std::int32_t& out)
    {
        if (o.type == msgpack::type::POSITIVE_INTEGER) {
            // u64 values above the int32 maximum are refused, e.g. 2147483648; values up to
            // 2147483647 pass unchanged.
            if (o.via.u64 > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                return Fail(std::string(member) + ": integer beyond the 32-bit range");
            out = static_cast<std::int32_t>(o.via.u64);
            return true;
        }
        if (o.type == msgpack::type::NEGATIVE_INTEGER) {
            // Below the int32 minimum, e.g. -2147483649, is refused.
            if (o.via.i64 < std::numeric_limits<std::int32_t>::min())
                return Fail(std::string(member) + ": integer beyond the 32-bit range");
            out = static_cast<std::int32_t>(o.via.i64);
            return true;
        }
        return Fail(std::string(member) + ": expected an integer, found " + TypeName(o));
    }

    // An integer becomes the nearest float and may round: 16777217 reads as 16777216.
    bool Float(const msgpack::object& o, const char* member, float& out)
    {
        switch (o.type) {
        case msgpack::type::POSITIVE_INTEGER:
            out = static_cast<float>(o.via.u64);
            return true;
        case msgpack::type::NEGATIVE_INTEGER:
            out = static_cast<float>(o.via.i64);
            return true;
        case msgpack::type::FLOAT32:
        case msgpack::type::FLOAT64: {
            // A double beyond the float range becomes an infinity, as the hardware conversion
            // would, without the undefined behaviour of a plain cast.
            const double d = o.via.f64;
            // For example, 1e39 becomes +infinity and -1e39 becomes -infinity; values within range
            // round to the nearest float.
            if (d > static_cast<double>(FLT_MAX))
                out = std::numeric_limits<float>::infinity();
            else if (d < -static_cast<double>(FLT_MAX))
                out = -std::numeric_limits<float>::infinity();
            else
                out = static_cast<float>(d);
            return true;
        }
        default:
            return Fail(std::string(member) + ": expected a number, found " + TypeName(o));
        }
    }

    bool String(const msgpack::object& o, const char* member, std::string& out)
    {
        if (o.type == msgpack::type::STR) {
            out.assign(o.via.str.ptr, o.via.str.size);
            return true;
        }
        // Binary data is taken byte for byte as a string, just like str.
        if (o.type == msgpack::type::BIN) {
            out.assign(o.via.bin.ptr, o.via.bin.size);
            return true;
        }
        return Fail(std::string(member) + ": expected a string, found " + TypeName(o));
    }

    // Replaces any earlier message. Callers return its false at once, so the first failure is the
    // one kept.
    bool Fail(std::string what)
    {
        m_Error = std::move(what);
        return false;
    }

    // Prefixes the failure with the member it happened in.
    bool Within(const std::string& where)
    {
        // Trace: Float sets "speed: expected a number, found a string"; Within("objects[3]") makes
        // "objects[3].speed: ..."; Within("maps[0]") makes "maps[0].objects[3].speed: ...".
        m_Error = where + (m_Error.empty() || m_Error.front() == ' ' ? "" : ".") + m_Error;
        return false;
    }

    std::string m_Error;
};

} // namespace

bool CStageInfo::Load(const std::string& path)
{
    Brimel::File::SyncReadFile reader(path);
    if (!reader.IsValid()) {
        m_LastError = "not found";
        platform::Log::Printf("%s: stage file not found", path.c_str());
        return false;
    }
    // A negative size, reported as an error, is refused with the same too-large message.
    const std::int64_t size = reader.GetSize();
    if (size < 0 || static_cast<std::uint64_t>(size) > kMaxFileBytes) {
        m_LastError = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        platform::Log::Printf("%s: stage file refused: %s", path.c_str(), m_LastError.c_str());
        return false;
    }
    std::vector<std::uint8_t> bytes;
    // The read is capped at the limit as well, since the file may change between GetSize and the
    // read.
    if (!reader.ReadAll(bytes, kMaxFileBytes)) {
        m_LastError = "short read";
        platform::Log::Printf("%s: stage file refused: %s", path.c_str(), m_LastError.c_str());
        return false;
    }
    return LoadFromMemory(bytes.data(), bytes.size(), path);
}

bool CStageInfo::LoadFromMemory(const std::uint8_t* data, std::size_t size, const std::string& nameForLog)
{
    // Cleared first, so an empty LastError after the call means success.
    m_LastError.clear();
    if (!data || size == 0) {
        m_LastError = "empty file";
    } else if (size > kMaxFileBytes) {
        m_LastError = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
    } else {
        // No container can hold more elements than there are bytes, so a declared length never
        // forces an allocation larger than the file allows.
        const msgpack::unpack_limit limit(size, size, size, size, size, kMaxDepth);
        // Conversion fills this separate model, so a failure part-way leaves the current model as
        // it was.
        CStageModel converted;
        try {
            std::size_t offset = 0;
            Brimel::File::MsgpackScratchZone zone;
            const msgpack::object root = zone.Unpack(reinterpret_cast<const char*>(data), size, offset, limit);
            ModelReader reader;
            if (reader.Stage(root, converted))
                model = std::move(converted);
            else
                m_LastError = reader.Error();
        } catch (const std::exception& e) {
            // Any std::exception thrown while unpacking or converting, such as a broken document
            // or an exceeded unpack limit, ends up here as a refusal.
            m_LastError = std::string("malformed msgpack (") + e.what() + ")";
        }
    }
    if (m_LastError.empty())
        return true;
    platform::Log::Printf("%s: stage file refused: %s", nameForLog.c_str(), m_LastError.c_str());
    return false;
}

// A linear scan in list order; when two maps share a mapId, the first is returned.
const CMapModel* CStageInfo::FindMap(int mapId) const
{
    for (const CMapModel& map : model.maps)
        if (map.mapId == mapId)
            return &map;
    return nullptr;
}

CMapModel* CStageInfo::FindMap(int mapId)
{
    // Reuses the const search; the pointer it returns refers to a map of this non-const object, so
    // writing through it is allowed.
    return const_cast<CMapModel*>(static_cast<const CStageInfo&>(*this).FindMap(mapId));
}
