// The map object against the world: chips and solid objects, the crawl along faces, edges
// ahead, overlaps pushed apart, bodies carried by a moving block and the shot hit shapes. It
// settles where the object ends the frame; damage is dealt elsewhere.
#include "world/cEnemyObjectBase.hpp"

#include "actors/bodies/StageBodies.hpp"
#include "app/cSEManager.hpp"
#include "brimel/math/Angle.hpp"
#include "brimel/math/RandomDraws.hpp"
#include "brimel/math/SaturatingCast.hpp"
#include "world/BlockCallMemo.hpp"
#include "world/CharacterManager.hpp"
#include "world/EnemyObjectBaseHelpers.hpp"
#include "world/PushApart.hpp"
#include "world/StagePlay.hpp"
#include "world/cMapHitObjectBase.hpp"
#include "world/cStageCamera.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace {

using enemy_base::WrapAdd;

// The engine's random draws.
using Brimel::RandBelow;

// The crawl's tests against one block: blocked ahead, and supported in either sense.
void CrawlAgainst(cEnemyObjectBase& o, float top, float bottom, float left, float right)
{
    const bool senseOne = o.extra0 != 0.0f;
    const float gap = senseOne ? 0.0f : 2.0f; // sense 0 stops 2 px short of the face
    const float committedTop = o.y - o.halfSizeY;
    const float committedBottom = o.y + o.halfSizeY;
    const float committedLeft = o.x - o.halfSizeX;
    const float committedRight = o.x + o.halfSizeX;
    const bool overlapsX = o.boxLeft < right && left < o.boxRight;
    const bool overlapsY = o.boxTop < bottom && top < o.boxBottom;
    const bool touchesX = o.boxLeft <= right && left <= o.boxRight;
    const bool touchesY = o.boxTop <= bottom && top <= o.boxBottom;
    const bool ceiling = touchesX && std::fabs(bottom - committedTop) <= 5.0f;
    const bool floor = touchesX && std::fabs(top - committedBottom) <= 5.0f;
    const bool wallRight = touchesY && std::fabs(left - committedRight) <= 5.0f;
    const bool wallLeft = touchesY && std::fabs(right - committedLeft) <= 5.0f;

    switch (((static_cast<std::uint32_t>(o.angle) + 0x2000u) >> 14) & 3u) {
    case 0: // right
        if (overlapsY && o.boxRight > left && o.boxRight < right) {
            o.crawlBlocked = 1;
            o.nextX = left - o.halfSizeX - gap;
        }
        o.crawlSupported0 |= ceiling ? 1 : 0;
        o.crawlSupported1 |= floor ? 1 : 0;
        break;
    case 1: // down
        if (overlapsX && o.boxBottom > top && o.boxBottom < bottom) {
            o.crawlBlocked = 1;
            o.nextY = top - o.halfSizeY - gap;
        }
        o.crawlSupported0 |= wallRight ? 1 : 0;
        o.crawlSupported1 |= wallLeft ? 1 : 0;
        break;
    case 2: // left
        if (overlapsY && o.boxLeft > left && o.boxLeft < right) {
            o.crawlBlocked = 1;
            o.nextX = right + o.halfSizeX + gap;
        }
        o.crawlSupported0 |= floor ? 1 : 0;
        o.crawlSupported1 |= ceiling ? 1 : 0;
        break;
    default: // up
        if (overlapsX && o.boxTop > top && o.boxTop < bottom) {
            o.crawlBlocked = 1;
            o.nextY = bottom + o.halfSizeY + gap;
        }
        o.crawlSupported0 |= wallLeft ? 1 : 0;
        o.crawlSupported1 |= wallRight ? 1 : 0;
        break;
    }
    o.UpdateHitBox();
}

// ---- World collision ----------------------------------------------------------------------------

