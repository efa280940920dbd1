#include "world/CharacterManager.hpp"

#include "actors/bodies/StageBodies.hpp"
#include "actors/bodies/cPlayerBullet.hpp"
#include "actors/collectibles/Coin.hpp"
#include "actors/enemies/BulletLookTable.hpp"
#include "actors/enemies/EnemyBullet.hpp"
#include "app/AppGlobals.hpp"
#include "app/cSEManager.hpp"
#include "brimel/math/Angle.hpp"
#include "brimel/math/Random.hpp"
#include "brimel/math/RandomDraws.hpp"
#include "brimel/math/SaturatingCast.hpp"
#include "world/ObjectFactory.hpp"
#include "world/ObjectKindTable.hpp"
#include "world/StagePlay.hpp"
#include "world/cStageCamera.hpp"
#include "world/cStageWorld.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kView = CharacterManager::kViewSize;

// One step of a pool's ring cursor: past an active record, then back to 0 at the limit.
template <typename Pool>
void SkipIfActive(const Pool& pool, std::int32_t& cursor, std::int32_t limit)
{
    if (pool[static_cast<std::size_t>(cursor)]->active)
        ++cursor;
    if (cursor >= limit)
        cursor = 0;
}

void Advance(std::int32_t& cursor, std::int32_t limit)
{
    ++cursor;
    if (cursor >= limit)
        cursor = 0;
}

// A ring may hand out records only when its pool holds every index below the limit.
template <typename Pool>
bool RingUsable(const Pool& pool, std::int32_t limit)
{
    return limit > 0 && pool.size() >= static_cast<std::size_t>(limit);
}

// The loop wrap of one object or coin (kind 145 keeps a block resting on something from
// falling through the bottom bound).
void WrapAtLoop(cEnemyObjectBase& o, bool pushBlockRule)
{
    const cStageWorld& w = g_StageWorld;
    if (o.y < w.loopTop)
        o.SetPosition(o.x, o.y + w.mapHeightF);
    if (o.y > w.loopBottom && !(pushBlockRule && o.kind == 145 && o.onGround != 1))
        o.SetPosition(o.x, o.y - w.mapHeightF);
    if (o.x < w.loopLeft)
        o.SetPosition(o.x + w.mapWidthF, o.y);
    if (o.x > w.loopRight)
        o.SetPosition(o.x - w.mapWidthF, o.y);
}

void CullEffects(std::vector<std::unique_ptr<cEffect>>& pool, bool youngStay)
{
    const float sx = g_StageCamera.ScrollX;
    const float sy = g_StageCamera.ScrollY;
    for (const auto& record : pool) {
        cEffect& e = *record;
        if (youngStay && e.age < 2)
            continue;
        if (!e.keep) {
            const float w = static_cast<float>(e.width);
            const float h = static_cast<float>(e.height);
            const bool inView = e.x >= sx - 40.0f - w && e.x < sx + kView + 120.0f + w && e.y >= sy - 40.0f - h
                && e.y < sy + kView + 120.0f;
            if (!inView) {
                e.active = 0;
                e.type = 0;
            }
        }
        if (e.keep)
            e.active = 1;
    }
}

} // namespace

CharacterManager::CharacterManager() = default;
// The objects go before the grids they tell as they go.
CharacterManager::~CharacterManager() { objects.clear(); }

void CharacterManager::BuildEffectPools()
{
    FillPool(effects, effectLimit);
    FillPool(effectsB, effectLimitB);
}

void CharacterManager::DeleteEffectPool() { effects.clear(); }

