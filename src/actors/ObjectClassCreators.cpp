// The one place where a class of the kind table says how it is constructed: a class that lands
// includes its header below and replaces the null on its own row with &Make<Class>. The rows
// follow ObjectClass order (checked at compile time).
#include "actors/ObjectClassCreators.hpp"

#include "actors/AppearBlock.hpp"
#include "actors/AppearBlockSwitch.hpp"
#include "actors/Bane.hpp"
#include "actors/BandukeReadObj.hpp"
#include "actors/BeltConvear.hpp"
#include "actors/ChuukanPoint.hpp"
#include "actors/ColorBlock.hpp"
#include "actors/ColorSwitch.hpp"
#include "actors/DecoiChange.hpp"
#include "actors/HiddenBlock.hpp"
#include "actors/HiddenBlockSwitch.hpp"
#include "actors/IceBullet.hpp"
#include "actors/IceFloor.hpp"
#include "actors/KaitenSwitch.hpp"
#include "actors/Kaidan.hpp"
#include "actors/LoopZone_H.hpp"
#include "actors/LoopZone_V.hpp"
#include "actors/MapNameDraw.hpp"
#include "actors/MonsterHousePoint.hpp"
#include "actors/MoveArrow.hpp"
#include "actors/OnCharacterChangeBlock.hpp"
#include "actors/OnCharacterChangeSwitch.hpp"
#include "actors/ScenarioEvent.hpp"
#include "actors/ScreenOutChangeMap.hpp"
#include "actors/ScrollPosSet.hpp"
#include "actors/SecretMoon.hpp"
#include "actors/ScrollLockBlock.hpp"
#include "actors/ScrollSwitch.hpp"
#include "actors/ScrollSwitch_Block.hpp"
#include "actors/SlipBlock.hpp"
#include "actors/StaffRollEvent.hpp"
#include "actors/TogeBall.hpp"
#include "actors/TogeGear.hpp"
#include "actors/TogeGear_Lock.hpp"
#include "actors/Toge_Death.hpp"
#include "actors/Toge_Move.hpp"
#include "actors/Toge_Normal.hpp"
#include "actors/TriggerDoor.hpp"
#include "actors/WarpPoint.hpp"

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
    {NormalUsagi, nullptr},
    {ChaseUsagi, nullptr},
    {FindChaseUsagi, nullptr},
    {cMapFrontObject_Town, nullptr},
    {Kaidan, &Make<::Kaidan>},
    {HistoryDrawObject, nullptr},
    {BandukeReadObj, &Make<::BandukeReadObj>},
    {Coin, nullptr}, // the factory takes coins from the pool
    {TalkObject_Common, nullptr},
    {ShortMessageObjectBase, nullptr},
    {FallLift, nullptr},
    {AkaMahoutukai, nullptr},
    {MoveArrow, &Make<::MoveArrow>},
    {WarpPoint, &Make<::WarpPoint>},
    {DecoiChange, &Make<::DecoiChange>},
    {NotDrawBlock, nullptr},
    {TogeBall, &Make<::TogeBall>},
    {Toge_Move, &Make<::Toge_Move>},
    {Bane, &Make<::Bane>},
    {Toge_Normal, &Make<::Toge_Normal>},
    {Toge_Death, &Make<::Toge_Death>},
    {BrakeBlock, nullptr},
    {BeltConvear, &Make<::BeltConvear>},
    {ScrollLockBlock, &Make<::ScrollLockBlock>},
    {ScrollSwitch, &Make<::ScrollSwitch>},
    {KeyDoor, nullptr},
    {Key, nullptr},
    {CreateEnemyZone, nullptr},
    {SlipBlock, &Make<::SlipBlock>},
    {LoopZone_V, &Make<::LoopZone_V>},
    {ScrollSwitch_Block, &Make<::ScrollSwitch_Block>},
    {KakusiBlock, nullptr},
    {ThroughAppearBlock, nullptr},
    {LoopZone_H, &Make<::LoopZone_H>},
    {HosikuzuLaserHoudai, nullptr},
    {TouchBrakeBlock, nullptr},
    {AppearBlockSwitch, &Make<::AppearBlockSwitch>},
    {HiddenBlockSwitch, &Make<::HiddenBlockSwitch>},
    {AppearBlock, &Make<::AppearBlock>},
    {HiddenBlock, &Make<::HiddenBlock>},
    {ColorSwitch, &Make<::ColorSwitch>},
    {KaitenSwitch, &Make<::KaitenSwitch>},
    {TogeGear, &Make<::TogeGear>},
    {TogeGear_Lock, &Make<::TogeGear_Lock>},
    {PushBlock, nullptr},
    {ColorBlock, &Make<::ColorBlock>},
    {ShotHoudai, nullptr},
    {StaffRollObj, nullptr},
    {ScreenOutChangeMap, &Make<::ScreenOutChangeMap>},
    {TriggerDoor, &Make<::TriggerDoor>},
    {ADVTalkObj, nullptr},
    {Yajirusi, nullptr},
    {MapNameDraw, &Make<::MapNameDraw>},
    {ChuukanPoint, &Make<::ChuukanPoint>},
    {SecretMoon, &Make<::SecretMoon>},
    {TutorialBoard, nullptr},
    {ScrollPosSet, &Make<::ScrollPosSet>},
    {ScenarioEvent, &Make<::ScenarioEvent>},
    {Tourou, nullptr},
    {OnCharacterChangeSwitch, &Make<::OnCharacterChangeSwitch>},
    {OnCharacterChangeBlock, &Make<::OnCharacterChangeBlock>},
    {StaffRollEvent, &Make<::StaffRollEvent>},
    {EnemyBullet_Bomb, nullptr},
    {IceBullet, &Make<::IceBullet>},
    {IceFloor, &Make<::IceFloor>},
    {MonsterHousePoint, &Make<::MonsterHousePoint>},
    {IcePall, nullptr},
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
