#include "actors/town/ADVTalkObj.hpp"

#include "actors/town/ShortMessageObjectBase.hpp"
#include "brimel/math/SaturatingCast.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "scenes/cStageCamera.hpp"

namespace {

constexpr std::uint16_t kPriority = 39767;
constexpr std::uint32_t kNeutral = 0xFF404040u;
// Drawn at twice its size from this far left of and above its centre.
constexpr float kLeftOfCentre = 32.0f;
constexpr float kAboveCentre = 48.0f;

} // namespace

void ADVTalkObj::Draw()
{
    if (param < kInvisibleFrom) {
        const int frame = ShortMessageObjectBase::IdleFrame(subCounter);
        const float sx = g_StageCamera.ScrollX;
        const float sy = g_StageCamera.ScrollY;
        const float ix = static_cast<float>(Brimel::SaturatingFloatToInt(x));
        const float iy = static_cast<float>(Brimel::SaturatingFloatToInt(y));
        DrawRectBySlot(kSheet, static_cast<float>(frame * kFrameWidth), 0.0f, static_cast<float>(kFrameWidth),
                       static_cast<float>(kFrameHeight), ix - kLeftOfCentre - sx, iy - kAboveCentre - sy,
                       2.0f * kFrameWidth, 2.0f * kFrameHeight, kPriority, 0, 0.5f, 0.5f, kNeutral, 0);
    }
    DrawBalloon();
}
