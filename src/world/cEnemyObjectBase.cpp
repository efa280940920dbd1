#include "world/cEnemyObjectBase.hpp"

#include "actors/cBinarySlime.hpp"
#include "actors/cDecoi.hpp"
#include "actors/cPlayer.hpp"
#include "brimel/math/Angle.hpp"
#include "brimel/math/SaturatingCast.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/MakeArgb.hpp"
#include "scenes/cStageCamera.hpp"
#include "scenes/cStageScene.hpp"
#include "world/cStageWorld.hpp"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// 32-bit angle arithmetic wraps like the hardware's, without signed overflow.
std::int32_t WrapAdd(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// The flip the body helpers give a sprite by its direction: variants 0 and 1 face one way.
bool FacesFirstWay(std::int32_t variant)
{
    const std::int32_t v = variant % 4;
    return v == 0 || v == 1;
}

} // namespace

cEnemyObjectBase::cEnemyObjectBase() { recentHitters.fill(-1); }

cEnemyObjectBase::~cEnemyObjectBase() = default;

void cEnemyObjectBase::PlaceAtSpawnCell()
{
    SetPosition(g_StageWorld.spawnCellX * 64.0f + 32.0f, g_StageWorld.spawnCellY * 64.0f + 32.0f);
}

void cEnemyObjectBase::KnockbackStep()
{
    if (knockbackFrames >= 1) {
        --knockbackFrames;
        if (knockbackDecay > 0.0f) {
            knockbackSpeed -= knockbackDecay;
            if (knockbackSpeed <= 0.0f)
                knockbackSpeed = 0.0f;
            else if (knockbackSpeed >= 20.0f)
                knockbackSpeed = 20.0f;
        }
        nextX += knockbackSpeed * Brimel::Cos16(knockbackAngle);
        nextY += knockbackSpeed * Brimel::Sin16(knockbackAngle);
    } else {
        ramming = 0;
        knockbackSpeed = 0.0f;
    }
    UpdateHitBox();
}

void cEnemyObjectBase::Action() { UpdateHitBox(); }

void cEnemyObjectBase::PostUpdate()
{
    if (holdTimer <= 0) {
        if (invincibleTimer > 0) {
            --invincibleTimer;
            if (alwaysDrawn >= 1 && invincibleTimer > 0)
                invincibleTimer -= 2;
        }

        if (height >= 4000.0f)
            heightSpeed = -30.0f;
        height += heightSpeed;
        if (height <= 0.0f)
            height = 0.0f;

        if (positionLocked) {
            nextX = x;
            nextY = y;
        } else {
            x = nextX;
            y = nextY;
        }

        if (!colourLocked) {
            // A channel lit by a hit fades back and settles alternating between 64 and 65.
            for (std::int32_t* channel : {&red, &green, &blue}) {
                if (*channel > 150)
                    *channel -= 5;
                if (*channel > 64)
                    *channel -= 2;
                if (*channel <= 64)
                    *channel += 1;
            }
            // The gauge sinks toward hp, faster the further above it stands; each test sees the
            // value the one before left.
            if (hpGauge > hp)
                hpGauge -= 0.015f;
            if (hpGauge + 20.0f > hp)
                hpGauge -= 0.05f;
            if (hpGauge + 100.0f > hp)
                hpGauge -= 0.1f;
            if (hpGauge + 200.0f > hp)
                hpGauge -= 0.1f;
            if (hp >= hpGauge)
                hpGauge = hp;
        }
    }

    if (hp <= 0.0f && persistent != 1) {
        if (gate == 1)
            DefeatAndRespawn();
        else if (defeatStyle == 1)
            DefeatFalling();
        else if (defeatStyle == 2)
            DefeatWithDrops();
        else
            Defeat();
    }

    if (angle <= -0x10000)
        angle += 0x10000;
    else if (angle >= 0x10000)
        angle -= 0x10000;
    else if (angle < 0)
        angle += 0x10000;

    if (shakeFrames > 0) {
        --shakeFrames;
        shakeX += shakeAmplitude * Brimel::Cos16(shakeAngle);
        shakeY += shakeAmplitude * Brimel::Sin16(shakeAngle) * 0.2f;
        shakeAngle = WrapAdd(shakeAngle, 0x8000);
        if (shakeX >= 15.0f)
            shakeX -= 1.0f;
        if (shakeX <= -15.0f)
            shakeX += 1.0f;
        if (shakeY >= 5.0f)
            shakeY -= 1.0f;
        if (shakeY <= -5.0f)
            shakeY += 1.0f;
    }
    if (shakeFrames == 0) {
        shakeX = 0.0f;
        shakeY = 0.0f;
    }
}

