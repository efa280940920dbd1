// The world object manager (one static object): owns the stage's map objects and map chips and
// the four pools of reusable records (effects, enemy bullets, player shots, coins), makes
// objects by kind, and runs the world's passes in the order the stage scene calls them. Pool
// records live for the whole run and are only switched active; nothing here draws the map. The
// records of enemy bullets, player shots and coins are classes of the actors: the game layer
// makes them (BuildObjectPools), and a file that looks inside one includes its class.
#pragma once

#include "world/EffectKind.hpp"
#include "world/cEffect.hpp"
#include "world/cEnemyObjectBase.hpp"
#include "world/BlockCoverMemo.hpp"
#include "world/ChipGrid.hpp"
#include "world/CircleGrid.hpp"
#include "world/ObjectGrid.hpp"
#include "world/cMapHitObjectBase.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Coin;
class EnemyBullet;
class cPlayerBullet;

// CreateEffect's arguments, named (scale 1 and alpha 255 unless given).
struct EffectRequest
{
    float x = 0.0f;
    float y = 0.0f;
    EffectKind kind = EffectKind::kNone;
    float speed = 0.0f;
    int angle = 0;
    int cell = 0;
    int alpha = 255;
    float alphaStep = 0.0f;
    float scale = 1.0f;
    float scaleStep = 0.0f;
    int life = 0; // 0: the kind's default
    int subtype = 0;
};

// CreateObject's arguments, named. A position of exactly (-1, -1) asks for the spawn cell.
struct ObjectRequest
{
    int kind = 0;
    int param = 0;
    int placeMark = 0;
    float speed = 0.0f;
    int angle = 0;
    float direction = 0.0f;
    float option = 0.0f;
    float oscArg = 0.0f;
    float range = 0.0f;
    float p1 = 0.0f;
    float p2 = 0.0f;
    int spare0 = 0;
    int spare1 = 0;
    int spare2 = 0;
    float extra0 = 0.0f;
    float extra1 = 0.0f;
    float extra2 = 0.0f;
    float extra3 = 0.0f;
    float extra4 = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
};

class CharacterManager
{
public:
    // The view the passes test against is 480 x 480 from the camera's scroll.
    static constexpr float kViewSize = 480.0f;
    // nextObjectId wraps to 0 instead of reaching this value.
    static constexpr std::uint32_t kObjectIdWrap = 4'294'967'290u;

    CharacterManager();
    ~CharacterManager();
    CharacterManager(const CharacterManager&) = delete;
    CharacterManager& operator=(const CharacterManager&) = delete;

    // ---- Pools (game start and shutdown) ---------------------------------------------------
    // Each pool gets its limit + 1 records, made once; the last is never handed out.
    template <typename Record>
    static void FillPool(std::vector<std::unique_ptr<Record>>& pool, std::int32_t limit)
    {
        pool.clear();
        pool.reserve(static_cast<std::size_t>(limit) + 1);
        for (std::int32_t i = 0; i <= limit; ++i)
            pool.push_back(std::make_unique<Record>());
    }
    // The world's own pools, the effects (the game layer fills the others).
    void BuildEffectPools();
    void DeleteEffectPool();

    // ---- Per-frame passes --------------------------------------------------------------------
    // Activation, culling and the loop wrap of objects, chips, coins, effects, bullets, shots.
    void Update();
    // Activation of `current`.
    void ActivateObject();
    // Knock-back step and action of the map objects that run, then the enemy bullets' action.
    void PreMoveObjects();
    // The action (the flight) of every active coin.
    void ActCoins();
    // One frame of flight of every active player shot.
    void UpdatePlayerShots();
    // The objects' update pass: each object of the list, in list order, that is active, not
    // removed, has hit points left and passes its gate becomes `current`, has its contact flags
    // reset and runs Update. An object made during the pass is appended and runs in it too.
    void UpdateObjects();
    // Update of every active enemy bullet.
    void UpdateEnemyBullets();
    // The block test of every active player shot.
    void PlayerShotsHitBlocks();
    // Contact reset and collision update of every active coin.
    void UpdateCoins();
    // The end-of-frame bookkeeping of every active, live map object, each `current` in turn.
    void PostUpdateObjects();
    // The same of every active coin.
    void PostUpdateCoins();
    // Update of every active object of the kind, each `current` in turn, removed or not (the
    // scenario event's frame runs only these).
    void UpdateObjectsOfKind(std::int32_t kind);
    // A timed switch's timer ran out: every object of the kind that is not removed gets
    // parameter 0 and a flash at its position.
    void EndTimedBlocks(std::int32_t kind);
    // How many objects of the kind the list holds, removed ones included.
    std::int32_t CountObjectsOfKind(std::int32_t kind) const;
    // Every effect of the first pool stops where it stands; the cursors stay.
    void StopEffects();
    // The gate of the objects' update pass and of their drawing: 0 runs every frame, 1 only once
    // the object has been counted active.
    static bool PassesGate(const cEnemyObjectBase& o) { return o.gate == 0 || (o.gate == 1 && o.frameCounter >= 1); }
    // Around the objects' update pass: nothing in it starts a player shot, so the shots live at
    // its start are all the objects can meet, and with the broad phase only those are visited.
    void BeginObjectPass();
    void EndObjectPass();
    // Recounts the live objects and deletes destroyed chips; removed objects stay listed.
    void RemoveDeadObjects();
    // One frame of every active effect of both pools.
    void UpdateAndDrawEffects();

