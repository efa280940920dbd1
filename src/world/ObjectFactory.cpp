#include "world/ObjectFactory.hpp"

#include "game/GameState.hpp"
#include "world/cEnemyObjectBase.hpp"

#include <algorithm>
#include <array>

namespace {

void FillCreators()
{
    ObjectCreatorTable& table = g_GameState.objectCreators;
    for (int i = 0; i < kObjectClassCount; ++i)
        table.creators[static_cast<std::size_t>(i)] = DefaultObjectCreator(static_cast<ObjectClass>(i));
    table.filled = true;
}

std::size_t IndexOf(ObjectClass objectClass) { return static_cast<std::size_t>(objectClass); }

bool Valid(ObjectClass objectClass)
{
    return static_cast<int>(objectClass) >= 0 && static_cast<int>(objectClass) < kObjectClassCount;
}

std::uint8_t Flag(float value) { return value != 0.0f ? 1 : 0; }

void ApplyDefault(cEnemyObjectBase& o, const KindDefault& d, int param)
{
    const int asInt = static_cast<int>(d.value);
    switch (d.field) {
    case KindField::None: break;
    case KindField::SubKind: o.subKind = asInt; break;
    case KindField::DropCoins0: o.dropCounts[0] = asInt; break;
    case KindField::TurnsAtWalls: o.turnsAtWalls = Flag(d.value); break;
    case KindField::TurnsAtViewSides: o.turnsAtViewSides = Flag(d.value); break;
    case KindField::BounceInView: o.bounceInView = Flag(d.value); break;
    case KindField::Pushable: o.pushable = Flag(d.value); break;
    case KindField::Mass: o.mass = d.value; break;
    case KindField::BoxHitTest: o.boxHitTest = Flag(d.value); break;
    case KindField::Variant: o.variant = asInt; break;
    case KindField::Damage: o.damage = d.value; break;
    case KindField::Power: o.power = asInt; break;
    case KindField::ActsAsFloor: o.actsAsFloor = Flag(d.value); break;
    case KindField::PhaseFromParam: o.phase = param; break;
    case KindField::CoinValue: o.coinValue = asInt; break;
    case KindField::Height: o.height = d.value; break;
    case KindField::ColourLocked: o.colourLocked = Flag(d.value); break;
    case KindField::DefeatSound: o.defeatSound = asInt; break;
    case KindField::CullOffscreen: o.cullOffscreen = Flag(d.value); break;
    case KindField::TouchTag: o.touchTag = asInt; break;
    case KindField::Alpha: o.alpha = asInt; break;
    case KindField::Angle: o.angle = asInt; break;
    }
}

template <std::size_t N>
bool Lists(const std::array<ObjectClass, N>& list, ObjectClass objectClass)
{
    return std::find(list.begin(), list.end(), objectClass) != list.end();
}

} // namespace

ObjectCreator CurrentObjectCreator(ObjectClass objectClass)
{
    if (!Valid(objectClass))
        return nullptr;
    if (!g_GameState.objectCreators.filled)
        FillCreators();
    return g_GameState.objectCreators.creators[IndexOf(objectClass)];
}

void SetObjectCreator(ObjectClass objectClass, ObjectCreator creator)
{
    if (!Valid(objectClass))
        return;
    if (!g_GameState.objectCreators.filled)
        FillCreators();
    g_GameState.objectCreators.creators[IndexOf(objectClass)] = creator;
}

void ResetObjectCreators() { FillCreators(); }

std::unique_ptr<cEnemyObjectBase> BuildObjectForRow(const ObjectKindRow& row, int param, int language)
{
    const ObjectCreator create = CurrentObjectCreator(row.objectClass);
    std::unique_ptr<cEnemyObjectBase> o = create ? create() : nullptr;
    if (!o)
        o = std::make_unique<cEnemyObjectBase>();

    o->kind = row.storedKind;
    o->halfSizeX = row.halfSizeX;
    o->halfSizeY = row.halfSizeY;
    o->radius = row.radius;
    o->hp = row.hp;
    o->maxHp = row.maxHp;
    using namespace ObjectKinds;
    if (row.flags & A)
        o->alwaysActive = 1;
    if (row.flags & S)
        o->SetBlockKind(2);
    if (row.flags & V)
        o->vulnerable = 1;
    if (row.flags & F)
        o->positionLocked = 1;
    if (row.flags & N)
        o->noWorldCollision = 1;
    if (row.flags & T)
        o->shotTarget = 1;
    if (row.flags & W)
        o->wrapsAtLoop = 0;
    for (const KindDefault& d : row.defaults)
        ApplyDefault(*o, d, param);
    if (Lists(kChargingClasses, row.objectClass))
        o->charging = 1;
    if (Lists(kNotSpringableClasses, row.objectClass))
        o->springable = 0;

    if (language == 1) {
        o->name = row.nameJp ? row.nameJp : u"";
        o->description = row.descriptionJp ? row.descriptionJp : u"";
    } else {
        o->name = row.nameEn ? row.nameEn : u"";
        o->description.clear();
    }
    return o;
}