void cEnemyObjectBase::MoveBySpeed()
{
    nextX += speed;
    UpdateHitBox();
}

void cEnemyObjectBase::MoveWithGravity()
{
    nextX += speed;
    if (fallSpeed <= 10.0f)
        fallSpeed += 0.2f;
    nextY += fallSpeed;
    UpdateHitBox();
}

void cEnemyObjectBase::OscillateX(float)
{
    // Extension point: filled by the map-object movement work.
}

void cEnemyObjectBase::OscillateY(float)
{
    // Extension point: filled by the map-object movement work.
}

void cEnemyObjectBase::MoveAlongAngle()
{
    nextX += speed * Brimel::Cos16(angle);
    nextY += speed * Brimel::Sin16(angle);
    UpdateHitBox();
}

void cEnemyObjectBase::MoveSlant()
{
    nextX += speed;
    nextY += std::fabs(speed) * Brimel::Sin16(angle);
    UpdateHitBox();
}

void cEnemyObjectBase::MoveBounceInView()
{
    // Extension point: filled by the map-object movement work.
}

void cEnemyObjectBase::HomeOnPlayer(int)
{
    // Extension point: filled by the map-object movement work.
}

void cEnemyObjectBase::MoveAndTurn(int turnStep)
{
    if (height <= 0.0f) {
        nextX += speed * Brimel::Cos16(angle);
        nextY += speed * Brimel::Sin16(angle);
        angle = WrapAdd(angle, turnStep);
    }
    UpdateHitBox();
}

void cEnemyObjectBase::MoveByVelocity()
{
    nextX += speed;
    nextY += fallSpeed;
    UpdateHitBox();
}

void cEnemyObjectBase::RefreshHitBox() { UpdateHitBox(); }

void cEnemyObjectBase::Defeat()
{
    // Extension point: filled by the map-object damage work (burst, coins, removal).
}

void cEnemyObjectBase::DefeatAndRespawn()
{
    // Extension point: filled by the map-object damage work.
}

void cEnemyObjectBase::DefeatFalling()
{
    // Extension point: filled by the map-object damage work.
}

void cEnemyObjectBase::DefeatWithDrops()
{
    // Extension point: filled by the map-object damage work.
}

void cEnemyObjectBase::SeekKind12()
{
    // Extension point: filled by the map-object movement work.
}

void cEnemyObjectBase::CrawlOnChips()
{
    // Extension point: filled by the map-object movement work.
}

void cEnemyObjectBase::CrawlOnObject()
{
    // Extension point: filled by the map-object movement work.
}

void cEnemyObjectBase::MoveOnGround()
{
    if (height <= 0.0f) {
        nextX += speed * Brimel::Cos16(angle);
        nextY += speed * Brimel::Sin16(angle);
    }
    UpdateHitBox();
}

void cEnemyObjectBase::DriftWithScroll()
{
    nextX += g_StageCamera.VelocityX;
    nextY += g_StageCamera.VelocityY;
    UpdateHitBox();
}

void cEnemyObjectBase::MoveToPoint(float, float, float)
{
    // Extension point: filled by the map-object movement work.
}

void cEnemyObjectBase::RandomWalk()
{
    // Extension point: filled by the map-object movement work (it draws random numbers, whose
    // order belongs with the rest of that work).
}

void cEnemyObjectBase::ChargeAndReturn(int, float)
{
    // Extension point: filled by the map-object movement work.
}

void cEnemyObjectBase::Charge(int, float)
{
    // Extension point: filled by the map-object movement work.
}

void cEnemyObjectBase::CastAtPlayer()
{
    // Extension point: filled by the map-object movement work.
}

void cEnemyObjectBase::SetColor(int r, int g, int b)
{
    red = r;
    green = g;
    blue = b;
}

void cEnemyObjectBase::Update()
{
    contact = 0;
    if (hp > 0.0f && (vulnerable || shotTarget)) {
        HitByPlayerBullets();
        AfterShotTest();
    }
    if (noWorldCollision == 0 && hp > 0.0f && !removed)
        CollideWorld();
    SeparateOverlaps();
}

void cEnemyObjectBase::ResetContactFlags()
{
    silentHits = 0;
    touchedTag = 0;
    contact = 0;
    contactWords = {};
    sideContact = 0;
    onGround = 0;
    landedByLandAt = 0;
    embedded = 0;
}

void cEnemyObjectBase::SeparateOverlaps()
{
    // Extension point: filled by the map-object collision work.
}

void cEnemyObjectBase::HitByPlayerBullets()
{
    // Extension point: filled by the map-object damage work.
}