void CharacterManager::Update()
{
    const float sx = g_StageCamera.ScrollX;
    const float sy = g_StageCamera.ScrollY;
    const bool areaScroll = g_StagePlay.State == StageSceneState::AreaScroll;
    // Whatever wrote a box outside SetHitBox between frames (set-up code, a test) is filed
    // again by the first query of the frame.
    objectGrid.Invalidate();

    // 1. Activation (twice during an area scroll). Index loops: an object made by a pass is
    // appended and visited in the same pass.
    for (int round = 0; round < (areaScroll ? 2 : 1); ++round)
        for (std::size_t i = 0; i < objects.size(); ++i) {
            current = objects[i].get();
            ActivateObject();
        }

    // 2. Chips: the on-screen flag with a 128-px margin sideways, then the wrap.
    const cStageWorld& w = g_StageWorld;
    const auto flagAndWrap = [&](cMapHitObjectBase& c) {
        if (c.kind == 2)
            c.solid = 1;
        c.onScreen = (c.x + 128.0f >= sx - 16.0f && c.x - 128.0f <= sx + kView + 16.0f && c.y > sy - 16.0f
                      && c.y < sy + kView + 16.0f)
            ? 1
            : 0;
        if (c.y < w.loopTop)
            c.SetPosition(c.x, c.y + w.mapHeightF);
        if (c.y > w.loopBottom)
            c.SetPosition(c.x, c.y - w.mapHeightF);
        if (c.x < w.loopLeft)
            c.SetPosition(c.x + w.mapWidthF, c.y);
        if (c.x > w.loopRight)
            c.SetPosition(c.x - w.mapWidthF, c.y);
    };
    const auto areaFlag = [&](cMapHitObjectBase& c) {
        c.onScreen = (c.x >= sx - 120.0f - 16.0f && c.x < sx + kView + 120.0f + 16.0f && c.y >= sy - 120.0f - 16.0f
                      && c.y < sy + kView + 120.0f + 16.0f)
            ? 1
            : 0;
    };
    // Only chips that the flag or the wrap can change need a visit: those near the view, those
    // beyond the loop bounds and those flagged last frame. The rest would keep what they hold.
    const bool wholePass =
        !broadPhase || !shownChipsKnown || chipBoxesAskew || chips.size() != chipsAtWholePass;
    if (wholePass) {
        std::size_t position = 0;
        for (const auto& chip : chips) {
            chipGrid.Confirm(*chip, position++);
            flagAndWrap(*chip);
        }
        chipsAtWholePass = chips.size();
    } else {
        GatherChipCandidates(areaScroll);
        for (const std::int32_t position : chipCandidates)
            flagAndWrap(*chips[static_cast<std::size_t>(position)]);
    }

    // 3. Objects: active within 80 px of the view (or always), and well in view once 128 px in.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        cEnemyObjectBase& o = *objects[i];
        const float hw = o.halfSizeX;
        const float hh = o.halfSizeY;
        const bool nearBand = o.x + 80.0f > sx - hw && sx + kView + hw > o.x - 80.0f && o.y + 80.0f > sy - hh
            && sy + kView + hh > o.y - 80.0f;
        if (nearBand || o.alwaysActive == 1) {
            o.active = 1;
            if (o.blockKind == 0 && o.wellInView == 0 && o.x >= sx - hw + 128.0f && o.x < sx + kView + hw - 128.0f
                && o.y >= sy - hh + 128.0f && o.y < sy + kView + hh - 128.0f)
                o.wellInView = 1;
        } else {
            o.active = 0;
        }
        // 4. The loop wrap.
        if (o.kind != 225 && o.wrapsAtLoop == 1)
            WrapAtLoop(o, true);
    }

    // 5. Every pooled coin wraps, active or not.
    for (const auto& coin : coins)
        WrapAtLoop(*coin, false);

    // 6. An area scroll shows the chips of the next area early.
    if (areaScroll) {
        if (wholePass)
            for (const auto& chip : chips)
                areaFlag(*chip);
        else
            for (const std::int32_t position : chipCandidates)
                areaFlag(*chips[static_cast<std::size_t>(position)]);
    }
    if (wholePass) {
        shownChipsKnown = false;
        if (broadPhase && !chipBoxesAskew) {
            shownChips.clear();
            for (std::size_t i = 0; i < chips.size(); ++i)
                if (chips[i]->onScreen != 0)
                    shownChips.push_back(static_cast<std::int32_t>(i));
            shownChipsKnown = true;
        }
    } else {
        shownChips.clear();
        for (const std::int32_t position : chipCandidates)
            if (chips[static_cast<std::size_t>(position)]->onScreen != 0)
                shownChips.push_back(position);
    }

    // 7. Effects.
    CullEffects(effects, true);
    CullEffects(effectsB, false);

    // 8. Enemy bullets far outside the view stop.
    for (const auto& bullet : enemyBullets) {
        EnemyBullet& b = *bullet;
        if (b.active && b.cullOffscreen == 1 && b.alwaysActive == 0
            && (b.x <= sx - 300.0f || b.x > sx + kView + 300.0f || b.y <= sy - 300.0f || b.y > sy + 300.0f + kView)) {
            b.phase = 0;
            b.variant = 0;
            b.travelled = 0.0f;
            b.active = 0;
        }
    }

    // 9. Player shots outside the view stop.
    for (const auto& shot : playerShots) {
        cPlayerBullet& s = *shot;
        if (s.active
            && (s.x <= sx - 150.0f || s.x > sx + kView + 150.0f || s.y <= sy - 160.0f || s.y > sy + 200.0f + kView))
            s.End();
    }

    // 10. Coins outside the view go back to the pool.
    for (const auto& coin : coins) {
        Coin& c = *coin;
        if (c.active && c.cullOffscreen == 1
            && (c.x <= sx - 80.0f || c.x > sx + kView + 200.0f || c.y <= sy - 80.0f || c.y > sy + 80.0f + kView)) {
            c.speed = 0.0f;
            c.direction = 0.0f;
            c.param = 0;
            c.frameCounter = 0;
            c.active = 0;
        }
    }
}

