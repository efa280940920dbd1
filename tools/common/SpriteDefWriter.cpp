#include "common/SpriteDefWriter.hpp"

#include "common/ReplacingFileWriter.hpp"

#include <msgpack.hpp>

namespace toolkit {
namespace {

std::u16string ToUtf16(const std::string& s)
{
    std::u16string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::uint32_t cp = c;
        std::size_t len = 1;
        if (c >= 0xF0 && i + 3 < s.size()) {
            cp = ((c & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) | (s[i + 3] & 0x3Fu);
            len = 4;
        } else if (c >= 0xE0 && i + 2 < s.size()) {
            cp = ((c & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
            len = 3;
        } else if (c >= 0xC0 && i + 1 < s.size()) {
            cp = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu);
            len = 2;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

void PackUnits(msgpack::packer<msgpack::sbuffer>& pk, const std::u16string& text)
{
    pk.pack_array(static_cast<std::uint32_t>(text.size()));
    for (const char16_t unit : text)
        pk.pack(static_cast<unsigned>(unit));
}

void PackRecord(msgpack::packer<msgpack::sbuffer>& pk, const SpriteSheetDef& record)
{
    pk.pack_array(4);
    pk.pack(record.name);
    pk.pack_array(static_cast<std::uint32_t>(record.cells.size()));
    for (const SpriteCell& c : record.cells) {
        pk.pack_array(10);
        for (const unsigned v : {unsigned {c.sourceX}, unsigned {c.sourceY}, unsigned {c.width}, unsigned {c.height},
                                 unsigned {c.trimX}, unsigned {c.trimY}, unsigned {c.fullWidth},
                                 unsigned {c.fullHeight}, unsigned {c.imageIndex}, unsigned {c.extra}})
            pk.pack(v);
    }
    pk.pack_array(static_cast<std::uint32_t>(record.imageFiles.size()));
    for (const std::string& file : record.imageFiles)
        PackUnits(pk, ToUtf16(file));
    PackUnits(pk, record.note);
}

} // namespace

std::string BuildSpriteDefRecord(const SpriteSheetDef& record)
{
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> pk(buffer);
    PackRecord(pk, record);
    return std::string(buffer.data(), buffer.size());
}

std::string BuildSpriteDefFile(const std::vector<SpriteSheetDef>& records, int version, int count)
{
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> pk(buffer);
    pk.pack(version);
    pk.pack(count < 0 ? static_cast<int>(records.size()) : count);
    for (const SpriteSheetDef& record : records)
        PackRecord(pk, record);
    return std::string(buffer.data(), buffer.size());
}

bool WriteSpriteDefFile(const std::string& path, const std::vector<SpriteSheetDef>& records)
{
    return WriteFileReplacing(path, BuildSpriteDefFile(records));
}

} // namespace toolkit
