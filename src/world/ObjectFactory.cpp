/*
 * Builds map objects from kind-table rows and keeps the creators that tests put in place of a
 * class's own. Lookups by class name scan ObjectKinds::kTable. Replacements live in
 * g_ObjectCreators.replaced, at most one per row, and CreatorInUse prefers one over the row's
 * creator. BuildObjectForRow makes the object, then copies the row's size and hit points, sets its
 * flags, applies its defaults and fills the names for the language.
 */
#include "world/ObjectFactory.hpp"

#include "world/cEnemyObjectBase.hpp"

#include <algorithm>

namespace {

// Scans in table order and returns the first row whose name matches, or null.
const ObjectKindRow* RowOfClass(std::string_view className)
{
    for (const ObjectKindRow& row : ObjectKinds::kTable)
        if (className == row.className)
            return &row;
    return nullptr;
}

const ObjectCreatorTable::Replaced* ReplacedFor(const ObjectKindRow& row)
{
    for (const ObjectCreatorTable::Replaced& r : g_ObjectCreators.replaced)
        if (r.row == &row)
            return &r;
    return nullptr;
}

ObjectCreator CreatorInUse(const ObjectKindRow& row)
{
    const ObjectCreatorTable::Replaced* r = ReplacedFor(row);
    // A replacement whose creator is null still wins here, so BuildObjectForRow then makes a plain
    // base object.
    return r ? r->create : row.create;
}

// Any nonzero value becomes 1, including negatives and NaN, since NaN != 0 holds; 0.5 gives 1.
std::uint8_t Flag(float value) { return value != 0.0f ? 1 : 0; }

void ApplyDefault(cEnemyObjectBase& o, const KindDefault& d, int param)
{
    // Truncates toward zero: 2.7 gives 2, and -1.5 gives -1.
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
    // Reads param instead of the default's value.
    case KindField::PhaseFromParam: o.phase = param; break;
    case KindField::CoinValue: o.coinValue = asInt; break;
    case KindField::Height: o.height = d.value; break;
    case KindField::ColourLocked: o.colourLocked = Flag(d.value); break;
    case KindField::DefeatSound: o.defeatSound = asInt; break;
    case KindField::CullOffscreen: o.cullOffscreen = Flag(d.value); break;
    case KindField::TouchTag: o.touchTag = asInt; break;
    case KindField::Alpha: o.alpha = asInt; break;
    case KindField::Angle: o.angle = asInt; break;
    case KindField::Charging: o.charging = Flag(d.value); break;
    case KindField::Springable: o.springable = Flag(d.value); break;
    }
}

} // namespace

ObjectCreator CurrentObjectCreator(std::string_view className)
{
    const ObjectKindRow* row = RowOfClass(className);
    return row ? CreatorInUse(*row) : nullptr;
}

bool SetObjectCreator(std::string_view className, ObjectCreator creator)
{
    const ObjectKindRow* row = RowOfClass(className);
    if (!row)
        return false;
    std::vector<ObjectCreatorTable::Replaced>& replaced = g_ObjectCreators.replaced;
    // Updating in place keeps one entry per row, so a second call for the same class overwrites
    // the first.
    const auto it = std::find_if(replaced.begin(), replaced.end(), [&](const auto& r) { return r.row == row; });
    if (it != replaced.end())
        it->create = creator;
    else
        replaced.push_back({row, creator});
    return true;
}

void ResetObjectCreators() { g_ObjectCreators.replaced.clear(); }

std::unique_ptr<cEnemyObjectBase> BuildObjectForRow(const ObjectKindRow& row, int param, int language)
{
    const ObjectCreator create = CreatorInUse(row);
    // Both a null creator (the pool coin's row) and a creator that returns null fall back to a
    // plain base object.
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
    // W clears the field instead of setting it; without W, the creator's value stands.
    if (row.flags & W)
        o->wrapsAtLoop = 0;
    // Runs after the flags and in array order, so a later entry for the same field overwrites an
    // earlier one; None entries do nothing.
    for (const KindDefault& d : row.defaults)
        ApplyDefault(*o, d, param);

    // Any language but 1 gets the English name and an empty description, because rows carry no
    // English description. A null name becomes empty.
    if (language == 1) {
        o->name = row.nameJp ? row.nameJp : u"";
        o->description = row.descriptionJp ? row.descriptionJp : u"";
    } else {
        o->name = row.nameEn ? row.nameEn : u"";
        o->description.clear();
    }
    return o;
}