void CharacterManager::GatherChipCandidates(bool areaScroll)
{
    const float sx = g_StageCamera.ScrollX;
    const float sy = g_StageCamera.ScrollY;
    const cStageWorld& w = g_StageWorld;
    // The grid answers for boxes; a chip's centre lies in its box, so a box query a little wider
    // than the centre tests (float rounding grows with the coordinates) misses none of them.
    const float slack = 8.0f + (std::fabs(sx) + std::fabs(sy)) * 1.0e-5f;
    constexpr float kFar = 3.0e38f;
    chipCandidates = shownChips;
    const auto add = [this](float top, float bottom, float left, float right) {
        chipGrid.Query(top, bottom, left, right, chipQuery);
        chipCandidates.insert(chipCandidates.end(), chipQuery.begin(), chipQuery.end());
    };
    add(sy - 16.0f - slack, sy + kView + 16.0f + slack, sx - 144.0f - slack, sx + kView + 144.0f + slack);
    if (areaScroll)
        add(sy - 136.0f - slack, sy + kView + 136.0f + slack, sx - 136.0f - slack, sx + kView + 136.0f + slack);
    const float loopSlack = 2.0f
        + (std::fabs(w.loopTop) + std::fabs(w.loopBottom) + std::fabs(w.loopLeft) + std::fabs(w.loopRight)) * 1.0e-5f;
    add(-kFar, w.loopTop + loopSlack, -kFar, kFar);
    add(w.loopBottom - loopSlack, kFar, -kFar, kFar);
    add(-kFar, kFar, -kFar, w.loopLeft + loopSlack);
    add(-kFar, kFar, w.loopRight - loopSlack, kFar);
    std::sort(chipCandidates.begin(), chipCandidates.end());
    chipCandidates.erase(std::unique(chipCandidates.begin(), chipCandidates.end()), chipCandidates.end());
}

namespace {

// The frame counter wraps as the hardware's would, without signed overflow: a stage's start delay
// can put it at the int32 limit.
void CountFrame(cEnemyObjectBase& o)
{
    o.frameCounter = static_cast<std::int32_t>(static_cast<std::uint32_t>(o.frameCounter) + 1u);
}

} // namespace

