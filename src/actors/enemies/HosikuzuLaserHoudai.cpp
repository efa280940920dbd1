/*
 * Runs a laser current that pushes bodies along its beam. Update first sets the beam's hit box
 * along its heading. It then cuts the beam's length to the nearest blocker found on the beam's
 * line and stores that length in `reach`, which Draw reads later. Last, it pushes the bodies whose
 * committed position lies in the shortened beam. On the first Update the laser only moves from
 * phase 0 to phase 1, and it does nothing in any other phase. Draw scatters particles along the
 * last computed reach, swings the glow value, and draws the emitter and a stretched beam cell.
 */
#include "actors/enemies/HosikuzuLaserHoudai.hpp"

#include "actors/bodies/cBinarySlime.hpp"
#include "actors/bodies/cDecoi.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "brimel/math/Angle.hpp"
#include "brimel/math/Random.hpp"
#include "brimel/math/RandomDraws.hpp"
#include "brimel/math/SaturatingCast.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "scenes/cStageScene.hpp"
#include "world/CharacterManager.hpp"
#include "world/MakeArgb.hpp"
#include "world/cMapHitObjectBase.hpp"
#include "world/cStageCamera.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

constexpr std::int32_t kUp = 0xC000;
constexpr std::int32_t kRight = 0;
constexpr std::int32_t kLeft = 0x8000;
constexpr std::int32_t kDown = 0x4000;
constexpr std::int32_t kDefaultReach = 320;
constexpr float kDefaultPush = 4.0f;

using Brimel::RandBelow;

} // namespace

void HosikuzuLaserHoudai::Update()
{
    // A speed of 0 takes the default push of 4, which caps the speed the beam builds up in a body.
    if (speed == 0.0f)
        speed = kDefaultPush;
    // The first frame only arms the beam, so the beam first measures and pushes on the next
    // Update.
    if (phase == 0) {
        phase = 1;
        frameCounter = 0;
        return;
    }
    if (phase != 1)
        return;

    // A param of 0 gives the default length of 320 px. Any other param is the length.
    float r = static_cast<float>(param == 0 ? kDefaultReach : param);
    UpdateHitBox();
    // The down heading has no case here, so it keeps the box UpdateHitBox just set. That box is
    // not stretched to the beam's length.
    switch (angle) {
    case kUp:
        // For example, with y = 100 and r = 320 the box runs from -220 down to 116, which is 16 px
        // behind the emitter.
        SetHitBox(y - r, y + 16.0f, boxLeft, boxRight);
        break;
    case kRight:
        SetHitBox(boxTop, boxBottom, x - 16.0f, x + r);
        break;
    case kLeft:
        SetHitBox(boxTop, boxBottom, x - r, x + 16.0f);
        break;
    default:
        break;
    }

    const bool vertical = angle == kUp || angle == kDown;
    // Distance ahead to a blocker spanning the beam's line, or a negative value when it is not
    // ahead or not on the line.
    const auto ahead = [&](float top, float bottom, float left, float right, float posX, float posY) {
        if (vertical) {
            if (!(x > left && x < right))
                return -1.0f;
            return angle == kUp ? y - posY : posY - y;
        }
        if (!(y > top && y < bottom))
            return -1.0f;
        return angle == kLeft ? x - posX : posX - x;
    };
    const auto shortenAtObject = [&](const cEnemyObjectBase& o) {
        if (o.blockKind != 2 || o.removed || &o == this)
            return;
        // An object is measured from its centre, so only the distance to its x or y counts, not
        // its box edge.
        const float d = ahead(o.boxTop, o.boxBottom, o.boxLeft, o.boxRight, o.x, o.y);
        // Only a blocker that is strictly nearer shortens the beam. A blocker at distance 0 cuts
        // the beam to nothing.
        if (d >= 0.0f && d < r)
            r = d;
    };
    const auto shortenAtChip = [&](const cMapHitObjectBase& c) {
        if (c.kind != 2)
            return;
        // Chips are measured at their near edge.
        const float nearX = angle == kLeft ? c.right : c.left;
        const float nearY = angle == kUp ? c.bottom : c.top;
        const float d = ahead(c.top, c.bottom, c.left, c.right, nearX, nearY);
        if (d >= 0.0f && d < r)
            r = d;
    };
    CharacterManager& m = g_CharacterManager;
    if (m.broadPhase) {
        // Only a blocker whose box the beam's line crosses counts (an object is measured from its
        // centre, so the whole line is asked for, not the beam's length).
        constexpr float kFar = 3.0e38f;
        // On the axis along the beam the query box spans almost the whole float range. Across the
        // beam it is a zero-width line at the emitter's x or y.
        const float top = vertical ? -kFar : y;
        const float bottom = vertical ? kFar : y;
        const float left = vertical ? x : -kFar;
        const float right = vertical ? x : kFar;
        std::vector<std::int32_t> near;
        m.objectGrid.Query(top, bottom, left, right, near);
        for (const std::int32_t i : near)
            shortenAtObject(*m.objects[static_cast<std::size_t>(i)]);
        m.chipGrid.Query(top, bottom, left, right, near);
        for (const std::int32_t i : near)
            shortenAtChip(*m.chips[static_cast<std::size_t>(i)]);
    } else {
        for (const auto& object : m.objects)
            shortenAtObject(*object);
        for (const auto& chip : m.chips)
            shortenAtChip(*chip);
    }
    // The conversion saturates, so a huge r cannot overflow the int `reach` that Draw uses.
    reach = Brimel::SaturatingFloatToInt(r);

    // The box is still the full length set above. The `along < r` test is what trims the push to
    // the shortened beam.
    const auto inBeam = [&](const cPlayer& body) {
        if (!(body.committedX >= boxLeft && body.committedX <= boxRight && body.committedY >= boxTop
              && body.committedY <= boxBottom))
            return false;
        float along = 0.0f;
        switch (angle) {
        case kUp: along = y - body.committedY; break;
        case kRight: along = body.committedX - x; break;
        case kLeft: along = x - body.committedX; break;
        default: along = body.committedY - y; break;
        }
        return along < r;
    };
    // The left, right and down beams push only the heroine. The up beam lifts the heroine, the
    // decoy and the mirrored body.
    cPlayer& heroine = cPlayerObj;
    switch (angle) {
    case kLeft:
        if (inBeam(heroine)) {
            // Speed builds by 0.9 a frame only while it is below the cap. For example, with a cap
            // of 4 and vx at -3.5, vx becomes -4.4 and then stops growing. The 3 px nudge applies
            // on every frame regardless.
            if (heroine.vx > -speed)
                heroine.vx -= 0.9f;
            heroine.x -= 3.0f;
        }
        break;
    case kRight:
        if (inBeam(heroine)) {
            if (heroine.vx < speed)
                heroine.vx += 0.9f;
            heroine.x += 3.0f;
        }
        break;
    case kDown:
        if (inBeam(heroine)) {
            if (heroine.vy < speed)
                heroine.vy += 1.1f;
            heroine.y += 0.1f;
        }
        break;
    case kUp: {
        const std::array<cPlayer*, 3> bodies {&cPlayerObj, &cDecoiObj, &cBinarySlimeObj};
        const float viewTop = g_StageScene.ViewTop;
        for (cPlayer* body : bodies) {
            if (!inBeam(*body))
                continue;
            // A body is lifted only while it is below 10 px above the view's top and is not
            // already rising faster than 2 a frame.
            if (body->y > viewTop - 10.0f && body->vy > -2.0f) {
                body->vy -= 2.5f;
                body->y -= 0.4f;
            }
        }
        break;
    }
    default:
        break;
    }
}

