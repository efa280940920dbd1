// The map-object record's own steps: making and placing it, the end-of-frame bookkeeping,
// facing and the drawing helpers. Movement, collision, damage and the questions about the bodies
// are in the cEnemyObjectBase*.cpp files beside this one.
#include "world/cEnemyObjectBase.hpp"

#include "brimel/math/Angle.hpp"
#include "brimel/math/SaturatingCast.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/CharacterManager.hpp"
#include "world/EnemyObjectBaseHelpers.hpp"
#include "world/MakeArgb.hpp"
#include "world/StagePlay.hpp"
#include "world/cStageCamera.hpp"
#include "world/cStageWorld.hpp"

#include <bit>
#include <cstdint>
#include <string>

namespace {

using enemy_base::WrapAdd;

// The flip the body helpers give a sprite by its direction: variants 0 and 1 face one way.
bool FacesFirstWay(std::int32_t variant)
{
    const std::int32_t v = variant % 4;
    return v == 0 || v == 1;
}

} // namespace

cEnemyObjectBase::cEnemyObjectBase() { recentHitters.fill(-1); }

cEnemyObjectBase::~cEnemyObjectBase() { g_CharacterManager.circleGrid.Destroyed(*this); }

void cEnemyObjectBase::PlaceAtSpawnCell()
{
    SetPosition(g_StageWorld.spawnCellX * 64.0f + 32.0f, g_StageWorld.spawnCellY * 64.0f + 32.0f);
}

void cEnemyObjectBase::Action() { UpdateHitBox(); }

void cEnemyObjectBase::PostUpdate()
{
    // A hold freezes the object for that many frames (a shot's hit, the start of a defeat).
    // Nothing else counts it down, so it runs out here; otherwise a held object would never
    // move, fade or, behind gate 1, act again.
    if (holdTimer > 0) {
        --holdTimer;
    } else {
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

    if (shake.frames > 0) {
        --shake.frames;
        shake.x += shake.amplitude * Brimel::Cos16(shake.angle);
        shake.y += shake.amplitude * Brimel::Sin16(shake.angle) * 0.2f;
        shake.angle = WrapAdd(shake.angle, 0x8000);
        if (shake.x >= 15.0f)
            shake.x -= 1.0f;
        if (shake.x <= -15.0f)
            shake.x += 1.0f;
        if (shake.y >= 5.0f)
            shake.y -= 1.0f;
        if (shake.y <= -5.0f)
            shake.y += 1.0f;
    }
    if (shake.frames == 0) {
        shake.x = 0.0f;
        shake.y = 0.0f;
    }
}

void cEnemyObjectBase::RefreshHitBox() { UpdateHitBox(); }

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

void cEnemyObjectBase::DrawShadow(float s)
{
    DrawCell({.slot = kShadowSheet, .cell = 0, .x = x - g_StageCamera.ScrollX, .y = y - g_StageCamera.ScrollY - height,
              .priority = kShadowPriority, .flip = 1, .scaleX = s, .scaleY = s, .colour = 0x1E40402Cu});
}

void cEnemyObjectBase::SetFacingSprite(int group)
{
    if (group == 0)
        variant = variant % 4;
    else if (group == 12)
        variant = 12 + variant % 4;
}

void cEnemyObjectBase::UpdateHitBox()
{
    SetHitBox(nextY - halfSizeY, nextY + halfSizeY, nextX - halfSizeX, nextX + halfSizeX);
}

void cEnemyObjectBase::SetHitBox(float top, float bottom, float left, float right)
{
    // The box is refreshed to what it is far more often than it moves, and a block whose box
    // did not move leaves what the object grid keeps about the blocks standing.
    const auto same = [](float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); };
    const bool moved = !same(boxTop, top) || !same(boxBottom, bottom) || !same(boxLeft, left) || !same(boxRight, right);
    boxTop = top;
    boxBottom = bottom;
    boxLeft = left;
    boxRight = right;
    if (moved)
        g_CharacterManager.objectGrid.Moved(*this);
}

void cEnemyObjectBase::CircleMoved() { g_CharacterManager.circleGrid.Moved(*this); }

void cEnemyObjectBase::SetBlockKind(std::int32_t kind)
{
    blockKind = kind;
    g_CharacterManager.objectGrid.Marked(*this);
}

void cEnemyObjectBase::SetTouchTag(std::int32_t tag)
{
    touchTag = tag;
    g_CharacterManager.objectGrid.Marked(*this);
}

