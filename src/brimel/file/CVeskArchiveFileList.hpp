// One PACK archive's table of contents, read once and then read-only. Opens entries as
// archive-window readers; never reads entry bytes itself. An archive with an entry outside the
// file is refused as a whole, like any other broken archive, and the refusal says why.
//
// Format (little-endian): "PACK", u32 count N, then N records of 80 bytes:
// name[72] (NUL-terminated, upper case, '\\' separators), u32 offset, u32 size.
#pragma once

#include "brimel/file/IReadFile.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Brimel::File {

struct PackEntry
{
    std::array<char, 72> name {};
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

constexpr std::size_t kPackHeaderSize = 8;
constexpr std::size_t kPackEntrySize = 80;

class CVeskArchiveFileList
{
public:
    // Reads the table of contents of archivePath (UTF-8). Check IsValid afterwards.
    CVeskArchiveFileList(std::string archivePath, std::string folderPath);
    virtual ~CVeskArchiveFileList() = default;

    virtual int GetCount() const;
    // The archive path for an index below the count, else empty.
    virtual std::string GetEntryArchivePath(int index) const;
    virtual std::string GetEntryPath(int index) const;
    virtual std::uint32_t GetSize(int index) const;   // 0 out of range
    virtual std::uint32_t GetOffset(int index) const; // 0 out of range
    // Index of the first entry whose name equals name upper-cased with '/' turned into '\\';
    // -1 when fail is set, the name is empty or nothing matches.
    virtual int FindIndex(const std::string& name, bool fail) const;
    virtual const std::string& GetArchivePath() const { return m_ArchivePath; }

    // Null when the name is not listed or the archive cannot be opened again.
    std::unique_ptr<IReadFile> OpenEntry(const std::string& name, int useCache, int blockRead, int async) const;

    bool IsValid() const { return m_Valid; }
    // Why a file that stands at the archive's path is not a valid archive ("not a regular file
    // (a FIFO)", "not a readable PACK archive (it is empty)"...); empty when it is valid or when
    // nothing stands there. The mount says it, together with what takes the archive's place.
    const std::string& Refusal() const { return m_Refusal; }
    const std::vector<PackEntry>& Entries() const { return m_Entries; }
    const std::string& GetFolderPath() const { return m_FolderPath; }

    // Parses a table of contents from the archive's leading bytes and its total size; false
    // when the magic is wrong or the table does not fit the file, and (when the whole table is
    // at hand) when an entry's bytes do not lie inside the file. Shared with the fuzzer.
    static bool ParseTable(const std::uint8_t* data, std::size_t available, std::uint64_t fileSize,
                           std::vector<PackEntry>& entries);
    // Index of the first entry whose offset + size lies beyond fileSize; -1 when all fit.
    static int FindEntryOutside(const std::vector<PackEntry>& entries, std::uint64_t fileSize);

private:
    bool m_Valid = false;
    std::vector<PackEntry> m_Entries;
    std::string m_ArchivePath;
    std::string m_FolderPath;
    std::string m_Refusal;
};

} // namespace Brimel::File
