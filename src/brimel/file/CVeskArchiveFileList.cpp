#include "brimel/file/CVeskArchiveFileList.hpp"

#include "brimel/file/DirectFile.hpp"
#include "brimel/file/SyncLimitDirectReadFile.hpp"
#include "brimel/text/Utf.hpp"

#include <cstdio>
#include <cstring>

namespace Brimel::File {
namespace {

std::uint32_t ReadU32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
        | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Stored names are matched as 7-bit text: each byte widened with its sign against one UTF-16
// unit of the query, so no non-ASCII query unit below U+FF80 ever matches.
bool NameEquals(const PackEntry& entry, const std::u16string& query)
{
    const void* nul = std::memchr(entry.name.data(), '\0', entry.name.size());
    const std::size_t length = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - entry.name.data())
                                   : entry.name.size();
    if (length != query.size())
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        const auto widened = static_cast<char16_t>(static_cast<std::int16_t>(static_cast<signed char>(entry.name[i])));
        if (widened != query[i])
            return false;
    }
    return true;
}

} // namespace

CVeskArchiveFileList::CVeskArchiveFileList(std::string archivePath, std::string folderPath)
    : m_ArchivePath(std::move(archivePath))
    , m_FolderPath(std::move(folderPath))
{
    std::uint64_t fileSize = 0;
    Direct::Handle file = Direct::Open(m_ArchivePath, 0, 0, 0, Direct::kMaxArchiveFileBytes, &fileSize, &m_Refusal);
    if (!file)
        return;
    // Two reads from the start, the header and then the whole table, each into its own buffer:
    // a stream buffer would only be allocated to be copied out of.
    std::setvbuf(file, nullptr, _IONBF, 0);
    std::uint8_t header[kPackHeaderSize] {};
    const bool haveHeader = Direct::Read(header, sizeof(header), 1, file) == 1;
    // The table's size is checked against the file before anything is allocated from the count.
    if (!haveHeader) {
        m_Refusal = fileSize == 0 ? "not a readable PACK archive (it is empty)"
                                  : "not a readable PACK archive (it is " + std::to_string(fileSize)
                + " bytes, shorter than its 8-byte header)";
    } else if (!ParseTable(header, sizeof(header), fileSize, m_Entries)) {
        m_Refusal = std::memcmp(header, "PACK", 4) != 0
            ? "not a readable PACK archive (it does not begin with \"PACK\")"
            : "not a readable PACK archive (its table of " + std::to_string(ReadU32(header + 4))
                + " entries does not fit its " + std::to_string(fileSize) + " bytes)";
    } else {
        const std::size_t count = m_Entries.size();
        std::vector<std::uint8_t> table(count * kPackEntrySize);
        if (count == 0 || Direct::Read(table.data(), kPackEntrySize, count, file) == count) {
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint8_t* rec = table.data() + i * kPackEntrySize;
                std::memcpy(m_Entries[i].name.data(), rec, m_Entries[i].name.size());
                m_Entries[i].offset = ReadU32(rec + 72);
                m_Entries[i].size = ReadU32(rec + 76);
            }
            // Readers trust an entry's window (a whole-file read allocates its size up front), so
            // a window outside the file is refused here, once, for the whole archive.
            const int outside = FindEntryOutside(m_Entries, fileSize);
            if (outside < 0) {
                m_Valid = true;
            } else {
                const PackEntry& e = m_Entries[static_cast<std::size_t>(outside)];
                const std::string name(e.name.data(), strnlen(e.name.data(), e.name.size()));
                m_Refusal = "entry " + std::to_string(outside) + " (" + name + ") does not fit the archive (offset "
                    + std::to_string(e.offset) + " + size " + std::to_string(e.size) + " > "
                    + std::to_string(fileSize) + " bytes)";
            }
        } else {
            m_Refusal = "not a readable PACK archive (its table could not be read whole)";
        }
    }
    if (!m_Valid)
        m_Entries.clear();
    Direct::Close(file);
}

