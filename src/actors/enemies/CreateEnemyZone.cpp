#include "actors/enemies/CreateEnemyZone.hpp"

#include "app/cSEManager.hpp"
#include "brimel/math/Angle.hpp"
#include "brimel/math/Random.hpp"
#include "brimel/math/SaturatingCast.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "scenes/cStageCamera.hpp"
#include "world/CharacterManager.hpp"
#include "world/MakeArgb.hpp"

namespace {

constexpr float kDropHeight = 1100.0f;
constexpr float kDropStep = 30.0f;
constexpr std::int32_t kOpenFrame = 310;
constexpr std::int32_t kReleaseFrame = 360;
constexpr int kOpenEffect = 35;
constexpr int kReleaseEffect = 38;
constexpr SoundEffectId kReleaseSound = 25;
constexpr float kNeedleSpeed = 7.0f;
constexpr std::int32_t kIceBulletKind = 421;
constexpr std::int32_t kHiddenBlockKind = 130;
constexpr std::uint16_t kPriority = 40262;
constexpr std::uint16_t kShadowPriority = 40266;

void EffectAt(const cEnemyObjectBase& o, int type)
{
    g_CharacterManager.CreateEffect(o.x, o.y, type, 0.0f, 0, 0, 255, 0.0f, 1.0f, 0.0f, 0, 0);
}

} // namespace

void CreateEnemyZone::Action()
{
    if (phase == 0) {
        hp = maxHp;
        phase = 1;
    }
    gate = 0;
    if (frameCounter < 1)
        frameCounter = 1;
    if (frameCounter == 1)
        height = kDropHeight;
    height -= kDropStep;
    if (height <= 0.0f)
        height = 0.0f;

    if (frameCounter == kOpenFrame) {
        SetColor(128, 128, 128);
        if (extra4 == 1.0f)
            EffectAt(*this, kOpenEffect);
        if (variant == 0) {
            variant = 1;
            cell = 0;
            subCounter = 0;
        }
    }
    if (frameCounter < kReleaseFrame)
        return;

    EffectAt(*this, kReleaseEffect);
    cSEManager::Play(kReleaseSound);
    subCounter = 0;
    variant = 0;
    frameCounter = 0;
    removed = 1;
    wellInView = 0;

    CharacterManager& m = g_CharacterManager;
    int live = 0;
    for (std::size_t i = 0; i < m.objects.size(); ++i) {
        cEnemyObjectBase& o = *m.objects[i];
        m.current = &o;
        if (o.active && !o.removed && (o.vulnerable || o.kind == kHiddenBlockKind) && o.hp > 0.0f
            && o.kind != kIceBulletKind)
            ++live;
    }
    m.current = this;
    if (live > kCrowdLimit)
        return;
    const int heading = static_cast<int>((Brimel::RandNext() >> 1) % 65537u);
    m.CreateObject(ObjectRequest {.kind = kNeedleKind,
                                  .param = 0,
                                  .placeMark = 1,
                                  .speed = kNeedleSpeed,
                                  .angle = heading,
                                  .x = x,
                                  .y = y});
}

void CreateEnemyZone::Draw()
{
    scale = 2.0f;
    const bool movingRight =
        direction == 0.0f ? speed > 0.0f : speed * Brimel::Cos16(Brimel::SaturatingFloatToInt(direction)) > 0.0f;
    const int flip = movingRight ? 1 : 0;
    const bool firstLook = extra4 == 0.0f || extra4 == 1.0f;
    const bool secondLook = extra4 == 2.0f;
    if (variant != 0) {
        if (subCounter > 5) {
            subCounter = 0;
            ++cell;
        }
        if (firstLook && cell > 4)
            cell = 1;
        else if (secondLook && cell > 9)
            cell = 6;
    } else if (firstLook) {
        cell = 0;
    } else if (secondLook) {
        cell = 5;
    }

    const float sx = x - g_StageCamera.ScrollX;
    const float sy = y - g_StageCamera.ScrollY;
    DrawCellBySlot(kSheet, cell, sx, sy + 10.0f - height, kPriority, 0, flip, 0.5f, 0.5f, 2.0f, 2.0f,
                   MakeArgb(255, red, green, blue), true);
    int cellWidth = 0;
    int cellHeight = 0;
    GetSpriteCellSize(kSheet, cellWidth, cellHeight, cell);
    DrawCellBySlot(kSheet, cell, sx + drawOffsetX, static_cast<float>(cellHeight) * 2.0f * 0.6f + sy - 15.0f,
                   kShadowPriority, spin, 2, 0.5f, 0.5f, 2.0f, 0.6f, 0x32000000u, true);
}
