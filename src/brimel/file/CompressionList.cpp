/*
 * Reads a mount's compression list and turns its msgpack bytes into a map from a UTF-8 name to two
 * integers. ReadCompressionList gets the bytes from an archive entry or from a loose file in the
 * folder, refusing sizes over 64 MiB. It then hands them to ParseCompressionList, which unpacks
 * the root array under limits taken from the input size and converts each element through
 * ReadRecord and ReadInteger. Faults come back through the error string rather than as exceptions,
 * and ReadCompressionList logs one line whenever that string is set.
 */
#include "brimel/file/CompressionList.hpp"

#include "brimel/file/CVeskArchiveFileList.hpp"
#include "brimel/file/DirectFile.hpp"
#include "brimel/file/MsgpackScratchZone.hpp"
#include "brimel/text/CodePage.hpp"
#include "platform/Log.hpp"

#include <msgpack.hpp>

#include <vector>

namespace Brimel::File {
namespace {

constexpr const char* kCompressionListName = "compression.dat";
// A list of names; anything larger is not one.
constexpr std::uint64_t kMaxListBytes = 64ull << 20;

// Folds both msgpack integer kinds into one signed 64-bit value; any other type (float, nil,
// string) leaves out untouched and returns false.
bool ReadInteger(const msgpack::object& o, std::int64_t& out)
{
    if (o.type == msgpack::type::POSITIVE_INTEGER) {
        out = static_cast<std::int64_t>(o.via.u64);
        return true;
    }
    if (o.type == msgpack::type::NEGATIVE_INTEGER) {
        out = o.via.i64;
        return true;
    }
    return false;
}

// One [name, int, int] record; false when it does not convert. Missing elements stay 0.
bool ReadRecord(const msgpack::object& o, std::string& name, CompressionRecord& record)
{
    if (o.type != msgpack::type::ARRAY)
        return false;
    const msgpack::object_array& a = o.via.array;
    // An empty array passes with the name left as the caller gave it. In ParseCompressionList that
    // is empty, so [] becomes key "" with {0, 0}, and ["a.bin", 3] gives value1 3 and value2 0.
    if (a.size >= 1) {
        const msgpack::object& n = a.ptr[0];
        // Both STR and BIN are taken as code page 932 bytes and converted, so keys compare against
        // UTF-8 names.
        if (n.type == msgpack::type::STR)
            name = Cp932ToUtf8(std::string_view(n.via.str.ptr, n.via.str.size));
        else if (n.type == msgpack::type::BIN)
            name = Cp932ToUtf8(std::string_view(n.via.bin.ptr, n.via.bin.size));
        else
            return false;
    }
    // Elements past the third are not looked at.
    if (a.size >= 2 && !ReadInteger(a.ptr[1], record.value1))
        return false;
    if (a.size >= 3 && !ReadInteger(a.ptr[2], record.value2))
        return false;
    return true;
}

} // namespace

CompressionList ParseCompressionList(const std::uint8_t* data, std::size_t size, std::string* error)
{
    CompressionList list;
    // Returns before touching error, so a missing or empty file gives an empty list and no log
    // line.
    if (!data || size == 0)
        return list;
    try {
        // Every element takes at least one byte, so no count may exceed the input's size; this
        // keeps a forged count from becoming a huge allocation inside the unpacker.
        const std::size_t limit = size;
        // The last argument caps nesting depth at 32.
        msgpack::unpack_limit limits(limit, limit, limit, limit, limit, 32);
        std::size_t offset = 0;
        MsgpackScratchZone zone;
        const msgpack::object root = zone.Unpack(reinterpret_cast<const char*>(data), size, offset, limits);
        if (root.type != msgpack::type::ARRAY) {
            if (error)
                *error = "not an array of records";
            return list;
        }
        bool failed = false;
        // operator[] lets a later duplicate name overwrite an earlier one. After a fault every
        // remaining element maps to "" with zeros, so they collapse into one entry. Example:
        // [["a",1,2], 5, ["b",3,4]] gives {"a": {1,2}, "": {0,0}}, and "b" is lost.
        for (std::uint32_t i = 0; i < root.via.array.size; ++i) {
            std::string name;
            CompressionRecord record;
            // Once a record fails, it and every later one are listed without a name.
            if (!failed && !ReadRecord(root.via.array.ptr[i], name, record)) {
                failed = true;
                if (error)
                    *error = "record " + std::to_string(i) + " is not [name, integer, integer]";
                name.clear();
                record = {};
            } else if (failed) {
                name.clear();
                record = {};
            }
            list[name] = record;
        }
    } catch (const std::exception& e) {
        if (error)
            *error = e.what();
        // Clearing makes a thrown fault all-or-nothing: no records parsed before the throw
        // survive.
        list.clear();
    } catch (...) {
        if (error)
            *error = "unreadable";
        list.clear();
    }
    return list;
}

CompressionList ReadCompressionList(const std::string& folderPath, const CVeskArchiveFileList* archive)
{
    std::vector<std::uint8_t> bytes;
    if (archive) {
        std::unique_ptr<IReadFile> file = archive->OpenEntry(kCompressionListName, 0, 1, 0);
        if (!file)
            return {};
        const std::int64_t size = file->GetSize();
        // An empty or oversized entry returns before parsing, so it is not logged.
        if (size <= 0 || static_cast<std::uint64_t>(size) > kMaxListBytes)
            return {};
        bytes.resize(static_cast<std::size_t>(size));
        // Shrinks to the bytes actually read, so a short read parses only what arrived.
        bytes.resize(file->Read(bytes.data(), bytes.size()));
    } else {
        Direct::Handle file = Direct::Open(folderPath + kCompressionListName, 0, 1, 0);
        if (!file)
            return {};
        std::int64_t size = -1;
        // If either seek fails, bytes stays empty. The file is still closed, and parsing sees no
        // input, so nothing is logged.
        if (Direct::Seek(file, 0, SeekFromEnd) == 0)
            size = Direct::Tell(file);
        if (size > 0 && static_cast<std::uint64_t>(size) <= kMaxListBytes && Direct::Seek(file, 0, SeekFromStart) == 0) {
            bytes.resize(static_cast<std::size_t>(size));
            bytes.resize(Direct::Read(bytes.data(), 1, bytes.size(), file));
        }
        Direct::Close(file);
    }
    std::string error;
    CompressionList list = ParseCompressionList(bytes.data(), bytes.size(), &error);
    // The log names the source as the archive path plus ":compression.dat", or as the folder path
    // joined directly with the name.
    if (!error.empty())
        platform::Log::Printf("compression list %s%s: %s", archive ? archive->GetArchivePath().c_str() : folderPath.c_str(),
                              archive ? ":compression.dat" : "compression.dat", error.c_str());
    return list;
}

} // namespace Brimel::File