// Which faces of a block rectangle a solid chip or solid object covers (exact edges: tiles and
// boxes that sit on the same grid line).
BlockCover FindBlockNeighbours(const cEnemyObjectBase& asking, float top, float bottom, float left, float right)
{
    BlockCover n;
    const auto note = [&](float t, float b, float l, float r) {
        if (l == left && r == right) {
            n.above = n.above || b == top;
            n.below = n.below || t == bottom;
        }
        if (t == top && b == bottom) {
            n.left = n.left || r == left;
            n.right = n.right || l == right;
        }
    };
    CharacterManager& manager = g_CharacterManager;
    if (manager.broadPhase) {
        // A stack of blocks with one box is tested block after block: the answer is kept for as
        // long as no solid object moved, came or went.
        const std::uint64_t stamp = manager.objectGrid.MarkedStamp(asking);
        if (manager.blockCoverMemo.Find(top, bottom, left, right, stamp, n))
            return n;
        // Every face it notes touches the rectangle, and the order does not matter.
        std::vector<std::int32_t> near = manager.objectGrid.TakeScratch();
        manager.chipGrid.Query(top, bottom, left, right, near);
        for (const std::int32_t i : near) {
            const cMapHitObjectBase& c = *manager.chips[static_cast<std::size_t>(i)];
            if (c.kind == 2)
                note(c.top, c.bottom, c.left, c.right);
        }
        manager.objectGrid.QueryMarked(top, bottom, left, right, near);
        for (const std::int32_t i : near) {
            const cEnemyObjectBase& o = *manager.objects[static_cast<std::size_t>(i)];
            if (o.blockKind == 2)
                note(o.boxTop, o.boxBottom, o.boxLeft, o.boxRight);
        }
        manager.objectGrid.ReturnScratch(std::move(near));
        manager.blockCoverMemo.Keep(top, bottom, left, right, stamp, n);
    } else {
        for (std::size_t i = 0; i < manager.chips.size(); ++i) {
            const cMapHitObjectBase& c = *manager.chips[i];
            if (c.kind == 2)
                note(c.top, c.bottom, c.left, c.right);
        }
        for (std::size_t i = 0; i < manager.objects.size(); ++i) {
            const cEnemyObjectBase& o = *manager.objects[i];
            if (o.blockKind == 2)
                note(o.boxTop, o.boxBottom, o.boxLeft, o.boxRight);
        }
    }
    return n;
}

// A moving block takes a body along: its vertical motion (a rising block only lifts a body that
// is not jumping), its sideways motion unless a wall holds the body, and a push out of a wall.
void CarryBody(const cEnemyObjectBase& block, cPlayer& body, std::uint8_t& carried, bool freesEmbedded)
{
    const float v = block.fallSpeed;
    const float u = block.speed;
    const int heading = Brimel::SaturatingFloatToInt(block.direction);
    if (v > 0.0f) {
        if (!body.jumping && body.facingLock <= 70) {
            body.y += v;
            body.vy += v;
            carried = 1;
        }
    } else {
        if (body.jumping)
            body.vy += v;
        else
            body.y += v;
        carried = 1;
    }
    if (!body.wallContact) {
        body.x += Brimel::Cos16(heading) * u;
        carried = 1;
    }
    if (body.wallOnLeft || (freesEmbedded && body.embedded)) {
        body.embedded = 0;
        carried = 1;
        body.vx += Brimel::Cos16(heading) * u;
    }
    body.UpdateHitBox();
}

// The pushers among the circle grid's copies near (x, y), eight at a time with AVX2 where the
// processor has it: the whole count is compiled for it, so that the test runs inside the walk.
#if defined(__x86_64__)
__attribute__((target("avx2"), flatten)) CircleGrid::Tally CountPushersAvx2(CircleGrid& grid, float x, float y,
                                                                             float reach, const PushApart& pushes)
{
    return grid.CountAround(x, y, reach, [&pushes](const CircleGrid::Lanes& lanes) __attribute__((target("avx2"))) {
        return pushes.Avx2(lanes);
    });
}
#endif

CircleGrid::Tally CountPushers(CircleGrid& grid, float x, float y, float reach, const PushApart& pushes)
{
#if defined(__x86_64__)
    if (PushApart::Avx2Runs())
        return CountPushersAvx2(grid, x, y, reach, pushes);
#endif
    return grid.CountAround(x, y, reach, pushes);
}

} // namespace

