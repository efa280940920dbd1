/*
 * Places and draws a town map-chip tile. The first Draw moves it by the stage's 64-px steps and
 * pixel offset. For a solid id, it also makes the tile a solid block and marks its grid cell.
 * Every Draw then picks front or back priority and cuts the chip's 32-px cell from the sheet.
 */
#include "actors/gimmicks/cMapFrontObject_Town.hpp"

#include "brimel/math/SaturatingCast.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/cStageCamera.hpp"
#include "world/cStageWorld.hpp"

#include <algorithm>
#include <cmath>

namespace {

static_assert(std::is_sorted(cMapFrontObject_Town::kSolidIds.begin(), cMapFrontObject_Town::kSolidIds.end()),
              "the solid ids are looked up by binary search");
static_assert(std::is_sorted(cMapFrontObject_Town::kFrontIds.begin(), cMapFrontObject_Town::kFrontIds.end()),
              "the front ids are looked up by binary search");

constexpr std::int32_t kSolid = 2;
constexpr std::int32_t kChipsPerRow = 32;
constexpr float kChip = 32.0f;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

template <std::size_t N>
bool Holds(const std::array<std::int16_t, N>& ids, std::int32_t id)
{
    // The range check comes before the narrowing, so an id such as 65578 cannot wrap to 42 and
    // match a solid id.
    return id >= 0 && id <= 0x7FFF && std::binary_search(ids.begin(), ids.end(), static_cast<std::int16_t>(id));
}

} // namespace

bool cMapFrontObject_Town::IsSolidId(std::int32_t id) { return Holds(kSolidIds, id); }

bool cMapFrontObject_Town::IsFrontId(std::int32_t id) { return Holds(kFrontIds, id); }

void cMapFrontObject_Town::Draw()
{
    if (!placed) {
        placed = 1;
        variant = param;
        // The stage gives the place in 64-px steps and a pixel offset.
        nextX = nextX + 64.0f * StepsX() + OffsetX();
        x = nextX;
        nextY = nextY + 64.0f * StepsY() + OffsetY();
        y = nextY;
        if (IsSolidId(variant)) {
            SetBlockKind(kSolid);
            UpdateHitBox();
            // The grid cell is the 32-px chip under the tile's top-left corner: x 80 gives
            // floor(64 / 32), column 2.
            g_StageWorld.SetGridCell(static_cast<int>(std::floor((x - 16.0f) / kChip)),
                                     static_cast<int>(std::floor((y - 16.0f) / kChip)), cStageWorld::kCellSolid);
        }
    }
    const std::int32_t id = variant;
    if (id < 0)
        return;
    // The priority wraps to 16 bits; worked out in 64 so that a stage's speed at the int32 limits
    // cannot overflow on the way.
    drawPriority = IsFrontId(id) ? kFrontPriority
                                 : static_cast<std::uint16_t>(std::int64_t {kBackPriority}
                                                              - std::int64_t {Brimel::SaturatingFloatToInt(speed)});
    // The sheet holds 32 chips per row, so id 70 is cut from column 6, row 2, at 192, 64.
    if (id < kFirstUndrawnId)
        srcRect = {static_cast<float>(id % kChipsPerRow) * kChip, static_cast<float>(id / kChipsPerRow) * kChip, kChip,
                   kChip};
    // The source stays empty for ids past the sheet: such a tile only blocks.
    if (srcRect.w <= 0.0f || srcRect.h <= 0.0f)
        return;
    DrawRect({.slot = kSheet, .srcX = srcRect.x, .srcY = srcRect.y, .srcWidth = srcRect.w, .srcHeight = srcRect.h,
              .dstX = x - 16.0f - g_StageCamera.ScrollX, .dstY = y - 16.0f - g_StageCamera.ScrollY, .dstWidth = kChip,
              .dstHeight = kChip, .priority = drawPriority, .angle = spin, .colour = kOpaqueWhite});
}