int CVeskArchiveFileList::FindEntryOutside(const std::vector<PackEntry>& entries, std::uint64_t fileSize)
{
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Both are 32-bit, so the 64-bit sum cannot wrap.
        if (std::uint64_t {entries[i].offset} + entries[i].size > fileSize)
            return static_cast<int>(i);
    }
    return -1;
}

bool CVeskArchiveFileList::ParseTable(const std::uint8_t* data, std::size_t available, std::uint64_t fileSize,
                                      std::vector<PackEntry>& entries)
{
    entries.clear();
    if (!data || available < kPackHeaderSize || std::memcmp(data, "PACK", 4) != 0)
        return false;
    const std::uint64_t count = ReadU32(data + 4);
    if (kPackHeaderSize + count * kPackEntrySize > fileSize)
        return false;
    entries.resize(static_cast<std::size_t>(count));
    // Fill what the caller has at hand; a caller with only the header reads the rest itself.
    if (available < kPackHeaderSize + count * kPackEntrySize)
        return true;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::uint8_t* rec = data + kPackHeaderSize + i * kPackEntrySize;
        std::memcpy(entries[i].name.data(), rec, entries[i].name.size());
        entries[i].offset = ReadU32(rec + 72);
        entries[i].size = ReadU32(rec + 76);
    }
    if (FindEntryOutside(entries, fileSize) >= 0) {
        entries.clear();
        return false;
    }
    return true;
}

int CVeskArchiveFileList::GetCount() const { return static_cast<int>(m_Entries.size()); }

std::string CVeskArchiveFileList::GetEntryArchivePath(int index) const
{
    return index >= 0 && index < GetCount() ? m_ArchivePath : std::string {};
}

std::string CVeskArchiveFileList::GetEntryPath(int index) const
{
    return index >= 0 && index < GetCount() ? m_ArchivePath : std::string {};
}

std::uint32_t CVeskArchiveFileList::GetSize(int index) const
{
    return index >= 0 && index < GetCount() ? m_Entries[static_cast<std::size_t>(index)].size : 0;
}

std::uint32_t CVeskArchiveFileList::GetOffset(int index) const
{
    return index >= 0 && index < GetCount() ? m_Entries[static_cast<std::size_t>(index)].offset : 0;
}

int CVeskArchiveFileList::FindIndex(const std::string& name, bool fail) const
{
    if (fail || name.empty() || m_Entries.empty())
        return -1;
    std::u16string query = Utf8ToUtf16(name);
    // Upper case in ASCII only: the stored names are ASCII, and no non-ASCII letter's upper
    // case could match a sign-widened byte.
    for (char16_t& c : query) {
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
        else if (c == u'/')
            c = u'\\';
    }
    if (query.size() > PackEntry {}.name.size())
        return -1;
    for (std::size_t i = 0; i < m_Entries.size(); ++i)
        if (NameEquals(m_Entries[i], query))
            return static_cast<int>(i);
    return -1;
}

std::unique_ptr<IReadFile> CVeskArchiveFileList::OpenEntry(const std::string& name, int useCache, int blockRead,
                                                           int async) const
{
    const int index = FindIndex(name, false);
    if (index < 0)
        return nullptr;
    Direct::Handle file = Direct::Open(m_ArchivePath, useCache, blockRead, async, Direct::kMaxArchiveFileBytes);
    if (!file)
        return nullptr;
    const PackEntry& entry = m_Entries[static_cast<std::size_t>(index)];
    const std::uint64_t start = entry.offset;
    const std::uint64_t end = start + entry.size;
    if (Direct::Seek(file, static_cast<std::int64_t>(start), SeekFromStart) != 0) {
        Direct::Close(file);
        file = nullptr;
    }
    return std::make_unique<SyncLimitDirectReadFile>(file, m_ArchivePath, start, end);
}

} // namespace Brimel::File
