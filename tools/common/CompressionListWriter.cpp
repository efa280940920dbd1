/*
 * Collects records whose names are converted from UTF-8 to code page 932, packs them into one
 * msgpack array with one three-element array [name, value1, value2] per record, and writes that
 * buffer to disk atomically. Records are packed in the order they were added.
 */
#include "common/CompressionListWriter.hpp"

#include "brimel/text/CodePage.hpp"
#include "common/PackWriter.hpp"

#include <msgpack.hpp>

namespace toolkit {

bool CompressionListWriter::Add(const std::string& name, std::int64_t value1, std::int64_t value2)
{
    // The conversion returns an empty string on failure, so an empty result for a non-empty name
    // is refused and no record is stored; an empty name is accepted and stored as an empty string.
    const std::string cp932 = Brimel::ConvertStringCharCodeFormat(Brimel::kCodePageUtf8, name, Brimel::kCodePageShiftJis);
    if (cp932.empty() && !name.empty())
        return false;
    m_Records.push_back(Record {cp932, value1, value2});
    return true;
}

std::vector<std::uint8_t> CompressionListWriter::Build() const
{
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> packer(buffer);
    packer.pack_array(static_cast<std::uint32_t>(m_Records.size()));
    for (const Record& r : m_Records) {
        packer.pack_array(3);
        // The name goes in as a raw str header plus body, so the code page 932 bytes are written
        // exactly as converted.
        packer.pack_str(static_cast<std::uint32_t>(r.cp932Name.size()));
        packer.pack_str_body(r.cp932Name.data(), static_cast<std::uint32_t>(r.cp932Name.size()));
        packer.pack(r.value1);
        packer.pack(r.value2);
    }
    return std::vector<std::uint8_t>(buffer.data(), buffer.data() + buffer.size());
}

bool CompressionListWriter::Write(const std::string& path) const { return WriteFileAtomically(path, Build()); }

} // namespace toolkit