void cEnemyObjectBase::HitByEnemyBullets()
{
    // Extension point: filled by the map-object damage work.
}

bool cEnemyObjectBase::IsEdgeAhead()
{
    // Extension point: filled by the map-object collision work.
    return false;
}

void cEnemyObjectBase::DrawShadow(float s)
{
    DrawCellBySlot(kShadowSheet, 0, x - g_StageCamera.ScrollX, y - g_StageCamera.ScrollY - height, kShadowPriority, 0,
                   1, 0.5f, 0.5f, s, s, 0x1E40402Cu, true);
}

void cEnemyObjectBase::SetFacingSprite(int group)
{
    if (group == 0)
        variant = variant % 4;
    else if (group == 12)
        variant = 12 + variant % 4;
}

float cEnemyObjectBase::DistanceToCharacter(int which)
{
    // "Far": an object more than 120 px outside the view, a body it cannot see.
    constexpr float kFar = 999.0f;
    constexpr float kBand = 120.0f;
    const float sx = g_StageCamera.ScrollX;
    const float sy = g_StageCamera.ScrollY;
    if (!(x + halfSizeX > sx - kBand && x - halfSizeX < sx + 480.0f + kBand && y + halfSizeY > sy - kBand
          && y - halfSizeY < sy + 480.0f + kBand))
        return kFar;
    // Each body is measured where it stood at the end of the last frame, at its hit centre.
    const auto to = [this](const cPlayer& body) {
        const float dx = x - body.committedX;
        const float dy = y - (body.committedY + static_cast<float>(body.hitCentreOffsetY));
        return std::sqrt(dx * dx + dy * dy);
    };
    switch (which) {
    case 0:
        return to(cPlayerObj);
    case 1: {
        const cDecoi& decoy = cDecoiObj;
        // Not out, flying back, or never placed.
        if (!decoy.active || decoy.decoyMode == 4 || (decoy.committedX == 0.0f && decoy.committedY == 0.0f))
            return kFar;
        return to(decoy);
    }
    case 2:
        // The mirrored body is measured too, so round harm reaches it as it reaches the others.
        return to(cBinarySlimeObj);
    default:
        return kFar;
    }
}

float cEnemyObjectBase::HorizontalDistanceToPlayer()
{
    // Extension point: filled by the map-object movement work.
    return 9999.0f;
}

float cEnemyObjectBase::VerticalDistanceToPlayer()
{
    // Extension point: filled by the map-object movement work.
    return 9999.0f;
}

bool cEnemyObjectBase::IsAlignedWithPlayer(int)
{
    // Extension point: filled by the map-object movement work.
    return false;
}

bool cEnemyObjectBase::IsRightOfPlayer() { return nextX > cPlayerObj.x; }

bool cEnemyObjectBase::IsBelowPlayer() { return nextY > cPlayerObj.y; }

int cEnemyObjectBase::AngleToPlayer(int)
{
    return Brimel::Atan2Float(cPlayerObj.committedX - x,
                              cPlayerObj.committedY + static_cast<float>(cPlayerObj.hitCentreOffsetY) - y);
}

void cEnemyObjectBase::CollideWorld()
{
    // Extension point: filled by the map-object collision work.
}

void cEnemyObjectBase::CollideObject()
{
    // Extension point: filled by the map-object collision work.
}

void cEnemyObjectBase::LandAt(float landY)
{
    landedByLandAt = 1;
    fallSpeed = 0.0f;
    nextY = landY + 1.0f;
    boxTop = landY + 1.0f - halfSizeY;
    boxBottom = landY + 1.0f + halfSizeY;
}

void cEnemyObjectBase::UpdateHitBox()
{
    boxTop = nextY - halfSizeY;
    boxBottom = nextY + halfSizeY;
    boxLeft = nextX - halfSizeX;
    boxRight = nextX + halfSizeX;
}

void cEnemyObjectBase::TakeDamage(float, bool)
{
    // Extension point: filled by the map-object damage work.
}

void cEnemyObjectBase::DrawBody(int sheet)
{
    if (g_StageScene.State == StageSceneState::Play) {
        dstRect.x += shakeX;
        dstRect.y += shakeY;
    }
    DrawRectBySlot(sheet, srcRect.x, srcRect.y, srcRect.w, srcRect.h, dstRect.x, dstRect.y, dstRect.w, dstRect.h,
                   kBodyPriority, 0, 0.5f, 0.5f, MakeArgb(255, red, green, blue), FacesFirstWay(variant) ? 1 : 0);
    // The shadow: the same picture squashed below the body.
    dstRect.y += halfSizeY * 1.7f;
    dstRect.h *= 0.3f;
    DrawRectBySlot(sheet, srcRect.x, srcRect.y, srcRect.w, srcRect.h, dstRect.x, dstRect.y, dstRect.w, dstRect.h,
                   kShadowPriority, 0, 0.5f, 0.5f, 0x32000000u, 2);
}

