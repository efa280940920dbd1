// The one place where a class of the kind table says how it is constructed: a class that lands
// includes its header below and replaces the null on its own row with &Make<Class>. The rows
// follow ObjectClass order (checked at compile time).
#include "actors/ObjectClassCreators.hpp"

#include "actors/ADVTalkObj.hpp"
#include "actors/AppearBlock.hpp"
#include "actors/AppearBlockSwitch.hpp"
#include "actors/BandukeReadObj.hpp"
#include "actors/Bane.hpp"
#include "actors/BeltConvear.hpp"
#include "actors/BrakeBlock.hpp"
#include "actors/ChaseUsagi.hpp"
#include "actors/ChuukanPoint.hpp"
#include "actors/ColorBlock.hpp"
#include "actors/ColorSwitch.hpp"
#include "actors/DecoiChange.hpp"
#include "actors/EnemyBullet_Bomb.hpp"
#include "actors/FallLift.hpp"
#include "actors/FindChaseUsagi.hpp"
#include "actors/HiddenBlock.hpp"
#include "actors/HiddenBlockSwitch.hpp"
#include "actors/HistoryDrawObject.hpp"
#include "actors/HosikuzuLaserHoudai.hpp"
#include "actors/IceBullet.hpp"
#include "actors/IceFloor.hpp"
#include "actors/IcePall.hpp"
#include "actors/Kaidan.hpp"
#include "actors/KaitenSwitch.hpp"
#include "actors/KakusiBlock.hpp"
#include "actors/Key.hpp"
#include "actors/KeyDoor.hpp"
#include "actors/LoopZone_H.hpp"
#include "actors/LoopZone_V.hpp"
#include "actors/MapNameDraw.hpp"
#include "actors/MonsterHousePoint.hpp"
#include "actors/MoveArrow.hpp"
#include "actors/NormalUsagi.hpp"
#include "actors/NotDrawBlock.hpp"
#include "actors/OnCharacterChangeBlock.hpp"
#include "actors/OnCharacterChangeSwitch.hpp"
#include "actors/PushBlock.hpp"
#include "actors/ScenarioEvent.hpp"
#include "actors/ScreenOutChangeMap.hpp"
#include "actors/ScrollLockBlock.hpp"
#include "actors/ScrollPosSet.hpp"
#include "actors/ScrollSwitch.hpp"
#include "actors/ScrollSwitch_Block.hpp"
#include "actors/SecretMoon.hpp"
#include "actors/ShortMessageObjectBase.hpp"
#include "actors/ShotHoudai.hpp"
#include "actors/SlipBlock.hpp"
#include "actors/StaffRollEvent.hpp"
#include "actors/StaffRollObj.hpp"
#include "actors/TalkObject_Common.hpp"
#include "actors/ThroughAppearBlock.hpp"
#include "actors/TogeBall.hpp"
#include "actors/TogeGear.hpp"
#include "actors/TogeGear_Lock.hpp"
#include "actors/Toge_Death.hpp"
#include "actors/Toge_Move.hpp"
#include "actors/Toge_Normal.hpp"
#include "actors/TouchBrakeBlock.hpp"
#include "actors/Tourou.hpp"
#include "actors/TriggerDoor.hpp"
#include "actors/TutorialBoard.hpp"
#include "actors/WarpPoint.hpp"
#include "actors/Yajirusi.hpp"
#include "actors/cMapFrontObject_Town.hpp"
#include "world/AkaMahoutukai.hpp"
#include "world/CreateEnemyZone.hpp"

#include <array>

namespace {

// Builds a default-constructed object of class T and hands it back as an owned base pointer. Each
// row gets its own instantiation, so its creator is a plain function with no captured state and
// fits in a constexpr table.
template <typename T>
std::unique_ptr<cEnemyObjectBase> Make()
{
    return std::make_unique<T>();
}

// One row of the table: the class it stands for, which is kept so the order can be checked at
// compile time, and how to build that class.
struct CreatorRow
{
    ObjectClass objectClass;
    // Null where the table gives the class no construction, as for coins; callers must expect a
    // null creator.
    ObjectCreator create;
};

using enum ObjectClass;

// The array is sized by kObjectClassCount. A missing row leaves a value-initialized tail row whose
// class is the first enumerator and whose creator is null, and the order check below rejects it;
// an extra row does not compile. The leading :: names the class itself, because the using enum
// above brings same-named enumerators into scope and they would otherwise shadow the classes.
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

// Checks at compile time that row i describes enumerator i, which lets DefaultObjectCreator index
// the table by the class's number without searching. For example, swapping the NormalUsagi and
// ChaseUsagi rows makes row 0 read ChaseUsagi, so the function returns false and the build stops.
constexpr bool RowsFollowClassOrder()
{
    for (std::size_t i = 0; i < kCreators.size(); ++i)
        if (kCreators[i].objectClass != static_cast<ObjectClass>(i))
            return false;
    return true;
}
// The check runs once per build; nothing is checked at run time.
static_assert(RowsFollowClassOrder(), "creator rows must follow ObjectClass order");

} // namespace

// Maps a class to its creator in constant time. A null result means either a number outside the
// table or a row with no creator, and the caller cannot tell which.
ObjectCreator DefaultObjectCreator(ObjectClass objectClass)
{
    const int index = static_cast<int>(objectClass);
    // Guards against values cast to ObjectClass from an integer outside its enumerators: with
    // kObjectClassCount rows, both -1 and kObjectClassCount itself return null instead of reading
    // outside the array.
    if (index < 0 || index >= kObjectClassCount)
        return nullptr;
    // The cast to size_t is exact because index was just checked to be non-negative.
    return kCreators[static_cast<std::size_t>(index)].create;
}