void CharacterManager::ActivateObject()
{
    if (!current)
        return;
    cEnemyObjectBase& o = *current;
    const float sx = g_StageCamera.ScrollX;
    const float sy = g_StageCamera.ScrollY;
    if (o.removed) {
        o.active = 0;
        o.wellInView = 0;
    } else if (o.alwaysActive == 0) {
        if (o.x >= sx - o.halfSizeX && o.x <= sx + kView + o.halfSizeX && o.y > sy - o.halfSizeY
            && o.y < sy + kView + o.halfSizeY) {
            if (o.driftOnActivate == 1)
                o.DriftWithScroll();
            o.active = 1;
        }
        if (o.active && !o.removed && o.invincibleTimer <= 0)
            CountFrame(o);
    } else if (o.alwaysActive == 1) {
        if ((o.vulnerable == 1 && o.hp > 0.0f) || o.vulnerable == 0) {
            o.active = 1;
            CountFrame(o);
        }
    }
}

void CharacterManager::PreMoveObjects()
{
    const auto takesPart = [](const cEnemyObjectBase& o) { return (o.active || o.alwaysActive == 1) && !o.removed; };
    for (std::size_t i = 0; i < objects.size(); ++i) {
        cEnemyObjectBase& o = *objects[i];
        if (!takesPart(o))
            continue;
        current = &o;
        const bool runs =
            o.gate == 0 || (o.gate == 1 && o.frameCounter >= 1 && o.holdTimer <= 0) || o.persistent == 1;
        if (!runs)
            continue;
        if (o.vulnerable == 1) {
            o.knockback.prepared = 0;
            o.KnockbackStep();
        }
        o.Action();
    }
    // An object waiting to reappear announces itself a second before it does.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        cEnemyObjectBase& o = *objects[i];
        if (takesPart(o) && o.gate == 1 && o.frameCounter == -60)
            CreateEffect({.x = o.x, .y = o.y, .kind = EffectKind::kSpokeEmitter});
    }
    for (const auto& bullet : enemyBullets)
        if (bullet->active)
            bullet->Action();
}

void CharacterManager::ActCoins()
{
    for (const auto& coin : coins)
        if (coin->active)
            coin->Action();
}

void CharacterManager::UpdatePlayerShots()
{
    for (const auto& shot : playerShots)
        if (shot->active)
            shot->Update();
}

void CharacterManager::UpdateObjects()
{
    BeginObjectPass();
    // Index loop: an object made during the pass is appended and runs in the same pass.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        cEnemyObjectBase& o = *objects[i];
        if (!o.active || o.removed || o.hp <= 0.0f || !PassesGate(o))
            continue;
        current = &o;
        o.ResetContactFlags();
        o.Update();
    }
    EndObjectPass();
}

void CharacterManager::UpdateEnemyBullets()
{
    for (const auto& bullet : enemyBullets)
        if (bullet->active)
            bullet->Update();
}

void CharacterManager::PlayerShotsHitBlocks()
{
    for (const auto& shot : playerShots)
        if (shot->active)
            shot->HitBlocks();
}

void CharacterManager::PostUpdateObjects()
{
    for (std::size_t i = 0; i < objects.size(); ++i) {
        cEnemyObjectBase& o = *objects[i];
        if (!o.active || o.removed)
            continue;
        current = &o;
        o.PostUpdate();
    }
}

void CharacterManager::PostUpdateCoins()
{
    for (const auto& coin : coins)
        if (coin->active)
            coin->PostUpdate();
}

void CharacterManager::UpdateObjectsOfKind(std::int32_t kind)
{
    for (std::size_t i = 0; i < objects.size(); ++i) {
        cEnemyObjectBase& o = *objects[i];
        if (o.active && o.kind == kind) {
            current = &o;
            o.Update();
        }
    }
}

