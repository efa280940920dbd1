// Writes PACK archives (the game's data.bin format) for the data generator and the tests.
// Knows only the container: entry names and bytes; never what the entries mean.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace toolkit {

class PackWriter
{
public:
    // name as the game asks for it ("img/dot.bin"); stored upper-cased with '\\' separators.
    // False when the stored name does not fit 71 bytes or is already in the archive.
    bool Add(const std::string& name, const std::vector<std::uint8_t>& bytes);
    bool Add(const std::string& name, const std::string& bytes);
    // Stored exactly as given (tests of odd names); only the length is checked.
    bool AddRaw(const std::string& storedName, const std::vector<std::uint8_t>& bytes);

    std::size_t Count() const { return m_Entries.size(); }
    // "PACK", count, the table of contents, then every entry's bytes in the order added.
    std::vector<std::uint8_t> Build() const;
    // Written to a temporary file beside path, then renamed over it.
    bool Write(const std::string& path) const;

    // "img/dot.bin" -> "IMG\\DOT.BIN".
    static std::string StoredName(const std::string& name);

    // Packs every regular file below folder (names relative to it, sorted) into archivePath.
    // False with a message in error when a name does not fit or two names collide.
    static bool PackFolder(const std::string& folder, const std::string& archivePath, std::string& error);

private:
    struct Entry
    {
        std::string storedName;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Entry> m_Entries;
};

// Writes bytes to a temporary file beside path (parent folders created), flushes it and
// renames it over path.
bool WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes);

} // namespace toolkit
