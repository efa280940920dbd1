/*
 * Draws a standing talk figure that cycles idle frames 0, 1, 2, 1 from subCounter, then draws the
 * inherited icon balloon over it.
 */
#include "actors/town/ADVTalkObj.hpp"

#include "actors/town/ShortMessageObjectBase.hpp"
#include "brimel/math/SaturatingCast.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/DrawPriority.hpp"
#include "world/cStageCamera.hpp"

namespace {

constexpr std::uint16_t kPriority = DrawPriority::kBody;
constexpr std::uint32_t kNeutral = 0xFF404040u;
// Drawn at twice its size from this far left of and above its centre.
constexpr float kLeftOfCentre = 32.0f;
constexpr float kAboveCentre = 48.0f;

} // namespace

void ADVTalkObj::Draw()
{
    // Params of 20 and up skip the figure but still draw the balloon.
    if (param < kInvisibleFrom) {
        const int frame = ShortMessageObjectBase::IdleFrame(subCounter);
        const float sx = g_StageCamera.ScrollX;
        const float sy = g_StageCamera.ScrollY;
        // The position is cut to a whole number before the offsets are taken, so the doubled frame
        // lands on whole coordinates.
        const float ix = static_cast<float>(Brimel::SaturatingFloatToInt(x));
        const float iy = static_cast<float>(Brimel::SaturatingFloatToInt(y));
        // The source column is frame times 32, so frame 2 reads from x 64; the 32 by 53 cell is
        // drawn 64 by 106.
        DrawRect({.slot = kSheet, .srcX = static_cast<float>(frame * kFrameWidth), .srcY = 0.0f,
                  .srcWidth = static_cast<float>(kFrameWidth), .srcHeight = static_cast<float>(kFrameHeight),
                  .dstX = ix - kLeftOfCentre - sx, .dstY = iy - kAboveCentre - sy, .dstWidth = 2.0f * kFrameWidth,
                  .dstHeight = 2.0f * kFrameHeight, .priority = kPriority, .colour = kNeutral});
    }
    DrawBalloon();
}