void HosikuzuLaserHoudai::Draw()
{
    const float sx = g_StageCamera.ScrollX;
    const float sy = g_StageCamera.ScrollY;
    const float r = static_cast<float>(reach);
    const float c = Brimel::Cos16(angle);
    const float s = Brimel::Sin16(angle);
    // Particles spawn only on every third count while the beam is live.
    if (phase == 1 && subCounter % 3 == 0) {
        // In 64 bits: the reach of a beam from a stage's extreme numbers can be either int32 limit.
        const std::int64_t hi = std::int64_t {reach} - 90;
        // Particles start along [lo, hi]. For example, with reach 320, hi is 230 and lo is -16.
        // When reach is below 74, hi is below -16, so lo equals hi and the count passed is 1.
        const std::int64_t lo = std::min<std::int64_t>(hi, -16);
        for (int i = 0; i < 2; ++i) {
            const int across = RandBelow(33) - 16;
            const std::int64_t along = lo + RandBelow(static_cast<std::uint32_t>(std::max<std::int64_t>(1, hi - lo + 1)));
            // The along and across offsets are turned by the heading's cosine and sine into stage
            // coordinates.
            const float px = x + static_cast<float>(along) * c - static_cast<float>(across) * s;
            const float py = y + static_cast<float>(along) * s + static_cast<float>(across) * c;
            g_CharacterManager.CreateEffect({.x = px, .y = py, .kind = EffectKind::kParticle, .speed = 1.0f,
                                             .angle = angle, .alpha = 120, .alphaStep = -1.0f, .scale = 0.5f,
                                             .life = 120});
        }
    }
    pulse += pulseStep;
    // Stepping by 5 from 150, the step flips sign whenever the value reaches 230 or 150.
    if (pulse >= 230 || pulse <= 150)
        pulseStep = -pulseStep;

    // The emitter cell is drawn 5 px back from the position, against the heading.
    DrawCell({.slot = kSheet, .cell = 1, .x = x - 5.0f * c - sx, .y = y - 5.0f * s - sy, .priority = kPriority,
              .angle = angle, .colour = MakeArgb(255, red, green, blue)});
    // The down beam draws only its emitter, with no beam body.
    if (angle == kDown)
        return;
    float midX = x;
    float midY = y;
    // The up beam's centre is halfway along the span from y + 16 up to y + 16 - r.
    if (angle == kUp)
        midY = y + 16.0f - r / 2.0f;
    else
        midX = x + (-16.0f + r / 2.0f) * c;
    // The beam cell is scaled by r / 32 along the heading, at a faint alpha of 64.
    DrawCell({.slot = kSheet, .cell = 2, .x = midX - sx, .y = midY - sy, .priority = kPriority, .angle = angle,
              .scaleX = r / 32.0f, .colour = MakeArgb(64, red, green, blue)});
}
