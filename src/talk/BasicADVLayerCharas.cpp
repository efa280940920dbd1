// The talk layer's charas: registration from a folder's picture tables, who stands where as
// speaker or listener, and the picture of a chara's face.
#include "talk/BasicADVLayer.hpp"

#include "brimel/file/SyncReadFile.hpp"
#include "talk/CharaGraphicXml.hpp"
#include "talk/DrawObjectFactory.hpp"
#include "talk/MultiDrawObject.hpp"
#include "talk/stNewFormatCharaGraphicData.hpp"
#include "talk/stOldFormatCharaGraphicData.hpp"

#include <algorithm>
#include <stdexcept>

namespace {

// A picture table larger than this is not read.
constexpr std::size_t kMaxTableBytes = std::size_t {4} << 20;

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

struct TableFile
{
    const char* name;
    eCharaGraphicFormat format;
};
// Both tables are tried in this order; every one that opens and reads feeds the same record, so a
// folder may contribute pictures from both.
constexpr TableFile kTableFiles[] = {
    {"setting.xml", eCharaGraphicFormat::New},
    {"old_setting.xml", eCharaGraphicFormat::Old},
};

// Converts the 64-bit intermediate values used for the picture layout into the float coordinates
// of CADVPoint and CADVRect.
float F(std::int64_t v) { return static_cast<float>(v); }

} // namespace

void BasicADVLayer::LoadCharaSetting(lua_State* L, const std::string& id, std::string folder,
                                     const std::string& displayName)
{
    // A separator is added unless the folder is empty or already ends in either slash, so
    // "chara/a" and "chara/a/" give the same paths.
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/')
        folder += '/';
    try {
        // The display name is stored wrapped in <tume> tags.
        stCharaData record {id, "<tume>" + displayName + "</tume>", {}};
        CharaTableReading reading;
        bool opened = false;
        for (const TableFile& table : kTableFiles) {
            Brimel::File::SyncReadFile file(folder + table.name);
            if (!file.IsOpen())
                continue;
            opened = true;
            // With room for the terminating NUL the table reader adds, so that it never copies
            // the text again.
            std::vector<char> text;
            // A table that opens but cannot be read within kMaxTableBytes (4 MiB) is skipped, yet
            // still counts as opened. The chara is then registered with whatever the other table
            // gave, possibly no pictures.
            if (!file.ReadAll(text, kMaxTableBytes, 1))
                continue;
            ReadCharaGraphicTable(text, record, table.format, folder, reading,
                                  [this](const std::string& path) { return CreateImage(path); });
        }
        if (!opened)
            return;
        // Registering an id again replaces its whole record.
        m_CharaTable[id] = std::move(record);
    } catch (const std::exception&) {
        return;
    }
    // On success, a global named after the id holds the id string, so scripts can pass the bare
    // name. A null L only skips this step.
    if (L) {
        lua_pushlstring(L, id.data(), id.size());
        lua_setglobal(L, id.c_str());
    }
}

const stCharaData& BasicADVLayer::GetCharaData(const std::string& id) const
{
    const auto found = m_CharaTable.find(id);
    if (found == m_CharaTable.end())
        throw std::runtime_error("Not regist chara: " + id);
    return found->second;
}

std::optional<int> BasicADVLayer::FindCharaSlot(const std::string& id) const
{
    // Returns the lowest occupied position holding the id.
    for (const stCharaSlot& slot : m_CharaSlots)
        if (slot.occupied && slot.id == id)
            return slot.position;
    return std::nullopt;
}

// With no slots this gives -1, which makes every position out of range.
int BasicADVLayer::MaxPosition() const { return static_cast<int>(m_CharaSlots.size()) - 1; }

int BasicADVLayer::CheckedPosition(const std::string& id, std::optional<int> position) const
{
    // An explicit position wins over the chara's current slot, and the range check applies to
    // both.
    const std::optional<int> index = position ? position : FindCharaSlot(id);
    if (!index)
        throw std::runtime_error("Not set pos chara: " + id);
    if (*index < 0 || *index > MaxPosition())
        throw std::runtime_error("Invalid position No: " + std::to_string(*index));
    return *index;
}

