// The one place where a class of the kind table says how it is constructed: a class that lands
// includes its header below and replaces the null on its own row with &Make<Class>. The rows
// follow ObjectClass order (checked at compile time).
#include "game/ObjectClassCreators.hpp"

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

// Builds a default-constructed T on the heap and returns it as the base pointer. Because it takes
// no arguments, each instantiation matches ObjectCreator, so &Make<T> can sit in a constexpr row.
// T must derive from cEnemyObjectBase and be default-constructible, or the row naming it fails to
// compile.
template <typename T>
std::unique_ptr<cEnemyObjectBase> Make()
{
    // The unique_ptr<T> from make_unique converts to the base-class unique_ptr on return.
    return std::make_unique<T>();
}

// One creator-table entry. The row carries its class beside the creator so that
// RowsFollowClassOrder can check that each row sits at its class's index.
struct CreatorRow
{
    ObjectClass objectClass;
    ObjectCreator create;
};

using enum ObjectClass;

// The array is sized by kObjectClassCount. An extra row fails to compile as too many initializers.
// A missing row leaves value-initialized rows at the end, with the enum's zero value and a null
// creator, and the order check rejects those at any index above zero. The Coin row holds null, so
// DefaultObjectCreator returns null for coins.
constexpr std::array<CreatorRow, kObjectClassCount> kCreators {{
    {NormalUsagi, &Make<::NormalUsagi>},
    {ChaseUsagi, &Make<::ChaseUsagi>},
    {FindChaseUsagi, &Make<::FindChaseUsagi>},
    {cMapFrontObject_Town, &Make<::cMapFrontObject_Town>},
    {Kaidan, &Make<::Kaidan>},
    {HistoryDrawObject, &Make<::HistoryDrawObject>},
    {BandukeReadObj, &Make<::BandukeReadObj>},
    {Coin, nullptr}, // the factory takes coins from the pool
    {TalkObject_Common, &Make<::TalkObject_Common>},
    {ShortMessageObjectBase, &Make<::ShortMessageObjectBase>},
    {FallLift, &Make<::FallLift>},
    {AkaMahoutukai, &Make<::AkaMahoutukai>},
    {MoveArrow, &Make<::MoveArrow>},
    {WarpPoint, &Make<::WarpPoint>},
    {DecoiChange, &Make<::DecoiChange>},
    {NotDrawBlock, &Make<::NotDrawBlock>},
    {TogeBall, &Make<::TogeBall>},
    {Toge_Move, &Make<::Toge_Move>},
    {Bane, &Make<::Bane>},
    {Toge_Normal, &Make<::Toge_Normal>},
    {Toge_Death, &Make<::Toge_Death>},
    {BrakeBlock, &Make<::BrakeBlock>},
    {BeltConvear, &Make<::BeltConvear>},
    {ScrollLockBlock, &Make<::ScrollLockBlock>},
    {ScrollSwitch, &Make<::ScrollSwitch>},
    {KeyDoor, &Make<::KeyDoor>},
    {Key, &Make<::Key>},
    {CreateEnemyZone, &Make<::CreateEnemyZone>},
    {SlipBlock, &Make<::SlipBlock>},
    {LoopZone_V, &Make<::LoopZone_V>},
    {ScrollSwitch_Block, &Make<::ScrollSwitch_Block>},
    {KakusiBlock, &Make<::KakusiBlock>},
    {ThroughAppearBlock, &Make<::ThroughAppearBlock>},
    {LoopZone_H, &Make<::LoopZone_H>},
    {HosikuzuLaserHoudai, &Make<::HosikuzuLaserHoudai>},
    {TouchBrakeBlock, &Make<::TouchBrakeBlock>},
    {AppearBlockSwitch, &Make<::AppearBlockSwitch>},
    {HiddenBlockSwitch, &Make<::HiddenBlockSwitch>},
    {AppearBlock, &Make<::AppearBlock>},
    {HiddenBlock, &Make<::HiddenBlock>},
    {ColorSwitch, &Make<::ColorSwitch>},
    {KaitenSwitch, &Make<::KaitenSwitch>},
    {TogeGear, &Make<::TogeGear>},
    {TogeGear_Lock, &Make<::TogeGear_Lock>},
    {PushBlock, &Make<::PushBlock>},
    {ColorBlock, &Make<::ColorBlock>},
    {ShotHoudai, &Make<::ShotHoudai>},
    {StaffRollObj, &Make<::StaffRollObj>},
    {ScreenOutChangeMap, &Make<::ScreenOutChangeMap>},
    {TriggerDoor, &Make<::TriggerDoor>},
    {ADVTalkObj, &Make<::ADVTalkObj>},
    {Yajirusi, &Make<::Yajirusi>},
    {MapNameDraw, &Make<::MapNameDraw>},
    {ChuukanPoint, &Make<::ChuukanPoint>},
    {SecretMoon, &Make<::SecretMoon>},
    {TutorialBoard, &Make<::TutorialBoard>},
    {ScrollPosSet, &Make<::ScrollPosSet>},
    {ScenarioEvent, &Make<::ScenarioEvent>},
    {Tourou, &Make<::Tourou>},
    {OnCharacterChangeSwitch, &Make<::OnCharacterChangeSwitch>},
    {OnCharacterChangeBlock, &Make<::OnCharacterChangeBlock>},
    {StaffRollEvent, &Make<::StaffRollEvent>},
    {EnemyBullet_Bomb, &Make<::EnemyBullet_Bomb>},
    {IceBullet, &Make<::IceBullet>},
    {IceFloor, &Make<::IceFloor>},
    {MonsterHousePoint, &Make<::MonsterHousePoint>},
    {IcePall, &Make<::IcePall>},
}};

// Compares each row's class with the enum value of its index; for example, the eighth row (index
// 7) must hold Coin. A swapped or skipped row makes it return false.
constexpr bool RowsFollowClassOrder()
{
    for (std::size_t i = 0; i < kCreators.size(); ++i)
        if (kCreators[i].objectClass != static_cast<ObjectClass>(i))
            return false;
    return true;
}
// This is evaluated at compile time, so a table out of ObjectClass order stops the build instead
// of handing one class another class's creator at run time.
static_assert(RowsFollowClassOrder(), "creator rows must follow ObjectClass order");

} // namespace

// Finds the creator by direct index into kCreators; the compile-time order check makes that index
// the class's own row.
ObjectCreator DefaultObjectCreator(ObjectClass objectClass)
{
    const int index = static_cast<int>(objectClass);
    // A value outside 0 to kObjectClassCount - 1, such as one cast from an unchecked integer,
    // yields null. That is the same result as a class whose row has no creator, so callers cannot
    // tell the two apart.
    if (index < 0 || index >= kObjectClassCount)
        return nullptr;
    // The index is known to be non-negative here, so the cast to size_t keeps its value.
    return kCreators[static_cast<std::size_t>(index)].create;
}
