// The map object's movement steps: straight, falling, swinging, bouncing in the view, homing,
// walking at random and charging. Each moves only nextX/nextY and the heading, then refreshes
// the box; collision settles the move afterwards.
#include "world/cEnemyObjectBase.hpp"

#include "actors/bodies/StageBodies.hpp"
#include "app/cSEManager.hpp"
#include "brimel/math/Angle.hpp"
#include "brimel/math/RandomDraws.hpp"
#include "brimel/math/SaturatingCast.hpp"
#include "world/CharacterManager.hpp"
#include "world/EnemyObjectBaseHelpers.hpp"
#include "world/StagePlay.hpp"
#include "world/cStageCamera.hpp"
#include "world/cStageWorld.hpp"

#include <cmath>
#include <cstdint>

namespace {

using enemy_base::WrapAdd;

// Kind ids, sounds and counts the base behaviours use.
constexpr std::int32_t kStairsKind = 12;          // what SeekKind12 walks to and claims
constexpr SoundEffectId kCastSound = 70;
constexpr SoundEffectId kChargeSound = 71;

// The engine's random draws.
using Brimel::RandMasked;

// axis - a in 32-bit wrapping arithmetic (a stage file may give any heading).
std::int32_t MirrorAngle(std::int32_t axis, std::int32_t a)
{
    // Subtracting as unsigned wraps instead of overflowing a signed int. MirrorAngle(0x10000,
    // 0x3000) gives 0xD000 and MirrorAngle(0x8000, 0x2000) gives 0x6000, which are the vertical
    // and horizontal mirrors the bounce uses.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(axis) - static_cast<std::uint32_t>(a));
}

// An angle brought into one turn, 0..0xFFFF.
std::int32_t NormaliseTurn(std::int32_t a)
{
    // Widened to 64 bits so adding or taking one turn cannot overflow near the int32 limits. Only
    // one turn is added or taken, so -0x4000 becomes 0xC000 and 0x14000 becomes 0x4000.
    std::int64_t v = a;
    if (v < -0xFFFF)
        v += 0x10000;
    else if (v > 0xFFFF)
        v -= 0x10000;
    else if (v < 0)
        v += 0x10000;
    return static_cast<std::int32_t>(v);
}

// Takes the same heading step as MoveAlongAngle but skips the box refresh, because RandomWalk
// refreshes the box once at its end.
void MoveAlongHeading(cEnemyObjectBase& o)
{
    o.nextX += o.speed * Brimel::Cos16(o.angle);
    o.nextY += o.speed * Brimel::Sin16(o.angle);
}

// One of the four axis headings.
std::int32_t RandomAxisHeading() { return RandMasked(3) * 0x4000; }

// ---- Attack patterns ----------------------------------------------------------------------------

void StartCharge(cEnemyObjectBase& o, float dashSpeed)
{
    // Acts only when frameCounter is 1, so the saving below happens once per charge even though
    // the charge routines call this every frame.
    if (o.frameCounter != 1)
        return;
    // Saved so that EndCharge can put back the walking speed and the charging flag.
    o.initialSpeed = o.speed;
    o.chargingBeforeCharge = o.charging;
    o.charging = 1;
    o.speed = dashSpeed;
    cSEManager::Play(kChargeSound);
}

void EndCharge(cEnemyObjectBase& o)
{
    // The next phase starts clean: its counters and cell are zeroed, and the saved speed and
    // charging flag are restored.
    o.phase += 1;
    o.cell = 0;
    o.charging = o.chargingBeforeCharge;
    o.frameCounter = 0;
    o.auxCounter = 0;
    o.subCounter = 0;
    o.speed = o.initialSpeed;
}

} // namespace

void cEnemyObjectBase::MoveBySpeed()
{
    // speed is a signed horizontal step here, and no heading is used.
    nextX += speed;
    UpdateHitBox();
}

void cEnemyObjectBase::MoveWithGravity()
{
    nextX += speed;
    if (fallSpeed <= 10.0f)
        fallSpeed += 0.2f;
    // fallSpeed grows by 0.2 per call only while it is at most 10. It therefore settles just above
    // 10 (10.0 becomes 10.2) and stays there.
    nextY += fallSpeed;
    UpdateHitBox();
}