// operator[] inserts false for a position never set, so positions default to unmirrored.
bool BasicADVLayer::GetMirror(int position) { return m_MirrorTable[position]; }

void BasicADVLayer::ActivateChara(const std::vector<std::string>& ids, std::optional<int> position,
                                  const std::vector<std::optional<int>>& faces)
{
    // Every active chara not among ids is first made inactive where it stands, keeping its current
    // face.
    for (std::size_t i = 0; i < m_CharaSlots.size(); ++i) {
        const stCharaSlot& slot = m_CharaSlots[i];
        if (slot.occupied && slot.active && std::find(ids.begin(), ids.end(), slot.id) == ids.end()) {
            const std::string other = slot.id;
            DeactivateChara(other, std::nullopt, std::nullopt, false);
        }
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const std::string& id = ids[i];
        const int index = CheckedPosition(id, position);
        // The face is the given one if present, otherwise the face of whoever occupies the target
        // slot, otherwise 0.
        const int face = i < faces.size() && faces[i] ? *faces[i] : (SlotAt(index).occupied ? SlotAt(index).face : 0);
        const bool mirror = GetMirror(index);
        const std::optional<int> existing = FindCharaSlot(id);
        bool changed = false;
        bool removed = false;
        // A chara standing elsewhere, or with a different face or mirror, is taken down first and
        // then placed anew.
        if (existing
            && (*existing != index || SlotAt(*existing).face != face || SlotAt(*existing).mirror != mirror)) {
            DeleteChara(id);
            changed = removed = true;
        }
        // A different chara in the target slot is removed to make room.
        if (SlotAt(index).occupied && SlotAt(index).id != id) {
            const std::string other = SlotAt(index).id;
            DeleteChara(other);
            changed = true;
        }
        if (SlotAt(index).occupied && SlotAt(index).id == id && !SlotAt(index).active)
            changed = true;
        if (!existing)
            changed = true;
        // A chara already active at this slot with the same face and mirror causes no draw call.
        if (!changed)
            continue;
        SlotAt(index) = stCharaSlot {true, index, id, face, mirror, true};
        // A chara that stayed in its slot only gains the speaker mark; any other case shows the
        // picture again as active.
        if (existing && *existing == index && !removed)
            DrawLayer().SetSpeaker(index);
        else
            DrawLayer().ShowChara(index, true);
    }
}

void BasicADVLayer::DeactivateChara(const std::string& id, std::optional<int> position, std::optional<int> faceGiven,
                                    bool compareMirror)
{
    // Mirrors ActivateChara for a listener. compareMirror decides whether a mirror difference
    // forces a redraw; ActivateChara passes false.
    const int index = CheckedPosition(id, position);
    const int face = faceGiven ? *faceGiven : (SlotAt(index).occupied ? SlotAt(index).face : 0);
    const bool mirror = GetMirror(index);
    const std::optional<int> existing = FindCharaSlot(id);
    bool changed = false;
    bool removed = false;
    if (existing
        && (*existing != index || SlotAt(*existing).face != face
            || (compareMirror && SlotAt(*existing).mirror != mirror))) {
        DeleteChara(id);
        changed = removed = true;
    }
    if (SlotAt(index).occupied && SlotAt(index).id != id) {
        const std::string other = SlotAt(index).id;
        DeleteChara(other);
        changed = true;
    }
    if (SlotAt(index).occupied && SlotAt(index).id == id && SlotAt(index).active)
        changed = true;
    if (!existing)
        changed = true;
    if (!changed)
        return;
    SlotAt(index) = stCharaSlot {true, index, id, face, mirror, false};
    // A chara that stayed in its slot only loses the speaker mark; otherwise it is shown again as
    // inactive.
    if (existing && *existing == index && !removed)
        DrawLayer().ClearSpeaker(index);
    else
        DrawLayer().ShowChara(index, false);
}

