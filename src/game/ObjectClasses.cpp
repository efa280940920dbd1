// The kind table: one row a map-object class, and the one place a class is registered. A row
// gives the kind ids that make the class, its name and creator, the kind it stores, its size
// (half width and height, radius), hit points and maximum, flags, further builder defaults and
// display names (Japanese, English, Japanese description). A class without a size or hit points
// of its own has the base's (16 x 16, radius 20, 1 hit point). A new class adds its header below
// and its row; the tests read the rows from here, and the factory's test refuses a row that is
// not whole (KindTableFault). Notes: Coin takes a pool coin (the factory's special case, so its
// row has no creator); Kaidan, ScreenOutChangeMap, TriggerDoor and ScenarioEvent have an empty
// update, StaffRollEvent an empty action; MapNameDraw, IceBullet and MonsterHousePoint keep the
// base behaviour; ScrollPosSet is never wrapped by the world pass.
#include "world/ObjectKindTable.hpp"

#include "actors/collectibles/BandukeReadObj.hpp"
#include "actors/collectibles/ChuukanPoint.hpp"
#include "actors/collectibles/DecoiChange.hpp"
#include "actors/collectibles/ScrollPosSet.hpp"
#include "actors/collectibles/SecretMoon.hpp"
#include "actors/collectibles/WarpPoint.hpp"
#include "actors/enemies/AkaMahoutukai.hpp"
#include "actors/enemies/ChaseUsagi.hpp"
#include "actors/enemies/CreateEnemyZone.hpp"
#include "actors/enemies/EnemyBullet_Bomb.hpp"
#include "actors/enemies/FindChaseUsagi.hpp"
#include "actors/enemies/HosikuzuLaserHoudai.hpp"
#include "actors/enemies/IceBullet.hpp"
#include "actors/enemies/NormalUsagi.hpp"
#include "actors/enemies/ShotHoudai.hpp"
#include "actors/gimmicks/AppearBlock.hpp"
#include "actors/gimmicks/AppearBlockSwitch.hpp"
#include "actors/gimmicks/Bane.hpp"
#include "actors/gimmicks/BeltConvear.hpp"
#include "actors/gimmicks/BrakeBlock.hpp"
#include "actors/gimmicks/ColorBlock.hpp"
#include "actors/gimmicks/ColorSwitch.hpp"
#include "actors/gimmicks/FallLift.hpp"
#include "actors/gimmicks/HiddenBlock.hpp"
#include "actors/gimmicks/HiddenBlockSwitch.hpp"
#include "actors/gimmicks/IceFloor.hpp"
#include "actors/gimmicks/IcePall.hpp"
#include "actors/gimmicks/KaitenSwitch.hpp"
#include "actors/gimmicks/KakusiBlock.hpp"
#include "actors/gimmicks/Key.hpp"
#include "actors/gimmicks/KeyDoor.hpp"
#include "actors/gimmicks/LoopZone_H.hpp"
#include "actors/gimmicks/LoopZone_V.hpp"
#include "actors/gimmicks/MoveArrow.hpp"
#include "actors/gimmicks/NotDrawBlock.hpp"
#include "actors/gimmicks/OnCharacterChangeBlock.hpp"
#include "actors/gimmicks/OnCharacterChangeSwitch.hpp"
#include "actors/gimmicks/PushBlock.hpp"
#include "actors/gimmicks/ScrollLockBlock.hpp"
#include "actors/gimmicks/ScrollSwitch.hpp"
#include "actors/gimmicks/ScrollSwitch_Block.hpp"
#include "actors/gimmicks/SlipBlock.hpp"
#include "actors/gimmicks/StaffRollObj.hpp"
#include "actors/gimmicks/ThroughAppearBlock.hpp"
#include "actors/gimmicks/TogeBall.hpp"
#include "actors/gimmicks/TogeGear.hpp"
#include "actors/gimmicks/TogeGear_Lock.hpp"
#include "actors/gimmicks/Toge_Death.hpp"
#include "actors/gimmicks/Toge_Move.hpp"
#include "actors/gimmicks/Toge_Normal.hpp"
#include "actors/gimmicks/TouchBrakeBlock.hpp"
#include "actors/gimmicks/Tourou.hpp"
#include "actors/gimmicks/Yajirusi.hpp"
#include "actors/gimmicks/cMapFrontObject_Town.hpp"
#include "actors/markers/Kaidan.hpp"
#include "actors/markers/MapNameDraw.hpp"
#include "actors/markers/MonsterHousePoint.hpp"
#include "actors/markers/ScenarioEvent.hpp"
#include "actors/markers/ScreenOutChangeMap.hpp"
#include "actors/markers/StaffRollEvent.hpp"
#include "actors/markers/TriggerDoor.hpp"
#include "actors/town/ADVTalkObj.hpp"
#include "actors/town/HistoryDrawObject.hpp"
#include "actors/town/ShortMessageObjectBase.hpp"
#include "actors/town/TalkObject_Common.hpp"
#include "actors/town/TutorialBoard.hpp"