void CharacterManager::EndTimedBlocks(std::int32_t kind)
{
    for (std::size_t i = 0; i < objects.size(); ++i) {
        cEnemyObjectBase& o = *objects[i];
        // A removed block is inert: it is neither switched nor flashed.
        if (o.removed || o.kind != kind)
            continue;
        o.param = 0;
        CreateEffect({.x = o.x, .y = o.y, .kind = EffectKind::kParticle, .cell = 5, .alpha = 255, .scale = 1.0f,
                      .scaleStep = 0.2f, .life = 10});
    }
}

std::int32_t CharacterManager::CountObjectsOfKind(std::int32_t kind) const
{
    return static_cast<std::int32_t>(
        std::count_if(objects.begin(), objects.end(), [kind](const auto& o) { return o->kind == kind; }));
}

void CharacterManager::StopEffects()
{
    for (const auto& effect : effects)
        effect->active = 0;
}

void CharacterManager::BeginObjectPass()
{
    liveShots.clear();
    liveShotsKnown = broadPhase;
    if (!liveShotsKnown)
        return;
    for (std::size_t i = 0; i < playerShots.size(); ++i)
        if (playerShots[i]->active != 0)
            liveShots.push_back(static_cast<std::int32_t>(i));
}

void CharacterManager::EndObjectPass() { liveShotsKnown = false; }

void CharacterManager::UpdateCoins()
{
    for (const auto& coin : coins)
        if (coin->active) {
            coin->ResetContactFlags();
            coin->Update();
        }
}

void CharacterManager::RemoveDeadObjects()
{
    liveObjectCount = 0;
    for (const auto& o : objects) {
        current = o.get();
        if (o->removed == 0)
            ++liveObjectCount;
    }
    // Only DestroyChip marks a chip, so a frame that marked none has nothing to remove.
    if (broadPhase && !chipMarked)
        return;
    chipMarked = false;
    const bool noneAdded = chips.size() == chipsAtWholePass;
    if (std::erase_if(chips, [](const std::unique_ptr<cMapHitObjectBase>& c) { return c->destroyed != 0; }) == 0)
        return;
    chipGrid.Invalidate();
    // The positions moved up: the shown chips are found again (this frame looks through the list
    // anyway), and the chips left keep their solid flags, so no whole pass is owed.
    const bool wasKnown = shownChipsKnown;
    shownChipsKnown = false;
    if (!broadPhase || !wasKnown || !noneAdded)
        return;
    shownChips.clear();
    for (std::size_t i = 0; i < chips.size(); ++i)
        if (chips[i]->onScreen != 0)
            shownChips.push_back(static_cast<std::int32_t>(i));
    shownChipsKnown = true;
    chipsAtWholePass = chips.size();
}

void CharacterManager::ClearChips()
{
    chips.clear();
    chipGrid.Invalidate();
    shownChips.clear();
    shownChipsKnown = false;
    chipsAtWholePass = 0;
    chipMarked = false;
    chipBoxesAskew = false;
}

void CharacterManager::DestroyChip(cMapHitObjectBase& chip)
{
    chip.destroyed = 1;
    chipMarked = true;
}

void CharacterManager::UpdateAndDrawEffects()
{
    for (auto* pool : {&effects, &effectsB})
        for (const auto& record : *pool)
            if (record->active) {
                ++record->tick;
                record->UpdateAndDraw();
            }
}

