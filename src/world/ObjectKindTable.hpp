// The vocabulary of the stage files: which class each object kind id makes, the kind it stores,
// its size, hit points, flags, further builder defaults and display names. One row per class,
// in the factory's order; ids not listed make nothing. Data only: CharacterManager::CreateObject
// applies the rows, and each class registers how it is constructed in ObjectClassCreators.
#pragma once

#include <array>
#include <cstdint>

// Every class the factory can make, in the kind table's row order.
enum class ObjectClass : int
{
    NormalUsagi,
    ChaseUsagi,
    FindChaseUsagi,
    cMapFrontObject_Town,
    Kaidan,
    HistoryDrawObject,
    BandukeReadObj,
    Coin,
    TalkObject_Common,
    ShortMessageObjectBase,
    FallLift,
    AkaMahoutukai,
    MoveArrow,
    WarpPoint,
    DecoiChange,
    NotDrawBlock,
    TogeBall,
    Toge_Move,
    Bane,
    Toge_Normal,
    Toge_Death,
    BrakeBlock,
    BeltConvear,
    ScrollLockBlock,
    ScrollSwitch,
    KeyDoor,
    Key,
    CreateEnemyZone,
    SlipBlock,
    LoopZone_V,
    ScrollSwitch_Block,
    KakusiBlock,
    ThroughAppearBlock,
    LoopZone_H,
    HosikuzuLaserHoudai,
    TouchBrakeBlock,
    AppearBlockSwitch,
    HiddenBlockSwitch,
    AppearBlock,
    HiddenBlock,
    ColorSwitch,
    KaitenSwitch,
    TogeGear,
    TogeGear_Lock,
    PushBlock,
    ColorBlock,
    ShotHoudai,
    StaffRollObj,
    ScreenOutChangeMap,
    TriggerDoor,
    ADVTalkObj,
    Yajirusi,
    MapNameDraw,
    ChuukanPoint,
    SecretMoon,
    TutorialBoard,
    ScrollPosSet,
    ScenarioEvent,
    Tourou,
    OnCharacterChangeSwitch,
    OnCharacterChangeBlock,
    StaffRollEvent,
    EnemyBullet_Bomb,
    IceBullet,
    IceFloor,
    MonsterHousePoint,
    IcePall,
    Count,
};

inline constexpr int kObjectClassCount = static_cast<int>(ObjectClass::Count);

// Class names in ObjectClass order (logs and tests).
inline constexpr std::array<const char*, kObjectClassCount> kObjectClassNames {
    "NormalUsagi", "ChaseUsagi", "FindChaseUsagi", "cMapFrontObject_Town", "Kaidan", "HistoryDrawObject",
    "BandukeReadObj", "Coin", "TalkObject_Common", "ShortMessageObjectBase", "FallLift", "AkaMahoutukai",
    "MoveArrow", "WarpPoint", "DecoiChange", "NotDrawBlock", "TogeBall", "Toge_Move", "Bane", "Toge_Normal",
    "Toge_Death", "BrakeBlock", "BeltConvear", "ScrollLockBlock", "ScrollSwitch", "KeyDoor", "Key",
    "CreateEnemyZone", "SlipBlock", "LoopZone_V", "ScrollSwitch_Block", "KakusiBlock", "ThroughAppearBlock",
    "LoopZone_H", "HosikuzuLaserHoudai", "TouchBrakeBlock", "AppearBlockSwitch", "HiddenBlockSwitch",
    "AppearBlock", "HiddenBlock", "ColorSwitch", "KaitenSwitch", "TogeGear", "TogeGear_Lock", "PushBlock",
    "ColorBlock", "ShotHoudai", "StaffRollObj", "ScreenOutChangeMap", "TriggerDoor", "ADVTalkObj", "Yajirusi",
    "MapNameDraw", "ChuukanPoint", "SecretMoon", "TutorialBoard", "ScrollPosSet", "ScenarioEvent", "Tourou",
    "OnCharacterChangeSwitch", "OnCharacterChangeBlock", "StaffRollEvent", "EnemyBullet_Bomb", "IceBullet",
    "IceFloor", "MonsterHousePoint", "IcePall",
};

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
};

