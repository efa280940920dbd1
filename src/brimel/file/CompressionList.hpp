// A mount's compression.dat: names of entries held in a compressed form this engine does not
// read, so the look-up refuses them. Keys are UTF-8 with '/' separators, matched exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace Brimel::File {

class CVeskArchiveFileList;

struct CompressionRecord
{
    std::int64_t value1 = 0; // kept with the name, not used
    std::int64_t value2 = 0;

    bool operator==(const CompressionRecord&) const = default;
};

using CompressionList = std::unordered_map<std::string, CompressionRecord>;

// msgpack array of [name (str/bin, code page 932), int, int] records. Malformed input gives
// what was read before the fault (records from the fault on keep an empty name) or nothing;
// never throws. error (when given) says why the bytes were not a list.
CompressionList ParseCompressionList(const std::uint8_t* data, std::size_t size, std::string* error = nullptr);

// From the archive's "compression.dat" entry, or from folderPath + "compression.dat" when
// archive is null. Missing or empty: an empty list.
CompressionList ReadCompressionList(const std::string& folderPath, const CVeskArchiveFileList* archive);

} // namespace Brimel::File