void CharacterManager::CreateEffect(const EffectRequest& r)
{
    if (!RingUsable(effects, effectLimit))
        return;
    std::int32_t c = effectCursor;
    // Up to four active records and one kept record are skipped; then the record under the
    // cursor is taken whatever it holds, so a full pool overwrites instead of failing.
    for (int i = 0; i < 4; ++i)
        SkipIfActive(effects, c, effectLimit);
    if (effects[static_cast<std::size_t>(c)]->keep)
        ++c;
    if (c >= effectLimit)
        c = 0;
    cEffect& e = *effects[static_cast<std::size_t>(c)];
    e.x = r.x;
    e.y = r.y;
    e.type = static_cast<std::int32_t>(r.kind);
    e.speed = r.speed;
    e.moveAngle = static_cast<float>(r.angle);
    e.cell = static_cast<std::uint16_t>(r.cell);
    e.param = static_cast<float>(r.cell);
    e.alpha = r.alpha;
    e.alphaStep = Brimel::SaturatingFloatToInt(r.alphaStep);
    e.scale = r.scale;
    e.scaleStep = r.scaleStep;
    // Always assigned: a recycled record must not keep its last occupant's lifetime.
    e.life = r.life;
    e.subtype = r.subtype;
    e.age = 0;
    e.tick = 0;
    e.drawAngle = 0;
    e.aux = 0.0f;
    e.red = e.green = e.blue = 64;
    e.width = e.height = 40;
    e.keep = 0;
    e.active = 1;
    Advance(c, effectLimit);
    effectCursor = c;
}

void CharacterManager::SpawnEnemyBullet(float x, float y, int pattern, float speed, float angle, float extraA,
                                        float extraB, float pause, int life, float power,
                                        const std::u16string& sourceName)
{
    if (!RingUsable(enemyBullets, enemyBulletLimit))
        return;
    for (int i = 0; i < 3; ++i)
        SkipIfActive(enemyBullets, enemyBulletCursor, enemyBulletLimit);
    EnemyBullet& b = *enemyBullets[static_cast<std::size_t>(enemyBulletCursor)];

    if (pattern == 36) {
        cSEManager::Play(0);
    } else {
        if (pattern >= 12 && pattern <= 23)
            cSEManager::Play(1);
        if (pattern <= 35)
            cSEManager::Play(2);
    }

    b.id = enemyBulletCursor;
    b.phase = 1;
    b.variant = pattern;
    b.lifetime = life;
    b.name = sourceName;
    b.cullOffscreen = 1;
    b.noWorldCollision = 0;
    b.charging = 1;
    b.param = 0;
    b.frameCounter = 0;
    b.subCounter = 0;
    b.spin = 0;
    b.hp = 1.0f;
    b.active = 1;
    b.x = b.nextX = x;
    b.y = b.nextY = y;
    b.speed = speed;
    b.angle = Brimel::SaturatingFloatToInt(angle);
    b.extra0 = extraA;
    b.extra1 = extraB;
    b.pauseFrames = Brimel::SaturatingFloatToInt(pause);
    b.power = Brimel::SaturatingFloatToInt(power);
    b.EnemyBullet::alpha = 250;
    b.waveHeight = 0;
    b.waveRising = 0;
    b.travelled = 0.0f;
    // The size its drawing will give it: a reused record must not hurt with its last occupant's
    // radius before its first draw. Its tag, too, comes only from its own drawing.
    b.radius = bullet_looks::RadiusOfPattern(pattern);
    b.touchTag = 0;
    Advance(enemyBulletCursor, enemyBulletLimit);
}

void CharacterManager::SpawnCoin(float x, float y, int value, float speed, float direction)
{
    if (!RingUsable(coins, coinLimit))
        return;
    for (int i = 0; i < 2; ++i)
        SkipIfActive(coins, coinCursor, coinLimit);
    Coin& c = *coins[static_cast<std::size_t>(coinCursor)];
    c.param = value;
    c.frameCounter = 0;
    c.subCounter = 0;
    c.spin = Brimel::RandBelow(65537u);
    c.active = 1;
    c.SetPosition(x, y);
    c.speed = speed;
    c.direction = direction;
    if (value == 1)
        c.cullOffscreen = 0;
    Advance(coinCursor, coinLimit);
}