void cEnemyObjectBase::CollideChipsNear()
{
    CharacterManager& manager = g_CharacterManager;
    const auto& chips = manager.chips;
    const auto blocks = [&](std::size_t i) { return chips[i]->kind == 2 || chips[i]->kind == 5; };
    std::size_t first = 0;
    while (first < chips.size() && !blocks(first))
        ++first;
    if (first == chips.size())
        return;
    std::size_t last = chips.size() - 1;
    while (!blocks(last))
        --last;

    // The first block is tested wherever it is: that test refreshes the box. After it, only a
    // block the box overlaps is tested, and the next one is always the first such block further
    // down the list than the last tested, asked again of the grid whenever a test moved the box.
    const auto test = [this](const cMapHitObjectBase& c) {
        CollideRect(c.top, c.bottom, c.left, c.right, c.kind, static_cast<std::uint8_t>(c.markA),
                    static_cast<std::uint8_t>(c.markB), 0.0f);
        UpdateHitBox();
    };
    test(*chips[first]);
    std::size_t tested = first;
    std::vector<std::int32_t> near = std::move(manager.nearScratch);
    std::size_t next = 0;
    bool ask = true;
    for (;;) {
        if (ask) {
            manager.chipGrid.Query(boxTop, boxBottom, boxLeft, boxRight, near);
            next = static_cast<std::size_t>(
                std::upper_bound(near.begin(), near.end(), static_cast<std::int32_t>(tested)) - near.begin());
            ask = false;
        }
        if (next == near.size())
            break;
        const auto i = static_cast<std::size_t>(near[next++]);
        const cMapHitObjectBase& c = *chips[i];
        if (!blocks(i) || !(c.right > boxLeft && boxRight > c.left && c.bottom > boxTop && boxBottom > c.top))
            continue;
        const float top = boxTop;
        const float bottom = boxBottom;
        const float left = boxLeft;
        const float right = boxRight;
        test(c);
        tested = i;
        ask = top != boxTop || bottom != boxBottom || left != boxLeft || right != boxRight;
    }
    manager.nearScratch = std::move(near);
    // The full scan ends on the last block: a block after the last one tested would have
    // cleared the flag.
    if (tested != last)
        landedThisTest = 0;
}

