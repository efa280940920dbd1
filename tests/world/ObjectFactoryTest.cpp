// The factory by kind: one table over every id the stage files use (class, stored kind, size,
// hit points, flags, names in both languages), the further builder defaults, contact harm and
// springs, unknown ids, the spawn request near the heroine, pool coins, the id counter, and
// the classes registered so far.
#include "WorldFixture.hpp"

#include "actors/bodies/cPlayer.hpp"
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

#include <algorithm>
#include <functional>
#include <set>
#include <typeinfo>

namespace {

struct KindCase
{
    std::vector<int> ids;
    const char* className;
    int stored;
    float halfX, halfY, radius;
    float hp, maxHp;
    const char* flags; // letters of the kind table's flag column
    const char16_t* nameJp;
    const char16_t* nameEn;
    const char16_t* descriptionJp;
};

// Written out here, apart from the factory's own table, so a slip in either shows (Coin, id 17,
// is the pool's and checked on its own).
const std::vector<KindCase>& KindCases()
{
    static const std::vector<KindCase> cases = {
        {{1}, "NormalUsagi", 1, 35, 35, 35, 1, 1, "V", u"dud", u"Zivuz", u"精霊の力で生み出された魔法ウサギ"},
        {{2}, "ChaseUsagi", 2, 32, 32, 32, 1, 1, "V", u"おっかけdud", u"Zivuz Chaser", u""},
        {{3}, "FindChaseUsagi", 3, 32, 32, 32, 1, 1, "V", u"だっしゅdud", u"Zivuz Dasher", u"ターゲットを見つけると猪突猛進！"},
        {{8, 9, 10}, "cMapFrontObject_Town", 0, 32, 16, 20, 1, 1, "F", u"", u"", u""},
        {{12}, "Kaidan", 12, 55, 55, 55, 245666, 1, "AN", u"", u"", u""},
        {{14}, "HistoryDrawObject", 14, 30, 30, 20, 1, 1, "AN", u"", u"", u""},
        {{15}, "BandukeReadObj", 0, 16, 16, 20, 1, 1, "AN", u"", u"", u""},
        {{18}, "TalkObject_Common", 18, 22, 26, 20, 1, 1, "AS", u"", u"", u""},
        {{19, 215}, "ShortMessageObjectBase", 215, 30, 30, 20, 1, 1, "ANS", u"", u"", u""},
        {{21}, "FallLift", 21, 60, 16, 16, 1, 1, "AFNSD", u"", u"", u""},
        {{26}, "AkaMahoutukai", 26, 30, 44, 35, 1, 1, "V", u"見習い魔道兎", u"Rabbit Apprentice", u""},
        {{30}, "MoveArrow", 30, 16, 16, 16, 100, 1, "F", u"", u"", u""},
        {{31, 32}, "WarpPoint", 31, 16, 16, 20, 1, 1, "A", u"", u"", u""},
        {{33}, "DecoiChange", 33, 16, 16, 20, 1, 1, "A", u"", u"", u""},
        {{35}, "NotDrawBlock", 0, 32, 16, 20, 1, 1, "FS", u"", u"", u""},
        {{36}, "TogeBall", 149, 16, 16, 15, 3, 1, "F", u"", u"", u""},
        {{37}, "Toge_Move", 37, 13, 13, 12, 1, 1, "TW", u"終わりを呼ぶ黒き棘", u"Ender Needle", u""},
        {{61, 62, 63, 64}, "Bane", 61, 16, 16, 16, 1, 1, "FS", u"", u"", u""},
        {{65, 66, 67, 68}, "Toge_Normal", 64, 16, 16, 16, 1, 1, "FS", u"", u"", u""},
        {{69, 70, 71, 72}, "Toge_Death", 64, 16, 16, 16, 1, 1, "S", u"", u"", u""},
        {{74}, "BrakeBlock", 74, 16, 16, 16, 1, 1, "FS", u"", u"", u""},
        {{76, 77}, "BeltConvear", 76, 16, 16, 16, 100, 1, "FS", u"", u"", u""},
        {{79}, "ScrollLockBlock", 79, 16, 16, 16, 1, 1, "AS", u"", u"", u""},
        {{80, 81, 82, 83, 137, 138}, "ScrollSwitch", 137, 16, 16, 16, 999, 1, "AFD", u"", u"", u""},
        {{88}, "KeyDoor", 88, 16, 16, 20, 1, 1, "FNS", u"", u"", u""},
        {{89}, "Key", 89, 16, 16, 20, 1, 1, "N", u"", u"", u""},
        {{93}, "CreateEnemyZone", 93, 32, 32, 37, 10, 10, "AV", u"しゅつげきハウス", u"Deployment House", u""},
        {{97, 98, 117, 118}, "SlipBlock", 78, 16, 16, 16, 1, 1, "FS", u"", u"", u""},
        {{99}, "LoopZone_V", 99, 16, 16, 16, 999, 1, "AF", u"", u"", u""},
        {{100, 101, 102, 103}, "ScrollSwitch_Block", 100, 16, 16, 16, 999, 1, "AFSD", u"", u"", u""},
        {{104}, "KakusiBlock", 85, 16, 16, 16, 1, 1, "F", u"", u"", u""},
        {{114}, "ThroughAppearBlock", 114, 16, 16, 16, 1, 1, "AFN", u"", u"", u""},
        {{119}, "LoopZone_H", 119, 16, 16, 16, 999, 1, "AF", u"", u"", u""},
        {{123}, "HosikuzuLaserHoudai", 123, 16, 16, 16, 999, 1, "AF", u"", u"", u""},
        {{124}, "TouchBrakeBlock", 124, 16, 16, 16, 1, 1, "FS", u"", u"", u""},
        {{127}, "AppearBlockSwitch", 127, 16, 16, 16, 999, 1, "AF", u"", u"", u""},
        {{128}, "HiddenBlockSwitch", 128, 16, 16, 16, 999, 1, "AF", u"", u"", u""},
        {{129}, "AppearBlock", 129, 16, 16, 16, 1, 1, "AF", u"", u"", u""},
        {{130}, "HiddenBlock", 130, 16, 16, 16, 1, 1, "AFS", u"", u"", u""},
        {{131, 132, 133, 134, 135, 136}, "ColorSwitch", 131, 16, 16, 16, 1, 1, "FSD", u"", u"", u""},
        {{139}, "KaitenSwitch", 139, 16, 16, 16, 999, 1, "AF", u"", u"", u""},
        {{142}, "TogeGear", 142, 40, 16, 30, 1, 1, "NTD", u"", u"", u""},
        {{143}, "TogeGear_Lock", 143, 40, 16, 30, 1, 1, "NTD", u"", u"", u""},
        {{145}, "PushBlock", 145, 13, 16, 15, 1, 1, "S", u"", u"", u""},
        {{151, 152, 153, 154, 155, 156}, "ColorBlock", 151, 16, 16, 16, 1, 1, "AFND", u"", u"", u""},
        {{180, 181, 182, 183}, "ShotHoudai", 180, 16, 16, 16, 3, 3, "FST", u"", u"", u""},
        {{200, 247}, "StaffRollObj", 200, 96, 48, 48, 50, 50, "FNSV", u"", u"", u""},
        {{201}, "ScreenOutChangeMap", 201, 16, 16, 20, 1, 1, "", u"", u"", u""},
        {{202}, "TriggerDoor", 202, 16, 16, 20, 1, 1, "FNS", u"", u"", u""},
        {{203, 204, 270}, "ADVTalkObj", 203, 23, 36, 20, 1, 1, "S", u"", u"", u""},
        {{206}, "Yajirusi", 206, 16, 16, 20, 1, 1, "", u"", u"", u""},
        {{207}, "MapNameDraw", 207, 16, 16, 20, 1, 1, "A", u"", u"", u""},
        {{209}, "ChuukanPoint", 72, 80, 80, 80, 10, 1, "N", u"", u"", u""},
        {{212}, "SecretMoon", 212, 16, 10, 16, 99, 1, "AFN", u"", u"", u""},
        {{217}, "TutorialBoard", 217, 200, 200, 200, 1, 1, "AFW", u"", u"", u""},
        {{225}, "ScrollPosSet", 225, 1, 1, 1, 10, 1, "AN", u"", u"", u""},
        {{227}, "ScenarioEvent", 227, 40, 40, 20, 1, 1, "A", u"", u"", u""},
        {{235}, "Tourou", 235, 16, 16, 16, 99999, 99999, "S", u"", u"", u""},
        {{236, 237}, "OnCharacterChangeSwitch", 116, 16, 16, 16, 1, 1, "FS", u"", u"", u""},
        {{238, 239}, "OnCharacterChangeBlock", 136, 16, 16, 16, 1, 1, "AFS", u"", u"", u""},
        {{248}, "StaffRollEvent", 248, 16, 16, 20, 1, 1, "A", u"", u"", u""},
        {{408}, "EnemyBullet_Bomb", 408, 18, 26, 22, 20, 20, "AV", u"きけん爆弾", u"Danger Bomb", u""},
        {{421}, "IceBullet", 0, 16, 16, 20, 1, 1, "", u"", u"", u""},
        {{501}, "IceFloor", 143, 16, 16, 16, 1, 1, "F", u"", u"", u""},
        {{502}, "MonsterHousePoint", 502, 16, 16, 20, 99999, 1, "AN", u"", u"", u""},
        {{511}, "IcePall", 511, 25, 62, 16, 10, 10, "FV", u"", u"", u""},
    };
    return cases;
}

bool Has(const char* flags, char flag) { return std::string(flags).find(flag) != std::string::npos; }

class ObjectFactoryTest : public worldtest::WorldFixture
{
protected:
    cEnemyObjectBase* Make(int kind, int param = 0, int angle = 0)
    {
        return g_CharacterManager.CreateObject(
            {.kind = kind, .param = param, .angle = angle, .direction = 5.0f, .x = 100, .y = 120});
    }
};

TEST_F(ObjectFactoryTest, EveryKindIdMakesItsClassWithTheTablesDefaults)
{
    std::set<int> seen;
    for (const int language : {1, 2}) {
        g_Language = language;
        for (const KindCase& c : KindCases())
            for (const int id : c.ids) {
                SCOPED_TRACE(::testing::Message() << "id " << id << " (" << c.className << "), language " << language);
                seen.insert(id);
                const ObjectKindRow* row = FindObjectKindRow(id);
                ASSERT_NE(row, nullptr);
                EXPECT_STREQ(kObjectClassNames[static_cast<std::size_t>(row->objectClass)], c.className);
                cEnemyObjectBase* o = Make(id, 0, 1234);
                ASSERT_NE(o, nullptr);
                EXPECT_EQ(o, g_CharacterManager.objects.back().get());
                EXPECT_EQ(o->kind, c.stored);
                EXPECT_EQ(o->halfSizeX, c.halfX);
                EXPECT_EQ(o->halfSizeY, c.halfY);
                EXPECT_EQ(o->radius, c.radius);
                EXPECT_EQ(o->hp, c.hp);
                EXPECT_EQ(o->maxHp, c.maxHp);
                EXPECT_EQ(o->alwaysActive, Has(c.flags, 'A') ? 1 : 0);
                EXPECT_EQ(o->blockKind, Has(c.flags, 'S') ? 2 : 0);
                EXPECT_EQ(o->vulnerable, Has(c.flags, 'V') ? 1 : 0);
                EXPECT_EQ(o->positionLocked, Has(c.flags, 'F') ? 1 : 0);
                EXPECT_EQ(o->noWorldCollision, Has(c.flags, 'N') ? 1 : 0);
                EXPECT_EQ(o->shotTarget, Has(c.flags, 'T') ? 1 : 0);
                EXPECT_EQ(o->wrapsAtLoop, Has(c.flags, 'W') ? 0 : 1);
                EXPECT_EQ(o->direction, Has(c.flags, 'D') ? 1234.0f : 5.0f);
                EXPECT_EQ(o->name, language == 1 ? c.nameJp : c.nameEn);
                EXPECT_EQ(o->description, language == 1 ? c.descriptionJp : u"");
                EXPECT_EQ(o->x, 100.0f);
                EXPECT_EQ(o->y, 120.0f);
                EXPECT_EQ(o->placeMark, 0);
            }
    }
    // Every id of the table is covered above, and the table lists no other id but the coin's.
    for (const ObjectKindRow& row : ObjectKinds::kTable)
        for (const int id : row.ids) {
            if (id != 0 && id != 17) {
                EXPECT_TRUE(seen.count(id)) << id;
            }
        }
    EXPECT_EQ(seen.size() + 1, [] {
        std::size_t n = 0;
        for (const ObjectKindRow& row : ObjectKinds::kTable)
            n += static_cast<std::size_t>(std::count_if(row.ids.begin(), row.ids.end(), [](int id) { return id != 0; }));
        return n;
    }());
}

TEST_F(ObjectFactoryTest, FurtherBuilderDefaults)
{
    struct Case
    {
        int id;
        std::function<void(const cEnemyObjectBase&)> check;
    };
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
             EXPECT_EQ(o.subKind, -1);
             EXPECT_EQ(o.mass, 1.0f);
             EXPECT_EQ(o.alpha, 255);
             EXPECT_EQ(o.phase, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        cEnemyObjectBase* o = Make(c.id, 6, 0x300);
        ASSERT_NE(o, nullptr);
        c.check(*o);
    }
}

TEST_F(ObjectFactoryTest, ContactHarmAndSpringFlagsFollowTheClassLists)
{
    const std::set<int> charging = {1, 2, 3, 37, 142, 143, 511};
    const std::set<int> notSpringable = {61,  62,  63,  64,  80,  81,  82,  83,  137, 138, 100, 101, 102, 103, 79,
                                         114, 124, 74,  127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 151, 152,
                                         153, 154, 155, 156, 139, 143, 501, 511, 12,  21,  212};
    for (const KindCase& c : KindCases())
        for (const int id : c.ids) {
            cEnemyObjectBase* o = Make(id);
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(o->charging, charging.count(id) ? 1 : 0) << id;
            EXPECT_EQ(o->springable, notSpringable.count(id) ? 0 : 1) << id;
        }
}

TEST_F(ObjectFactoryTest, UnknownIdsMakeNothing)
{
    for (const int id : {0, 4, 148, 430, 431, 213, 289, 300, 301, 480, 509, -1, 100000}) {
        const std::size_t before = g_CharacterManager.objects.size();
        EXPECT_EQ(Make(id), nullptr) << id;
        EXPECT_EQ(g_CharacterManager.objects.size(), before) << id;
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
            EXPECT_EQ(o->x, 32.0f);
            EXPECT_EQ(o->y, 32.0f);
            EXPECT_EQ(o->speed, 7.0f);
        }
    }
    // Only exactly (-1, -1) is a spawn request.
    cPlayerObj.committedX = 0;
    cPlayerObj.committedY = 0;
    cEnemyObjectBase* near = g_CharacterManager.CreateObject({.kind = 37, .x = -1, .y = 0});
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(near->x, -1.0f);
}