void BasicADVLayer::DeleteChara(const std::string& id)
{
    for (stCharaSlot& slot : m_CharaSlots) {
        if (!slot.occupied || slot.id != id)
            continue;
        // The draw layer is told whether the removed chara was active. The slot keeps its old face
        // and mirror values, but occupied is cleared.
        DrawLayer().RemoveChara(slot.position, slot.active);
        slot.id.clear();
        slot.occupied = false;
    }
}

const std::string* BasicADVLayer::CharaDisplayName(int position)
{
    if (position < 0 || position > MaxPosition() || !SlotAt(position).occupied)
        return nullptr;
    // Throws if the slot's id is no longer in the chara table, for example after ClearCharaTable.
    return &GetCharaData(SlotAt(position).id).displayName;
}

std::shared_ptr<IDrawObject> BasicADVLayer::GetCharaDrawObject(int slot, const CADVPoint& place, bool mirror)
{
    if (slot < 0 || slot > MaxPosition() || !SlotAt(slot).occupied)
        return nullptr;
    return BuildCharaDrawObject(slot, place, mirror, SlotAt(slot).face);
}

std::shared_ptr<IDrawObject> BasicADVLayer::BuildCharaDrawObject(int slot, const CADVPoint& place, bool mirror,
                                                                 int face) const
{
    const stCharaData& chara = GetCharaData(m_CharaSlots[static_cast<std::size_t>(slot)].id);
    const std::uint8_t flip = mirror ? 1 : 0;
    // The first picture whose range [first, first + count) holds the face is used. With first 10
    // and count 8, face 13 gives k = 3.
    for (const auto& [picture, format] : chara.pictures) {
        const std::int64_t first = picture->GetFaceStartNum();
        if (face < first || face >= first + picture->GetFaceNum())
            continue;
        const std::int64_t k = face - first;
        if (format == eCharaGraphicFormat::New) {
            const auto& p = static_cast<const stNewFormatCharaGraphicData&>(*picture);
            // Faces sit in a grid sideFaceNum columns wide. With sideFaceNum 4 and k 5, column is
            // 1 and row is 1.
            const std::int64_t column = k % p.sideFaceNum;
            const std::int64_t row = k / p.sideFaceNum;
            // The body's centerX lands on place, and its top sits height + heightSpace above
            // place.
            const CADVPoint at(place.Px - F(p.centerX), place.Py - F(std::int64_t {p.height} + p.heightSpace));
            auto group = MakeADVShared<MultiDrawObject>(at);
            group->AddChild(CreateImageDrawObject(at, p.templateImage, CADVRect(0, 0, F(p.width), F(p.height)),
                                                  kWhite, flip));
            // Cells are faceWidth + 1 apart with a 1-pixel offset; with faceWidth 100 and column
            // 1, the cell starts at x = 102.
            const CADVRect source(F((std::int64_t {p.faceWidth} + 1) * column + 1),
                                  F((std::int64_t {p.faceHeight} + 1) * row + 1), F(p.faceWidth), F(p.faceHeight));
            const std::int64_t faceX
                = mirror ? std::int64_t {p.width} - p.faceX - p.faceWidth : std::int64_t {p.faceX};
            group->AddChild(CreateImageDrawObject(CADVPoint(at.Px + F(faceX), at.Py + F(p.faceY)), p.faceImage,
                                                  source, kWhite, flip));
            return group;
        }
        const auto& p = static_cast<const stOldFormatCharaGraphicData&>(*picture);
        const std::int64_t column = k % p.sideFaceNum;
        const std::int64_t row = k / p.sideFaceNum;
        // Pictures on the right-hand positions face the other way: their anchor is measured
        // from the right edge.
        const std::int64_t anchor = slot <= 1 ? std::int64_t {p.centerX} : std::int64_t {p.width} - p.centerX;
        // Old pictures are whole frames packed without gaps, so a cell starts at width × column.
        const CADVRect source(F(std::int64_t {p.width} * column), F(std::int64_t {p.height} * row), F(p.width),
                              F(p.height));
        return CreateImageDrawObject(CADVPoint(place.Px - F(anchor), place.Py - F(p.height)), p.image, source, kWhite,
                                     flip);
    }
    // When no picture covers the face, an empty draw object is returned instead of null.
    return CreateNullDrawObject();
}