void cEnemyObjectBase::CollideObjectsNear()
{
    CharacterManager& manager = g_CharacterManager;
    // CollideObject acts on an object whose box meets this box, and on a block within 5 px
    // sideways at any height; with a block whose box does not meet, all it does is clear
    // landedThisTest and refresh the box. While the box is fresh (the refresh changes nothing)
    // and a chip test follows (the first one clears landedThisTest again before anything reads
    // it), such a call changes nothing, so only the objects meeting the box are asked of the grid
    // and called, in list order. Otherwise the grid's list of blocks goes with the answer.
    const auto& chips = manager.chips;
    const bool chipTestFollows = std::any_of(chips.begin(), chips.end(), [](const auto& c) {
        return c->kind == 2 || c->kind == 5;
    });
    const auto everyBlock = [&] {
        const auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
        const bool fresh = bits(boxTop) == bits(nextY - halfSizeY) && bits(boxBottom) == bits(nextY + halfSizeY)
            && bits(boxLeft) == bits(nextX - halfSizeX) && bits(boxRight) == bits(nextX + halfSizeX);
        return !(fresh && chipTestFollows);
    };
    // A call may move this object or others, or make new objects, so the grid is asked again,
    // for the objects after the one just called, whenever another object went to another cell,
    // this box left the rectangle asked about (the box and a margin, as boxes move a few pixels
    // a call) or the need for every block changed. The scratch is taken for the pass: a call
    // may start another.
    constexpr float kMargin = 8.0f;
    ObjectGrid& grid = manager.objectGrid;
    grid.Confirm(*this);
    std::vector<std::int32_t> near = grid.TakeScratch();
    std::int32_t called = -1;
    std::size_t next = 0;
    bool ask = true;
    bool wide = false;
    std::uint64_t version = 0;
    float top = 0.0f;
    float bottom = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
    // Without a ram no call hurts another object, so a call changes nothing but this one, and
    // only blocks and objects with a touch tag are called: the grid's answer can be those of
    // them that a box inside the rectangle would call.
    const bool quiet = ramming == 0;
    // Whether o's box meets a rectangle, and whether o blocks something there.
    const auto meets = [](const cEnemyObjectBase& o, float t, float b, float l, float r) {
        return l <= o.boxRight && o.boxLeft <= r && t <= o.boxBottom && o.boxTop <= b;
    };
    const auto blocks = [&](const cEnemyObjectBase& o, float t, float b, float l, float r) {
        return (o.blockKind == 2 || o.blockKind == 4 || o.blockKind == 5) && !(o.vulnerable && o.hp <= 0.0f)
            && (wide ? l <= o.boxRight + 5.0f && o.boxLeft <= r + 5.0f : meets(o, t, b, l, r));
    };
    const auto mayBeCalled = [&](const cEnemyObjectBase& o) {
        return o.id != id
            && ((o.active && o.touchTag != 0 && meets(o, top, bottom, left, right)) || blocks(o, top, bottom, left, right));
    };
    // Calls repeated from the memo write the box without telling the grid; it is told once, of
    // where the box ended, before anything asks it or makes a call.
    BlockCallMemo repeats;
    std::array<std::uint32_t, 4> told {};
    bool owed = false;
    const auto boxBits = [this] {
        const auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
        return std::array<std::uint32_t, 4> {bits(boxTop), bits(boxBottom), bits(boxLeft), bits(boxRight)};
    };
    const auto tell = [&] {
        if (owed && boxBits() != told)
            grid.Moved(*this);
        owed = false;
    };
    for (;;) {
        if (ask) {
            tell();
            wide = everyBlock();
            // The rectangle grows to take in the box where it went, so that a box pushed to and
            // fro between blocks (a stack of them on either side) is asked about once each way.
            const std::array<float, 4> box {boxTop - kMargin, boxBottom + kMargin, boxLeft - kMargin, boxRight + kMargin};
            const bool grow = called >= 0 && std::none_of(box.begin(), box.end(), [](float v) { return std::isnan(v); });
            top = grow ? std::min(top, box[0]) : box[0];
            bottom = grow ? std::max(bottom, box[1]) : box[1];
            left = grow ? std::min(left, box[2]) : box[2];
            right = grow ? std::max(right, box[3]) : box[3];
            if (quiet)
                grid.QueryMarkedWhere(top, bottom, left, right, near, [&](std::int32_t position) {
                    return mayBeCalled(*manager.objects[static_cast<std::size_t>(position)]);
                });
            else
                grid.Query(top, bottom, left, right, near);
            if (wide)
                grid.AddBlocks(near);
            version = grid.VersionBesides(*this);
            next = static_cast<std::size_t>(std::upper_bound(near.begin(), near.end(), called) - near.begin());
            ask = false;
        }
        if (next == near.size())
            break;
        const std::int32_t i = near[next++];
        cEnemyObjectBase& o = *manager.objects[static_cast<std::size_t>(i)];
        if (o.id == id)
            continue;
        // A touch without a ram or a tag leaves nothing behind.
        const bool felt = o.active && (ramming || o.touchTag != 0) && meets(o, boxTop, boxBottom, boxLeft, boxRight);
        if (!felt && !blocks(o, boxTop, boxBottom, boxLeft, boxRight))
            continue;
        bool repeated = false;
        if (felt) {
            tell();
            manager.current = &o;
            CollideObject();
            repeats.Forget();
        } else {
            // A block not felt: a call alike to one made before in this pass does what it did.
            const BlockCallMemo::Block block = BlockCallMemo::BlockOf(o);
            if (const BlockCallMemo::State* after = repeats.Find(block, *this)) {
                if (!owed)
                    told = boxBits();
                owed = true;
                repeated = true;
                BlockCallMemo::Restore(*this, *after);
            } else {
                tell();
                manager.current = &o;
                CollideObject();
                repeats.Keep(block, *this);
            }
        }
        called = i;
        // Negated so that a box gone NaN asks again.
        const bool inside = boxTop >= top && boxBottom <= bottom && boxLeft >= left && boxRight <= right;
        // A repeat changes nothing the grid files.
        ask = (!repeated && grid.VersionBesides(*this) != version) || !inside || wide != everyBlock();
    }
    tell();
    grid.ReturnScratch(std::move(near));
    if (!manager.objects.empty())
        manager.current = manager.objects.back().get();
}