    // ---- Spawning -----------------------------------------------------------------------------
    void CreateEffect(const EffectRequest& request);
    void SpawnEnemyBullet(float x, float y, int pattern, float speed, float angle, float extraA, float extraB,
                          float pause, int life, float power, const std::u16string& sourceName);
    void SpawnCoin(float x, float y, int value, float speed, float direction);
    void CreateMapChip(int column, int row, int chipId);
    // The factory: builds, places and keeps an object of the kind; returns it (null when the
    // kind makes nothing, is refused near the heroine, or took a pool coin).
    cEnemyObjectBase* CreateObject(const ObjectRequest& request);

    // ---- Resets -------------------------------------------------------------------------------
    void ClearEffects();
    void ResetEnemyBullets();
    void ResetPlayerBullets();

    // ---- Geometry ------------------------------------------------------------------------------
    // Inline: the push apart takes it for hundreds of pairs an object in a crowd.
    static float Distance(float x1, float y1, float x2, float y2)
    {
        const float dx = x1 - x2;
        const float dy = y1 - y2;
        return std::sqrt(dx * dx + dy * dy);
    }
    static int AngleTo(float x1, float y1, float x2, float y2);
    static float Damp(float value, float factor);
    static float StepToward(float value, float step, float limit);

    // ---- Record, in declaration order ---------------------------------------------------------
    std::uint32_t nextObjectId = 0; // handed to the next object the factory makes
    std::int32_t effectCursor = 0;
    std::int32_t effectLimit = 2400;
    std::int32_t effectCursorB = 0;
    std::int32_t effectLimitB = 500;
    std::int32_t enemyBulletCursor = 0;
    std::int32_t enemyBulletLimit = 600;
    std::int32_t playerShotCursor = 0; // no operation uses it
    std::int32_t playerShotLimit = 200;
    std::int32_t coinCursor = 0;
    std::int32_t coinLimit = 500;
    std::int32_t liveObjectCount = 0;
    // The object a pass works on; the collision code reads it. Never owns.
    cEnemyObjectBase* current = nullptr;
    std::vector<std::unique_ptr<cEffect>> effects;
    std::vector<std::unique_ptr<cEffect>> effectsB; // culled and drawn like effects; nothing spawns here
    std::vector<std::unique_ptr<cEnemyObjectBase>> objects;
    std::vector<std::unique_ptr<cMapHitObjectBase>> chips;
    std::vector<std::unique_ptr<EnemyBullet>> enemyBullets;
    std::vector<std::unique_ptr<cPlayerBullet>> playerShots;
    std::vector<std::unique_ptr<cEnemyObjectBase>> spareObjects; // emptied by the stage-select preview
    std::vector<std::unique_ptr<Coin>> coins;

    // ---- Broad phase (not part of the record) ---------------------------------------------------
    // The chips near a box, in list order; kept current by the chips' own moves, CreateMapChip
    // and the end-of-frame removal.
    ChipGrid chipGrid {chips};
    // The objects near a box, in list order; kept current by SetHitBox, CreateObject, and a
    // rebuild at the start of every frame's object pass.
    ObjectGrid objectGrid {objects};
    // The objects whose centre may be within a distance, in list order; kept current by every
    // write of a centre or radius (which no code can go around), CreateObject and the world's
    // clearing. Unlike the object grid it is not rebuilt every frame: on the demo stages that
    // rebuild cost more than the grid saves.
    CircleGrid circleGrid {objects};
    // Off: the collision tests scan the whole chip and object lists, as the reference the grids
    // are checked against. Only tests and benchmarks turn it off.
    bool broadPhase = true;