void cEnemyObjectBase::OscillateX(float acceleration)
{
    // A three-state swing along the float heading `direction`. State 0 lowers speed toward -range,
    // state 1 raises it toward +range, and state 2 cruises. With acceleration 2 the step is 0.2,
    // so from rest with range 3, state 0 reaches -3 in 15 calls. The swing then cruises, and state
    // 1 brakes and reverses toward +3.
    const float step = acceleration * 0.1f;
    switch (oscState) {
    case 0:
        speed -= step;
        if (speed <= -range) {
            speed = -range;
            oscState = 2;
            frameCounter = 0;
        }
        // Never swings out over the map's left edge.
        if (boxLeft < 0.0f) {
            oscState = 1;
            frameCounter = 0;
        }
        break;
    case 1:
        speed += step;
        if (speed >= range) {
            speed = range;
            oscState = 2;
            frameCounter = 0;
        }
        // Mirrors the left-edge test: once the box is past the map's right edge, the swing turns
        // back to lowering speed.
        if (boxRight > static_cast<float>(g_StageWorld.mapWidth)) {
            oscState = 0;
            frameCounter = 0;
        }
        break;
    case 2:
        // Cruises for pauseFrames, then brakes against its motion.
        if (frameCounter >= pauseFrames) {
            oscState = speed >= 0.0f ? 0 : 1;
            frameCounter = 0;
        }
        break;
    default:
        break;
    }
    // direction is a float, so it is converted with saturation before Cos16/Sin16 and an
    // out-of-range value cannot overflow the conversion.
    const int heading = Brimel::SaturatingFloatToInt(direction);
    nextX += speed * Brimel::Cos16(heading);
    nextY += speed * Brimel::Sin16(heading);
    UpdateHitBox();
}

void cEnemyObjectBase::OscillateY(float acceleration)
{
    // The vertical swing keeps its state in `param` and its speed in `fallSpeed`.
    const float step = acceleration * 0.1f;
    // Uses the same three states and step as OscillateX, but with no map-edge test, and the move
    // is purely vertical.
    switch (param) {
    case 0:
        fallSpeed -= step;
        if (fallSpeed <= -range) {
            fallSpeed = -range;
            param = 2;
            frameCounter = 0;
        }
        break;
    case 1:
        fallSpeed += step;
        if (fallSpeed >= range) {
            fallSpeed = range;
            param = 2;
            frameCounter = 0;
        }
        break;
    case 2:
        if (frameCounter >= pauseFrames) {
            param = fallSpeed >= 0.0f ? 0 : 1;
            frameCounter = 0;
        }
        break;
    default:
        break;
    }
    nextY += fallSpeed;
    UpdateHitBox();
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
    // The vertical step uses |speed|, so the sign of speed only picks left or right, and the
    // heading's sine alone sets the slope. For example, speed -2 with a sine of 0.5 moves nextX by
    // -2 and nextY by +1.
    nextY += std::fabs(speed) * Brimel::Sin16(angle);
    UpdateHitBox();
}

void cEnemyObjectBase::MoveBounceInView()
{
    // Taken from the heading before any mirroring below, and kept in fallSpeed.
    const float vertical = speed * Brimel::Sin16(angle);
    nextX += speed * Brimel::Cos16(angle);
    nextY += vertical;
    fallSpeed = vertical;
    // Normalised before the edge tests so that their comparisons of angle with 0 see a value in
    // 0..0xFFFF.
    angle = NormaliseTurn(angle);
    if (bounceInView == 1) {
        // The edges are tested on the box as it stood before this move; a bounce puts the axis
        // back on the committed position and mirrors the heading.
        const StagePlay& view = g_StagePlay;
        if (view.ViewTop > boxTop && vertical < 0.0f) {
            nextY = y;
            // The vertical mirror turns 0xD000 into 0x3000. The next test recomputes the sine, so
            // it checks the mirrored heading.
            angle = angle == 0 ? 0 : MirrorAngle(0x10000, angle);
        }
        if (boxBottom > view.ViewBottom && speed * Brimel::Sin16(angle) > 0.0f) {
            nextY = y;
            angle = MirrorAngle(0x10000, angle);
        }
        // The left edge uses the horizontal mirror 0x8000 - angle, so a leftward 0x7000 becomes
        // 0x1000.
        if (view.ViewLeft >= boxLeft && speed * Brimel::Cos16(angle) < 0.0f) {
            nextX = x;
            if (angle > 0)
                angle = MirrorAngle(0x8000, angle);
        }
        if (boxRight >= view.ViewRight && speed * Brimel::Cos16(angle) > 0.0f) {
            nextX = x;
            // Heading 0 turns to -0x8000, which the end-of-frame pass brings to 0x8000.
            angle = angle > 0 ? MirrorAngle(0x8000, angle) : -0x8000;
        }
    }
    UpdateHitBox();
}