void cEnemyObjectBase::DrawBody(int sheet)
{
    if (g_StagePlay.State == StageSceneState::Play) {
        dstRect.x += shake.x;
        dstRect.y += shake.y;
    }
    DrawRect({.slot = sheet, .srcX = srcRect.x, .srcY = srcRect.y, .srcWidth = srcRect.w, .srcHeight = srcRect.h,
              .dstX = dstRect.x, .dstY = dstRect.y, .dstWidth = dstRect.w, .dstHeight = dstRect.h,
              .priority = kBodyPriority, .colour = MakeArgb(255, red, green, blue),
              .flip = FacesFirstWay(variant) ? 1 : 0});
    // The shadow: the same picture squashed below the body.
    dstRect.y += halfSizeY * 1.7f;
    dstRect.h *= 0.3f;
    DrawRect({.slot = sheet, .srcX = srcRect.x, .srcY = srcRect.y, .srcWidth = srcRect.w, .srcHeight = srcRect.h,
              .dstX = dstRect.x, .dstY = dstRect.y, .dstWidth = dstRect.w, .dstHeight = dstRect.h,
              .priority = kShadowPriority, .colour = 0x32000000u, .flip = 2});
}

void cEnemyObjectBase::DrawSpriteRow(int sheet)
{
    const float screenX = x - g_StageCamera.ScrollX + drawOffsetX + shake.x;
    const float screenY = y - g_StageCamera.ScrollY + drawOffsetY + shake.y - height;
    DrawCell({.slot = sheet, .cell = cell, .x = screenX, .y = screenY, .priority = kBodyPriority,
              .flip = FacesFirstWay(variant) ? 0 : 1, .scaleX = scale, .scaleY = scale,
              .colour = MakeArgb(alpha, red, green, blue)});
    int cellWidth = 0;
    int cellHeight = 0;
    GetSpriteCellSize(sheet, cellWidth, cellHeight, cell);
    // The shadow sits on the ground below the sprite, whatever its height.
    const float shadowY =
        (static_cast<float>(cellHeight) + drawOffsetY) * scale * 0.5f + (y - g_StageCamera.ScrollY) + shake.y;
    DrawCell({.slot = sheet, .cell = cell, .x = screenX, .y = shadowY, .priority = kShadowPriority, .flip = 2,
              .scaleX = scale, .scaleY = scale * 0.3f, .colour = 0x32000000u});
}

void cEnemyObjectBase::DrawBalloon()
{
    if (balloon.cell < 1)
        return;
    ++balloon.frames;
    scale = 2.0f;
    if (balloon.frames <= 5) {
        balloon.alpha += 44;
        if (balloon.alpha > 255)
            balloon.alpha = 255;
    }
    const float screenX = x - g_StageCamera.ScrollX;
    const std::uint32_t colour = MakeArgb(balloon.alpha, red, green, blue);
    DrawCell({.slot = kBalloonSheet, .cell = 0, .x = screenX, .y = boxTop - g_StageCamera.ScrollY - 25.0f,
              .priority = kBalloonPriority, .scaleX = 2.0f, .scaleY = 2.0f, .colour = colour});
    DrawCell({.slot = kBalloonSheet, .cell = balloon.cell, .x = screenX, .y = boxTop - g_StageCamera.ScrollY - 28.0f,
              .priority = kBalloonIconPriority, .scaleX = scale, .scaleY = scale, .colour = colour});
    if (balloon.frames >= 30) {
        balloon.alpha -= 50;
        if (balloon.alpha <= 0) {
            balloon.alpha = 0;
            ShowBalloon(0);
        }
    }
}

void cEnemyObjectBase::ShowBalloon(int icon)
{
    balloon.alpha = 100;
    balloon.frames = 0;
    balloon.cell = icon;
}

void cEnemyObjectBase::SetPosition(float px, float py)
{
    nextX = px;
    nextY = py;
    x = px;
    y = py;
    spawnX = px;
    spawnY = py;
    tileColumn = Brimel::SaturatingFloatToInt((px - 16.0f) * 0.03125f);
    tileRow = Brimel::SaturatingFloatToInt((py - 16.0f) * 0.03125f);
    SetHitBox(py - halfSizeY, py + halfSizeY, px - halfSizeX, px + halfSizeX);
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

void cEnemyObjectBase::AppendPlusCount(std::u16string& out) const
{
    out = name;
    if (nameRank > 0) {
        out += u'+';
        for (const char c : std::to_string(nameRank))
            out += static_cast<char16_t>(c);
    }
}