    // Marks a chip for the end-of-frame removal, which looks through the list only in a frame
    // that marked one (with the broad phase).
    void DestroyChip(cMapHitObjectBase& chip);
    // Empties the chip list and forgets what the chip passes knew of it (a stage left mid-turn
    // too).
    void ClearChips();
    // Calls visit(chip) in list order on every chip whose on-screen flag may be set: with the
    // broad phase the ones the world pass flagged, else (or when that is not known) every chip.
    // The visitor must not add or remove chips.
    template <typename Visit>
    void ForEachShownChip(const Visit& visit) const
    {
        if (shownChipsKnown && broadPhase && !chipBoxesAskew) {
            for (const std::int32_t position : shownChips)
                if (static_cast<std::size_t>(position) < chips.size())
                    visit(*chips[static_cast<std::size_t>(position)]);
            return;
        }
        for (const auto& chip : chips)
            visit(*chip);
    }
    // Calls visit(chip) in list order on the chips ForEachShownChip visits whose centre may lie
    // within reach of (x, y) (a superset: the visitor runs the exact test): with the broad phase
    // those the chip grid answers that the world pass flagged. The visitor must not add, remove
    // or move chips.
    template <typename Visit>
    void ForEachShownChipNear(float x, float y, float reach, const Visit& visit)
    {
        if (!(shownChipsKnown && broadPhase && !chipBoxesAskew)) {
            ForEachShownChip(visit);
            return;
        }
        std::vector<std::int32_t> near = std::move(nearScratch);
        chipGrid.QueryAround(x, y, reach, near);
        for (const std::int32_t position : near)
            if (std::binary_search(shownChips.begin(), shownChips.end(), position))
                visit(*chips[static_cast<std::size_t>(position)]);
        nearScratch = std::move(near);
    }
    // Calls visit(object) in list order on every object whose centre may lie within reach plus
    // its own radius of (x, y) (a superset: the visitor runs the exact test): with the broad
    // phase those the circle grid answers, else every object. The visitor must not move a
    // centre or add an object.
    template <typename Visit>
    void ForEachObjectWithinReach(float x, float y, float reach, const Visit& visit)
    {
        if (broadPhase) {
            // The scratch is taken for the visit, so a visitor that asks again gets its own.
            std::vector<std::int32_t> near = std::move(circleQuery);
            circleGrid.QueryAround(x, y, reach, near);
            for (const std::int32_t position : near)
                visit(*objects[static_cast<std::size_t>(position)]);
            circleQuery = std::move(near);
            return;
        }
        for (std::size_t i = 0; i < objects.size(); ++i)
            visit(*objects[i]);
    }
    // Calls visit(shot) in pool order on every shot within the pool limit that may be active (the
    // visitor tests the flag): during the objects' update pass with the broad phase those live at
    // its start, else every one.
    template <typename Visit>
    void ForEachPlayerShot(const Visit& visit)
    {
        const std::size_t limit =
            std::min(playerShots.size(), static_cast<std::size_t>(std::max(playerShotLimit, 0)));
        if (liveShotsKnown) {
            for (const std::int32_t position : liveShots)
                if (static_cast<std::size_t>(position) < limit)
                    visit(*playerShots[static_cast<std::size_t>(position)]);
            return;
        }
        for (std::size_t i = 0; i < limit; ++i)
            visit(*playerShots[i]);
    }
    // Pool positions, ascending, of the shots active when the objects' pass began; valid while
    // liveShotsKnown, which only that pass sets.
    std::vector<std::int32_t> liveShots;
    bool liveShotsKnown = false;
    // Positions, ascending, of every chip whose on-screen flag is set (and maybe a few more);
    // valid while shownChipsKnown. Kept by Update and the end-of-frame removal.
    std::vector<std::int32_t> shownChips;
    bool shownChipsKnown = false;
    // The chip count when Update last visited every chip: a chip added since (its solid flag not
    // yet set) brings the whole pass back once.
    std::size_t chipsAtWholePass = 0;
    bool chipMarked = false;
    // The stage rotation turns the chips' centres without their boxes, which the grid files by:
    // until it puts them in place, every chip pass visits the whole list.
    bool chipBoxesAskew = false;
    std::vector<std::int32_t> chipCandidates; // scratch of Update
    std::vector<std::int32_t> chipQuery;      // scratch of Update
    std::vector<std::int32_t> circleQuery;    // scratch of ForEachObjectWithinReach
    // Scratch of an object's chip pass, edge test and sight rays, taken for the call (a call made
    // within it gets its own) and given back, so that a frame does not allocate one a call.
    std::vector<std::int32_t> nearScratch;
    BlockCoverMemo blockCoverMemo;            // of the block-cover test, within one object's world pass

    bool operator==(const CharacterManager&) const = default;

private:
    // Fills chipCandidates with the last frame's shown chips and every chip near the view (the
    // wider band of an area scroll too) or beyond the loop bounds, ascending and once each.
    void GatherChipCandidates(bool areaScroll);
};

extern CharacterManager& g_CharacterManager; // part of the game's state (game/GameState.hpp)