void cEnemyObjectBase::CrawlOnChips()
{
    crawlBlocked = 0;
    crawlSupported0 = 0;
    crawlSupported1 = 0;
    MoveWithGravity();
    UpdateHitBox();
    CharacterManager& manager = g_CharacterManager;
    const auto crawlOnChip = [this](const cMapHitObjectBase& c) {
        if (c.kind == 2 || c.kind == 4 || c.kind == 5)
            CrawlAgainst(*this, c.top, c.bottom, c.left, c.right);
    };
    if (manager.broadPhase) {
        // A block changes the crawl only if it meets the box or lies within 5 px of the body's
        // committed place; otherwise the test just refreshes the box to what it is. A block that
        // stops the crawl moves the box, and the grids are asked again for the blocks after it.
        const float slack = 6.0f + (std::fabs(x) + std::fabs(y) + halfSizeX + halfSizeY) * 1.0e-5f;
        const auto reach = [&](auto ask) {
            const float top = y - halfSizeY;
            const float bottom = y + halfSizeY;
            const float left = x - halfSizeX;
            const float right = x + halfSizeX;
            ask(std::min({boxTop, boxBottom, top, bottom}) - slack, std::max({boxTop, boxBottom, top, bottom}) + slack,
                std::min({boxLeft, boxRight, left, right}) - slack, std::max({boxLeft, boxRight, left, right}) + slack);
        };
        const auto boxNow = [this] { return std::array<float, 4> {boxTop, boxBottom, boxLeft, boxRight}; };
        std::vector<std::int32_t> near;
        for (std::int32_t last = -1;;) {
            reach([&](float t, float b, float l, float r) { manager.chipGrid.Query(t, b, l, r, near); });
            const auto from = std::upper_bound(near.begin(), near.end(), last);
            const std::array<float, 4> before = boxNow();
            bool moved = false;
            for (auto at = from; at != near.end() && !moved; ++at) {
                crawlOnChip(*manager.chips[static_cast<std::size_t>(*at)]);
                last = *at;
                moved = boxNow() != before;
            }
            if (!moved)
                break;
        }
        for (std::int32_t last = -1;;) {
            reach([&](float t, float b, float l, float r) { manager.objectGrid.Query(t, b, l, r, near); });
            const auto from = std::upper_bound(near.begin(), near.end(), last);
            const std::array<float, 4> before = boxNow();
            bool moved = false;
            for (auto at = from; at != near.end() && !moved; ++at) {
                manager.current = manager.objects[static_cast<std::size_t>(*at)].get();
                CrawlOnObject();
                last = *at;
                moved = boxNow() != before;
            }
            if (!moved)
                break;
        }
        // The full pass leaves the cursor on the last object.
        if (!manager.objects.empty())
            manager.current = manager.objects.back().get();
    } else {
        for (std::size_t i = 0; i < manager.chips.size(); ++i)
            crawlOnChip(*manager.chips[i]);
        for (std::size_t i = 0; i < manager.objects.size(); ++i) {
            manager.current = manager.objects[i].get();
            CrawlOnObject();
        }
    }

    const bool senseOne = extra0 != 0.0f;
    const bool supported = senseOne ? crawlSupported1 != 0 : crawlSupported0 != 0;
    if (supported)
        extra1 = 0.0f;
    if (crawlBlocked) {
        angle = WrapAdd(angle, senseOne ? -0x4000 : 0x4000);
        if (!senseOne)
            extra1 = 0.0f;
    } else if (!supported && extra1 == 0.0f) {
        // Off the end of a face: turn round the edge once, then wait for support again.
        extra1 = 1.0f;
        angle = WrapAdd(angle, senseOne ? 0x4000 : -0x4000);
    }
    UpdateHitBox();
}

void cEnemyObjectBase::CrawlOnObject()
{
    const cEnemyObjectBase* o = g_CharacterManager.current;
    if (o && o->active && o->blockKind == 2)
        CrawlAgainst(*this, o->boxTop, o->boxBottom, o->boxLeft, o->boxRight);
}

void cEnemyObjectBase::ResetContactFlags()
{
    silentHits = 0;
    touchedTag = pendingTouchedTag;
    pendingTouchedTag = 0;
    contact = 0;
    contactWords = {};
    sideContact = 0;
    onGround = 0;
    landedByLandAt = 0;
    embedded = 0;
}