void cEnemyObjectBase::DrawSpriteRow(int sheet)
{
    const float screenX = x - g_StageCamera.ScrollX + drawOffsetX + shakeX;
    const float screenY = y - g_StageCamera.ScrollY + drawOffsetY + shakeY - height;
    DrawCellBySlot(sheet, cell, screenX, screenY, kBodyPriority, 0, FacesFirstWay(variant) ? 0 : 1, 0.5f, 0.5f, scale,
                   scale, MakeArgb(alpha, red, green, blue), true);
    int cellWidth = 0;
    int cellHeight = 0;
    GetSpriteCellSize(sheet, cellWidth, cellHeight, cell);
    // The shadow sits on the ground below the sprite, whatever its height.
    const float shadowY =
        (static_cast<float>(cellHeight) + drawOffsetY) * scale * 0.5f + (y - g_StageCamera.ScrollY) + shakeY;
    DrawCellBySlot(sheet, cell, screenX, shadowY, kShadowPriority, 0, 2, 0.5f, 0.5f, scale, scale * 0.3f, 0x32000000u,
                   true);
}

void cEnemyObjectBase::DrawBalloon()
{
    if (balloonCell < 1)
        return;
    ++balloonFrames;
    scale = 2.0f;
    if (balloonFrames <= 5) {
        balloonAlpha += 44;
        if (balloonAlpha > 255)
            balloonAlpha = 255;
    }
    const float screenX = x - g_StageCamera.ScrollX;
    const std::uint32_t colour = MakeArgb(balloonAlpha, red, green, blue);
    DrawCellBySlot(kBalloonSheet, 0, screenX, boxTop - g_StageCamera.ScrollY - 25.0f, kBalloonPriority, 0, 0, 0.5f,
                   0.5f, 2.0f, 2.0f, colour, true);
    DrawCellBySlot(kBalloonSheet, balloonCell, screenX, boxTop - g_StageCamera.ScrollY - 28.0f, kBalloonIconPriority,
                   0, 0, 0.5f, 0.5f, scale, scale, colour, true);
    if (balloonFrames >= 30) {
        balloonAlpha -= 50;
        if (balloonAlpha <= 0) {
            balloonAlpha = 0;
            ShowBalloon(0);
        }
    }
}

void cEnemyObjectBase::ShowBalloon(int balloon)
{
    balloonAlpha = 100;
    balloonFrames = 0;
    balloonCell = balloon;
}

void cEnemyObjectBase::SetPosition(float px, float py)
{
    nextX = px;
    nextY = py;
    x = px;
    y = py;
    spawnX = px;
    spawnY = py;
    reserved12 = {};
    tileColumn = Brimel::SaturatingFloatToInt((px - 16.0f) * 0.03125f);
    tileRow = Brimel::SaturatingFloatToInt((py - 16.0f) * 0.03125f);
    boxTop = py - halfSizeY;
    boxLeft = px - halfSizeX;
    boxRight = px + halfSizeX;
    boxBottom = py + halfSizeY;
}

void cEnemyObjectBase::SetFacingFromAngle(int a)
{
    std::int64_t v = a;
    if (v < 0)
        v += 0x10000;
    else if (v >= 65537)
        v -= 0x10000;
    if (v < 0x4000)
        variant = 8;
    else if (v <= 0x8000)
        variant = 10;
    else if (v <= 0xC000)
        variant = 11;
    else if (v <= 0x10000)
        variant = 9;
    else
        variant = 8;
}

bool cEnemyObjectBase::SearchPlayerInCone()
{
    // Extension point: filled by the map-object movement work.
    return false;
}

void cEnemyObjectBase::CarryPlayer()
{
    // Extension point: filled by the map-object collision work.
}

void cEnemyObjectBase::CarryDecoy()
{
    // Extension point: filled by the map-object collision work.
}

void cEnemyObjectBase::CollideRect(float, float, float, float, int, std::uint8_t, std::uint8_t, float)
{
    // Extension point: filled by the map-object collision work.
}

void cEnemyObjectBase::AppendPlusCount(std::u16string& out) const
{
    out = name;
    if (nameRank > 0) {
        out += u'+';
        for (const char c : std::to_string(nameRank))
            out += static_cast<char16_t>(c);
    }
}