void CharacterManager::CreateMapChip(int column, int row, int chipId)
{
    if (chipId < 1)
        return;
    auto chip = std::make_unique<cMapHitObjectBase>();
    const std::int32_t kind = (chipId >= 288 && chipId <= 319) ? cStageWorld::kCellPlatform : cStageWorld::kCellSolid;
    chip->kind = kind;
    chip->baseKind = kind;
    chip->chipId = chipId;
    chip->drawId = chipId;
    g_StageWorld.SetGridCell(column, row, kind);
    chip->SetGridPosition(column, row);
    chips.push_back(std::move(chip));
    chipGrid.Added(*chips.back());
}

cEnemyObjectBase* CharacterManager::CreateObject(const ObjectRequest& r)
{
    float x = r.x;
    float y = r.y;
    if (x == -1.0f && y == -1.0f) {
        x = g_StageWorld.spawnCellX * 64.0f + 32.0f;
        y = g_StageWorld.spawnCellY * 64.0f + 32.0f;
        if (r.kind != 213 && r.kind != 289 && Distance(x, y, cPlayerObj.committedX, cPlayerObj.committedY) <= 300.0f)
            return nullptr;
    }

    const ObjectKindRow* row = FindObjectKindRow(r.kind);
    if (!row)
        return nullptr;
    if (r.kind == kPoolCoinKind) {
        SpawnCoin(x, y, 1, 0.0f, 0.0f);
        return nullptr;
    }

    std::unique_ptr<cEnemyObjectBase> object = BuildObjectForRow(*row, r.param, g_Language);
    cEnemyObjectBase& o = *object;
    o.id = static_cast<std::int32_t>(nextObjectId);
    o.param = r.param;
    o.initialParam = r.param;
    o.placeMark = r.placeMark;
    o.speed = r.speed;
    o.initialSpeed = r.speed;
    o.angle = r.angle;
    o.direction = (row->flags & ObjectKinds::D) ? static_cast<float>(r.angle) : r.direction;
    o.option = r.option;
    o.oscState = Brimel::SaturatingFloatToInt(r.oscArg);
    o.range = r.range;
    o.rangeInt = Brimel::SaturatingFloatToInt(r.range);
    o.pauseFrames = o.rangeInt;
    o.p1Int = Brimel::SaturatingFloatToInt(r.p1);
    o.p1Copy = o.p1Int;
    o.p2 = Brimel::SaturatingFloatToInt(r.p2);
    o.extra0 = r.extra0;
    o.extra1 = r.extra1;
    o.extra2 = r.extra2;
    o.extra3 = r.extra3;
    o.extra4 = r.extra4;
    if (r.extra3 >= 1.0f)
        o.alwaysActive = 1;
    if (r.extra4 >= 1.0f)
        o.active = 1;
    o.SetPosition(x, y);
    objects.push_back(std::move(object));
    objectGrid.Added(o);
    circleGrid.Added(o);

    ++nextObjectId;
    if (nextObjectId >= kObjectIdWrap)
        nextObjectId = 0;
    return &o;
}

void CharacterManager::ClearEffects()
{
    for (auto* pool : {&effects, &effectsB})
        for (const auto& e : *pool) {
            e->active = 0;
            e->type = 0;
        }
    effectCursor = 0;
    effectCursorB = 0;
}

void CharacterManager::ResetEnemyBullets()
{
    for (const auto& b : enemyBullets) {
        b->frameCounter = 0;
        b->subCounter = 0;
        b->phase = 0;
        b->variant = 0;
        b->charging = 0;
        b->alwaysActive = 0;
        b->active = 0;
    }
}

void CharacterManager::ResetPlayerBullets()
{
    for (const auto& s : playerShots)
        s->End();
}

int CharacterManager::AngleTo(float x1, float y1, float x2, float y2) { return Brimel::Atan2Float(x2 - x1, y2 - y1); }

float CharacterManager::Damp(float value, float factor) { return factor < 1.0f ? value * factor : value; }

float CharacterManager::StepToward(float value, float step, float limit)
{
    return step >= 0.0f ? std::min(limit, value + step) : std::max(limit, value + step);
}