void cEnemyObjectBase::SeparateOverlaps()
{
    // Only an equal or heavier object pushes this one; a lighter one is pushed by it in its own
    // turn.
    if (!pushable)
        return;
    // Read from the circle grid's copies, which are the objects' own values: every write of them
    // goes to the grid.
    const PushApart pushes(CircleGrid::CircleOf(*this));
    // Every overlapping object draws a random number in turn, and the later of several decides
    // the push; only the last draw's number is read, so the earlier ones are skipped unread and
    // the push is worked out once, for the last object. Nothing here moves a centre or changes
    // an object, so the grid can count the overlapping objects itself.
    CharacterManager& manager = g_CharacterManager;
    const cEnemyObjectBase* pusher = nullptr;
    std::uint64_t draws = 0;
    if (manager.broadPhase) {
        const CircleGrid::Tally tally = CountPushers(manager.circleGrid, x, y, radius, pushes);
        draws = tally.count;
        if (tally.last >= 0)
            pusher = manager.objects[static_cast<std::size_t>(tally.last)].get();
    } else {
        for (const auto& o : manager.objects)
            if (pushes.Pushes(CircleGrid::CircleOf(*o))) {
                pusher = o.get();
                ++draws;
            }
    }
    if (!pusher)
        return;
    Brimel::RandSkip(draws - 1);
    // Away from the pusher, give or take 1000 units.
    const std::int32_t away = WrapAdd(Brimel::Atan2Float(pusher->x - x, pusher->y - y), RandBelow(2001) + 31768);
    knockback.base = 4.0f;
    knockback.speed = 4.0f;
    knockback.frames = 4;
    knockback.angle = away;
    knockback.lastAngle = away;
}

bool cEnemyObjectBase::IsEdgeAhead()
{
    if (speed == 0.0f)
        return true;
    const float cornerX = speed > 0.0f ? boxRight : boxLeft;
    const auto floorUnder = [&](const cMapHitObjectBase& c) {
        return (c.kind == 0 || c.kind == 7) && c.left <= cornerX && cornerX <= c.right && c.top == boxBottom;
    };
    CharacterManager& manager = g_CharacterManager;
    if (manager.broadPhase) {
        std::vector<std::int32_t> near = std::move(manager.nearScratch);
        manager.chipGrid.Query(boxBottom, boxBottom, cornerX, cornerX, near);
        const bool floor = std::any_of(near.begin(), near.end(), [&](std::int32_t i) {
            return floorUnder(*manager.chips[static_cast<std::size_t>(i)]);
        });
        manager.nearScratch = std::move(near);
        if (floor)
            return false;
    } else {
        for (std::size_t i = 0; i < manager.chips.size(); ++i)
            if (floorUnder(*manager.chips[i]))
                return false;
    }
    const auto floorAt = [&](const cEnemyObjectBase& o) {
        const bool floor = o.blockKind == 2 || o.blockKind == 4 || o.blockKind == 5 || o.actsAsFloor == 1;
        return floor && o.boxLeft <= cornerX && cornerX <= o.boxRight && std::fabs(o.boxTop - boxBottom) <= 2.0f;
    };
    if (manager.broadPhase) {
        // A floor's top lies within 2 px of the corner's height, so its box meets that band.
        std::vector<std::int32_t> near = std::move(manager.nearScratch);
        manager.objectGrid.Query(boxBottom - 2.0f, boxBottom + 2.0f, cornerX, cornerX, near);
        const bool floor = std::any_of(near.begin(), near.end(), [&](std::int32_t i) {
            return floorAt(*manager.objects[static_cast<std::size_t>(i)]);
        });
        manager.nearScratch = std::move(near);
        if (floor)
            return false;
    } else {
        for (std::size_t i = 0; i < manager.objects.size(); ++i)
            if (floorAt(*manager.objects[i]))
                return false;
    }
    return true;
}

