// The one place where a class of the kind table says how it is constructed: a class that lands
// includes its header below and replaces the null on its own row with &Make<Class>. The rows
// follow ObjectClass order (checked at compile time).
#include "actors/ObjectClassCreators.hpp"

#include "actors/BandukeReadObj.hpp"
#include "actors/BrakeBlock.hpp"
#include "actors/ChaseUsagi.hpp"
#include "actors/ChuukanPoint.hpp"
#include "actors/DecoiChange.hpp"
#include "actors/EnemyBullet_Bomb.hpp"
#include "actors/FallLift.hpp"
#include "actors/FindChaseUsagi.hpp"
#include "actors/HosikuzuLaserHoudai.hpp"
#include "actors/IceBullet.hpp"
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
#include "actors/NormalUsagi.hpp"
#include "actors/NotDrawBlock.hpp"
#include "actors/PushBlock.hpp"
#include "actors/ScenarioEvent.hpp"
#include "actors/ScreenOutChangeMap.hpp"
#include "actors/ScrollLockBlock.hpp"
#include "actors/ScrollPosSet.hpp"
#include "actors/ScrollSwitch.hpp"
#include "actors/ScrollSwitch_Block.hpp"
#include "actors/SecretMoon.hpp"
#include "actors/ShotHoudai.hpp"
#include "actors/StaffRollEvent.hpp"
#include "actors/StaffRollObj.hpp"
#include "actors/ThroughAppearBlock.hpp"
#include "actors/TouchBrakeBlock.hpp"
#include "actors/Tourou.hpp"
#include "actors/TriggerDoor.hpp"
#include "actors/WarpPoint.hpp"
#include "actors/Yajirusi.hpp"
#include "actors/cMapFrontObject_Town.hpp"
#include "world/AkaMahoutukai.hpp"
#include "world/CreateEnemyZone.hpp"

#include <array>

namespace {

template <typename T>
std::unique_ptr<cEnemyObjectBase> Make()
{
    return std::make_unique<T>();
}

struct CreatorRow
{
    ObjectClass objectClass;
    ObjectCreator create;
};

using enum ObjectClass;

constexpr std::array<CreatorRow, kObjectClassCount> kCreators {{
    {NormalUsagi, &Make<::NormalUsagi>},
    {ChaseUsagi, &Make<::ChaseUsagi>},
    {FindChaseUsagi, &Make<::FindChaseUsagi>},
    {cMapFrontObject_Town, &Make<::cMapFrontObject_Town>},
    {Kaidan, &Make<::Kaidan>},
    {HistoryDrawObject, nullptr},
    {BandukeReadObj, &Make<::BandukeReadObj>},
    {Coin, nullptr}, // the factory takes coins from the pool
    {TalkObject_Common, nullptr},
    {ShortMessageObjectBase, nullptr},
    {FallLift, &Make<::FallLift>},
    {AkaMahoutukai, &Make<::AkaMahoutukai>},
    {MoveArrow, nullptr},
    {WarpPoint, &Make<::WarpPoint>},
    {DecoiChange, &Make<::DecoiChange>},
    {NotDrawBlock, &Make<::NotDrawBlock>},
    {TogeBall, nullptr},
    {Toge_Move, nullptr},
    {Bane, nullptr},
    {Toge_Normal, nullptr},
    {Toge_Death, nullptr},
    {BrakeBlock, &Make<::BrakeBlock>},
    {BeltConvear, nullptr},
    {ScrollLockBlock, &Make<::ScrollLockBlock>},
    {ScrollSwitch, &Make<::ScrollSwitch>},
    {KeyDoor, &Make<::KeyDoor>},
    {Key, &Make<::Key>},
    {CreateEnemyZone, &Make<::CreateEnemyZone>},
    {SlipBlock, nullptr},
    {LoopZone_V, &Make<::LoopZone_V>},
    {ScrollSwitch_Block, &Make<::ScrollSwitch_Block>},
    {KakusiBlock, &Make<::KakusiBlock>},
    {ThroughAppearBlock, &Make<::ThroughAppearBlock>},
    {LoopZone_H, &Make<::LoopZone_H>},
    {HosikuzuLaserHoudai, &Make<::HosikuzuLaserHoudai>},
    {TouchBrakeBlock, &Make<::TouchBrakeBlock>},
    {AppearBlockSwitch, nullptr},
    {HiddenBlockSwitch, nullptr},
    {AppearBlock, nullptr},
    {HiddenBlock, nullptr},
    {ColorSwitch, nullptr},
    {KaitenSwitch, &Make<::KaitenSwitch>},
    {TogeGear, nullptr},
    {TogeGear_Lock, nullptr},
    {PushBlock, &Make<::PushBlock>},
    {ColorBlock, nullptr},
    {ShotHoudai, &Make<::ShotHoudai>},
    {StaffRollObj, &Make<::StaffRollObj>},
    {ScreenOutChangeMap, &Make<::ScreenOutChangeMap>},
    {TriggerDoor, &Make<::TriggerDoor>},
    {ADVTalkObj, nullptr},
    {Yajirusi, &Make<::Yajirusi>},
    {MapNameDraw, &Make<::MapNameDraw>},
    {ChuukanPoint, &Make<::ChuukanPoint>},
    {SecretMoon, &Make<::SecretMoon>},
    {TutorialBoard, nullptr},
    {ScrollPosSet, &Make<::ScrollPosSet>},
    {ScenarioEvent, &Make<::ScenarioEvent>},
    {Tourou, &Make<::Tourou>},
    {OnCharacterChangeSwitch, nullptr},
    {OnCharacterChangeBlock, nullptr},
    {StaffRollEvent, &Make<::StaffRollEvent>},
    {EnemyBullet_Bomb, &Make<::EnemyBullet_Bomb>},
    {IceBullet, &Make<::IceBullet>},
    {IceFloor, nullptr},
    {MonsterHousePoint, &Make<::MonsterHousePoint>},
    {IcePall, &Make<::IcePall>},
}};

constexpr bool RowsFollowClassOrder()
{
    for (std::size_t i = 0; i < kCreators.size(); ++i)
        if (kCreators[i].objectClass != static_cast<ObjectClass>(i))
            return false;
    return true;
}
static_assert(RowsFollowClassOrder(), "creator rows must follow ObjectClass order");

} // namespace

ObjectCreator DefaultObjectCreator(ObjectClass objectClass)
{
    const int index = static_cast<int>(objectClass);
    if (index < 0 || index >= kObjectClassCount)
        return nullptr;
    return kCreators[static_cast<std::size_t>(index)].create;
}
