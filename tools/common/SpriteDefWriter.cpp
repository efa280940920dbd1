/*
 * Packs sprite-sheet definitions as msgpack. PackRecord turns each record into a four-element
 * array: the name, an array of ten-integer cell arrays, the image file names, and the note.
 * BuildSpriteDefRecord emits one such array on its own. BuildSpriteDefFile writes a version and a
 * count first, then the records back to back with no enclosing array. WriteSpriteDefFile passes
 * that file form to WriteFileReplacing.
 */
#include "common/SpriteDefWriter.hpp"

#include "common/ReplacingFileWriter.hpp"
#include "brimel/text/Utf.hpp"

#include <msgpack.hpp>

namespace toolkit {
namespace {

// Writes text as an array of its UTF-16 code units rather than as a msgpack string, one unsigned
// integer per unit, so "ab" packs as [97, 98] and an empty string packs as an empty array.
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
        // The order of the ten cell values is fixed by the list below: source x and y, width and
        // height, trim x and y, full width and height, image index, extra.
        pk.pack_array(10);
        for (const unsigned v : {unsigned {c.sourceX}, unsigned {c.sourceY}, unsigned {c.width}, unsigned {c.height},
                                 unsigned {c.trimX}, unsigned {c.trimY}, unsigned {c.fullWidth},
                                 unsigned {c.fullHeight}, unsigned {c.imageIndex}, unsigned {c.extra}})
            pk.pack(v);
    }
    // Image file names are held as UTF-8, so each is converted to UTF-16 before its units are
    // packed; the note is packed from its UTF-16 form directly.
    pk.pack_array(static_cast<std::uint32_t>(record.imageFiles.size()));
    for (const std::string& file : record.imageFiles)
        PackUnits(pk, Brimel::Utf8ToUtf16(file));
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
    // A negative count writes records.size(), so the default always matches the records that
    // follow. Any other count is written unchanged, even when it differs from the number of
    // records.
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
