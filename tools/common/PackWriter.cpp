/*
 * Builds PACK archives in memory. Add normalizes a name and rejects duplicates, AddRaw checks the
 * length and appends, and Build lays out an 8-byte header, one 80-byte table record per entry and
 * then the entry bytes in the order they were added. Write refuses archives whose offsets would
 * not fit in 32 bits and replaces the target file. PackFolder collects a folder's regular files,
 * sorts their relative names so the output does not depend on listing order, and feeds them
 * through Add.
 */
#include "common/PackWriter.hpp"

#include "common/ReplacingFileWriter.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace toolkit {
namespace {

// A table record is the NUL-padded name field (72 bytes) followed by a 32-bit offset and a 32-bit
// size: 72 + 4 + 4 = 80.
constexpr std::size_t kNameBytes = 72; // including the terminating NUL
constexpr std::size_t kEntryBytes = 80;

// Little-endian store into an already sized vector at byte offset at; the caller keeps at + 4
// within range.
void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

} // namespace

// Only ASCII a to z are upper-cased, byte by byte, and '/' becomes '\\'; all other bytes,
// including UTF-8 sequences, pass through unchanged.
std::string PackWriter::StoredName(const std::string& name)
{
    std::string out = name;
    for (char& c : out) {
        if (c == '/')
            c = '\\';
        else if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

bool PackWriter::Add(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    const std::string stored = StoredName(name);
    // Duplicates are found on the stored form, so "img/a.bin" and "IMG/A.BIN" collide. The check
    // is linear, which makes adding n entries quadratic.
    for (const Entry& e : m_Entries)
        if (e.storedName == stored)
            return false;
    return AddRaw(stored, bytes);
}

bool PackWriter::Add(const std::string& name, const std::string& bytes)
{
    return Add(name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

bool PackWriter::AddRaw(const std::string& storedName, const std::vector<std::uint8_t>& bytes)
{
    // A stored name of 72 bytes or more is rejected so that the name plus its NUL fits the field.
    // AddRaw itself does not look for duplicates.
    if (storedName.empty() || storedName.size() >= kNameBytes)
        return false;
    m_Entries.push_back(Entry {storedName, bytes});
    return true;
}

std::vector<std::uint8_t> PackWriter::Build() const
{
    // The table ends after the 8-byte header and one record per entry, so with 2 entries the data
    // starts at 8 + 160 = 168.
    const std::size_t tableEnd = 8 + kEntryBytes * m_Entries.size();
    std::size_t total = tableEnd;
    for (const Entry& e : m_Entries)
        total += e.bytes.size();
    // The vector is zero-filled, so the unused name bytes after each name serve as its NUL
    // padding.
    std::vector<std::uint8_t> out(total, 0);
    // The header is the four magic bytes followed by the entry count at offset 4.
    std::copy_n("PACK", 4, out.begin());
    PutU32(out, 4, static_cast<std::uint32_t>(m_Entries.size()));
    std::size_t offset = tableEnd;
    for (std::size_t i = 0; i < m_Entries.size(); ++i) {
        const Entry& e = m_Entries[i];
        const std::size_t rec = 8 + i * kEntryBytes;
        std::copy(e.storedName.begin(), e.storedName.end(), out.begin() + static_cast<std::ptrdiff_t>(rec));
        // Each record stores where its data begins and how long it is. Offsets accumulate in
        // insertion order, so entries of 10 and 5 bytes after a 168-byte table sit at 168 and 178.
        PutU32(out, rec + 72, static_cast<std::uint32_t>(offset));
        PutU32(out, rec + 76, static_cast<std::uint32_t>(e.bytes.size()));
        std::copy(e.bytes.begin(), e.bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(offset));
        offset += e.bytes.size();
    }
    return out;
}

bool PackWriter::Write(const std::string& path) const
{
    const std::vector<std::uint8_t> bytes = Build();
    // The total size bounds every offset, so this one check covers all of them.
    if (bytes.size() > 0xFFFFFFFFull)
        return false; // offsets are 32-bit
    return WriteFileAtomically(path, bytes);
}

bool PackWriter::PackFolder(const std::string& folder, const std::string& archivePath, std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> names;
    // The error_code overloads keep the walk from throwing; the first error stops the loop and is
    // reported below.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec))
            names.push_back(fs::relative(it->path(), folder, ec).generic_string());
    }
    if (ec) {
        error = "cannot list " + folder + ": " + ec.message();
        return false;
    }
    // Sorting the relative names, which use '/' separators, fixes the entry order whatever order
    // the directory listing gives.
    std::sort(names.begin(), names.end());
    PackWriter writer;
    for (const std::string& name : names) {
        std::ifstream in(fs::path(folder) / name, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A stream that failed to open is neither good nor at eof, so it is reported as a read
        // error.
        if (!in.good() && !in.eof()) {
            error = "cannot read " + name;
            return false;
        }
        // Add fails on an over-long or colliding stored name, for example "a.txt" and "A.TXT" in
        // the same folder.
        if (!writer.Add(name, bytes)) {
            error = "name too long or colliding after upper-casing: " + name;
            return false;
        }
    }
    if (!writer.Write(archivePath)) {
        error = "cannot write " + archivePath;
        return false;
    }
    return true;
}

bool WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    // Copies the bytes into a string for the shared replacing writer.
    return WriteFileReplacing(path, std::string(bytes.begin(), bytes.end()));
}

} // namespace toolkit