#include <array>

namespace {

// This is the same helper as in ObjectClassCreators.cpp, defined again inside an unnamed
// namespace. The two definitions are therefore separate functions that do not clash at link time,
// and each table's &Make<T> points at its own copy.
template <typename T>
std::unique_ptr<cEnemyObjectBase> Make()
{
    // The unique_ptr<T> from make_unique is returned as the base-class pointer the ObjectKindRow
    // creator field holds.
    return std::make_unique<T>();
}

using namespace ObjectKinds;
using enum KindField;

// std::to_array deduces the array length from the rows written, so a new row needs no count
// changed. Fields follow the order the opening comment gives: FallLift's row reads kind id 21,
// stored kind 21, half width 60, half height 16, radius 16, and 1 hit point of a maximum 1. One
// row may list several kind ids that all make its class (Bane for 61 to 64). The stored kind can
// differ from each of them (TogeBall, made by 36, stores 149). The creators here are entered
// separately from kCreators in ObjectClassCreators.cpp, so editing one table leaves the other
// unchanged.
constexpr std::array kRows = std::to_array<ObjectKindRow>({
    {{1}, "NormalUsagi", &Make<NormalUsagi>, 1, 35, 35, 35, 1, 1, V, {{{SubKind, 2}, {DropCoins0, 4}, {TurnsAtWalls, 0}, {TurnsAtViewSides, 1}, {BounceInView, 0}, {Charging, 1}}}, u"dud", u"Zivuz", u"精霊の力で生み出された魔法ウサギ"},
    {{2}, "ChaseUsagi", &Make<ChaseUsagi>, 2, 32, 32, 32, 1, 1, V, {{{SubKind, 3}, {DropCoins0, 1}, {TurnsAtWalls, 0}, {TurnsAtViewSides, 1}, {Charging, 1}}}, u"おっかけdud", u"Zivuz Chaser", nullptr},
    {{3}, "FindChaseUsagi", &Make<FindChaseUsagi>, 3, 32, 32, 32, 1, 1, V, {{{SubKind, 4}, {DropCoins0, 1}, {TurnsAtWalls, 0}, {TurnsAtViewSides, 1}, {Charging, 1}}}, u"だっしゅdud", u"Zivuz Dasher", u"ターゲットを見つけると猪突猛進！"},
    {{8, 9, 10}, "cMapFrontObject_Town", &Make<cMapFrontObject_Town>, 0, 32, 16, 20, 1, 1, F, {{{Pushable, 0}}}, nullptr, nullptr, nullptr},
    {{12}, "Kaidan", &Make<Kaidan>, 12, 55, 55, 55, 245666, 1, A | N, {{{Pushable, 0}, {TurnsAtWalls, 0}, {Springable, 0}}}, nullptr, nullptr, nullptr},
    {{14}, "HistoryDrawObject", &Make<HistoryDrawObject>, 14, 30, 30, 20, 1, 1, A | N, {}, nullptr, nullptr, nullptr},
    {{15}, "BandukeReadObj", &Make<BandukeReadObj>, 0, 16, 16, 20, 1, 1, A | N, {}, nullptr, nullptr, nullptr},
    {{17}, "Coin", nullptr, 17, 16, 16, 20, 1, 1, 0, {}, nullptr, nullptr, nullptr},
    {{18}, "TalkObject_Common", &Make<TalkObject_Common>, 18, 22, 26, 20, 1, 1, A | S, {{{TurnsAtViewSides, 1}}}, nullptr, nullptr, nullptr},
    {{19, 215}, "ShortMessageObjectBase", &Make<ShortMessageObjectBase>, 215, 30, 30, 20, 1, 1, A | N | S, {{{Pushable, 0}}}, nullptr, nullptr, nullptr},
    {{21}, "FallLift", &Make<FallLift>, 21, 60, 16, 16, 1, 1, A | F | N | S | D, {{{Springable, 0}}}, nullptr, nullptr, nullptr},
    {{26}, "AkaMahoutukai", &Make<AkaMahoutukai>, 26, 30, 44, 35, 1, 1, V, {{{SubKind, 27}, {Mass, 2}, {BoxHitTest, 1}, {Variant, 1}, {DropCoins0, 2}, {TurnsAtWalls, 0}, {TurnsAtViewSides, 1}}}, u"見習い魔道兎", u"Rabbit Apprentice", nullptr},
    {{30}, "MoveArrow", &Make<MoveArrow>, 30, 16, 16, 16, 100, 1, F, {}, nullptr, nullptr, nullptr},
    {{31, 32}, "WarpPoint", &Make<WarpPoint>, 31, 16, 16, 20, 1, 1, A, {}, nullptr, nullptr, nullptr},
    {{33}, "DecoiChange", &Make<DecoiChange>, 33, 16, 16, 20, 1, 1, A, {}, nullptr, nullptr, nullptr},
    {{35}, "NotDrawBlock", &Make<NotDrawBlock>, 0, 32, 16, 20, 1, 1, F | S, {{{Pushable, 0}}}, nullptr, nullptr, nullptr},
    {{36}, "TogeBall", &Make<TogeBall>, 149, 16, 16, 15, 3, 1, F, {{{Damage, 4}, {TurnsAtWalls, 0}}}, nullptr, nullptr, nullptr},
    {{37}, "Toge_Move", &Make<Toge_Move>, 37, 13, 13, 12, 1, 1, T | W, {{{Damage, 4}, {Power, 1}, {BounceInView, 1}, {TurnsAtWalls, 1}, {Charging, 1}}}, u"終わりを呼ぶ黒き棘", u"Ender Needle", nullptr},
    {{61, 62, 63, 64}, "Bane", &Make<Bane>, 61, 16, 16, 16, 1, 1, F | S, {{{Springable, 0}}}, nullptr, nullptr, nullptr},
    {{65, 66, 67, 68}, "Toge_Normal", &Make<Toge_Normal>, 64, 16, 16, 16, 1, 1, F | S, {{{BoxHitTest, 1}}}, nullptr, nullptr, nullptr},
    {{69, 70, 71, 72}, "Toge_Death", &Make<Toge_Death>, 64, 16, 16, 16, 1, 1, S, {{{Damage, 15}}}, nullptr, nullptr, nullptr},
    {{74}, "BrakeBlock", &Make<BrakeBlock>, 74, 16, 16, 16, 1, 1, F | S, {{{Springable, 0}}}, nullptr, nullptr, nullptr},
    {{76, 77}, "BeltConvear", &Make<BeltConvear>, 76, 16, 16, 16, 100, 1, F | S, {}, nullptr, nullptr, nullptr},
    {{79}, "ScrollLockBlock", &Make<ScrollLockBlock>, 79, 16, 16, 16, 1, 1, A | S, {{{ActsAsFloor, 0}, {Springable, 0}}}, nullptr, nullptr, nullptr},
    {{80, 81, 82, 83, 137, 138}, "ScrollSwitch", &Make<ScrollSwitch>, 137, 16, 16, 16, 999, 1, A | F | D, {{{Springable, 0}}}, nullptr, nullptr, nullptr},
    {{88}, "KeyDoor", &Make<KeyDoor>, 88, 16, 16, 20, 1, 1, F | N | S, {}, nullptr, nullptr, nullptr},
    {{89}, "Key", &Make<Key>, 89, 16, 16, 20, 1, 1, N, {}, nullptr, nullptr, nullptr},
    {{93}, "CreateEnemyZone", &Make<CreateEnemyZone>, 93, 32, 32, 37, 10, 10, A | V, {{{SubKind, 94}, {CoinValue, 0}, {Mass, 2}, {Height, 1100}}}, u"しゅつげきハウス", u"Deployment House", nullptr},
    {{97, 98, 117, 118}, "SlipBlock", &Make<SlipBlock>, 78, 16, 16, 16, 1, 1, F | S, {}, nullptr, nullptr, nullptr},
    {{99}, "LoopZone_V", &Make<LoopZone_V>, 99, 16, 16, 16, 999, 1, A | F, {}, nullptr, nullptr, nullptr},
    {{100, 101, 102, 103}, "ScrollSwitch_Block", &Make<ScrollSwitch_Block>, 100, 16, 16, 16, 999, 1, A | F | S | D, {{{Springable, 0}}}, nullptr, nullptr, nullptr},
    {{104}, "KakusiBlock", &Make<KakusiBlock>, 85, 16, 16, 16, 1, 1, F, {}, nullptr, nullptr, nullptr},
    {{114}, "ThroughAppearBlock", &Make<ThroughAppearBlock>, 114, 16, 16, 16, 1, 1, A | F | N, {{{ActsAsFloor, 0}, {Springable, 0}}}, nullptr, nullptr, nullptr},
    {{119}, "LoopZone_H", &Make<LoopZone_H>, 119, 16, 16, 16, 999, 1, A | F, {}, nullptr, nullptr, nullptr},
    {{123}, "HosikuzuLaserHoudai", &Make<HosikuzuLaserHoudai>, 123, 16, 16, 16, 999, 1, A | F, {}, nullptr, nullptr, nullptr},
    {{124}, "TouchBrakeBlock", &Make<TouchBrakeBlock>, 124, 16, 16, 16, 1, 1, F | S, {{{Springable, 0}}}, nullptr, nullptr, nullptr},
    {{127}, "AppearBlockSwitch", &Make<AppearBlockSwitch>, 127, 16, 16, 16, 999, 1, A | F, {{{Angle, 100}, {Springable, 0}}}, nullptr, nullptr, nullptr},
    {{128}, "HiddenBlockSwitch", &Make<HiddenBlockSwitch>, 128, 16, 16, 16, 999, 1, A | F, {{{Springable, 0}}}, nullptr, nullptr, nullptr},
    {{129}, "AppearBlock", &Make<AppearBlock>, 129, 16, 16, 16, 1, 1, A | F, {{{Angle, 100}, {Springable, 0}}}, nullptr, nullptr, nullptr},
    {{130}, "HiddenBlock", &Make<HiddenBlock>, 130, 16, 16, 16, 1, 1, A | F | S, {{{Springable, 0}}}, nullptr, nullptr, nullptr},
    {{131, 132, 133, 134, 135, 136}, "ColorSwitch", &Make<ColorSwitch>, 131, 16, 16, 16, 1, 1, F | S | D, {{{PhaseFromParam, 0}, {ActsAsFloor, 0}, {Springable, 0}}}, nullptr, nullptr, nullptr},
    {{139}, "KaitenSwitch", &Make<KaitenSwitch>, 139, 16, 16, 16, 999, 1, A | F, {{{Springable, 0}}}, nullptr, nullptr, nullptr},
    {{142}, "TogeGear", &Make<TogeGear>, 142, 40, 16, 30, 1, 1, N | T | D, {{{Power, 10}, {BounceInView, 1}, {Charging, 1}}}, nullptr, nullptr, nullptr},
    {{143}, "TogeGear_Lock", &Make<TogeGear_Lock>, 143, 40, 16, 30, 1, 1, N | T | D, {{{Power, 10}, {BounceInView, 1}, {Charging, 1}, {Springable, 0}}}, nullptr, nullptr, nullptr},
    {{145}, "PushBlock", &Make<PushBlock>, 145, 13, 16, 15, 1, 1, S, {}, nullptr, nullptr, nullptr},
    {{151, 152, 153, 154, 155, 156}, "ColorBlock", &Make<ColorBlock>, 151, 16, 16, 16, 1, 1, A | F | N | D, {{{PhaseFromParam, 0}, {ActsAsFloor, 0}, {Springable, 0}}}, nullptr, nullptr, nullptr},
    {{180, 181, 182, 183}, "ShotHoudai", &Make<ShotHoudai>, 180, 16, 16, 16, 3, 3, F | S | T, {}, nullptr, nullptr, nullptr},
    {{200, 247}, "StaffRollObj", &Make<StaffRollObj>, 200, 96, 48, 48, 50, 50, F | N | S | V, {{{BoxHitTest, 1}}}, nullptr, nullptr, nullptr},
    {{201}, "ScreenOutChangeMap", &Make<ScreenOutChangeMap>, 201, 16, 16, 20, 1, 1, 0, {}, nullptr, nullptr, nullptr},
    {{202}, "TriggerDoor", &Make<TriggerDoor>, 202, 16, 16, 20, 1, 1, F | N | S, {}, nullptr, nullptr, nullptr},
    {{203, 204, 270}, "ADVTalkObj", &Make<ADVTalkObj>, 203, 23, 36, 20, 1, 1, S, {{{TurnsAtViewSides, 1}}}, nullptr, nullptr, nullptr},
    {{206}, "Yajirusi", &Make<Yajirusi>, 206, 16, 16, 20, 1, 1, 0, {}, nullptr, nullptr, nullptr},
    {{207}, "MapNameDraw", &Make<MapNameDraw>, 207, 16, 16, 20, 1, 1, A, {{{Alpha, 0}}}, nullptr, nullptr, nullptr},
    {{209}, "ChuukanPoint", &Make<ChuukanPoint>, 72, 80, 80, 80, 10, 1, N, {{{TurnsAtWalls, 0}}}, nullptr, nullptr, nullptr},
    {{212}, "SecretMoon", &Make<SecretMoon>, 212, 16, 10, 16, 99, 1, A | F | N, {{{Springable, 0}}}, nullptr, nullptr, nullptr},
    {{217}, "TutorialBoard", &Make<TutorialBoard>, 217, 200, 200, 200, 1, 1, A | F | W, {}, nullptr, nullptr, nullptr},
    {{225}, "ScrollPosSet", &Make<ScrollPosSet>, 225, 1, 1, 1, 10, 1, A | N, {}, nullptr, nullptr, nullptr},
    {{227}, "ScenarioEvent", &Make<ScenarioEvent>, 227, 40, 40, 20, 1, 1, A, {}, nullptr, nullptr, nullptr},
    {{235}, "Tourou", &Make<Tourou>, 235, 16, 16, 16, 99999, 99999, S, {{{ColourLocked, 1}, {DefeatSound, 1}}}, nullptr, nullptr, nullptr},
    {{236, 237}, "OnCharacterChangeSwitch", &Make<OnCharacterChangeSwitch>, 116, 16, 16, 16, 1, 1, F | S, {}, nullptr, nullptr, nullptr},
    {{238, 239}, "OnCharacterChangeBlock", &Make<OnCharacterChangeBlock>, 136, 16, 16, 16, 1, 1, A | F | S, {}, nullptr, nullptr, nullptr},
    {{248}, "StaffRollEvent", &Make<StaffRollEvent>, 248, 16, 16, 20, 1, 1, A, {{{Alpha, 0}}}, nullptr, nullptr, nullptr},
    {{408}, "EnemyBullet_Bomb", &Make<EnemyBullet_Bomb>, 408, 18, 26, 22, 20, 20, A | V, {{{CullOffscreen, 1}, {Pushable, 0}}}, u"きけん爆弾", u"Danger Bomb", nullptr},
    {{421}, "IceBullet", &Make<IceBullet>, 0, 16, 16, 20, 1, 1, 0, {}, nullptr, nullptr, nullptr},
    {{501}, "IceFloor", &Make<IceFloor>, 143, 16, 16, 16, 1, 1, F | C, {{{Springable, 0}}}, nullptr, nullptr, nullptr},
    {{502}, "MonsterHousePoint", &Make<MonsterHousePoint>, 502, 16, 16, 20, 99999, 1, A | N | C, {}, nullptr, nullptr, nullptr},
    {{511}, "IcePall", &Make<IcePall>, 511, 25, 62, 16, 10, 10, F | V | C, {{{BoxHitTest, 1}, {TouchTag, 5}, {Charging, 1}, {Springable, 0}}}, nullptr, nullptr, nullptr},
});

} // namespace

namespace ObjectKinds {

// constinit makes the span constant-initialized. Code run from another translation unit's static
// initializer therefore already finds it covering every row of kRows, whatever order the files are
// initialized in. The span copies nothing, and its size is the number of rows written above.
constinit const std::span<const ObjectKindRow> kTable {kRows};

} // namespace ObjectKinds
