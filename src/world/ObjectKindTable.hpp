// The vocabulary of the stage files as the world reads it: the shape of a kind-table row (the
// kind ids that make a class, the class's name and creator, the kind it stores, its size, hit
// points, flags, further builder defaults and display names), the range of kinds a stage file
// places, and the check that every row is whole. The rows themselves stand above the actors they
// make (game/ObjectClasses.cpp), one row per class; CharacterManager::CreateObject applies them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

class cEnemyObjectBase;

// Makes one object of a row's class with the class's own defaults.
using ObjectCreator = std::unique_ptr<cEnemyObjectBase> (*)();

// Stage files place kinds 1 to this one; the table's higher kinds are made by code only.
inline constexpr int kHighestPlacedKind = 479;
// The kind that takes a coin from the coin pool instead of making an object: its row has no
// creator.
inline constexpr int kPoolCoinKind = 17;
// The start cells of the heroine and of the mirrored body: never a row's kind.
inline constexpr int kHeroineStartKind = 300;
inline constexpr int kMirroredBodyStartKind = 301;

// A builder default beyond the table's size, hit point and flag columns.
enum class KindField : int
{
    None,
    SubKind,
    DropCoins0, // dropCounts[0]: coins of value 0
    TurnsAtWalls,
    TurnsAtViewSides,
    BounceInView,
    Pushable,
    Mass,
    BoxHitTest,
    Variant,
    Damage,
    Power,
    ActsAsFloor,
    PhaseFromParam, // phase := the param argument
    CoinValue,
    Height,
    ColourLocked,
    DefeatSound,
    CullOffscreen,
    TouchTag,
    Alpha,
    Angle,
    Charging,   // a body touching it is hurt
    Springable, // 0: springs do not push it
};

struct KindDefault
{
    KindField field = KindField::None;
    float value = 0.0f;
};

struct ObjectKindRow
{
    std::array<int, 6> ids; // the kind ids that make this class (0: unused entry)
    const char* className;  // the class, spelled as the code spells it
    ObjectCreator create;   // null only on the pool coin's row
    int storedKind;
    float halfSizeX;
    float halfSizeY;
    float radius;
    float hp;
    float maxHp;
    unsigned flags; // ObjectKinds::A ... D, C
    std::array<KindDefault, 8> defaults;
    const char16_t* nameJp; // null: no name
    const char16_t* nameEn;
    const char16_t* descriptionJp;
};

namespace ObjectKinds {

// Flags: A always active, S solid to others (blockKind 2), V vulnerable, F position locked,
// N no world collision, T shot target, W not wrapped at the loop bounds, D direction taken from
// the angle argument; and C, made by code only: every id of the row lies above the stage files'
// range, which says so where the row is written rather than leaving the class unplaced unawares.
inline constexpr unsigned A = 1u << 0;
inline constexpr unsigned S = 1u << 1;
inline constexpr unsigned V = 1u << 2;
inline constexpr unsigned F = 1u << 3;
inline constexpr unsigned N = 1u << 4;
inline constexpr unsigned T = 1u << 5;
inline constexpr unsigned W = 1u << 6;
inline constexpr unsigned D = 1u << 7;
inline constexpr unsigned C = 1u << 8;

// The kind table, one row per class (defined in game/ObjectClasses.cpp).
extern const std::span<const ObjectKindRow> kTable;

} // namespace ObjectKinds

// The first reason a table is not whole, or null when every row is: a row without a class name
// or a creator (the pool coin's alone has none), a class or kind id on two rows, a row without a
// kind id, a kind id below 1 or one of the start cells, an id above the stage files' range on a
// row not marked C (or a row marked C with an id in that range), one display name without the
// other, a description without a name. The factory's test checks the game's table.
inline const char* KindTableFault(std::span<const ObjectKindRow> rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ObjectKindRow& row = rows[i];
        if (row.className == nullptr || std::string_view(row.className).empty())
            return "a row without a class name";
        bool poolCoin = false;
        for (const int id : row.ids)
            poolCoin = poolCoin || id == kPoolCoinKind;
        if ((row.create == nullptr) != poolCoin)
            return poolCoin ? "the pool coin's row with a creator" : "a row without a creator";
        if (row.ids[0] == 0)
            return "a row without a kind id";
        bool ended = false;
        for (const int id : row.ids) {
            if (id == 0) {
                ended = true;
                continue;
            }
            if (ended)
                return "a kind id after an unused entry";
            if (id < 1 || id == kHeroineStartKind || id == kMirroredBodyStartKind)
                return "a kind id that no object may have";
            if ((id > kHighestPlacedKind) != ((row.flags & ObjectKinds::C) != 0))
                return id > kHighestPlacedKind ? "a kind above the stage files' range on a row not marked C"
                                               : "a row marked C with a kind a stage file places";
        }
        if ((row.nameJp == nullptr) != (row.nameEn == nullptr))
            return "a row with one display name";
        if (row.descriptionJp != nullptr && row.nameJp == nullptr)
            return "a row with a description and no name";
        for (std::size_t j = 0; j < i; ++j) {
            if (std::string_view(rows[j].className) == std::string_view(row.className))
                return "a class on two rows";
            for (const int id : row.ids)
                for (const int other : rows[j].ids)
                    if (id != 0 && id == other)
                        return "a kind id on two rows";
        }
    }
    return nullptr;
}

// The row that makes kind, or null for an id the table does not list (0 is never listed).
inline const ObjectKindRow* FindObjectKindRow(int kind)
{
    if (kind == 0)
        return nullptr;
    for (const ObjectKindRow& row : ObjectKinds::kTable)
        for (const int id : row.ids)
            if (id == kind)
                return &row;
    return nullptr;
}