void cEnemyObjectBase::CollideWorld()
{
    if (hp <= 0.0f && vulnerable == 1)
        return;
    CharacterManager& manager = g_CharacterManager;
    manager.blockCoverMemo.Open();
    // `current` is the shared cursor the object tests read; it is left on the last object.
    if (manager.broadPhase) {
        CollideObjectsNear();
    } else {
        for (std::size_t i = 0; i < manager.objects.size(); ++i) {
            manager.current = manager.objects[i].get();
            CollideObject();
        }
    }
    // Nearly every chip is nowhere near the object. Once a test has refreshed the box, the test of
    // a chip the box does not overlap would only clear landedThisTest and refresh the box to the
    // same values, so such chips skip the call (a stage holds thousands of chips).
    if (manager.broadPhase) {
        CollideChipsNear();
    } else {
        bool boxFresh = false;
        for (std::size_t i = 0; i < manager.chips.size(); ++i) {
            const cMapHitObjectBase& c = *manager.chips[i];
            if (c.kind != 2 && c.kind != 5)
                continue;
            if (boxFresh && !(c.right > boxLeft && boxRight > c.left && c.bottom > boxTop && boxBottom > c.top)) {
                landedThisTest = 0;
                continue;
            }
            CollideRect(c.top, c.bottom, c.left, c.right, c.kind, static_cast<std::uint8_t>(c.markA),
                        static_cast<std::uint8_t>(c.markB), 0.0f);
            UpdateHitBox();
            boxFresh = true;
        }
    }
    manager.blockCoverMemo.Close();

    const StagePlay& view = g_StagePlay;
    if (g_StageCamera.ScrollX > boxLeft && speed < 0.0f) {
        contact = 1;
        if (turnsAtWalls == 1) {
            speed = -speed;
            nextX = view.ViewLeft + halfSizeX + 5.0f;
        } else if (turnsAtViewSides == 1) {
            speed = -speed; // turns where it stands, without being pushed back into view
        } else {
            speed = 0.0f;
            nextX = view.ViewLeft + halfSizeX + 5.0f;
        }
    }
    if (boxRight > view.ViewRight && speed > 0.0f) {
        contact = 1;
        // 5 px back from where it stands, not from the view edge.
        nextX = boxRight - halfSizeX - 5.0f;
        speed = (turnsAtWalls == 1 || turnsAtViewSides == 1) ? -speed : 0.0f;
    }
    UpdateHitBox();
}

void cEnemyObjectBase::CollideObject()
{
    cEnemyObjectBase* o = g_CharacterManager.current;
    if (!o)
        return;
    if (o->active && o->id != id && boxLeft <= o->boxRight && o->boxLeft <= boxRight && boxTop <= o->boxBottom
        && o->boxTop <= boxBottom) {
        // An object flung by a knock-back hurts the first vulnerable object it runs into.
        if (ramming && o->vulnerable && o->hp >= 1.0f) {
            o->TakeDamage(mass * 10.0f, true);
            ramming = 0;
        }
        if (o->touchTag != 0)
            touchedTag = o->touchTag;
    }
    // A block stops others whether or not it runs this frame; a defeated one no longer does.
    const bool block = o->blockKind == 2 || o->blockKind == 4 || o->blockKind == 5;
    if (block && o->id != id && boxLeft <= o->boxRight + 5.0f && o->boxLeft <= boxRight + 5.0f
        && !(o->vulnerable && o->hp <= 0.0f))
        CollideRect(o->boxTop, o->boxBottom, o->boxLeft, o->boxRight, o->blockKind, 0, 0, o->fallSpeed);
}

void cEnemyObjectBase::LandAt(float landY)
{
    landedByLandAt = 1;
    fallSpeed = 0.0f;
    nextY = landY + 1.0f;
    SetHitBox(landY + 1.0f - halfSizeY, landY + 1.0f + halfSizeY, boxLeft, boxRight);
}

void cEnemyObjectBase::CarryPlayer()
{
    cPlayer& body = cPlayerObj;
    if (body.carried)
        return;
    CarryBody(*this, body, body.carried, true);
}

void cEnemyObjectBase::CarryDecoy()
{
    cDecoi& body = cDecoiObj;
    if (body.decoyCarried)
        return;
    CarryBody(*this, body, body.decoyCarried, false);
}