void cEnemyObjectBase::HomeOnPlayer(int turnStep)
{
    // These moves act only while height is at most zero; otherwise the call only refreshes the
    // box.
    if (height <= 0.0f) {
        // Aims from this frame's planned position nextX/nextY at the heroine's current position.
        const int target = Brimel::Atan2Float(cPlayerObj.x - nextX, cPlayerObj.y - nextY);
        // Unwrapped first so the turn takes the short way round.
        std::int64_t heading = angle;
        // Example: angle 0xF000 and target 0x1000 differ by 0xE000, so heading becomes -0x1000 and
        // then steps up toward 0x1000 across zero, instead of turning down the long way.
        if (heading - target > 0x8000)
            heading -= 0x10000;
        if (target - heading > 0x8000)
            heading += 0x10000;
        // Always moves by exactly turnStep, even when the heading is already on target, so it
        // sways by turnStep around the target.
        heading = heading < target ? heading + turnStep : heading - turnStep;
        // Stored through uint32 so that a negative unwrapped heading such as -0x0F00 keeps its
        // value.
        angle = static_cast<std::int32_t>(static_cast<std::uint32_t>(heading));
        nextX += speed * Brimel::Cos16(angle);
        nextY += speed * Brimel::Sin16(angle);
    }
    UpdateHitBox();
}

void cEnemyObjectBase::MoveAndTurn(int turnStep)
{
    if (height <= 0.0f) {
        nextX += speed * Brimel::Cos16(angle);
        nextY += speed * Brimel::Sin16(angle);
        // The turn comes after the move, so a new heading takes effect on the next call. A fixed
        // turnStep traces a circle.
        angle = WrapAdd(angle, turnStep);
    }
    UpdateHitBox();
}

void cEnemyObjectBase::MoveByVelocity()
{
    // speed and fallSpeed act as an x/y velocity pair here, unlike in the heading-based moves.
    nextX += speed;
    nextY += fallSpeed;
    UpdateHitBox();
}

void cEnemyObjectBase::SeekKind12()
{
    if (height <= 0.0f) {
        // Each kind-12 object is measured from the committed x/y. An unclaimed one (option 0)
        // within 450 px starts the seek and sets the aim. Within 30 px it is claimed and the state
        // becomes 2. A later unclaimed one in range sets the state back to 1 and re-aims, so the
        // last one in the list wins.
        for (std::size_t i = 0; i < g_CharacterManager.objects.size(); ++i) {
            cEnemyObjectBase& o = *g_CharacterManager.objects[i];
            if (o.kind != kStairsKind)
                continue;
            if (o.option == 0.0f) {
                const float d = CharacterManager::Distance(x, y, o.x, o.y);
                if (d <= 450.0f) {
                    seekState = 1;
                    angle = Brimel::Atan2Float(o.x - x, o.y - y);
                    if (d <= 30.0f) {
                        o.option = 1.0f;
                        seekState = 2;
                    }
                }
            } else if (o.option == 1.0f && seekState == 1) {
                // Someone else claimed it first.
                seekState = 0;
            }
        }
        // Only state 1 walks. Reaching frameCounter 300 gives up the seek.
        if (seekState == 1) {
            MoveOnGround();
            if (frameCounter >= 300)
                seekState = 0;
        }
    }
    UpdateHitBox();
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
    // Adds the camera's velocity, which cStageCamera::Scroll also adds to the scroll, so the
    // object keeps its place on screen.
    nextX += g_StageCamera.VelocityX;
    nextY += g_StageCamera.VelocityY;
    UpdateHitBox();
}

