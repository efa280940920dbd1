/*
 * Reads the four sprite-definition files into fixed arrays held in the engine state.
 * LoadSpriteDefFile finds a file's array and path and reads the whole file up to a size cap.
 * ParseSpriteDefFile then unpacks a version, a record count and one msgpack object per record,
 * converting each with ConvertRecord and ConvertCell. The converters throw ConversionError on
 * malformed values. The parser catches every std::exception, logs the reason and returns false.
 * FindSpriteSheetDef reuses DefsOf for a bounds-checked lookup.
 */
#include "brimel/sprite/SpriteSheetDefinitions.hpp"

#include "brimel/file/MsgpackScratchZone.hpp"
#include "brimel/file/SyncReadFile.hpp"
#include "brimel/text/Utf.hpp"
#include "platform/Log.hpp"

#include <msgpack.hpp>

#include <stdexcept>

namespace {

// Far above any real definition file; a larger one is refused rather than read.
constexpr std::size_t kMaxDefinitionFileBytes = std::size_t {64} << 20;

// Thrown only by the converters below; ParseSpriteDefFile catches it and puts its text into the
// log line.
struct ConversionError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Accepts only msgpack's positive-integer type, so negative integers, floats and other types are
// refused. Values above max are refused rather than truncated.
std::uint64_t Unsigned(const msgpack::object& o, std::uint64_t max)
{
    if (o.type != msgpack::type::POSITIVE_INTEGER)
        throw ConversionError("a value is not a non-negative integer");
    if (o.via.u64 > max)
        throw ConversionError("a value does not fit its field");
    return o.via.u64;
}

const msgpack::object_array& Array(const msgpack::object& o)
{
    if (o.type != msgpack::type::ARRAY)
        throw ConversionError("an array was expected");
    return o.via.array;
}

// Each array element is one UTF-16 code unit and must fit in 0xFFFF.
std::u16string Units(const msgpack::object& o)
{
    const msgpack::object_array& a = Array(o);
    std::u16string out;
    out.reserve(a.size);
    for (std::uint32_t i = 0; i < a.size; ++i)
        out.push_back(static_cast<char16_t>(Unsigned(a.ptr[i], 0xFFFF)));
    return out;
}


// A cell is an array of up to ten integers in SpriteCell's field order. Missing trailing values
// stay 0, so a shorter array, even an empty one, is accepted. Element 8, the image index, must fit
// a byte; every other element must fit 16 bits.
SpriteCell ConvertCell(const msgpack::object& o)
{
    const msgpack::object_array& a = Array(o);
    if (a.size > 10)
        throw ConversionError("a cell has more than ten values");
    std::uint64_t v[10] = {};
    for (std::uint32_t i = 0; i < a.size; ++i)
        v[i] = Unsigned(a.ptr[i], i == 8 ? 0xFF : 0xFFFF);
    SpriteCell cell;
    cell.sourceX = static_cast<std::uint16_t>(v[0]);
    cell.sourceY = static_cast<std::uint16_t>(v[1]);
    cell.width = static_cast<std::uint16_t>(v[2]);
    cell.height = static_cast<std::uint16_t>(v[3]);
    cell.trimX = static_cast<std::uint16_t>(v[4]);
    cell.trimY = static_cast<std::uint16_t>(v[5]);
    cell.fullWidth = static_cast<std::uint16_t>(v[6]);
    cell.fullHeight = static_cast<std::uint16_t>(v[7]);
    cell.imageIndex = static_cast<std::uint8_t>(v[8]);
    cell.extra = static_cast<std::uint16_t>(v[9]);
    return cell;
}

// A record is [name, cells, image files, note]. Trailing elements may be absent, and absent ones
// leave a default-built field.
SpriteSheetDef ConvertRecord(const msgpack::object& o)
{
    const msgpack::object_array& a = Array(o);
    if (a.size > 4)
        throw ConversionError("a record has more than four elements");
    SpriteSheetDef def;
    if (a.size > 0) {
        const msgpack::object& name = a.ptr[0];
        if (name.type == msgpack::type::STR)
            def.name.assign(name.via.str.ptr, name.via.str.size);
        else if (name.type == msgpack::type::BIN)
            def.name.assign(name.via.bin.ptr, name.via.bin.size);
        else
            throw ConversionError("a record's name is not text");
    }
    if (a.size > 1) {
        const msgpack::object_array& cells = Array(a.ptr[1]);
        def.cells.reserve(cells.size);
        for (std::uint32_t i = 0; i < cells.size; ++i)
            def.cells.push_back(ConvertCell(cells.ptr[i]));
    }
    if (a.size > 2) {
        const msgpack::object_array& files = Array(a.ptr[2]);
        // Each file name arrives as an array of UTF-16 units and is stored as UTF-8.
        for (std::uint32_t i = 0; i < files.size; ++i)
            def.imageFiles.push_back(Brimel::Utf16ToUtf8(Units(files.ptr[i])));
    }
    if (a.size > 3)
        def.note = Units(a.ptr[3]);
    return def;
}

// Maps a file to its array and size. A value outside the four enumerators yields null with count
// 0.
SpriteSheetDef* DefsOf(SpriteDefFile file, int& count)
{
    switch (file) {
    case SpriteDefFile::Bg01:
        count = static_cast<int>(g_Bg01SpriteDefs.size());
        return g_Bg01SpriteDefs.data();
    case SpriteDefFile::Dot:
        count = static_cast<int>(g_DotSpriteDefs.size());
        return g_DotSpriteDefs.data();
    case SpriteDefFile::System:
        count = static_cast<int>(g_SystemSpriteDefs.size());
        return g_SystemSpriteDefs.data();
    case SpriteDefFile::Title:
        count = static_cast<int>(g_TitleSpriteDefs.size());
        return g_TitleSpriteDefs.data();
    }
    count = 0;
    return nullptr;
}

} // namespace

