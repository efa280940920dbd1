// The stage scene's rotation and area scroll (states Rotate and AreaScroll): the turn of every
// chip, object, coin and body about the view's centre with the exact placement at its end, and
// the one-area slide of the view. It moves what the world owns; it creates and deletes nothing.
#include "scenes/cStageScene.hpp"

#include "actors/bodies/StageBodies.hpp"
#include "actors/collectibles/Coin.hpp"
#include "brimel/math/Angle.hpp"
#include "brimel/math/SaturatingCast.hpp"
#include "platform/Log.hpp"
#include "world/CharacterManager.hpp"
#include "world/cStageCamera.hpp"
#include "world/cStageWorld.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

constexpr std::int32_t kStepAngle = 256; // one turning frame; 64 make a quarter turn
constexpr std::int32_t kQuarterSteps = 64;
constexpr float kHalfView = 240.0f;

// Kinds the rotation treats apart: the vertical loop zone stays at the view's bottom edge, and
// the scroll switches keep driving the view while the rotation waits for it.
constexpr std::int32_t kLoopZoneV = 99;
constexpr std::int32_t kScrollSwitch = 137;
constexpr std::int32_t kScrollSwitchBlock = 100;

// The area scroll's frames of acceleration by axis, and the body's drift while the view slides.
constexpr std::int32_t kAreaAccelFramesX = 12;
constexpr std::int32_t kAreaAccelFramesY = 8;
constexpr float kAreaBodyDriftX = 1.6f;
constexpr float kAreaBodyDriftY = 1.4f;
constexpr float kAreaWidth = 1920.0f;
constexpr float kAreaHeight = 1080.0f;
constexpr float kAreaEaseX = 240.0f;
constexpr float kAreaEaseY = 200.0f;

std::int32_t WrapAdd(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// Which quarter turn the whole rotation makes (0 to 3), from its total angle taken modulo a
// full turn: 256 steps end where they began.
int QuarterOf(std::int64_t total)
{
    const std::int64_t turn = ((total % 0x10000) + 0x10000) % 0x10000;
    return static_cast<int>(((turn + 0x2000) / 0x4000) % 4);
}

// Where an item at whole-pixel offset (dx, dy) from the centre ends after `quarter` quarter
// turns toward +y.
std::pair<float, float> TurnedTarget(float cx, float cy, float dx, float dy, int quarter)
{
    switch (quarter) {
    case 1: return {cx - dy, cy + dx};
    case 2: return {cx - dx, cy - dy};
    case 3: return {cx + dy, cy - dx};
    default: return {cx + dx, cy + dy};
    }
}

// One turning frame of one item: its target on the first frame, then a step of b along the circle
// about the centre.
struct Turn
{
    float cx;
    float cy;
    std::int32_t b;
    int quarter;

    void operator()(float& x, float& y, float& targetX, float& targetY, std::uint8_t& targetSet) const
    {
        const float dx = x - cx;
        const float dy = y - cy;
        if (!targetSet) {
            const auto [tx, ty] = TurnedTarget(cx, cy, std::trunc(dx), std::trunc(dy), quarter);
            targetX = tx;
            targetY = ty;
            targetSet = 1;
        }
        const float r = std::sqrt(dx * dx + dy * dy);
        const std::int32_t a = Brimel::Atan2Float(dx, dy);
        const std::int32_t ab = WrapAdd(a, b);
        x += r * Brimel::Cos16(ab) - r * Brimel::Cos16(a);
        y += r * Brimel::Sin16(ab) - r * Brimel::Sin16(a);
    }
};

void TurnBody(cPlayer& body, const Turn& turn)
{
    turn(body.x, body.y, body.rotationTargetX, body.rotationTargetY, body.rotationTargetSet);
    // Drawn where the turn carries it: the body is drawn at its committed position.
    body.committedX = body.x;
    body.committedY = body.y;
}

void PlaceBody(cPlayer& body)
{
    if (body.rotationTargetSet)
        body.Teleport(body.rotationTargetX, body.rotationTargetY);
}

} // namespace

void cStageScene::SetRotateDistances()
{
    const cStageWorld& world = g_StageWorld;
    const float cx = g_StageCamera.ScrollX + kHalfView;
    const float cy = g_StageCamera.ScrollY + kHalfView;
    RotateDistances = {.left = cx - world.loopLeft,
                       .right = cx - world.loopRight,
                       .top = cy - world.loopTop,
                       .bottom = cy - world.loopBottom};
}

std::int32_t cStageScene::RoundRotateSteps(std::int32_t steps)
{
    if (steps % kQuarterSteps == 0)
        return steps;
    const std::int64_t rounded =
        std::max<std::int64_t>(kQuarterSteps, (static_cast<std::int64_t>(steps) + kQuarterSteps / 2) / kQuarterSteps
                                                  * kQuarterSteps);
    const std::int32_t result = rounded > 0x7FFFFFC0 ? 0x7FFFFFC0 : static_cast<std::int32_t>(rounded);
    platform::Log::Printf("rotation switch: %d steps is not a whole number of quarter turns; turning %d", steps,
                          result);
    return result;
}