void cEnemyObjectBase::MoveToPoint(float targetX, float targetY, float step)
{
    // Aimed from the committed x/y, not from nextX/nextY.
    angle = Brimel::Atan2Float(targetX - x, targetY - y);
    const float stepX = step * Brimel::Cos16(angle);
    const float stepY = step * Brimel::Sin16(angle);
    // Each axis moves only when the step would not carry it past the point.
    if (std::fabs(stepX) <= std::fabs(x - targetX))
        nextX += stepX;
    // The object halts up to one step short. Going from x 97 to target 100 with step 4, stepX 4
    // exceeds the 3 px left, so x stays put.
    if (std::fabs(stepY) <= std::fabs(y - targetY))
        nextY += stepY;
    UpdateHitBox();
}

void cEnemyObjectBase::RandomWalk()
{
    if (height <= 0.0f) {
        // walkCounter runs a uint8 cycle. Count 0, seen only on the first call, picks a heading
        // and moves. Counts 1..119 move, and 120..178 rest. Count 179 resets to 1 and picks a new
        // heading without moving, so each later cycle is 179 calls, 119 of them moving.
        const int count = walkCounter;
        walkCounter = static_cast<std::uint8_t>(count + 1);
        if (count == 0) {
            angle = RandomAxisHeading();
            MoveAlongHeading(*this);
        } else if (count + 1 <= 120) {
            MoveAlongHeading(*this);
        } else if (count + 1 >= 180) {
            walkCounter = 1;
            angle = RandomAxisHeading();
        }
        // Counter values 121 to 179 rest.
    }
    UpdateHitBox();
}

void cEnemyObjectBase::ChargeAndReturn(int frames, float dashSpeed)
{
    if (height <= 0.0f) {
        // With frames 10, StartCharge fires at frame 1 and frames 1..10 move. The heading flips at
        // frame 10, after that frame's move. Frames 11..20 move back, 21..25 rest, and frame 26
        // ends the charge. Frame 0 does nothing.
        StartCharge(*this, dashSpeed);
        if (frameCounter > 0 && frameCounter <= frames)
            MoveOnGround();
        if (frameCounter == frames)
            angle = WrapAdd(angle, 0x8000);
        if (frameCounter >= frames + 1 && frameCounter <= 2 * frames)
            MoveOnGround();
        if (frameCounter >= 2 * frames + 6)
            EndCharge(*this);
    }
    UpdateHitBox();
}

void cEnemyObjectBase::Charge(int frames, float dashSpeed)
{
    if (height <= 0.0f) {
        // With frames 20, frames 1..20 move at dash speed, frame 21 rests and frame 22 ends the
        // charge.
        StartCharge(*this, dashSpeed);
        if (frameCounter > 0 && frameCounter <= frames)
            MoveOnGround();
        if (frameCounter >= frames + 2)
            EndCharge(*this);
    }
    UpdateHitBox();
}

void cEnemyObjectBase::CastAtPlayer()
{
    // Frame 1 tints the object, aims at the heroine and spawns a flame jet 10 px further along y
    // along that heading, with the cast sound. Frame 30 ends the phase. Nothing moves, so there is
    // no box refresh.
    if (frameCounter == 1) {
        SetColor(220, 220, 220);
        angle = AngleToPlayer(0);
        g_CharacterManager.CreateEffect({.x = x, .y = y + 10.0f, .kind = EffectKind::kFlameJet, .angle = angle,
                                         .alpha = 120, .alphaStep = -2.0f, .scale = 0.5f, .scaleStep = 0.1f,
                                         .life = 20});
        cSEManager::Play(kCastSound);
    }
    if (frameCounter >= 30) {
        phase += 1;
        frameCounter = 0;
        auxCounter = 0;
        subCounter = 0;
        cell = 0;
    }
}