bool ParseSpriteDefFile(const std::uint8_t* data, std::size_t size, SpriteSheetDef* defs, int count,
                        const std::string& nameForLog)
{
    // With nowhere to put records, returns false without logging.
    if (!defs || count <= 0)
        return false;
    // Start-up goes on without a file that cannot be used, so the log is the only place that
    // says why the game's pictures are missing.
    auto refuse = [&](const std::string& why) {
        platform::Log::Printf("%s: %s; its sprite definitions are not loaded", nameForLog.c_str(), why.c_str());
        return false;
    };
    if (!data || size == 0)
        return refuse("empty file");
    const char* bytes = reinterpret_cast<const char*>(data);
    // No container can hold more elements than there are bytes left, so nothing is allocated
    // from a count the file merely claims.
    const msgpack::unpack_limit limit(size, size, size, size, size, 64);
    // offset is shared by every Unpack below, so each call reads the object that follows the
    // previous one.
    std::size_t offset = 0;
    auto number = [&](const char* what, std::uint64_t& value) {
        try {
            // Only the integer is taken out of the scratch zone's object before the zone goes
            // away.
            Brimel::File::MsgpackScratchZone zone;
            const msgpack::object object = zone.Unpack(bytes, size, offset, limit);
            if (object.type == msgpack::type::POSITIVE_INTEGER) {
                value = object.via.u64;
                return true;
            }
            return refuse(std::string("does not start with a ") + what);
        } catch (const std::exception& e) {
            return refuse(std::string("does not start with a ") + what + " (" + e.what() + ")");
        }
    };
    std::uint64_t version = 0;
    if (!number("version number", version))
        return false;
    if (version != kSpriteDefinitionVersion)
        return refuse("version " + std::to_string(version) + " where " + std::to_string(kSpriteDefinitionVersion)
                      + " was expected");
    std::uint64_t fileCount = 0;
    if (!number("record count after its version", fileCount))
        return false;
    // The count must match exactly. A file with more or fewer records than the array holds is
    // refused before any record is touched.
    if (fileCount != static_cast<std::uint64_t>(count))
        return refuse(std::to_string(fileCount) + " records where " + std::to_string(count) + " were expected");
    int converted = 0;
    try {
        for (; converted < count; ++converted) {
            // Each record is converted into owned strings and vectors before its scratch zone ends
            // with the iteration. Assigning then replaces the whole definition.
            Brimel::File::MsgpackScratchZone zone;
            defs[converted] = ConvertRecord(zone.Unpack(bytes, size, offset, limit));
        }
    } catch (const std::exception& e) {
        // The records before the bad one keep what they were given.
        return refuse("record " + std::to_string(converted) + " not read: " + e.what());
    }
    return true;
}

// The path comes from kSpriteDefFiles and the destination from DefsOf. A failure to open, read or
// parse is logged and returns false.
bool LoadSpriteDefFile(SpriteDefFile file)
{
    int count = 0;
    SpriteSheetDef* defs = DefsOf(file, count);
    const char* path = nullptr;
    // There is no break, so if a file appeared twice the last path would win.
    for (const SpriteDefFileInfo& info : kSpriteDefFiles)
        if (info.file == file)
            path = info.path;
    if (!defs || !path)
        return false;
    Brimel::File::SyncReadFile reader(path);
    if (!reader.IsValid()) {
        platform::Log::Printf("%s: not found; its sprite definitions are not loaded", path);
        return false;
    }
    std::vector<std::uint8_t> bytes;
    // A file larger than the cap is refused here rather than read.
    if (!reader.ReadAll(bytes, kMaxDefinitionFileBytes)) {
        platform::Log::Printf("%s: could not be read whole (%lld bytes, at most %zu); its sprite definitions are "
                              "not loaded",
                              path, static_cast<long long>(reader.GetSize()), kMaxDefinitionFileBytes);
        return false;
    }
    return ParseSpriteDefFile(bytes.data(), bytes.size(), defs, count, path);
}

bool LoadBg01SpriteDefs() { return LoadSpriteDefFile(SpriteDefFile::Bg01); }
bool LoadDotSpriteDefs() { return LoadSpriteDefFile(SpriteDefFile::Dot); }
bool LoadSystemSpriteDefs() { return LoadSpriteDefFile(SpriteDefFile::System); }
bool LoadTitleSpriteDefs() { return LoadSpriteDefFile(SpriteDefFile::Title); }

// Returns a pointer into the engine-state array. It stays valid as long as that array does, and a
// later load may overwrite its contents.
SpriteSheetDef* FindSpriteSheetDef(SpriteDefFile file, int index)
{
    int count = 0;
    SpriteSheetDef* defs = DefsOf(file, count);
    if (!defs || index < 0 || index >= count)
        return nullptr;
    return defs + index;
}