TEST_F(ObjectFactoryTest, KindSeventeenTakesACoinFromThePool)
{
    g_CharacterManager.nextObjectId = 5;
    g_CharacterManager.coins[0]->cullOffscreen = 1;
    EXPECT_EQ(Make(17), nullptr);
    EXPECT_TRUE(g_CharacterManager.objects.empty());
    EXPECT_EQ(g_CharacterManager.nextObjectId, 5u);
    const Coin& coin = *g_CharacterManager.coins[0];
    EXPECT_EQ(coin.active, 1);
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
    cEnemyObjectBase* a = Make(80, 2, 0x4000);
    cEnemyObjectBase* b = Make(137, 2, 0x4000);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->kind, b->kind);
    EXPECT_EQ(a->direction, 16384.0f); // the file's angle, not its direction
    EXPECT_EQ(b->direction, 16384.0f);
    EXPECT_EQ(typeid(*a), typeid(*b));
}

TEST_F(ObjectFactoryTest, ObjectIdsCountUpAndWrapBeforeTheLimit)
{
    g_CharacterManager.nextObjectId = 4'294'967'288u;
    EXPECT_EQ(Make(30)->id, -8);
    EXPECT_EQ(g_CharacterManager.nextObjectId, 4'294'967'289u);
    EXPECT_EQ(Make(30)->id, -7);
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
    // A class without a creator is made as a plain base object.
    SetObjectCreator(ObjectClass::HistoryDrawObject, nullptr);
    EXPECT_EQ(typeid(*Make(14)), typeid(cEnemyObjectBase));

    // An empty update leaves the contact flag; the base's clears it. An empty action leaves the
    // box; the base's refreshes it.
    for (const int id : {12, 201, 202, 227, 14}) {
        cEnemyObjectBase* o = Make(id);
        o->contact = 1;
        o->Update();
        EXPECT_EQ(o->contact, id == 14 ? 0 : 1) << id;
    }
    ResetObjectCreators();
    for (const int id : {248, 207}) {
        cEnemyObjectBase* o = Make(id);
        o->nextX = 300;
        o->Action();
        EXPECT_EQ(o->boxLeft, id == 248 ? 84.0f : 284.0f) << id;
    }
}

TEST_F(ObjectFactoryTest, TestsAndLaterClassesCanReplaceACreator)
{
    class Probe : public cEnemyObjectBase
    {
    };
    SetObjectCreator(ObjectClass::NormalUsagi, [] { return std::unique_ptr<cEnemyObjectBase>(new Probe); });
    cEnemyObjectBase* o = Make(1);
    EXPECT_NE(dynamic_cast<Probe*>(o), nullptr);
    EXPECT_EQ(o->halfSizeX, 35.0f); // the table's defaults are applied on top
    EXPECT_EQ(o->charging, 1);
    ResetObjectCreators();
    EXPECT_EQ(dynamic_cast<Probe*>(Make(1)), nullptr);
    EXPECT_NE(dynamic_cast<Kaidan*>(Make(12)), nullptr);
}

} // namespace