void cEnemyObjectBase::CollideRect(float top, float bottom, float left, float right, int blockKind,
                                   std::uint8_t blockMarkA, std::uint8_t blockMarkB, float blockVerticalSpeed)
{
    landedThisTest = 0;
    if (!(right > boxLeft && boxRight > left && bottom > boxTop && boxBottom > top)) {
        UpdateHitBox();
        return;
    }
    // Which faces of the block another solid block covers; worked out once, on first need.
    BlockCover neighbours;
    bool neighboursKnown = false;
    const auto cover = [&]() -> const BlockCover& {
        if (!neighboursKnown) {
            neighbours = FindBlockNeighbours(*this, top, bottom, left, right);
            neighboursKnown = true;
        }
        return neighbours;
    };

    // Deep inside a solid block: held where it was, and no other block moves it this frame.
    if ((blockKind == 2 || blockKind == 1) && top < y - 5.0f && bottom > y + 5.0f && left < x - 5.0f
        && right > x + 5.0f) {
        embedded = 1;
        nextX = x;
        nextY = y;
    }
    if (embedded) {
        UpdateHitBox();
        return;
    }

    const bool platform = blockKind == 5 && !ignoresKind5;
    bool landed = false;
    bool hitCeiling = false;
    if (blockKind == 2 || platform) {
        // Lands when its bottom came from above the block's top (3 px of slack, plus the
        // block's own fall this frame).
        if (top >= y + halfSizeY - (nextY - y) - 3.0f + blockVerticalSpeed && !cover().above) {
            onGround = 1;
            contact = 1;
            landedThisTest = 1;
            nextY = top - halfSizeY;
            if (fallSpeed >= 6.0f)
                cSEManager::Player(eSePlayer::BlockChakuchi).Play();
            fallSpeed = 0.0f;
            landed = true;
        }
    }
    if ((blockKind == 2 && !landed) || platform) {
        const bool overX = (left < nextX && nextX < right) || (left < x && x < right);
        if (overX && nextY - y < 0.0f && y > bottom && !cover().below) {
            contact = 1;
            landedThisTest = 1;
            const float below = bottom + halfSizeY + 4.0f;
            nextY = below;
            if (Brimel::Sin16(knockback.angle) * knockback.speed < 0.0f)
                knockback.speed = 0.0f;
            fallSpeed = 0.0f;
            // boxTop is still the box from before this test.
            if (bottom > (below - y) + boxTop - 10.0f)
                nextY = below + 15.0f;
            hitCeiling = true;
        }
    }
    if (blockKind == 2 && !landed && !hitCeiling && !ignoresKind5) {
        const float committedTop = y - halfSizeY;
        const float committedBottom = y + halfSizeY;
        const bool side = (committedBottom > top && top > committedTop)
            || (committedBottom >= bottom && bottom >= committedTop)
            || (committedTop >= top && bottom >= committedBottom);
        // A marked block (a gimmick's own tile) stops nothing sideways.
        if (side && blockMarkA == 0 && blockMarkB == 0) {
            sideContact = 1;
            const float mid = (left + right) * 0.5f;
            if (mid > x) {
                if (Brimel::Cos16(knockback.angle) * knockback.speed > 0.0f)
                    knockback.speed = 0.0f;
                if (!cover().left) {
                    contact = 1;
                    landedThisTest = 1;
                    if (turnsAtWalls == 1)
                        speed = -speed;
                    nextX = left - halfSizeX;
                }
            } else if (mid < x) {
                if (Brimel::Cos16(knockback.angle) * knockback.speed < 0.0f)
                    knockback.speed = 0.0f;
                if (!cover().right) {
                    contact = 1;
                    landedThisTest = 1;
                    if (turnsAtWalls == 1)
                        speed = -speed;
                    nextX = right + halfSizeX;
                }
            }
        }
    }
    UpdateHitBox();
}

bool cEnemyObjectBase::ShapeHit(float sx, float sy, float sr) const
{
    if (rotatedBoxHitTest) {
        // The shot's centre turned into the box's own frame, then the nearest point of the box.
        const int back = static_cast<int>(0u - static_cast<std::uint32_t>(angle));
        const float dx = sx - x;
        const float dy = sy - y;
        const float c = Brimel::Cos16(back);
        const float s = Brimel::Sin16(back);
        const float tx = x + dx * c - dy * s;
        const float ty = y + dx * s + dy * c;
        const float nearX = std::max(x - halfSizeX, std::min(tx, x + halfSizeX));
        const float nearY = std::max(y - halfSizeY, std::min(ty, y + halfSizeY));
        return CharacterManager::Distance(tx, ty, nearX, nearY) <= sr;
    }
    if (boxHitTest)
        return boxLeft < sx + sr && sx - sr < boxRight && boxTop < sy + sr && sy - sr < boxBottom;
    return CharacterManager::Distance(x, y, sx, sy) <= sr + radius;
}