void cStageScene::Rotate()
{
    // A switch of no steps turns nothing and must not hold the stage.
    if (RotateSteps < 1) {
        State = StageSceneState::Play;
        return;
    }

    cStageCamera& camera = g_StageCamera;
    CharacterManager& manager = g_CharacterManager;
    // A scroll switch may still be carrying the view between grid lines: let it run, without
    // turning, until the view rests on the grid.
    const bool offGrid = !cStageCamera::IsOnGrid(camera.ScrollX) || !cStageCamera::IsOnGrid(camera.ScrollY);
    if (offGrid && (camera.VelocityX != 0.0f || camera.VelocityY != 0.0f)) {
        camera.VelocityX = 0.0f;
        camera.VelocityY = 0.0f;
        for (std::size_t i = 0; i < manager.objects.size(); ++i) {
            cEnemyObjectBase& o = *manager.objects[i];
            if (o.removed || (o.kind != kScrollSwitch && o.kind != kScrollSwitchBlock))
                continue;
            manager.current = &o;
            o.Update();
        }
        camera.Scroll();
        return;
    }

    const std::int32_t b = RotateClockwise == 1 ? -kStepAngle : kStepAngle;
    // The steps left name the whole turn on the first step, which is when the targets are set.
    const Turn turn {.cx = camera.ScrollX + kHalfView,
                     .cy = camera.ScrollY + kHalfView,
                     .b = b,
                     .quarter = QuarterOf(static_cast<std::int64_t>(RotateSteps) * b)};
    if (!RotateTurning) {
        // The loop bounds turn about the centre the stage turns on, which is where the view
        // rests now; it may have moved since the switch fired.
        SetRotateDistances();
        RotateTurning = true;
    }

    manager.chipBoxesAskew = true;
    for (const auto& chip : manager.chips) {
        cMapHitObjectBase& c = *chip;
        turn(c.x, c.y, c.rotationTargetX, c.rotationTargetY, c.rotationTargetSet);
        c.rotation = WrapAdd(c.rotation, b);
    }
    const auto turnObject = [&](cEnemyObjectBase& o) {
        // The centre is turned in place and written back, so that the circle grid hears of it.
        float cx = o.x;
        float cy = o.y;
        turn(cx, cy, o.rotationTargetX, o.rotationTargetY, o.rotationTargetSet);
        o.x = cx;
        o.y = cy;
        if (o.turnsWithStage) {
            o.angle = WrapAdd(o.angle, b);
            o.spin = WrapAdd(o.spin, b);
        }
    };
    for (const auto& object : manager.objects)
        if (!object->removed && object->kind != kLoopZoneV)
            turnObject(*object);
    for (const auto& coin : manager.coins)
        turnObject(*coin);
    ForEachBodyInPlay([&turn](cPlayer& body) { TurnBody(body, turn); });

    StageAngle = WrapAdd(StageAngle, b);
    --RotateSteps;
    if (RotateSteps > 0)
        return;

    // The end: everything on its exact turned place.
    State = StageSceneState::Play;
    cStageWorld& world = g_StageWorld;
    world.collisionGrid.fill(0);
    ForEachBody(PlaceBody);
    StageAngle = static_cast<std::int32_t>(static_cast<std::uint32_t>(StageAngle) & 0xFFFFu);

    const float cx = turn.cx;
    const float cy = turn.cy;
    const RotationDistances& d = RotateDistances;
    const int quarter = QuarterOf(StageAngle);
    const bool sizeSwaps = quarter == 1 || quarter == 3;
    switch (quarter) {
    case 1:
        world.loopTop = cy - d.left;
        world.loopBottom = cy - d.right;
        world.loopLeft = cx + d.bottom;
        world.loopRight = cx + d.top;
        break;
    case 2:
        world.loopTop = cy + d.bottom;
        world.loopBottom = cy + d.top;
        world.loopLeft = cx + d.right;
        world.loopRight = cx + d.left;
        break;
    case 3:
        world.loopTop = cy + d.right;
        world.loopBottom = cy + d.left;
        world.loopLeft = cx - d.top;
        world.loopRight = cx - d.bottom;
        break;
    default:
        world.loopTop = cy - d.top;
        world.loopBottom = cy - d.bottom;
        world.loopLeft = cx - d.left;
        world.loopRight = cx - d.right;
        break;
    }
    if (sizeSwaps) {
        std::swap(world.mapWidth, world.mapHeight);
        std::swap(world.mapWidthF, world.mapHeightF);
        std::swap(world.columns, world.rows);
    }

    for (const auto& chip : manager.chips) {
        cMapHitObjectBase& c = *chip;
        if (c.rotationTargetSet)
            c.SetPosition(std::trunc(c.rotationTargetX), std::trunc(c.rotationTargetY));
        c.rotationTargetSet = 0;
    }
    manager.chipBoxesAskew = false;
    const auto placeObject = [](cEnemyObjectBase& o) {
        if (o.rotationTargetSet)
            o.SetPosition(o.rotationTargetX, o.rotationTargetY);
        o.rotationTargetSet = 0;
    };
    for (const auto& object : manager.objects) {
        cEnemyObjectBase& o = *object;
        if (o.removed)
            continue;
        if (o.kind != kLoopZoneV)
            placeObject(o);
        // Only a quarter turn swaps the map's width and height, and with them every box.
        if (sizeSwaps && o.halfSizeX != o.halfSizeY) {
            std::swap(o.halfSizeX, o.halfSizeY);
            o.UpdateHitBox();
        }
    }
    for (const auto& coin : manager.coins)
        placeObject(*coin);

    StageAngle = 0;
    RotateTurning = false;
}

