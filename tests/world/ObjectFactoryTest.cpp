// The factory by kind: every row of the kind table makes its class with the row's defaults
// (stored kind, size, hit points, flags, names in both languages), the check that refuses a row
// registered in part, the further builder defaults, contact harm and springs, unknown ids, the
// spawn request near the heroine, pool coins, the id counter, and creators replaced by tests.
#include "WorldFixture.hpp"

#include "actors/bodies/cPlayer.hpp"
#include "actors/collectibles/Coin.hpp"
#include "actors/enemies/IceBullet.hpp"
#include "actors/markers/Kaidan.hpp"
#include "actors/markers/MapNameDraw.hpp"
#include "actors/markers/MonsterHousePoint.hpp"
#include "actors/markers/ScenarioEvent.hpp"
#include "actors/markers/ScreenOutChangeMap.hpp"
#include "actors/markers/StaffRollEvent.hpp"
#include "actors/markers/TriggerDoor.hpp"
#include "app/AppGlobals.hpp"
#include "world/ObjectFactory.hpp"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>

namespace {

// The class of an object as its source spells it.
std::string ClassNameOf(const cEnemyObjectBase& o)
{
    int status = 0;
    // When no buffer is passed, __cxa_demangle returns a malloc'd buffer, which the unique_ptr
    // hands to std::free. On a nonzero status or a null result, the mangled typeid name is
    // returned instead, and that will not match any row's className.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(o).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : typeid(o).name();
}

// True only when the row's defaults hold an entry for that field with exactly that value. The
// contact-harm test uses it to derive the flag each row should produce.
bool HasDefault(const ObjectKindRow& row, KindField field, float value)
{
    return std::any_of(row.defaults.begin(), row.defaults.end(),
                       [&](const KindDefault& d) { return d.field == field && d.value == value; });
}

class ObjectFactoryTest : public worldtest::WorldFixture
{
protected:
    // Objects are made at (100, 120) with direction 5.0, so a row's D flag shows as the angle
    // replacing that direction. The pointer CreateObject returns is passed through as is,
    // including nullptr for ids no row creates.
    cEnemyObjectBase* Make(int kind, int param = 0, int angle = 0)
    {
        return g_CharacterManager.CreateObject(
            {.kind = kind, .param = param, .angle = angle, .direction = 5.0f, .x = 100, .y = 120});
    }
};

TEST_F(ObjectFactoryTest, EveryKindIdMakesItsRowsClassWithTheRowsDefaults)
{
    using namespace ObjectKinds;
    std::size_t made = 0;
    // Both languages run over the whole table because names and descriptions are chosen from
    // g_Language at creation.
    for (const int language : {1, 2}) {
        g_Language = language;
        for (const ObjectKindRow& row : kTable)
            for (const int id : row.ids) {
                // Id 0 is an unused entry, and the pool coin kind returns nullptr after taking a
                // coin from the pool, so neither makes an object to check.
                if (id == 0 || id == kPoolCoinKind)
                    continue;
                SCOPED_TRACE(::testing::Message() << "id " << id << " (" << row.className << "), language " << language);
                // FindObjectKindRow must return this very row, so an id listed on two rows fails
                // here.
                ASSERT_EQ(FindObjectKindRow(id), &row);
                // Angle 1234 differs from the fixture's direction 5.0, so the direction check
                // below can tell whether the D flag copied the angle.
                cEnemyObjectBase* o = Make(id, 0, 1234);
                ASSERT_NE(o, nullptr);
                ++made;
                EXPECT_EQ(o, g_CharacterManager.objects.back().get());
                // The creator makes the class the row names, so a row cannot name one class and
                // make another.
                EXPECT_EQ(ClassNameOf(*o), row.className);
                // The stored kind comes from the row, not the id. Several ids on one row store one
                // kind, as the switch test shows for ids 80 and 137.
                EXPECT_EQ(o->kind, row.storedKind);
                EXPECT_EQ(o->halfSizeX, row.halfSizeX);
                EXPECT_EQ(o->halfSizeY, row.halfSizeY);
                EXPECT_EQ(o->radius, row.radius);
                EXPECT_EQ(o->hp, row.hp);
                EXPECT_EQ(o->maxHp, row.maxHp);
                EXPECT_EQ(o->alwaysActive, (row.flags & A) ? 1 : 0);
                EXPECT_EQ(o->blockKind, (row.flags & S) ? 2 : 0);
                EXPECT_EQ(o->vulnerable, (row.flags & V) ? 1 : 0);
                EXPECT_EQ(o->positionLocked, (row.flags & F) ? 1 : 0);
                EXPECT_EQ(o->noWorldCollision, (row.flags & N) ? 1 : 0);
                EXPECT_EQ(o->shotTarget, (row.flags & T) ? 1 : 0);
                // W works the other way round from the other flags: wrapsAtLoop is 1 unless the
                // row carries W.
                EXPECT_EQ(o->wrapsAtLoop, (row.flags & W) ? 0 : 1);
                EXPECT_EQ(o->direction, (row.flags & D) ? 1234.0f : 5.0f);
                const char16_t* name = language == 1 ? row.nameJp : row.nameEn;
                // A null name in either language becomes the empty string.
                EXPECT_EQ(o->name, name ? name : u"");
                // Only language 1 gets a description. Every object made in language 2 has an empty
                // one.
                EXPECT_EQ(o->description, language == 1 && row.descriptionJp ? row.descriptionJp : u"");
                EXPECT_EQ(o->x, 100.0f);
                EXPECT_EQ(o->y, 120.0f);
                EXPECT_EQ(o->placeMark, 0);
            }
    }
    // Each creatable id is made twice, once per language. So this passes only if the creatable ids
    // outnumber the rows, meaning some rows carry several ids.
    EXPECT_GT(made, 2 * kTable.size());
}

TEST_F(ObjectFactoryTest, TheTableIsWholeAndTheCheckRefusesARowRegisteredInPart)
{
    // KindTableFault returns nullptr for a whole table, or otherwise a text naming the first fault
    // found. The cases below compare against that text.
    EXPECT_STREQ(KindTableFault(ObjectKinds::kTable), nullptr);

    // Each case spoils one row of a whole pair (the pool coin's and the arrow panel's).
    const ObjectKindRow* coin = FindObjectKindRow(kPoolCoinKind);
    const ObjectKindRow* arrow = FindObjectKindRow(30);
    ASSERT_TRUE(coin && arrow);
    struct Case
    {
        const char* what;
        std::function<void(ObjectKindRow& coin, ObjectKindRow& arrow)> spoil;
    };
    // The arrow row's creator is borrowed so that the pool coin's row can be given one, which its
    // row must not have.
    const ObjectCreator someCreator = arrow->create;
    // The two empty-name cases share one fault text, so an empty className and a null one count
    // alike. Ids end at the first 0 entry, ids above kHighestPlacedKind need the C flag, and a C
    // row may not list an id a stage file places.
    const Case cases[] = {
        {"a row without a class name", [](ObjectKindRow&, ObjectKindRow& a) { a.className = ""; }},
        {"a row without a class name", [](ObjectKindRow&, ObjectKindRow& a) { a.className = nullptr; }},
        {"a row without a creator", [](ObjectKindRow&, ObjectKindRow& a) { a.create = nullptr; }},
        {"the pool coin's row with a creator", [&](ObjectKindRow& c, ObjectKindRow&) { c.create = someCreator; }},
        {"a row without a kind id", [](ObjectKindRow&, ObjectKindRow& a) { a.ids = {}; }},
        {"a kind id after an unused entry", [](ObjectKindRow&, ObjectKindRow& a) { a.ids = {30, 0, 31}; }},
        {"a kind id that no object may have", [](ObjectKindRow&, ObjectKindRow& a) { a.ids = {30, kHeroineStartKind}; }},
        {"a kind id that no object may have", [](ObjectKindRow&, ObjectKindRow& a) { a.ids = {-30}; }},
        {"a kind above the stage files' range on a row not marked C",
         [](ObjectKindRow&, ObjectKindRow& a) { a.ids = {kHighestPlacedKind + 1}; }},
        {"a row marked C with a kind a stage file places",
         [](ObjectKindRow&, ObjectKindRow& a) { a.flags |= ObjectKinds::C; }},
        {"a row with one display name", [](ObjectKindRow&, ObjectKindRow& a) { a.nameJp = u"矢印"; }},
        {"a row with a description and no name", [](ObjectKindRow&, ObjectKindRow& a) { a.descriptionJp = u"矢印"; }},
        {"a class on two rows", [](ObjectKindRow&, ObjectKindRow& a) { a.className = "Coin"; }},
        {"a kind id on two rows", [](ObjectKindRow& c, ObjectKindRow&) { c.ids = {kPoolCoinKind, 30}; }},
    };
    for (const Case& c : cases) {
        // A fresh copy of the two rows for each case keeps one spoil from carrying into the next.
        std::array<ObjectKindRow, 2> rows {*coin, *arrow};
        // The unspoiled pair must be whole, so any fault reported after the spoil comes from that
        // spoil alone.
        ASSERT_EQ(KindTableFault(rows), nullptr);
        c.spoil(rows[0], rows[1]);
        const char* fault = KindTableFault(rows);
        // A spoil the check misses shows up as "whole" against the expected fault text.
        EXPECT_STREQ(fault ? fault : "whole", c.what);
    }
}

TEST_F(ObjectFactoryTest, FurtherBuilderDefaults)
{
    struct Case
    {
        int id;
        std::function<void(const cEnemyObjectBase&)> check;
    };
    // Each case checks only the fields its class's builder sets beyond the table's defaults.
    const std::vector<Case> cases = {
        {1,
         [](const cEnemyObjectBase& o) {
             EXPECT_EQ(o.subKind, 2);
             EXPECT_EQ(o.dropCounts[0], 4);
             EXPECT_EQ(o.turnsAtWalls, 0);
             EXPECT_EQ(o.turnsAtViewSides, 1);
             EXPECT_EQ(o.bounceInView, 0);
         }},
        {2,
         [](const cEnemyObjectBase& o) {
             EXPECT_EQ(o.subKind, 3);
             EXPECT_EQ(o.dropCounts[0], 1);
             EXPECT_EQ(o.bounceInView, 1);
         }},
        {3, [](const cEnemyObjectBase& o) { EXPECT_EQ(o.subKind, 4); }},
        {8, [](const cEnemyObjectBase& o) { EXPECT_EQ(o.pushable, 0); }},
        {12,
         [](const cEnemyObjectBase& o) {
             EXPECT_EQ(o.pushable, 0);
             EXPECT_EQ(o.turnsAtWalls, 0);
         }},
        {18, [](const cEnemyObjectBase& o) { EXPECT_EQ(o.turnsAtViewSides, 1); }},
        {26,
         [](const cEnemyObjectBase& o) {
             EXPECT_EQ(o.subKind, 27);
             EXPECT_EQ(o.mass, 2.0f);
             EXPECT_EQ(o.boxHitTest, 1);
             EXPECT_EQ(o.variant, 1);
             EXPECT_EQ(o.dropCounts[0], 2);
             EXPECT_EQ(o.turnsAtWalls, 0);
             EXPECT_EQ(o.turnsAtViewSides, 1);
         }},
        {36,
         [](const cEnemyObjectBase& o) {
             EXPECT_EQ(o.damage, 4.0f);
             EXPECT_EQ(o.turnsAtWalls, 0);
         }},
        {37,
         [](const cEnemyObjectBase& o) {
             EXPECT_EQ(o.damage, 4.0f);
             EXPECT_EQ(o.power, 1);
             EXPECT_EQ(o.bounceInView, 1);
             EXPECT_EQ(o.turnsAtWalls, 1);
         }},
        {65, [](const cEnemyObjectBase& o) { EXPECT_EQ(o.boxHitTest, 1); }},
        {69, [](const cEnemyObjectBase& o) { EXPECT_EQ(o.damage, 15.0f); }},
        {79, [](const cEnemyObjectBase& o) { EXPECT_EQ(o.actsAsFloor, 0); }},
        {93,
         [](const cEnemyObjectBase& o) {
             EXPECT_EQ(o.subKind, 94);
             EXPECT_EQ(o.coinValue, 0);
             EXPECT_EQ(o.mass, 2.0f);
             EXPECT_EQ(o.height, 1100.0f);
         }},
        {114, [](const cEnemyObjectBase& o) { EXPECT_EQ(o.actsAsFloor, 0); }},
        // The builder's angle 100 is overwritten by the common copy of the angle argument.
        {127, [](const cEnemyObjectBase& o) { EXPECT_EQ(o.angle, 0x300); }},
        {129, [](const cEnemyObjectBase& o) { EXPECT_EQ(o.angle, 0x300); }},
        {133,
         [](const cEnemyObjectBase& o) {
             EXPECT_EQ(o.phase, 6);
             EXPECT_EQ(o.actsAsFloor, 0);
         }},
        {151,
         [](const cEnemyObjectBase& o) {
             EXPECT_EQ(o.phase, 6);
             EXPECT_EQ(o.actsAsFloor, 0);
         }},
        {142,
         [](const cEnemyObjectBase& o) {
             EXPECT_EQ(o.power, 10);
             EXPECT_EQ(o.bounceInView, 1);
         }},
        {200, [](const cEnemyObjectBase& o) { EXPECT_EQ(o.boxHitTest, 1); }},
        {203, [](const cEnemyObjectBase& o) { EXPECT_EQ(o.turnsAtViewSides, 1); }},
        {207, [](const cEnemyObjectBase& o) { EXPECT_EQ(o.alpha, 0); }},
        {209, [](const cEnemyObjectBase& o) { EXPECT_EQ(o.turnsAtWalls, 0); }},
        {235,
         [](const cEnemyObjectBase& o) {
             EXPECT_EQ(o.colourLocked, 1);
             EXPECT_EQ(o.defeatSound, 1);
         }},
        {248, [](const cEnemyObjectBase& o) { EXPECT_EQ(o.alpha, 0); }},
        {408,
         [](const cEnemyObjectBase& o) {
             EXPECT_EQ(o.cullOffscreen, 1);
             EXPECT_EQ(o.pushable, 0);
         }},
        {511,
         [](const cEnemyObjectBase& o) {
             EXPECT_EQ(o.boxHitTest, 1);
             EXPECT_EQ(o.touchTag, 5);
         }},
        // A class without further defaults keeps the base's.
        {30,
         [](const cEnemyObjectBase& o) {
             // Id 30's class adds nothing, so these are the base's own values: subKind -1, mass 1,
             // alpha 255, phase 0.
             EXPECT_EQ(o.subKind, -1);
             EXPECT_EQ(o.mass, 1.0f);
             EXPECT_EQ(o.alpha, 255);
             EXPECT_EQ(o.phase, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Param 6 and angle 0x300 are passed to every case, which is how ids 127 and 129 show
        // angle 0x300 rather than their builder's 100.
        cEnemyObjectBase* o = Make(c.id, 6, 0x300);
        ASSERT_NE(o, nullptr);
        c.check(*o);
    }
}

TEST_F(ObjectFactoryTest, ContactHarmAndSpringFlagsFollowTheRows)
{
    std::set<int> charging;
    std::set<int> notSpringable;
    for (const ObjectKindRow& row : ObjectKinds::kTable)
        for (const int id : row.ids) {
            if (id == 0 || id == kPoolCoinKind)
                continue;
            cEnemyObjectBase* o = Make(id);
            ASSERT_NE(o, nullptr);
            // charging is 1 exactly when the row lists a Charging default of 1, and 0 otherwise.
            EXPECT_EQ(o->charging, HasDefault(row, KindField::Charging, 1) ? 1 : 0) << id;
            // springable defaults to 1 and is 0 only when the row lists a Springable default of 0.
            EXPECT_EQ(o->springable, HasDefault(row, KindField::Springable, 0) ? 0 : 1) << id;
            if (o->charging)
                charging.insert(id);
            if (!o->springable)
                notSpringable.insert(id);
        }
    // A saw hurts by contact and springs push it; a spring is not pushed by springs; an arrow
    // panel neither hurts nor resists.
    EXPECT_TRUE(charging.count(142));
    EXPECT_FALSE(notSpringable.count(142));
    EXPECT_TRUE(notSpringable.count(61));
    EXPECT_FALSE(charging.count(30));
    EXPECT_FALSE(notSpringable.count(30));
}

TEST_F(ObjectFactoryTest, UnknownIdsMakeNothing)
{
    // 0 is the unused entry, -1 and 100000 lie outside every row, and the rest are ids between
    // listed ones that no row lists.
    for (const int id : {0, 4, 148, 430, 431, 213, 289, 300, 301, 480, 509, -1, 100000}) {
        const std::size_t before = g_CharacterManager.objects.size();
        EXPECT_EQ(Make(id), nullptr) << id;
        EXPECT_EQ(g_CharacterManager.objects.size(), before) << id;
        // A refused creation must not take an object id; the counter stays at the fixture's 0.
        EXPECT_EQ(g_CharacterManager.nextObjectId, 0u) << id;
    }
}

TEST_F(ObjectFactoryTest, SpawnRequestIsRefusedWithin300PixelsOfTheHeroine)
{
    struct Case
    {
        int kind;
        float heroineX;
        bool made;
    };
    // The spawn cell is (0, 0): requests at (-1, -1) go to (32, 32).
    const Case cases[] = {{37, 32 + 301, true}, {37, 32 + 300, false}, {37, 32, false}, {212, 32 + 300.5f, true}};
    for (const Case& c : cases) {
        cPlayerObj.committedX = c.heroineX;
        cPlayerObj.committedY = 32;
        cPlayerObj.x = 5000; // the committed position counts, not the current one
        cEnemyObjectBase* o = g_CharacterManager.CreateObject({.kind = c.kind, .speed = 7.0f, .x = -1, .y = -1});
        EXPECT_EQ(o != nullptr, c.made) << c.heroineX;
        if (o) {
            // A granted request moves the object from (-1, -1) to (32, 32), the spawn cell's
            // point, and keeps the requested speed.
            EXPECT_EQ(o->x, 32.0f);
            EXPECT_EQ(o->y, 32.0f);
            EXPECT_EQ(o->speed, 7.0f);
        }
    }
    // Only exactly (-1, -1) is a spawn request.
    cPlayerObj.committedX = 0;
    cPlayerObj.committedY = 0;
    // Here the heroine sits at (0, 0), well within 300 px. The object is still made at x -1
    // because (-1, 0) is an ordinary position, not a spawn request.
    cEnemyObjectBase* near = g_CharacterManager.CreateObject({.kind = 37, .x = -1, .y = 0});
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(near->x, -1.0f);
}

TEST_F(ObjectFactoryTest, KindSeventeenTakesACoinFromThePool)
{
    // Starting the counter at 5 shows that taking a pool coin uses no object id.
    g_CharacterManager.nextObjectId = 5;
    // Set beforehand so the check below shows that taking the coin clears it.
    g_CharacterManager.coins[0]->cullOffscreen = 1;
    // Kind 17 returns nullptr, since the coin stays in the pool and is not added to the objects
    // list.
    EXPECT_EQ(Make(17), nullptr);
    EXPECT_TRUE(g_CharacterManager.objects.empty());
    EXPECT_EQ(g_CharacterManager.nextObjectId, 5u);
    const Coin& coin = *g_CharacterManager.coins[0];
    EXPECT_EQ(coin.active, 1);
    // The coin's param is 1 even though Make passed param 0.
    EXPECT_EQ(coin.param, 1);
    EXPECT_EQ(coin.x, 100.0f);
    EXPECT_EQ(coin.y, 120.0f);
    EXPECT_EQ(coin.speed, 0.0f);
    EXPECT_EQ(coin.cullOffscreen, 0);
}

TEST_F(ObjectFactoryTest, ActivityFlagsFromTheLastTwoExtraParameters)
{
    struct Case
    {
        float extra3, extra4;
        int always, active;
    };
    // extra3 sets alwaysActive and extra4 sets active. Values 1, 2 and 7 set a flag, while 0, 0.5
    // and -1 leave it clear.
    const Case cases[] = {{1, 0, 1, 0}, {0, 1, 0, 1}, {0.5f, 0.5f, 0, 0}, {2, 7, 1, 1}, {-1, -1, 0, 0}};
    for (const Case& c : cases) {
        cEnemyObjectBase* o = g_CharacterManager.CreateObject({.kind = 30, .extra3 = c.extra3, .extra4 = c.extra4});
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->alwaysActive, c.always) << c.extra3;
        EXPECT_EQ(o->active, c.active) << c.extra4;
    }
}

TEST_F(ObjectFactoryTest, SwitchIdsEightyAndOneThirtySevenMakeTheSameSwitch)
{
    // Angle 0x4000 is 16384, the value both switches are then expected to carry as direction.
    cEnemyObjectBase* a = Make(80, 2, 0x4000);
    cEnemyObjectBase* b = Make(137, 2, 0x4000);
    ASSERT_TRUE(a && b);
    // Both ids store the row's one kind, so nothing kept in kind tells which id placed the switch.
    EXPECT_EQ(a->kind, b->kind);
    EXPECT_EQ(a->direction, 16384.0f); // the file's angle, not its direction
    EXPECT_EQ(b->direction, 16384.0f);
    EXPECT_EQ(typeid(*a), typeid(*b));
}

TEST_F(ObjectFactoryTest, ObjectIdsCountUpAndWrapBeforeTheLimit)
{
    // 4,294,967,288 is 2^32 - 8. Read as the int id, it is -8.
    g_CharacterManager.nextObjectId = 4'294'967'288u;
    EXPECT_EQ(Make(30)->id, -8);
    EXPECT_EQ(g_CharacterManager.nextObjectId, 4'294'967'289u);
    EXPECT_EQ(Make(30)->id, -7);
    // The step past 4,294,967,289, which gave id -7, resets the counter to 0 instead of going on
    // toward 2^32 - 1.
    EXPECT_EQ(g_CharacterManager.nextObjectId, 0u);
    EXPECT_EQ(Make(30)->id, 0);
    EXPECT_EQ(g_CharacterManager.nextObjectId, 1u);
}

TEST_F(ObjectFactoryTest, RegisteredClassesAreMadeAndKeepTheirOwnOperations)
{
    EXPECT_NE(dynamic_cast<Kaidan*>(Make(12)), nullptr);
    EXPECT_NE(dynamic_cast<ScreenOutChangeMap*>(Make(201)), nullptr);
    EXPECT_NE(dynamic_cast<TriggerDoor*>(Make(202)), nullptr);
    EXPECT_NE(dynamic_cast<MapNameDraw*>(Make(207)), nullptr);
    EXPECT_NE(dynamic_cast<ScenarioEvent*>(Make(227)), nullptr);
    EXPECT_NE(dynamic_cast<StaffRollEvent*>(Make(248)), nullptr);
    EXPECT_NE(dynamic_cast<IceBullet*>(Make(421)), nullptr);
    EXPECT_NE(dynamic_cast<MonsterHousePoint*>(Make(502)), nullptr);
    // A creator replaced by none makes a plain base object with the row's defaults.
    ASSERT_TRUE(SetObjectCreator("HistoryDrawObject", nullptr));
    EXPECT_EQ(typeid(*Make(14)), typeid(cEnemyObjectBase));

    // An empty update leaves the contact flag; the base's clears it. An empty action leaves the
    // box; the base's refreshes it.
    for (const int id : {12, 201, 202, 227, 14}) {
        cEnemyObjectBase* o = Make(id);
        o->contact = 1;
        o->Update();
        EXPECT_EQ(o->contact, id == 14 ? 0 : 1) << id;
    }
    // Restores every registered creator, so ids 248 and 207 below are made by their own classes.
    ResetObjectCreators();
    for (const int id : {248, 207}) {
        cEnemyObjectBase* o = Make(id);
        o->nextX = 300;
        o->Action();
        // After nextX moves to 300, 207's box left is 284, 16 short of 300. 248's is 84, the same
        // 16 short of its creation x 100. So only 207's Action refreshed the box.
        EXPECT_EQ(o->boxLeft, id == 248 ? 84.0f : 284.0f) << id;
    }
}

TEST_F(ObjectFactoryTest, TestsCanReplaceACreatorByTheClassName)
{
    class Probe : public cEnemyObjectBase
    {
    };
    // An unknown class name is refused, and CurrentObjectCreator then has no creator to return for
    // it.
    EXPECT_FALSE(SetObjectCreator("NoSuchClass", [] { return std::unique_ptr<cEnemyObjectBase>(new Probe); }));
    EXPECT_EQ(CurrentObjectCreator("NoSuchClass"), nullptr);
    ASSERT_TRUE(SetObjectCreator("NormalUsagi", [] { return std::unique_ptr<cEnemyObjectBase>(new Probe); }));
    cEnemyObjectBase* o = Make(1);
    EXPECT_NE(dynamic_cast<Probe*>(o), nullptr);
    // 35 is the table's half width for id 1, and charging 1 is the row's Charging default. Both
    // are applied to the probe although its class sets neither.
    EXPECT_EQ(o->halfSizeX, 35.0f); // the table's defaults are applied on top
    EXPECT_EQ(o->charging, 1);
    // After the reset, id 1 no longer makes the probe, and the other classes' creators (Kaidan for
    // id 12 here) are made as before.
    ResetObjectCreators();
    EXPECT_EQ(dynamic_cast<Probe*>(Make(1)), nullptr);
    EXPECT_NE(dynamic_cast<Kaidan*>(Make(12)), nullptr);
}

} // namespace