struct KindDefault
{
    KindField field = KindField::None;
    float value = 0.0f;
};

struct ObjectKindRow
{
    std::array<int, 6> ids; // the kind ids that make this class (0: unused entry)
    ObjectClass objectClass;
    int storedKind;
    float halfSizeX;
    float halfSizeY;
    float radius;
    float hp;
    float maxHp;
    unsigned flags; // ObjectKinds::A ... D
    std::array<KindDefault, 8> defaults;
    const char16_t* nameJp; // null: no name
    const char16_t* nameEn;
    const char16_t* descriptionJp;
};

namespace ObjectKinds {

// Flags: A always active, S solid to others (blockKind 2), V vulnerable, F position locked,
// N no world collision, T shot target, W not wrapped at the loop bounds, D direction taken from
// the angle argument.
inline constexpr unsigned A = 1u << 0;
inline constexpr unsigned S = 1u << 1;
inline constexpr unsigned V = 1u << 2;
inline constexpr unsigned F = 1u << 3;
inline constexpr unsigned N = 1u << 4;
inline constexpr unsigned T = 1u << 5;
inline constexpr unsigned W = 1u << 6;
inline constexpr unsigned D = 1u << 7;

using enum ObjectClass;
using enum KindField;

// ids | class | stored kind | half size x, y | radius | hit points, maximum | flags | further
// defaults | name JP, EN | description JP. A class without a size or hit points of its own has
// the base's (16 x 16, radius 20, 1 hit point). Notes: Coin takes a pool coin (the factory's
// special case); Kaidan, ScreenOutChangeMap, TriggerDoor and ScenarioEvent have an empty update,
// StaffRollEvent an empty action; MapNameDraw, IceBullet and MonsterHousePoint keep the base
// behaviour; ScrollPosSet is never wrapped by the world pass.
inline constexpr std::array<ObjectKindRow, kObjectClassCount> kTable {{
    {{1}, NormalUsagi, 1, 35, 35, 35, 1, 1, V, {{{SubKind, 2}, {DropCoins0, 4}, {TurnsAtWalls, 0}, {TurnsAtViewSides, 1}, {BounceInView, 0}}}, u"dud", u"Zivuz", u"精霊の力で生み出された魔法ウサギ"},
    {{2}, ChaseUsagi, 2, 32, 32, 32, 1, 1, V, {{{SubKind, 3}, {DropCoins0, 1}, {TurnsAtWalls, 0}, {TurnsAtViewSides, 1}}}, u"おっかけdud", u"Zivuz Chaser", nullptr},
    {{3}, FindChaseUsagi, 3, 32, 32, 32, 1, 1, V, {{{SubKind, 4}, {DropCoins0, 1}, {TurnsAtWalls, 0}, {TurnsAtViewSides, 1}}}, u"だっしゅdud", u"Zivuz Dasher", u"ターゲットを見つけると猪突猛進！"},
    {{8, 9, 10}, cMapFrontObject_Town, 0, 32, 16, 20, 1, 1, F, {{{Pushable, 0}}}, nullptr, nullptr, nullptr},
    {{12}, Kaidan, 12, 55, 55, 55, 245666, 1, A | N, {{{Pushable, 0}, {TurnsAtWalls, 0}}}, nullptr, nullptr, nullptr},
    {{14}, HistoryDrawObject, 14, 30, 30, 20, 1, 1, A | N, {}, nullptr, nullptr, nullptr},
    {{15}, BandukeReadObj, 0, 16, 16, 20, 1, 1, A | N, {}, nullptr, nullptr, nullptr},
    {{17}, Coin, 17, 16, 16, 20, 1, 1, 0, {}, nullptr, nullptr, nullptr},
    {{18}, TalkObject_Common, 18, 22, 26, 20, 1, 1, A | S, {{{TurnsAtViewSides, 1}}}, nullptr, nullptr, nullptr},
    {{19, 215}, ShortMessageObjectBase, 215, 30, 30, 20, 1, 1, A | N | S, {{{Pushable, 0}}}, nullptr, nullptr, nullptr},
    {{21}, FallLift, 21, 60, 16, 16, 1, 1, A | F | N | S | D, {}, nullptr, nullptr, nullptr},
    {{26}, AkaMahoutukai, 26, 30, 44, 35, 1, 1, V, {{{SubKind, 27}, {Mass, 2}, {BoxHitTest, 1}, {Variant, 1}, {DropCoins0, 2}, {TurnsAtWalls, 0}, {TurnsAtViewSides, 1}}}, u"見習い魔道兎", u"Rabbit Apprentice", nullptr},
    {{30}, MoveArrow, 30, 16, 16, 16, 100, 1, F, {}, nullptr, nullptr, nullptr},
    {{31, 32}, WarpPoint, 31, 16, 16, 20, 1, 1, A, {}, nullptr, nullptr, nullptr},
    {{33}, DecoiChange, 33, 16, 16, 20, 1, 1, A, {}, nullptr, nullptr, nullptr},
    {{35}, NotDrawBlock, 0, 32, 16, 20, 1, 1, F | S, {{{Pushable, 0}}}, nullptr, nullptr, nullptr},
    {{36}, TogeBall, 149, 16, 16, 15, 3, 1, F, {{{Damage, 4}, {TurnsAtWalls, 0}}}, nullptr, nullptr, nullptr},
    {{37}, Toge_Move, 37, 13, 13, 12, 1, 1, T | W, {{{Damage, 4}, {Power, 1}, {BounceInView, 1}, {TurnsAtWalls, 1}}}, u"終わりを呼ぶ黒き棘", u"Ender Needle", nullptr},
    {{61, 62, 63, 64}, Bane, 61, 16, 16, 16, 1, 1, F | S, {}, nullptr, nullptr, nullptr},
    {{65, 66, 67, 68}, Toge_Normal, 64, 16, 16, 16, 1, 1, F | S, {{{BoxHitTest, 1}}}, nullptr, nullptr, nullptr},
    {{69, 70, 71, 72}, Toge_Death, 64, 16, 16, 16, 1, 1, S, {{{Damage, 15}}}, nullptr, nullptr, nullptr},
    {{74}, BrakeBlock, 74, 16, 16, 16, 1, 1, F | S, {}, nullptr, nullptr, nullptr},
    {{76, 77}, BeltConvear, 76, 16, 16, 16, 100, 1, F | S, {}, nullptr, nullptr, nullptr},
    {{79}, ScrollLockBlock, 79, 16, 16, 16, 1, 1, A | S, {{{ActsAsFloor, 0}}}, nullptr, nullptr, nullptr},
    {{80, 81, 82, 83, 137, 138}, ScrollSwitch, 137, 16, 16, 16, 999, 1, A | F | D, {}, nullptr, nullptr, nullptr},
    {{88}, KeyDoor, 88, 16, 16, 20, 1, 1, F | N | S, {}, nullptr, nullptr, nullptr},
    {{89}, Key, 89, 16, 16, 20, 1, 1, N, {}, nullptr, nullptr, nullptr},
    {{93}, CreateEnemyZone, 93, 32, 32, 37, 10, 10, A | V, {{{SubKind, 94}, {CoinValue, 0}, {Mass, 2}, {Height, 1100}}}, u"しゅつげきハウス", u"Deployment House", nullptr},
    {{97, 98, 117, 118}, SlipBlock, 78, 16, 16, 16, 1, 1, F | S, {}, nullptr, nullptr, nullptr},
    {{99}, LoopZone_V, 99, 16, 16, 16, 999, 1, A | F, {}, nullptr, nullptr, nullptr},
    {{100, 101, 102, 103}, ScrollSwitch_Block, 100, 16, 16, 16, 999, 1, A | F | S | D, {}, nullptr, nullptr, nullptr},
    {{104}, KakusiBlock, 85, 16, 16, 16, 1, 1, F, {}, nullptr, nullptr, nullptr},
    {{114}, ThroughAppearBlock, 114, 16, 16, 16, 1, 1, A | F | N, {{{ActsAsFloor, 0}}}, nullptr, nullptr, nullptr},
    {{119}, LoopZone_H, 119, 16, 16, 16, 999, 1, A | F, {}, nullptr, nullptr, nullptr},
    {{123}, HosikuzuLaserHoudai, 123, 16, 16, 16, 999, 1, A | F, {}, nullptr, nullptr, nullptr},
    {{124}, TouchBrakeBlock, 124, 16, 16, 16, 1, 1, F | S, {}, nullptr, nullptr, nullptr},
    {{127}, AppearBlockSwitch, 127, 16, 16, 16, 999, 1, A | F, {{{Angle, 100}}}, nullptr, nullptr, nullptr},
    {{128}, HiddenBlockSwitch, 128, 16, 16, 16, 999, 1, A | F, {}, nullptr, nullptr, nullptr},
    {{129}, AppearBlock, 129, 16, 16, 16, 1, 1, A | F, {{{Angle, 100}}}, nullptr, nullptr, nullptr},
    {{130}, HiddenBlock, 130, 16, 16, 16, 1, 1, A | F | S, {}, nullptr, nullptr, nullptr},
    {{131, 132, 133, 134, 135, 136}, ColorSwitch, 131, 16, 16, 16, 1, 1, F | S | D, {{{PhaseFromParam, 0}, {ActsAsFloor, 0}}}, nullptr, nullptr, nullptr},
    {{139}, KaitenSwitch, 139, 16, 16, 16, 999, 1, A | F, {}, nullptr, nullptr, nullptr},
    {{142}, TogeGear, 142, 40, 16, 30, 1, 1, N | T | D, {{{Power, 10}, {BounceInView, 1}}}, nullptr, nullptr, nullptr},
    {{143}, TogeGear_Lock, 143, 40, 16, 30, 1, 1, N | T | D, {{{Power, 10}, {BounceInView, 1}}}, nullptr, nullptr, nullptr},
    {{145}, PushBlock, 145, 13, 16, 15, 1, 1, S, {}, nullptr, nullptr, nullptr},
    {{151, 152, 153, 154, 155, 156}, ColorBlock, 151, 16, 16, 16, 1, 1, A | F | N | D, {{{PhaseFromParam, 0}, {ActsAsFloor, 0}}}, nullptr, nullptr, nullptr},
    {{180, 181, 182, 183}, ShotHoudai, 180, 16, 16, 16, 3, 3, F | S | T, {}, nullptr, nullptr, nullptr},
    {{200, 247}, StaffRollObj, 200, 96, 48, 48, 50, 50, F | N | S | V, {{{BoxHitTest, 1}}}, nullptr, nullptr, nullptr},
    {{201}, ScreenOutChangeMap, 201, 16, 16, 20, 1, 1, 0, {}, nullptr, nullptr, nullptr},
    {{202}, TriggerDoor, 202, 16, 16, 20, 1, 1, F | N | S, {}, nullptr, nullptr, nullptr},
    {{203, 204, 270}, ADVTalkObj, 203, 23, 36, 20, 1, 1, S, {{{TurnsAtViewSides, 1}}}, nullptr, nullptr, nullptr},
    {{206}, Yajirusi, 206, 16, 16, 20, 1, 1, 0, {}, nullptr, nullptr, nullptr},
    {{207}, MapNameDraw, 207, 16, 16, 20, 1, 1, A, {{{Alpha, 0}}}, nullptr, nullptr, nullptr},
    {{209}, ChuukanPoint, 72, 80, 80, 80, 10, 1, N, {{{TurnsAtWalls, 0}}}, nullptr, nullptr, nullptr},
    {{212}, SecretMoon, 212, 16, 10, 16, 99, 1, A | F | N, {}, nullptr, nullptr, nullptr},
    {{217}, TutorialBoard, 217, 200, 200, 200, 1, 1, A | F | W, {}, nullptr, nullptr, nullptr},
    {{225}, ScrollPosSet, 225, 1, 1, 1, 10, 1, A | N, {}, nullptr, nullptr, nullptr},
    {{227}, ScenarioEvent, 227, 40, 40, 20, 1, 1, A, {}, nullptr, nullptr, nullptr},
    {{235}, Tourou, 235, 16, 16, 16, 99999, 99999, S, {{{ColourLocked, 1}, {DefeatSound, 1}}}, nullptr, nullptr, nullptr},
    {{236, 237}, OnCharacterChangeSwitch, 116, 16, 16, 16, 1, 1, F | S, {}, nullptr, nullptr, nullptr},
    {{238, 239}, OnCharacterChangeBlock, 136, 16, 16, 16, 1, 1, A | F | S, {}, nullptr, nullptr, nullptr},
    {{248}, StaffRollEvent, 248, 16, 16, 20, 1, 1, A, {{{Alpha, 0}}}, nullptr, nullptr, nullptr},
    {{408}, EnemyBullet_Bomb, 408, 18, 26, 22, 20, 20, A | V, {{{CullOffscreen, 1}, {Pushable, 0}}}, u"きけん爆弾", u"Danger Bomb", nullptr},
    {{421}, IceBullet, 0, 16, 16, 20, 1, 1, 0, {}, nullptr, nullptr, nullptr},
    {{501}, IceFloor, 143, 16, 16, 16, 1, 1, F, {}, nullptr, nullptr, nullptr},
    {{502}, MonsterHousePoint, 502, 16, 16, 20, 99999, 1, A | N, {}, nullptr, nullptr, nullptr},
    {{511}, IcePall, 511, 25, 62, 16, 10, 10, F | V, {{{BoxHitTest, 1}, {TouchTag, 5}}}, nullptr, nullptr, nullptr},
}};

// Classes whose builders set `charging` (they hurt a body on contact).
inline constexpr std::array kChargingClasses {TogeGear, TogeGear_Lock, NormalUsagi, ChaseUsagi, FindChaseUsagi,
                                              IcePall, Toge_Move};

// Classes whose builders clear `springable` (springs do not push them).
inline constexpr std::array kNotSpringableClasses {
    Bane, ScrollSwitch, ScrollSwitch_Block, ScrollLockBlock, ThroughAppearBlock, TouchBrakeBlock, BrakeBlock,
    AppearBlockSwitch, HiddenBlockSwitch, AppearBlock, HiddenBlock, ColorSwitch, ColorBlock, KaitenSwitch,
    TogeGear_Lock, IceFloor, IcePall, Kaidan, FallLift, SecretMoon};

// Row i makes class i, so a class's row is found by its number.
constexpr bool RowsFollowClassOrder()
{
    for (std::size_t i = 0; i < kTable.size(); ++i)
        if (kTable[i].objectClass != static_cast<ObjectClass>(i))
            return false;
    return true;
}
static_assert(RowsFollowClassOrder(), "kind table rows must follow ObjectClass order");

} // namespace ObjectKinds

// The row that makes kind, or null for an id the table does not list (0 is never listed).
constexpr const ObjectKindRow* FindObjectKindRow(int kind)
{
    if (kind == 0)
        return nullptr;
    for (const ObjectKindRow& row : ObjectKinds::kTable)
        for (const int id : row.ids)
            if (id == kind)
                return &row;
    return nullptr;
}