void cStageScene::AreaScroll()
{
    cStageCamera& camera = g_StageCamera;
    cPlayer& body = cPlayerObj;
    const std::int32_t direction = camera.AreaScrollDirection;
    ++WipeFrames;
    if (WipeFrames == 1) {
        camera.AreaScrollSpeed = 1.0f;
        camera.TargetX = 0.0f;
        camera.TargetY = 0.0f;
        camera.AreaScrollStartX = Brimel::SaturatingFloatToInt(body.x);
        camera.AreaScrollStartY = Brimel::SaturatingFloatToInt(body.y);
    }
    const bool horizontal = direction == 4 || direction == 6;
    if (WipeFrames <= (horizontal ? kAreaAccelFramesX : kAreaAccelFramesY))
        camera.AreaScrollSpeed += 2.0f;

    float& speed = camera.AreaScrollSpeed;
    const float width = static_cast<float>(g_StageWorld.mapWidth);
    const float height = static_cast<float>(g_StageWorld.mapHeight);
    bool ended = true;
    float endX = camera.ScrollX;
    float endY = camera.ScrollY;
    // Each direction eases off over its last stretch and stops on its area's edge.
    switch (direction) {
    case 4:
        camera.ScrollX -= speed;
        camera.TargetX -= speed;
        body.x -= kAreaBodyDriftX;
        body.committedX -= kAreaBodyDriftX;
        if (camera.TargetX <= width - kAreaWidth + kAreaEaseX && speed >= 4.0f)
            speed -= 2.0f;
        ended = camera.TargetX <= width - kAreaWidth;
        if (ended)
            camera.TargetX = endX = width - kAreaWidth;
        break;
    case 6:
        camera.ScrollX += speed;
        camera.TargetX += speed;
        body.x += kAreaBodyDriftX;
        body.committedX += kAreaBodyDriftX;
        if (camera.TargetX >= -kAreaEaseX && speed >= 4.0f)
            speed -= 2.0f;
        ended = camera.TargetX >= 0.0f;
        if (ended)
            camera.TargetX = endX = 0.0f;
        break;
    case 8:
        camera.ScrollY -= speed;
        camera.TargetY -= speed;
        body.y -= kAreaBodyDriftY;
        body.committedY -= kAreaBodyDriftY;
        if (camera.TargetY <= height - kAreaHeight + kAreaEaseY && speed >= 4.0f)
            speed -= 2.0f;
        ended = camera.TargetY <= height - kAreaHeight;
        if (ended)
            camera.TargetY = endY = height - kAreaHeight;
        break;
    case 2:
        camera.ScrollY += speed;
        camera.TargetY += speed;
        body.y += kAreaBodyDriftY;
        body.committedY += kAreaBodyDriftY;
        if (camera.TargetY >= -kAreaEaseY && speed >= 4.0f)
            speed -= 2.0f;
        ended = camera.TargetY >= 0.0f;
        if (ended)
            camera.TargetY = endY = 0.0f;
        break;
    default: // no direction to slide in: the view stays
        break;
    }
    if (!ended)
        return;

    WipeFrames = 0;
    State = StageSceneState::Play;
    camera.VelocityX = 0.0f;
    camera.VelocityY = 0.0f;
    ForEachBody([](cPlayer& b) {
        b.rotationTargetX = 0.0f;
        b.rotationTargetY = 0.0f;
        b.rotationTargetSet = 0;
    });
    body.Teleport(static_cast<float>(camera.AreaScrollStartX), static_cast<float>(camera.AreaScrollStartY));
    camera.ScrollX = endX < 0.0f ? 0.0f : endX;
    camera.ScrollY = endY < 0.0f ? 0.0f : endY;
}
