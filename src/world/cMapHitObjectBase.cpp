#include "world/cMapHitObjectBase.hpp"

#include "brimel/math/SaturatingCast.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/CharacterManager.hpp"
#include "world/cStageCamera.hpp"

#include <cmath>

void cMapHitObjectBase::SetGridPosition(int gridColumn, int gridRow)
{
    column = gridColumn;
    row = gridRow;
    // In 64 bits: a cell from a file may lie far outside any map.
    x = static_cast<float>(static_cast<std::int64_t>(gridColumn) * 32 + 16);
    y = static_cast<float>(static_cast<std::int64_t>(gridRow) * 32 + 16);
    top = y - 16.0f;
    bottom = y + 16.0f;
    left = x - 16.0f;
    right = x + 16.0f;
    g_CharacterManager.chipGrid.Moved(*this);
}

void cMapHitObjectBase::SetPosition(float px, float py)
{
    x = px;
    y = py;
    vx = 0.0f;
    vy = 0.0f;
    const float half = static_cast<float>(halfSizeX);
    top = py - half;
    bottom = py + half;
    left = px - half;
    right = px + half;
    g_CharacterManager.chipGrid.Moved(*this);
}

void cMapHitObjectBase::Draw()
{
    drawHalfSizeX = 16;
    drawHalfSizeY = 16;
    if (drawId < 1)
        return;
    // The sheet holds rows of 32 cells; ids past its last cell keep the empty source and so draw
    // nothing.
    if (drawId <= 991)
        srcRect = {static_cast<float>((drawId % 32) * 32), static_cast<float>((drawId / 32) * 32), 32.0f, 32.0f};
    // The three animated ids cycle their source over 36 frames (they have no cells of their own,
    // so they stay invisible).
    if (drawId >= 2816 && drawId <= 2818) {
        ++animCounter;
        if (animCounter >= 12 && animCounter <= 24)
            srcRect.x += 96.0f;
        else if (animCounter >= 25 && animCounter <= 36)
            srcRect.x += 192.0f;
        if (animCounter >= 36)
            animCounter = 0;
    }
    const float scrollX = std::trunc(g_StageCamera.ScrollX);
    const float scrollY = std::trunc(g_StageCamera.ScrollY);
    // A platform turned upside down rests on its cell's lower edge.
    const float lift = (kind == 5 && rotation == 0x8000) ? 40.0f : 16.0f;
    dstRect = {static_cast<float>(Brimel::SaturatingFloatToInt(x - 16.0f - scrollX)),
               static_cast<float>(Brimel::SaturatingFloatToInt(y - lift - scrollY)), 32.0f, 32.0f};
    DrawRect({.slot = kMapChipSheet, .srcX = srcRect.x, .srcY = srcRect.y, .srcWidth = srcRect.w,
              .srcHeight = srcRect.h, .dstX = dstRect.x, .dstY = dstRect.y, .dstWidth = dstRect.w,
              .dstHeight = dstRect.h, .priority = kDrawPriority, .angle = rotation});
}

void cMapHitObjectBase::CountNeighbours()
{
    // Large chips (half size 32) sit on a 64-px lattice and count only large solid neighbours.
    const bool large = halfSizeX == 32;
    const float spacing = large ? 64.0f : 32.0f;
    int solidCount = 0;
    int kind4Count = 0;
    for (const auto& other : g_CharacterManager.chips) {
        const cMapHitObjectBase& o = *other;
        if (&o == this)
            continue;
        const bool touches = (o.left == left && (o.y == y - spacing || o.y == y + spacing))
            || (o.y == y && (o.x == x - spacing || o.x == x + spacing));
        if (!touches)
            continue;
        if (large) {
            if (baseKind == 2 && o.baseKind == 2 && o.halfSizeX == 32)
                ++solidCount;
        } else {
            if (baseKind == 2 && o.baseKind == 2)
                ++solidCount;
            if (kind == 4 && o.kind == 4)
                ++kind4Count;
        }
    }
    if (baseKind == 2)
        kind = solidCount >= 4 ? 1 : 2;
    else if (baseKind == 4)
        kind = kind4Count >= 4 ? 1 : 4;
}
