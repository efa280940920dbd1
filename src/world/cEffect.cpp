/*
 * Runs one frame of an effect record. UpdateAndDraw raises the age, zeroes velY and extra on the
 * first frame, and calls the rule that RuleOf picks by the record's type; the red wash is handled
 * before that table. Most rules move the record along its truncated float moveAngle, set their
 * look on age 1 with random draws, step the cell, fade through the clamping AddAlpha, and draw
 * with the camera scroll subtracted unless they live on the screen. Records end through
 * Deactivate, and rules read the stage state, camera, heroine and decoy, and some spawn further
 * effects.
 */
#include "world/cEffect.hpp"

#include "actors/bodies/StageBodies.hpp"
#include "brimel/math/Angle.hpp"
#include "brimel/math/Random.hpp"
#include "brimel/math/RandomDraws.hpp"
#include "brimel/math/SaturatingCast.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/CharacterManager.hpp"
#include "world/DrawPriority.hpp"
#include "world/MakeArgb.hpp"
#include "world/StagePlay.hpp"
#include "world/cStageCamera.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

using Brimel::Cos16;
using Brimel::RandFloat;
using Brimel::RandBelow;
using Brimel::RandFraction;
using Brimel::RandInt;
using Brimel::Sin16;

// Draw priorities (larger further back).
constexpr std::uint16_t kPriorityWorld = DrawPriority::kEffects; // most effects, among the map objects
constexpr std::uint16_t kPriorityOverlay = 33257;                // effects that follow the view
constexpr std::uint16_t kPriorityScreen = DrawPriority::kMenu;   // title and wipe effects
constexpr std::uint16_t kPriorityFlame = 39817;
constexpr std::uint16_t kPriorityDamageNumber = DrawPriority::kNumbers;
constexpr std::uint16_t kPriorityTumblerOverlay = 33227; // a tumbler that follows the view
constexpr std::uint16_t kPriorityEnemyStrip = 39737;
constexpr std::uint16_t kPriorityHeroineFlash = 39772;
constexpr std::uint16_t kPrioritySinkingShadow = 42367;
constexpr std::uint16_t kPriorityWipeSquare = 32762;

constexpr std::int32_t kGrey = 64; // neutral colour modulation of the effect sheets

// Truncates toward zero and saturates at the int range instead of overflowing. Every float angle,
// parameter and sum that becomes an int in this file goes through it.
int Trunc(float value) { return Brimel::SaturatingFloatToInt(value); }

// Angles wrap as 32-bit values; never rely on signed overflow.
std::int32_t WrapAdd(std::int32_t a, std::int32_t b)
{
    // Unsigned addition wraps modulo 2^32 and the conversion back gives the two's-complement
    // result, so 0x7FFFFFFF + 1 becomes INT32_MIN without undefined behaviour.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// An int field plus a float, as an int += float statement computes it: the sum in float, then
// truncated (saturated instead of undefined for sums beyond the int range).
void AddFloat(std::int32_t& field, float delta) { field = Trunc(static_cast<float>(field) + delta); }

// Both gates read the scene state shared through g_StagePlay. GrowScale needs the first,
// GrowScaleNoHitStop needs both, so sizes freeze outside play even though Move keeps running.
bool InPlay() { return g_StagePlay.State == StageSceneState::Play; }
bool NoHitStop() { return g_StagePlay.HitStopTimer <= 0; }

// A world effect's screen position is its map position minus these values, read again at each
// draw, so an effect follows the camera as it scrolls within a frame.
float ScrollX() { return g_StageCamera.ScrollX; }
float ScrollY() { return g_StageCamera.ScrollY; }

void SetColour(cEffect& e, std::int32_t r, std::int32_t g, std::int32_t b)
{
    e.red = r;
    e.green = g;
    e.blue = b;
}

// RecordColour uses the record's own red, green and blue. Grey takes only alpha from the record
// and puts the neutral modulation in the three colour channels.
std::uint32_t RecordColour(const cEffect& e) { return MakeArgb(e.alpha, e.red, e.green, e.blue); }
std::uint32_t Grey(const cEffect& e) { return MakeArgb(e.alpha, kGrey, kGrey, kGrey); }
// moveAngle is stored as a float so that turn rates such as +400 or +2500 a frame accumulate. Trig
// and draws only ever see it truncated.
int MoveAngleOf(const cEffect& e) { return Trunc(e.moveAngle); }

// The standard motion along moveAngle (the float angle truncated).
void Move(cEffect& e)
{
    // Effects that never call Move (Twinkle, Spin, Turner) still turn moveAngle, which then only
    // spins their drawing.
    const int a = MoveAngleOf(e);
    e.x += e.speed * Cos16(a);
    e.y += e.speed * Sin16(a);
}

void GrowScale(cEffect& e)
{
    if (InPlay())
        e.scale += e.scaleStep;
}

void GrowScaleNoHitStop(cEffect& e)
{
    if (InPlay() && NoHitStop())
        e.scale += e.scaleStep;
}

// Fade A (drop 5) and fade B (drop 10): a set step always wins; without one the effect fades
// over its last 20 frames, or from frame 20 when it has no lifetime of its own.
void Fade(cEffect& e, std::int32_t dropWithoutLife)
{
    // alphaStep wins whenever it is set. With it at 0 and a life of 60, alpha drops 10 a frame
    // from age 41. With a life of 0, FadeA drops it 5 a frame from age 21.
    if (e.alphaStep != 0)
        e.AddAlpha(e.alphaStep);
    else if (e.life == 0) {
        if (e.age > 20)
            e.AddAlpha(-dropWithoutLife);
    } else if (e.age > e.life - 20)
        e.AddAlpha(-10);
}
void FadeA(cEffect& e) { Fade(e, 5); }
void FadeB(cEffect& e) { Fade(e, 10); }

// End "N": deactivated in the call in which age reaches n, before drawing.
bool EndAt(cEffect& e, std::int32_t n)
{
    // Age is 1 on the first update, so EndAt(e, 30) draws ages 1 to 29. Returning true tells the
    // caller to skip its draw.
    if (e.age < n)
        return false;
    e.Deactivate();
    return true;
}
// End "N/L": n without a lifetime, else the lifetime.
bool EndAtOrLife(cEffect& e, std::int32_t n) { return EndAt(e, e.life == 0 ? n : e.life); }
// End "> N": deactivated once age exceeds n; the caller still draws in that call.
void EndAfter(cEffect& e, std::int32_t n)
{
    // A caller may place this before or after its draw. Either way, the effect is drawn for ages 1
    // to n + 1, because the frame in which it ends still draws.
    if (e.age > n)
        e.Deactivate();
}

// The effects' draw commands carry a zero turning centre (the drawing turns about the cell's
// centre whatever the command holds).
void Draw(CellDraw d)
{
    // The centre is zeroed on this copy, so any centre a caller put into the command is dropped.
    d.centreX = 0.0f;
    d.centreY = 0.0f;
    DrawCell(d);
}

// A cell at (x, y) on the screen at the effect's scale, with the vertical scale given.
void DrawScaled(const cEffect& e, int slot, int cell, float x, float y, std::uint16_t priority, std::int32_t angle,
                float scaleY, std::uint32_t colour)
{
    Draw({.slot = slot,
          .cell = cell,
          .x = x,
          .y = y,
          .priority = priority,
          .angle = angle,
          .scaleX = e.scale,
          .scaleY = scaleY,
          .colour = colour});
}

// The common draw: a cell at the camera position, scale on both axes.
void DrawAtCamera(const cEffect& e, int slot, int cell, std::uint32_t colour, std::int32_t angle,
                  std::uint16_t priority = kPriorityWorld)
{
    // Camera draws subtract the scroll; DrawOnScreen below passes x and y unchanged for effects
    // kept in screen space.
    DrawScaled(e, slot, cell, e.x - ScrollX(), e.y - ScrollY(), priority, angle, e.scale, colour);
}

// The common draw stretched vertically: scaleY in place of the scale on the vertical axis.
void DrawStretchedAtCamera(const cEffect& e, int slot, int cell, std::uint32_t colour, std::int32_t angle,
                           float scaleY)
{
    DrawScaled(e, slot, cell, e.x - ScrollX(), e.y - ScrollY(), kPriorityWorld, angle, scaleY, colour);
}

// The same cell at the effect's own position on the screen, which the view does not move.
void DrawOnScreen(const cEffect& e, int slot, int cell, std::uint32_t colour, std::int32_t angle,
                  std::uint16_t priority)
{
    DrawScaled(e, slot, cell, e.x, e.y, priority, angle, e.scale, colour);
}

// ---- The particles (kinds 1 and 4) ------------------------------------------------------------

// Flies at the heroine's last committed position, the vertical step first; true when it arrived
// (strictly within 10 px on both axes) and was ended.
bool Homing(cEffect& e)
{
    // Speed climbs 1.5 a frame and is capped at 10, so a start of 4 goes 5.5, 7, 8.5, 10. The
    // heading is recomputed after the vertical step so the horizontal step aims from the new y.
    e.speed = std::min(10.0f, e.speed + 1.5f);
    const float px = cPlayerObj.committedX;
    const float py = cPlayerObj.committedY;
    int a = Brimel::Atan2Float(px - e.x, py - e.y);
    e.y += e.speed * Sin16(a);
    a = Brimel::Atan2Float(px - e.x, py - e.y);
    e.x += e.speed * Cos16(a);
    // The arrival test checks each axis against 10 px separately, so it is a square around the
    // heroine rather than a circle.
    if (std::fabs(px - e.x) < 10.0f && std::fabs(py - e.y) < 10.0f) {
        e.Deactivate();
        return true;
    }
    return false;
}

// Shared by kinds 1 and 4: the spin and frame steps of the three animated cell variants.
void AnimateParticleCell(cEffect& e)
{
    // The cell only climbs up to its variant's cap. A variant-0 particle starting at cell 0 steps
    // at ages 10, 20, 30 and 40 and stays at 4. Parameters above 2 neither spin nor animate here.
    switch (Trunc(e.param)) {
    case 0:
        e.drawAngle = WrapAdd(e.drawAngle, -700);
        if (e.age % 10 == 0 && e.cell < 4)
            ++e.cell;
        break;
    case 1:
        if (e.age % 8 == 0 && e.cell < 8)
            ++e.cell;
        break;
    case 2:
        e.drawAngle = WrapAdd(e.drawAngle, -700);
        if (e.age % 10 == 0 && e.cell < 12)
            ++e.cell;
        break;
    default:
        break;
    }
}

// Homing or the standard motion, then the slow-down of subtype 8; true when homing arrived.
bool ParticleMotion(cEffect& e)
{
    // Subtype 10 homes on the heroine instead of following its angle. On arrival the record is
    // already deactivated, and the caller must neither touch it nor draw it.
    if (e.subtype == 10) {
        if (Homing(e))
            return true;
    } else
        Move(e);
    // Subtype 8 loses 5% of its speed each frame from age 30 on, so a speed of 4 becomes 3.8 at
    // age 30 and 3.61 at age 31.
    if (e.subtype == 8 && e.age >= 30)
        e.speed *= 0.95f;
    return false;
}

// Red embers: a random red, little green and blue, then the plain spinning variant.
void SetEmber(cEffect& e)
{
    // param is reset to 0 so that AnimateParticleCell runs the spinning variant 0 from cell 0 on
    // every later frame.
    e.red = RandInt(80, 200);
    e.green = 20;
    e.blue = 20;
    e.param = 0.0f;
    e.cell = 0;
}

// The looks both particle kinds give parameters 1 to 4: a cell of their sheet, the last also
// turned along its flight. False for other parameters, which each kind sets itself.
bool SetSharedParticleLook(cEffect& e, int p)
{
    // Parameters 1 to 4 index this table at p - 1, so p = 3 gives cell 13.
    static constexpr std::array<std::uint16_t, 4> kCells {5, 9, 13, 14};
    if (p < 1 || p > 4)
        return false;
    e.cell = kCells[static_cast<std::size_t>(p - 1)];
    if (p == 4)
        e.drawAngle = MoveAngleOf(e);
    return true;
}

// A particle's cell at the camera position, or at its own place on the screen in front of the
// view (subtype 9).
void DrawParticle(const cEffect& e, int slot, int cell, float scaleX, float scaleY, bool onScreen)
{
    Draw({.slot = slot,
          .cell = cell,
          .x = onScreen ? e.x : e.x - ScrollX(),
          .y = onScreen ? e.y : e.y - ScrollY(),
          .priority = onScreen ? kPriorityOverlay : kPriorityWorld,
          .angle = e.drawAngle,
          .scaleX = scaleX,
          .scaleY = scaleY,
          .colour = RecordColour(e)});
}

void Particle(cEffect& e)
{
    // A homing particle that arrived has been deactivated, so its look, fade and draw are all
    // skipped.
    if (ParticleMotion(e))
        return;
    // extra is still 0 from UpdateAndDraw's first-frame reset when this runs at age 1. A subtype-1
    // particle therefore starts turning by its random -10..10 rate from frame 2.
    if (e.subtype == 1)
        e.moveAngle += e.extra;

    if (e.age == 1) {
        if (e.subtype == 1)
            e.extra = static_cast<float>(RandInt(-10, 10));
        // The look is fixed once on the first frame. Parameters 0 and 2 get a random spin angle
        // and a colour chosen by subtype; the others face along their flight.
        const int p = Trunc(e.param);
        if (p == 0 || p == 2) {
            if (e.subtype == 0)
                SetColour(e, 215, 215, 0);
            else if (e.subtype == 1)
                SetColour(e, 30, 30, 222);
            e.drawAngle = RandInt(0, 0x10000);
        } else
            e.drawAngle = MoveAngleOf(e);
        // Parameters 5 to 12 belong to this kind alone. Parameters 7 and 12 reset param to 0, so
        // the spinning animation of variant 0 takes over afterwards.
        if (!SetSharedParticleLook(e, p)) {
            switch (p) {
            case 5: e.cell = 5; break;
            case 6:
                e.cell = 6;
                // Parameter 6 bends its flight by 400 once, and its draw angle is taken from the
                // new heading plus 0x4000.
                e.moveAngle += 400.0f;
                e.drawAngle = WrapAdd(MoveAngleOf(e), 0x4000);
                SetColour(e, kGrey, kGrey, kGrey);
                break;
            case 7: SetEmber(e); break;
            case 8: e.cell = 17; break;
            case 9: e.cell = 18; break;
            // Parameters 10 and 11 store a random horizontal stretch in extra, which the streak
            // draw below uses as scaleX.
            case 10: e.extra = RandFloat(0.7f, 1.0f); break;
            case 11: e.extra = RandFloat(0.5f, 0.7f); break;
            case 12:
                e.red = 50;
                e.green = 94;
                e.blue = RandInt(120, 200);
                e.param = 0.0f;
                break;
            default: break;
            }
        }
    }

    AnimateParticleCell(e);
    const int p = Trunc(e.param);
    const bool streak = p == 10 || p == 11; // stretched sparks that hold still, then fade
    // After age 40 a streak ignores alphaStep, and the fixed -3 a frame below takes over its fade.
    if (!streak || e.age <= 40)
        e.AddAlpha(e.alphaStep);
    GrowScaleNoHitStop(e);
    // Clamped at 0 so that a negative scaleStep stops the particle at nothing rather than taking
    // the scale below zero.
    e.scale = std::max(0.0f, e.scale);
    // The spin added here is (60 - age) * 50: 2950 at age 1, falling to 0 at age 60 and turning
    // the other way after that.
    if (e.subtype == 5)
        e.drawAngle = WrapAdd(e.drawAngle, (60 - e.age) * 50);
    // Without a lifetime the particle ends at age 30, before its draw. With a lifetime, EndAfter
    // at the bottom ends it instead.
    if (e.life == 0 && EndAt(e, 30))
        return;

    const bool onScreen = e.subtype == 9;
    if (onScreen)
        e.keep = 1;
    int cell = e.cell;
    float scaleX = e.scale;
    // Parameter 6 keeps spinning faster with age, by age * 400 a frame. It slows from age 7 on the
    // screen and from age 4 in the world.
    if (p == 6) {
        e.drawAngle = WrapAdd(e.drawAngle, e.age * 400);
        if (onScreen && e.age >= 7)
            e.speed *= 0.95f;
        else if (!onScreen && e.age >= 4)
            e.speed *= 0.9f;
        if (onScreen)
            scaleX = e.extra;
    }
    if (streak && !onScreen) {
        e.keep = 1;
        if (e.age >= 40)
            e.AddAlpha(-3);
        // Parameter 10 draws cell 19 and parameter 11 draws cell 20, each stretched by the
        // horizontal factor drawn on the first frame.
        cell = p == 10 ? 19 : 20;
        scaleX = e.extra;
    }
    // Sheet 61 belongs to this kind; ParticleB draws from 62 with the same motion and animation
    // helpers.
    DrawParticle(e, 61, cell, scaleX, e.scale, onScreen);

    // Long-lived particles fade over their last 30 frames.
    if (e.life >= 60 && e.age > e.life - 30)
        e.AddAlpha(-8);
    // The late fade and the end both come after the draw. The frame in which the particle ends is
    // still drawn, at the alpha from before this frame's drop.
    if (e.life > 0)
        EndAfter(e, e.life);
}

void ParticleB(cEffect& e)
{
    if (ParticleMotion(e))
        return;

    if (e.age == 1) {
        const int p = Trunc(e.param);
        // Parameters 0 and 2 get a random spin angle; every other parameter faces along the
        // flight, as in Particle.
        e.drawAngle = (p == 0 || p == 2) ? RandInt(0, 0x10000) : MoveAngleOf(e);
        if (e.subtype == 1)
            SetColour(e, 0, 0, 0);
        else {
            // Apart from subtype 1, which is black, each channel gets its own random dark level of
            // 15 to 96.
            e.red = RandInt(15, 96);
            e.green = RandInt(15, 96);
            e.blue = RandInt(15, 96);
        }
        // Parameters 5 to 7 belong to this kind alone. Parameter 5 faces its flight at a random
        // size, and parameter 6 bends its flight randomly and keeps a horizontal stretch in extra.
        if (!SetSharedParticleLook(e, p)) {
            switch (p) {
            case 5:
                e.cell = 15;
                e.scale = RandFloat(0.1f, 1.0f);
                e.drawAngle = MoveAngleOf(e);
                break;
            case 6:
                e.cell = 16;
                e.scale = RandFloat(0.7f, 1.5f);
                e.moveAngle += static_cast<float>(RandInt(-40, 40));
                e.drawAngle = WrapAdd(MoveAngleOf(e), 0x4000);
                e.extra = RandFloat(1.0f, 2.0f);
                SetColour(e, kGrey, kGrey, kGrey);
                break;
            case 7: SetEmber(e); break;
            default: break;
            }
        }
    }

    AnimateParticleCell(e);
    e.AddAlpha(e.alphaStep);
    // Unlike Particle, growth here stops only outside play, not during a hit-stop, and the scale
    // is not clamped at 0.
    GrowScale(e);
    if (e.life == 0 && EndAt(e, 30))
        return;

    const bool onScreen = e.subtype == 9;
    if (onScreen)
        e.keep = 1;
    const int p = Trunc(e.param);
    // Parameter 6 stretches horizontally by extra and parameter 5 keeps a vertical scale of 1;
    // every other parameter uses the scale on both axes.
    DrawParticle(e, 62, e.cell, p == 6 ? e.extra : e.scale, p == 5 ? 1.0f : e.scale, onScreen);
    if (e.life > 0)
        EndAfter(e, e.life);
}

// ---- Kinds 2 to 10 ------------------------------------------------------------------------------

void Spark(cEffect& e)
{
    Move(e);
    if (e.age == 1) {
        if (e.subtype == 10)
            SetColour(e, 64, 64, 250);
        else if (e.subtype == 2) {
            e.red = RandInt(40, 64);
            e.green = RandInt(40, 64);
            e.blue = RandInt(40, 64);
            e.keep = 1;
        } else if (e.subtype == 20)
            SetColour(e, 50, 22, 50);
    }
    // Subtype 2 brightens by 3 a frame through age 39, on top of whatever fade follows.
    if (e.subtype == 2 && e.age < 40)
        e.AddAlpha(3);
    GrowScaleNoHitStop(e);
    // With no alphaStep, a spark with a life of 60 fades 5 a frame from age 36.
    if (e.alphaStep != 0)
        e.AddAlpha(e.alphaStep);
    else if (e.age > e.life - 25)
        e.AddAlpha(-5);
    // EndAtOrLife ends the spark at age 40 when it has no life and at its life otherwise, in both
    // cases before the draw.
    if (EndAtOrLife(e, 40))
        return;
    const int angle = WrapAdd(MoveAngleOf(e), 0x4000);
    // Subtype 20 is the one HeroineEmitter gives the sparks it spawns. It draws from sheet 65 with
    // its own colour.
    const int slot = e.subtype == 20 ? 65 : 64;
    if (e.subtype == 2)
        DrawOnScreen(e, slot, e.cell, RecordColour(e), angle, kPriorityOverlay);
    else
        DrawAtCamera(e, slot, e.cell, RecordColour(e), angle, e.subtype == 10 ? kPriorityOverlay : kPriorityWorld);
}

// Kinds 3 and 28: tumbling chips. Kind 3 may follow the view (subtype 1); kind 28 is greyer
// and grows also during a hit-stop.
void Tumbler(cEffect& e, bool greyish)
{
    Move(e);
    if (e.age == 1) {
        if (greyish) {
            e.red = RandInt(20, 128);
            e.green = RandInt(20, 128);
            e.blue = RandInt(20, 128);
        } else {
            // The non-grey kind builds each channel from RandBelow(109) + 20 instead of RandInt;
            // these draws happen in this order on every first frame.
            e.red = RandBelow(109) + 20;
            e.green = RandBelow(109) + 20;
            e.blue = RandBelow(109) + 20;
        }
        e.drawAngle = MoveAngleOf(e);
        // Cell 100 asks for cell 3 with a darker random colour. The colour drawn just above is
        // replaced, but its random draws have already been taken.
        if (e.cell == 100) {
            e.cell = 3;
            e.red = RandInt(20, 70);
            e.green = RandInt(20, 70);
            e.blue = RandInt(20, 70);
        }
    }
    if (greyish)
        GrowScale(e);
    else
        GrowScaleNoHitStop(e);
    FadeB(e);
    // Cell 5 does not spin. The others turn by 50 per unit of speed, so their turning slows as
    // their speed decays.
    if (e.cell != 5)
        AddFloat(e.drawAngle, e.speed * 50.0f);
    // Speed drops by a quarter a frame from 20 frames before the end, so 8 becomes 6, then 4.5,
    // then 3.375. With a life of 0 this test holds on every frame.
    if (e.age >= e.life - 20)
        e.speed *= 0.75f;
    if (EndAtOrLife(e, 40))
        return;
    const int slot = greyish ? 55 : 54;
    // Subtype 1 of kind 3 keeps itself and is drawn at its own screen position. The grey kind
    // ignores subtype 1.
    if (!greyish && e.subtype == 1) {
        e.keep = 1;
        DrawOnScreen(e, slot, e.cell, RecordColour(e), e.drawAngle, kPriorityTumblerOverlay);
    } else
        DrawAtCamera(e, slot, e.cell, RecordColour(e), e.drawAngle);
}

void Twinkle(cEffect& e)
{
    if (e.age == 1) {
        SetColour(e, kGrey, kGrey, kGrey);
        // The random cell is only a start: a twinkle never steps its cell afterwards.
        e.cell = static_cast<std::uint16_t>(RandInt(0, 3));
    }
    // A twinkle never calls Move, so turning moveAngle only spins its drawing.
    e.moveAngle += 400.0f;
    // The fall is tested before the rise. With a life of 30, for example, the rise of 2 a frame
    // covers ages 1 to 9 and the fall of 4 takes over from age 10.
    if (e.alphaStep != 0)
        e.AddAlpha(e.alphaStep);
    else if (e.life == 0)
        e.AddAlpha(e.age < 10 ? 4 : -4);
    else if (e.age >= e.life - 20)
        e.AddAlpha(-4);
    else if (e.age <= 20)
        e.AddAlpha(2);
    if (EndAtOrLife(e, 20))
        return;
    DrawAtCamera(e, 60, e.cell, RecordColour(e), MoveAngleOf(e));
}

void Puff(cEffect& e)
{
    Move(e);
    // Growth here also goes on during a pause, unlike GrowScale, which stops outside play.
    if (g_StagePlay.State == StageSceneState::Play || g_StagePlay.State == StageSceneState::Pause)
        e.scale += e.scaleStep;
    FadeA(e);
    if (EndAtOrLife(e, 40))
        return;
    // Subtype 10 keeps itself and draws in screen space at the overlay priority.
    if (e.subtype == 10) {
        e.keep = 1;
        DrawOnScreen(e, 57, e.cell, Grey(e), MoveAngleOf(e), kPriorityOverlay);
    } else
        DrawAtCamera(e, 57, e.cell, Grey(e), MoveAngleOf(e));
}

// Moves like a puff but is drawn on the heroine.
void PuffOnHeroine(cEffect& e)
{
    Move(e);
    GrowScale(e);
    FadeB(e);
    if (EndAtOrLife(e, 40))
        return;
    // The puff's own x and y still advance each frame but are never drawn. The cell sits on the
    // heroine's committed position, turned 0x4000 from the heading.
    Draw({.slot = 57,
          .cell = e.cell,
          .x = cPlayerObj.committedX - ScrollX(),
          .y = cPlayerObj.committedY - ScrollY(),
          .priority = kPriorityWorld,
          .angle = WrapAdd(MoveAngleOf(e), 0x4000),
          .scaleX = e.scale,
          .scaleY = e.scale,
          .colour = Grey(e)});
}

void Flame(cEffect& e)
{
    Move(e);
    // Only subtype 0 sets its colour here; the other subtypes keep the colour they were created
    // with.
    if (e.age == 1 && e.subtype == 0)
        SetColour(e, 255, 50, 10);
    GrowScale(e);
    FadeA(e);
    if (EndAtOrLife(e, 40))
        return;
    DrawAtCamera(e, 90, e.cell, RecordColour(e), MoveAngleOf(e), kPriorityFlame);
}

// A flame jet: advances by its own stretch rate and stretches along its direction.
void FlameJet(cEffect& e)
{
    // A jet ignores speed and advances 50 px per unit of scaleStep, so scaleStep 0.1 gives a step
    // of 5 * Cos16(a) on x.
    const int a = MoveAngleOf(e);
    e.x += e.scaleStep * 50.0f * Cos16(a);
    e.y += e.scaleStep * 50.0f * Sin16(a);
    if (e.age == 1) {
        if (e.subtype == 0)
            SetColour(e, 255, 50, 10);
        // param holds the horizontal stretch. It starts at the creation scale and grows by
        // scaleStep every frame, while scale itself stays fixed as the height; with scale 1 and a
        // step of 0.1, the first draw is 1.1 wide.
        e.param = e.scale;
    }
    e.param += e.scaleStep;
    FadeA(e);
    if (EndAtOrLife(e, 40))
        return;
    Draw({.slot = 90,
          .cell = 1,
          .x = e.x - ScrollX(),
          .y = e.y - ScrollY(),
          .priority = kPriorityFlame,
          .angle = a,
          .scaleX = e.param,
          .scaleY = e.scale,
          .colour = RecordColour(e)});
}

void Swirl(cEffect& e)
{
    // keep is set again on every frame, so only Deactivate can clear it.
    e.keep = 1;
    Move(e);
    if (e.age == 1) {
        SetColour(e, kGrey, kGrey, kGrey);
        e.drawAngle = MoveAngleOf(e);
    }
    // param is the spin rate added to the drawing each frame, and subtypes other than 0 and 1 add
    // 800 more.
    AddFloat(e.drawAngle, e.param);
    if (e.subtype != 0 && e.subtype != 1)
        e.drawAngle = WrapAdd(e.drawAngle, 800);
    GrowScale(e);
    // With a life of 40, alphaStep applies through age 29, alpha holds at age 30, and it drops 20
    // a frame from age 31. With a life of 0 the first test fails, so alphaStep never applies and
    // alpha drops 10 a frame after age 10.
    if (e.age < e.life - 10)
        e.AddAlpha(e.alphaStep);
    else if (e.life == 0) {
        if (e.age > 10)
            e.AddAlpha(-10);
    } else if (e.age > e.life - 10)
        e.AddAlpha(-20);
    // A swirl has no age limit: it ends on the first frame from age 20 at which its alpha is 0.
    if (e.age >= 20 && e.alpha == 0) {
        e.Deactivate();
        return;
    }
    // Subtype 1 draws at 0.9 of its height and subtype 0 at 0.4; the other subtypes draw at full
    // height.
    const float squash = e.subtype == 1 ? 0.9f : e.subtype == 0 ? 0.4f : 1.0f;
    DrawStretchedAtCamera(e, 56, e.cell, Grey(e), e.drawAngle, e.scale * squash);
}

// ---- The flip-book family ---------------------------------------------------------------------

enum class FlipAdvance : int
{
    EvenAgeUpTo3, // +1 on even age, at most cell 3
    EveryThird,   // +1 when age > 1 and a multiple of 3
    EvenAge,      // +1 on even age
    None,
};

enum class FlipColour : int
{
    SubtypeRecord, // the first frame sets the record's colour by subtype
    Subtype250,    // alpha 250 with the subtype's colour, every frame
    Fixed,
};

// One row describes one flip-book kind: its sheet, how its cell advances, how its colour is
// chosen, and the age at which it ends before drawing.
struct FlipBookRow
{
    EffectKind kind;
    int slot;
    FlipAdvance advance;
    FlipColour colourRule;
    // Used only when colourRule is Fixed; the other two rules build their colour from the subtype.
    std::uint32_t colour;
    int end;
};

// Every kind in this table must also sit in RuleOf's flip-book group, and the reverse, because the
// rule dereferences FindFlipBook's result without a check.
inline constexpr std::array<FlipBookRow, 10> kFlipBooks {{
    {EffectKind::kFlipBook11, 88, FlipAdvance::EvenAgeUpTo3, FlipColour::SubtypeRecord, 0, 8},
    {EffectKind::kFlipBook12, 89, FlipAdvance::EveryThird, FlipColour::SubtypeRecord, 0, 9},
    {EffectKind::kFlipBook13, 86, FlipAdvance::EveryThird, FlipColour::Fixed, 0xFA404040u, 12},
    {EffectKind::kFlipBook14, 87, FlipAdvance::EveryThird, FlipColour::Fixed, 0xFA404040u, 9},
    {EffectKind::kFlipBook15, 82, FlipAdvance::EvenAge, FlipColour::Subtype250, 0, 12},
    {EffectKind::kFlipBook16, 85, FlipAdvance::EvenAge, FlipColour::Fixed, 0xFA404040u, 12},
    {EffectKind::kFlipBook17, 80, FlipAdvance::EveryThird, FlipColour::Fixed, 0xFA40FF50u, 15},
    {EffectKind::kFlipBook18, 84, FlipAdvance::EveryThird, FlipColour::Fixed, 0xFA404040u, 27},
    {EffectKind::kFlipBook19, 83, FlipAdvance::EveryThird, FlipColour::Fixed, 0xFF404040u, 12},
    {EffectKind::kFlipBook21, 81, FlipAdvance::None, FlipColour::Fixed, 0xFA404040u, 30},
}};

// A linear search over the ten rows, returning null only for a kind that is not in the table.
const FlipBookRow* FindFlipBook(EffectKind kind)
{
    for (const FlipBookRow& row : kFlipBooks)
        if (row.kind == kind)
            return &row;
    return nullptr;
}

// Orange by default; the subtypes that the flip-book kinds know turn it blue, amber, yellow or
// green.
void FlipBookSubtypeColour(EffectKind kind, int subtype, std::int32_t& r, std::int32_t& g, std::int32_t& b)
{
    // Subtype 11 turns blue for every kind. kFlipBook11 with subtype 12 gives 255, 134, 64; any
    // subtype not listed stays orange.
    r = 255, g = 104, b = 64;
    if (subtype == 11)
        r = 64, g = 104, b = 255;
    else if (kind == EffectKind::kFlipBook11 && subtype == 12)
        r = 255, g = 134, b = 64;
    else if (kind == EffectKind::kFlipBook12 && subtype == 15)
        r = 232, g = 232, b = 64;
    else if (kind == EffectKind::kFlipBook15 && subtype == 13)
        r = 64, g = 255, b = 130;
}

void FlipBook(cEffect& e, const FlipBookRow& row)
{
    Move(e);
    GrowScale(e);
    // SubtypeRecord writes its colour into the record once, on the first frame. Subtype250 instead
    // recomputes its colour at every draw, without touching the record.
    if (e.age == 1 && row.colourRule == FlipColour::SubtypeRecord)
        FlipBookSubtypeColour(row.kind, e.subtype, e.red, e.green, e.blue);
    const bool even = e.age % 2 == 0;
    switch (row.advance) {
    case FlipAdvance::EvenAgeUpTo3:
        if (even && e.cell < 3)
            ++e.cell;
        break;
    case FlipAdvance::EveryThird:
        // EveryThird steps at ages 3, 6 and 9. kFlipBook13 ends at 12, so from a starting cell c
        // it draws c through c + 3.
        if (e.age > 1 && e.age % 3 == 0)
            ++e.cell;
        break;
    case FlipAdvance::EvenAge:
        if (even)
            ++e.cell;
        break;
    case FlipAdvance::None:
        break;
    }
    // The row's end age is checked after the cell steps and before the draw, so the last frame
    // drawn is end - 1.
    if (EndAt(e, row.end))
        return;
    std::uint32_t colour = row.colour;
    if (row.colourRule == FlipColour::SubtypeRecord)
        colour = RecordColour(e);
    else if (row.colourRule == FlipColour::Subtype250) {
        std::int32_t r = 0, g = 0, b = 0;
        FlipBookSubtypeColour(row.kind, e.subtype, r, g, b);
        colour = MakeArgb(250, r, g, b);
    }
    DrawAtCamera(e, row.slot, e.cell, colour, MoveAngleOf(e));
}

// ---- Kinds 20 to 59 ---------------------------------------------------------------------------

void SmokeRing(cEffect& e)
{
    // The creation alpha and scale are overridden. Alpha is 230 at the first draw and reaches 0 by
    // age 24, while scale is 0.33 at the first draw and grows 0.03 a frame.
    Move(e);
    if (e.age == 1) {
        e.alpha = 240;
        e.scale = 0.3f;
    }
    e.AddAlpha(-10);
    e.scale += 0.03f;
    if (EndAt(e, 30))
        return;
    DrawAtCamera(e, 59, 0, Grey(e), 0);
}

// Shrinks to nothing and grows back while it spins, 10 px above its place.
void Implode(cEffect& e)
{
    // aux marks the phase. At 0 the scale shrinks by 0.1 a frame until it is at or below 0; then
    // aux becomes 1 and the scale grows by 0.1 for the rest of the 30 frames.
    if (e.age == 1) {
        e.alpha = 160;
        e.scale = 0.5f;
        e.aux = 0.0f;
    }
    if (e.aux == 0.0f) {
        e.scale -= 0.1f;
        if (e.scale <= 0.0f)
            e.aux = 1.0f;
    } else
        e.scale += 0.1f;
    e.AddAlpha(-2);
    e.drawAngle = WrapAdd(e.drawAngle, -3000);
    if (EndAt(e, 30))
        return;
    // Drawn 10 px above the record's position, from the fixed cell 3 of the puff sheet.
    Draw({.slot = 57,
          .cell = 3,
          .x = e.x - ScrollX(),
          .y = e.y - 10.0f - ScrollY(),
          .priority = kPriorityWorld,
          .angle = e.drawAngle,
          .scaleX = e.scale,
          .scaleY = e.scale,
          .colour = Grey(e)});
}

void Debris(cEffect& e)
{
    Move(e);
    if (e.age == 1) {
        e.drawAngle = RandInt(0, 0x10000);
        e.scale = RandFloat(0.3f, 1.0f);
    }
    // Gravity adds to the angle motion: velY grows 0.15 a frame from the 0 set on the first
    // update, so by age 10 it adds 1.5 px a frame.
    e.velY += 0.15f;
    e.y += e.velY;
    e.drawAngle = WrapAdd(e.drawAngle, 1800);
    if (EndAt(e, 60))
        return;
    // param picks the cell. The debris draws at the body priority in a fixed colour rather than
    // its record's colour.
    Draw({.slot = 237,
          .cell = Trunc(e.param),
          .x = e.x - ScrollX(),
          .y = e.y - ScrollY(),
          .priority = DrawPriority::kBody,
          .angle = e.drawAngle,
          .scaleX = e.scale,
          .scaleY = e.scale,
          .colour = 0xFF404040u});
}

void Burst(cEffect& e)
{
    Move(e);
    GrowScale(e);
    // The cell steps at ages 5, 10 and 15, after the first frame.
    if (e.age > 1 && e.age % 5 == 0)
        ++e.cell;
    if (e.subtype != 0 && e.subtype != 1)
        return; // no sheet and no end of its own
    // Ends before its draw, and still draws in that call.
    EndAfter(e, e.subtype == 0 ? 19 : 14);
    DrawAtCamera(e, e.subtype == 0 ? 51 : 52, e.cell, MakeArgb(250, 64, 64, 64), MoveAngleOf(e));
}

// Kinds 25 and 26: sprinkle particles or sparks just below the heroine.
void HeroineEmitter(cEffect& e, EffectKind spawnKind, int period, int end)
{
    Move(e);
    // kHeroineParticles spawns every 2 frames until age 60, 30 particles in all. kHeroineSparks
    // spawns every 8 frames until age 180, 22 sparks in all. The spawn comes before the end check,
    // so the final age still spawns when it is a multiple of the period.
    if (e.age % period == 0) {
        const float dx = RandFloat(-30.0f, 30.0f);
        const float scale = RandFloat(0.5f, 1.0f);
        // Each spawn is placed from the heroine's committed position, not from the emitter's own x
        // and y. The emitter's life, alpha and fade settings apply to the spawned effect.
        g_CharacterManager.CreateEffect({.x = cPlayerObj.committedX + dx,
                                         .y = cPlayerObj.committedY + 30.0f,
                                         .kind = spawnKind,
                                         .speed = 6.0f,
                                         .angle = 0xC000,
                                         .cell = 0,
                                         .alpha = 200,
                                         .alphaStep = -2.0f,
                                         .scale = scale,
                                         .scaleStep = 0.0f,
                                         .life = 50,
                                         .subtype = spawnKind == EffectKind::kSpark ? 20 : 0});
    }
    // The emitter draws nothing, so the result of EndAt has no draw to skip.
    EndAt(e, end);
}

// A tall picture strip of the common-enemy sheet, stepped by the pass's frame counter.
void EnemyStrip(cEffect& e)
{
    Move(e);
    // tick drives this instead of age: the cell steps whenever tick is a multiple of 6, and the
    // strip ends once tick reaches 29.
    if (e.tick % 6 == 0)
        ++e.cell;
    if (e.tick >= 29) {
        e.Deactivate();
        return;
    }
    // The position is truncated to whole pixels before the draw. The 40 x 82 source is drawn at
    // double size, and its source x steps 40 per cell from 1410.
    const float left = static_cast<float>(Trunc(e.x - 40.0f - ScrollX()));
    const float top = static_cast<float>(Trunc(e.y - 82.0f - ScrollY()));
    DrawRect({.slot = 18, .srcX = static_cast<float>(e.cell) * 40.0f + 1410.0f, .srcY = 0.0f, .srcWidth = 40.0f,
              .srcHeight = 82.0f, .dstX = left, .dstY = top, .dstWidth = 80.0f, .dstHeight = 164.0f, .priority = kPriorityEnemyStrip,
              .centreX = 0.0f, .centreY = 0.0f, .colour = MakeArgb(255, e.red, e.green, e.blue)});
}

void Glow(cEffect& e)
{
    if (e.age == 1)
        e.alpha = 100;
    // Alpha falls 1 a frame from age 120, reaching 0 and ending at age 219 before the draw.
    if (e.age >= 120)
        e.AddAlpha(-1);
    if (e.alpha < 1) {
        e.Deactivate();
        return;
    }
    DrawAtCamera(e, 92, 0, Grey(e), MoveAngleOf(e), DrawPriority::kLowShadow);
}

// Kinds 30, 31 and 32: shards that fall (30, 31) or float (32) and end at the age in param.
void Shard(cEffect& e, int kind)
{
    Move(e);
    if (e.age == 1) {
        e.alpha = 170;
        // Kind 30 draws its cell and scale with RandInt and RandFloat; kinds 31 and 32 draw theirs
        // with RandBelow and RandFraction.
        if (kind == 30) {
            e.cell = static_cast<std::uint16_t>(RandInt(0, 4));
            e.scale = RandFloat(0.15f, 0.6f);
        } else {
            e.cell = static_cast<std::uint16_t>(RandBelow(5));
            e.scale = RandFraction() * 0.45f + 0.15f;
        }
    }
    // Kinds 30 and 31 fall, with velY growing 0.25 a frame from 0; kind 32 keeps only its angle
    // motion.
    if (kind != 32) {
        e.velY += 0.25f;
        e.y += e.velY;
    }
    // param is the end age. With param 40, the shard fades 10 a frame from age 30 and ends at age
    // 40 before its draw.
    if (static_cast<float>(e.age) >= e.param - 10.0f)
        e.AddAlpha(-10);
    if (static_cast<float>(e.age) >= e.param) {
        e.Deactivate();
        return;
    }
    // Kind 31 draws at half its height; the other two draw at full height.
    DrawStretchedAtCamera(e, 47, e.cell, Grey(e), MoveAngleOf(e), kind == 31 ? e.scale / 2.0f : e.scale);
}

void Dust(cEffect& e)
{
    Move(e);
    if (e.age == 1) {
        e.alpha = 220;
        e.drawAngle = RandBelow(2001) - 1000;
        const std::int32_t level = RandInt(64, 106);
        SetColour(e, level, level, level);
        // Param 1 starts at cell 5 and param 2 at cell 9. Param 2 never steps afterwards.
        if (e.param == 1.0f)
            e.cell = 5;
        else if (e.param == 2.0f)
            e.cell = 9;
    }
    // Param 0 cycles through cells 0 to 4 every 6 frames. Param 1 starts at 5, but its first step
    // at age 5 wraps it to 0, and it then cycles through 0 to 3.
    if (e.param == 0.0f && e.age % 6 == 0 && ++e.cell > 4)
        e.cell = 0;
    else if (e.param == 1.0f && e.age % 5 == 0 && ++e.cell > 3)
        e.cell = 0;
    e.AddAlpha(e.alphaStep != 0 ? e.alphaStep : -6);
    // Only a set scaleStep changes the size, and only in play; the result is clamped at 0.
    if (e.scaleStep != 0.0f && InPlay())
        e.scale = std::max(0.0f, e.scale + e.scaleStep);
    // With a life of 0 this test holds every frame. Such dust with no alphaStep then loses 26 a
    // frame, from 220 down to 0 by age 9.
    if (e.age > e.life - 10)
        e.AddAlpha(-20);
    if (e.life == 0 && EndAt(e, 120))
        return;
    // Param 0 draws from sheet 72 and every other param from sheet 73.
    DrawAtCamera(e, e.param == 0.0f ? 72 : 73, e.cell, RecordColour(e), e.drawAngle);
    if (e.life > 0)
        EndAfter(e, e.life);
}

void Crackle(cEffect& e)
{
    Move(e);
    if (e.age == 1) {
        e.alpha = 255;
        e.scale = RandFraction() * 0.6f + 0.3f;
    }
    // The cell steps at ages 7, 14 and 21, and the effect ends at age 27, before drawing.
    if (e.age % 7 == 0)
        ++e.cell;
    if (EndAt(e, 27))
        return;
    DrawAtCamera(e, 51, e.cell, 0xFF404040u, WrapAdd(MoveAngleOf(e), 0x4000));
}

// Sliding streaks with separate x and y scales (y in aux).
void Streak(cEffect& e)
{
    if (e.age == 1) {
        // Cells 0 and 1 are requests for a look. Each is replaced by the real cell, a random size,
        // a vertical scale kept in aux and a random colour; any other cell is used as given.
        if (e.cell == 0) {
            e.cell = 21;
            e.scale = RandFloat(0.3f, 3.0f);
            e.aux = RandFloat(0.2f, 0.8f);
            const std::int32_t level = RandInt(64, 90);
            SetColour(e, level, level, level);
        } else if (e.cell == 1) {
            e.cell = 15;
            e.scale = RandFloat(0.3f, 0.9f);
            e.aux = RandFloat(0.5f, 1.5f);
            e.red = RandInt(32, 64);
            e.green = RandInt(32, 64);
            e.blue = RandInt(32, 64);
        }
    }
    Move(e);
    // From age 11 the streak keeps 85% of its speed each frame.
    if (e.age >= 11)
        e.speed *= 0.85f;
    if (e.age > e.life - 10)
        e.AddAlpha(-18);
    DrawStretchedAtCamera(e, 61, e.cell, RecordColour(e), MoveAngleOf(e), e.aux);
    // There is no age fallback here: with a life of 0 the streak ends after its first draw.
    EndAfter(e, e.life);
}

// A spinning ring that widens. Its fade is its own, not clamped: it ends at alpha 50.
void Spin(cEffect& e)
{
    e.moveAngle += 2500.0f;
    if (e.age == 1) {
        e.scale = 0.5f;
        e.alpha = 200;
    }
    // moveAngle turns 2500 a frame and, since there is no Move, only spins the drawing. Scale
    // reaches 0.5 + 0.05 * 29 = 1.95 at the last draw.
    e.scale += 0.05f;
    e.alpha -= 5;
    if (EndAt(e, 30))
        return;
    DrawAtCamera(e, 57, 5, Grey(e), MoveAngleOf(e));
}

void Flash(cEffect& e)
{
    Move(e);
    if (e.age == 1) {
        e.scale = 1.0f;
        e.alpha = 255;
    }
    // Alpha holds at full through age 9, then drops 15 a frame: 240 at age 10 and 105 at the last
    // draw, age 19.
    if (e.age >= 10)
        e.AddAlpha(-15);
    if (EndAt(e, 20))
        return;
    DrawAtCamera(e, 77, 0, Grey(e), MoveAngleOf(e));
}

// Turning marks; a stage rotation removes them at once.
void Turner(cEffect& e)
{
    if (g_StagePlay.State == StageSceneState::Rotate) {
        e.Deactivate();
        return;
    }
    if (e.age == 1) {
        e.scale = 1.0f;
        e.alpha = 50;
    }
    // Alpha rises 20 a frame from 50, giving 70 at age 1 and 250 at age 10.
    if (e.age <= 10)
        e.AddAlpha(20);
    // Cell 1 turns one way and cells 2 and 3 the other; cell 0 does not turn. There is no Move, so
    // only the drawing turns.
    if (e.cell == 1)
        e.moveAngle -= 500.0f;
    else if (e.cell == 2 || e.cell == 3)
        e.moveAngle += 500.0f;
    const bool long_ = e.cell == 3;
    // Cell 3 runs longer: it fades from age 50 and ends at 60, where the others fade from 30 and
    // end at 40.
    if (e.age >= (long_ ? 50 : 30))
        e.AddAlpha(-15);
    if (EndAt(e, long_ ? 60 : 40))
        return;
    DrawAtCamera(e, 77, e.cell, Grey(e), MoveAngleOf(e));
}

// Dark clouds drifting far around the view; they keep themselves and end only far away.
void DarkCloud(cEffect& e)
{
    e.keep = 1;
    Move(e);
    if (e.age == 1) {
        e.alpha = 30;
        e.scale = RandFloat(0.5f, 3.0f);
        e.aux = 0.0f;
        e.cell = static_cast<std::uint16_t>(Trunc(RandFraction() * 3.0f));
    }
    const float sx = ScrollX();
    const float sy = ScrollY();
    constexpr float view = CharacterManager::kViewSize;
    // The bounds reach 1200 px beyond the view sideways and 1000 px vertically. The left and top
    // tests use <= and the right and bottom tests use >, so with scroll 0 a cloud at x = -1200
    // ends.
    if (e.x <= sx - 1200.0f || e.x > sx + view + 1200.0f || e.y <= sy - 1000.0f || e.y > sy + view + 1000.0f) {
        e.Deactivate();
        return;
    }
    // The cloud is drawn black, and its alpha holds at the 30 set on the first frame.
    DrawAtCamera(e, 91, e.cell, MakeArgb(e.alpha, 0, 0, 0), 0);
}

void Mote(cEffect& e)
{
    Move(e);
    if (e.age == 1) {
        e.alpha = 0;
        e.red = RandBelow(49) + 32;
        e.green = RandBelow(49) + 32;
        e.blue = RandBelow(49) + 32;
        e.scale = RandFraction() * 0.4f + 0.1f;
    }
    GrowScale(e);
    // Alpha changes every third frame: +1 through age 180 and -1 after it. From 0 it peaks at 60
    // at age 180 and returns to 0 at age 360, where the check below ends the mote.
    if (e.age % 3 == 0)
        e.AddAlpha(e.age <= 180 ? 1 : -1);
    if (e.age >= 40 && e.alpha == 0) {
        e.Deactivate();
        return;
    }
    DrawAtCamera(e, 95, 1, RecordColour(e), MoveAngleOf(e));
}

// A pulse that grows to twice its size and starts again at 0.7, fading out by frame 20.
void Pulse(cEffect& e)
{
    Move(e);
    if (e.age == 1) {
        // A moveAngle of -1 asks for a random heading.
        if (e.moveAngle == -1.0f)
            e.moveAngle = static_cast<float>(RandInt(0, 0x10000));
        e.alpha = 240;
        e.scale = 0.2f;
        if (e.life == 0)
            e.life = 25;
    }
    // Scale grows 0.2 a frame from 0.2. Once it passes 2, it jumps back to 0.7 and grows again.
    if (e.scale <= 2.0f)
        e.scale += 0.2f;
    else
        e.scale = 0.7f;
    if (EndAt(e, e.life))
        return;
    // Alpha comes from the age, not the record: 240 - 12 * age, clamped at 0 from age 20. With the
    // default life of 25, the last frames are drawn fully transparent.
    DrawAtCamera(e, 50, 0, MakeArgb(std::max(0, 240 - 12 * e.age), kGrey, kGrey, kGrey), MoveAngleOf(e));
}

void Ember(cEffect& e)
{
    if (e.age == 1)
        e.drawAngle = RandBelow(65537);
    // Scale shrinks 0.05 a frame and stops at 0, and the ember ends at age 40 whatever its size.
    e.scale = std::max(0.0f, e.scale - 0.05f);
    if (EndAt(e, 40))
        return;
    DrawAtCamera(e, 62, e.cell, MakeArgb(e.alpha, 220, 126, 46), e.drawAngle);
}

void Vanish(cEffect& e)
{
    if (e.age == 1)
        e.scale = 2.0f;
    // Scale starts at 2 and is 1.9 at the first draw. The vanish ends when the scale reaches 0
    // after about 20 frames; the float steps decide the exact frame.
    e.scale = std::max(0.0f, e.scale - 0.1f);
    e.drawAngle = WrapAdd(e.drawAngle, -700);
    if (e.scale <= 0.0f) {
        e.Deactivate();
        return;
    }
    DrawAtCamera(e, 27, 29, 0xC8404040u, e.drawAngle, DrawPriority::kObjects);
}

// ---- Kinds 70 to 73: rings of sheet 58 --------------------------------------------------------

void RingStart(cEffect& e)
{
    // The first-frame look shared by the sheet-58 rings: neutral colour and alpha 240.
    SetColour(e, kGrey, kGrey, kGrey);
    e.alpha = 240;
}

void ShockRing(cEffect& e)
{
    if (e.age == 1) {
        RingStart(e);
        e.scale = 0.1f;
        // The creation scaleStep is overridden. From age 8 the step shrinks 20% a frame, and the
        // scale stops growing after age 14.
        e.scaleStep = 0.12f;
    }
    e.AddAlpha(e.alphaStep);
    if (e.age >= 8)
        e.scaleStep *= 0.8f;
    if (e.age <= 14)
        e.scale += e.scaleStep;
    if (e.age >= 14)
        e.AddAlpha(-20);
    DrawAtCamera(e, 58, 4, RecordColour(e), MoveAngleOf(e));
    EndAfter(e, 21);
}

void NarrowRing(cEffect& e)
{
    if (e.age == 1)
        RingStart(e);
    // Alpha drops 50 a frame from age 13, so 240 gives 190 and then 140. The ring is drawn through
    // age 15.
    if (e.age >= 13)
        e.AddAlpha(-50);
    if (e.age <= 9)
        e.scale += e.scaleStep;
    // Drawn at 0.3 of its height in width, with no Move, so it stays where it was created.
    Draw({.slot = 58,
          .cell = 4,
          .x = e.x - ScrollX(),
          .y = e.y - ScrollY(),
          .priority = kPriorityWorld,
          .angle = MoveAngleOf(e),
          .scaleX = 0.3f * e.scale,
          .scaleY = e.scale,
          .colour = RecordColour(e)});
    EndAfter(e, 14);
}

void WideRing(cEffect& e)
{
    if (e.age == 1) {
        RingStart(e);
        e.scale = 0.1f;
    }
    if (e.age >= 20)
        e.AddAlpha(-20);
    // Scale is capped at 3. From 0.1 it grows 0.2 a frame and reaches the cap around age 15.
    e.scale = std::min(3.0f, e.scale + 0.2f);
    if (EndAt(e, 30))
        return;
    DrawAtCamera(e, 58, 4, RecordColour(e), MoveAngleOf(e));
}

// A ring on the decoy, shown only while the decoy is out.
void DecoyRing(cEffect& e)
{
    Move(e);
    if (e.age == 1) {
        RingStart(e);
        e.scale = 0.05f;
    }
    // While the decoy is out, the ring grows to 0.7 and fades from age 15. While it is not, the
    // ring goes on ageing without growing or drawing, and still ends at age 20.
    const bool decoyOut = cDecoiObj.active != 0;
    if (decoyOut) {
        if (e.age >= 15)
            e.AddAlpha(-40);
        e.scale = std::min(0.7f, e.scale + 0.07f);
    }
    if (EndAt(e, 20) || !decoyOut)
        return;
    Draw({.slot = 58,
          .cell = 4,
          .x = cDecoiObj.committedX - ScrollX(),
          .y = cDecoiObj.committedY - ScrollY(),
          .priority = kPriorityWorld,
          .angle = MoveAngleOf(e),
          .scaleX = e.scale,
          .scaleY = e.scale,
          .colour = RecordColour(e)});
}

// ---- Kinds 101 to 140 ---------------------------------------------------------------------------

void Sparkle(cEffect& e)
{
    Move(e);
    if (e.age == 1) {
        e.alpha = RandInt(120, 240);
        e.scale = RandFloat(0.3f, 1.0f);
        e.cell = 0;
    }
    // The cell steps every 10 frames, while alpha drops 7 a frame from a random start of 120 to
    // 240.
    if (e.age % 10 == 0)
        ++e.cell;
    e.AddAlpha(-7);
    if (EndAt(e, 40))
        return;
    DrawAtCamera(e, 63, e.cell, MakeArgb(e.alpha, 0x4A, 0x4A, 0x18), MoveAngleOf(e));
}

void BlueFlame(cEffect& e)
{
    Move(e);
    if (e.age == 1) {
        e.alpha = 200;
        e.scale = 1.0f;
        e.cell = 1;
    }
    // Cell 1 steps at ages 4, 8 and 12 to reach 4 before the flame ends at age 16.
    if (e.age >= 3 && e.age % 4 == 0)
        ++e.cell;
    if (EndAt(e, 16))
        return;
    DrawAtCamera(e, 53, e.cell, MakeArgb(e.alpha, 0x68, 0x68, 0xA8), MoveAngleOf(e));
}

// Makes pairs of spark emitters on opposite sides of a turning spoke.
void SpokeEmitter(cEffect& e)
{
    Move(e);
    // Every fourth frame the spoke turns 2000 and a pair of records is created 30 px out on both
    // ends, giving 15 pairs over ages 4 to 60.
    if (e.age % 4 == 0) {
        e.moveAngle += 2000.0f;
        const int a = MoveAngleOf(e);
        // The records made here are kHeroineSparks emitters, so the sparks they later spawn appear
        // below the heroine rather than at the spoke.
        for (const int side : {a, WrapAdd(a, 0x8000)})
            g_CharacterManager.CreateEffect({.x = e.x + 30.0f * Cos16(side),
                                             .y = e.y + 30.0f * Sin16(side),
                                             .kind = EffectKind::kHeroineSparks,
                                             .alpha = 255,
                                             .scale = 1.0f});
    }
    EndAt(e, 60);
}

// Kinds 105 and 107: stretching bubbles; kind 105 also rides along with the heroine.
void Bubble(cEffect& e, bool withHeroine)
{
    Move(e);
    if (withHeroine) {
        // The heroine's velocity is added after the angle motion, so the bubble rides along with
        // her.
        e.x += cPlayerObj.vx;
        e.y += cPlayerObj.vy;
    }
    if (e.age == 1) {
        e.alpha = RandBelow(withHeroine ? 121 : 71) + 80;
        e.cell = 1;
    }
    if (e.age >= 21)
        e.AddAlpha(-5);
    // The bubble that rides with the heroine ends at age 40 whatever its life; the other one ends
    // at its life when it has one.
    if (withHeroine ? EndAt(e, 40) : EndAtOrLife(e, 40))
        return;
    // Integer division stretches the bubble in steps. Riding with the heroine, it is 1 for ages 1
    // to 5 and 2 for ages 6 to 11; the other bubble starts at 2.
    const float stretch = static_cast<float>(e.age / 6 + (withHeroine ? 1 : 2));
    DrawStretchedAtCamera(e, 64, 1, MakeArgb(e.alpha, 0x2D, 0x2D, 0x5A), WrapAdd(MoveAngleOf(e), 0x4000),
                          stretch * e.scale);
}

// Kinds 106 and 108: the bomb sheet's explosion frames.
void Explosion(cEffect& e, bool quick)
{
    Move(e);
    if (e.age == 1) {
        if (quick) {
            e.alpha = 255;
            // The quick kind uses param as its scale when param is set; the slow kind keeps its
            // creation scale.
            e.scale = e.param != 0.0f ? e.param : 1.0f;
        } else
            e.alpha = 120;
        e.cell = 0;
    }
    // Either way, the last cell drawn is 4. The quick kind steps at ages 4, 8, 12 and 16 and draws
    // through age 16; the slow kind steps at 6, 12, 18 and 24 and draws through age 24.
    if (e.age >= 3 && e.age % (quick ? 4 : 6) == 0)
        ++e.cell;
    DrawAtCamera(e, 68, e.cell, Grey(e), MoveAngleOf(e));
    EndAfter(e, quick ? 15 : 23);
}

void Splash(cEffect& e)
{
    if (e.age == 1) {
        e.alpha = 120;
        e.scale = 0.6f;
    }
    e.scale += 0.05f;
    e.AddAlpha(-7);
    // No angle is given, and the splash is drawn 0.4 of its height in width.
    Draw({.slot = 56,
          .cell = 1,
          .x = e.x - ScrollX(),
          .y = e.y - ScrollY(),
          .priority = kPriorityWorld,
          .scaleX = 0.4f * e.scale,
          .scaleY = e.scale,
          .colour = Grey(e)});
    EndAfter(e, 14);
}

// The warning tint over the whole view: stronger the fewer hit points the heroine has left.
void DangerTint(cEffect& e)
{
    e.keep = 1;
    Move(e);
    if (e.age == 1) {
        const std::int32_t refilled = cPlayerObj.refilledHp;
        const std::int32_t hp = cPlayerObj.hp;
        e.aux = 0.0f;
        // With 20 refilled hit points, an hp of 11 or more is the mild case (70), 7 to 10 gives
        // 90, and 6 or less gives 130.
        if (refilled / 2 < hp) {
            e.alpha = 70;
            e.aux = 1.0f; // the mild case rises for a shorter time
        } else if (refilled / 3 < hp)
            e.alpha = 90;
        else
            e.alpha = 130;
    }
    // The mild case rises 4 a frame for 10 frames and the others for 20; after that, all of them
    // fall 9 a frame.
    e.AddAlpha(e.age < (e.aux != 0.0f ? 11 : 21) ? 4 : -9);
    // No position is set, so the command keeps its defaults; the tint draws uncentred at six times
    // the size, with param choosing the cell.
    Draw({.slot = 66,
          .cell = Trunc(e.param),
          .priority = kPriorityWorld,
          .angle = MoveAngleOf(e),
          .scaleX = 6.0f,
          .scaleY = 6.0f,
          .colour = Grey(e),
          .centred = false});
    // Drawn through age 120.
    EndAfter(e, 119);
}

void Chip(cEffect& e)
{
    Move(e);
    if (e.age == 1) {
        // Drawn in a fixed colour; the draws still happen, so later effects see the same numbers.
        e.red = RandBelow(125) + 32;
        e.green = RandBelow(125) + 32;
        e.blue = RandBelow(125) + 32;
    }
    GrowScale(e);
    // With no alphaStep, the chip fades 5 a frame after age 20.
    if (e.alphaStep != 0)
        e.AddAlpha(e.alphaStep);
    else if (e.age > 20)
        e.AddAlpha(-5);
    if (EndAtOrLife(e, 40))
        return;
    DrawAtCamera(e, 69, e.cell, MakeArgb(e.alpha, 0x80, 0x80, 0x80), MoveAngleOf(e));
}

void Smoke(cEffect& e)
{
    Move(e);
    if (e.age == 1) {
        e.alpha = 200;
        e.scale = 1.0f;
        e.cell = 1;
    }
    // From cell 1 the smoke steps at ages 8 and 16 and is drawn through age 16, so it shows cells
    // 1, 2 and 3.
    if (e.age >= 3 && e.age % 8 == 0 && ++e.cell > 3)
        e.cell = 0;
    DrawAtCamera(e, 70, e.cell, Grey(e), MoveAngleOf(e));
    EndAfter(e, 15);
}

void DustPuff(cEffect& e)
{
    Move(e);
    if (e.age == 1) {
        e.alpha = 240;
        e.scale = 0.2f;
    }
    e.scale += 0.12f;
    // Twice as tall as wide. Scale is 0.32 at the first draw and grows 0.12 a frame, drawn through
    // age 11 at a fixed alpha.
    Draw({.slot = 50,
          .cell = 1,
          .x = e.x - ScrollX(),
          .y = e.y - ScrollY(),
          .priority = kPriorityWorld,
          .scaleX = e.scale,
          .scaleY = 2.0f * e.scale,
          .colour = MakeArgb(e.alpha, 0x40, 0x32, 0x1E)});
    EndAfter(e, 10);
}

// Rising motes: their own x and y speeds, no angle motion.
void RisingMote(cEffect& e)
{
    if (e.age == 1) {
        e.red = RandBelow(191) + 60;
        e.green = RandBelow(191) + 60;
        e.blue = RandBelow(191) + 60;
        // speed is reused as the x velocity. There is no Move, so moveAngle only sets the
        // drawing's turn.
        e.speed = RandFraction() * 0.3f - 0.5f; // x velocity
        e.velY = RandFraction() - 2.0f;
        e.alpha = 10;
        e.scale = RandFraction() * 0.4f + 0.1f;
    }
    // velY drifts by 0.001 a frame and stops growing once it reaches 2.5.
    if (e.velY < 2.5f)
        e.velY += 0.001f;
    e.x += e.speed;
    e.y += e.velY;
    // Alpha goes from 10 up to 130 at age 40, then back down. With a life of 0, the mote ends at
    // age 80 before drawing, at alpha 10.
    e.AddAlpha(e.age <= 40 ? 3 : -3);
    if (EndAtOrLife(e, 80))
        return;
    DrawAtCamera(e, 64, 2, RecordColour(e), WrapAdd(MoveAngleOf(e), 0x4000));
}

// Kinds 133 and 134: animated strips of the heroine's sheet, stepped by the pass's counter.
void HeroineStrip(cEffect& e, bool large)
{
    if (!large)
        Move(e);
    if (e.age == 1)
        e.alpha = 255;
    // The cell is only compared here; the drawing steps through the source by tick instead.
    if (e.cell >= (large ? 23 : 20)) {
        e.Deactivate();
        return;
    }
    const float sx = ScrollX();
    const float sy = ScrollY();
    // The source x steps with tick, from 720: the small strip moves 40 px every 7 ticks and the
    // large one 80 px every 8. The large strip does not Move.
    if (large)
        DrawRect({.slot = 16, .srcX = static_cast<float>(e.tick / 8 * 80 + 720), .srcY = 2400.0f, .srcWidth = 80.0f,
                  .srcHeight = 80.0f, .dstX = e.x - sx - 40.0f, .dstY = e.y - sy - 40.0f, .dstWidth = 80.0f,
                  .dstHeight = 80.0f, .priority = DrawPriority::kShadow, .angle = e.drawAngle, .centreX = 0.0f,
                  .centreY = 0.0f, .colour = 0xFF404040u});
    else
        DrawRect({.slot = 16, .srcX = static_cast<float>(e.tick / 7 * 40 + 720), .srcY = 80.0f, .srcWidth = 40.0f,
                  .srcHeight = 80.0f, .dstX = e.x - sx - 20.0f, .dstY = e.y - sy - 40.0f, .dstWidth = 40.0f,
                  .dstHeight = 80.0f, .priority = kPriorityWorld, .angle = e.drawAngle, .centreX = 0.0f,
                  .centreY = 0.0f, .colour = 0xFF404040u});
}

void HeroineFlash(cEffect& e)
{
    if (e.age == 1)
        e.alpha = 255;
    // Drawn for ages 1 to 3, with aux choosing the flip flag.
    if (EndAt(e, 4))
        return;
    DrawRect({.slot = 16, .srcX = 480.0f, .srcY = 2840.0f, .srcWidth = 160.0f, .srcHeight = 120.0f,
              .dstX = e.x - ScrollX(), .dstY = e.y - ScrollY(), .dstWidth = 160.0f, .dstHeight = 120.0f,
              .priority = kPriorityHeroineFlash, .centreX = 0.0f, .centreY = 0.0f, .colour = MakeArgb(e.alpha, 255, 255, 255),
              .flip = e.aux != 0.0f ? 1 : 0});
}

void ScreenTint(cEffect& e)
{
    // Cells 3 and 5 rise 10 a frame through age 14 and then fall 15. Cell 4 only falls 10 a frame.
    // Other cells keep their alpha and end only if it is already 0.
    if (e.cell == 5 || e.cell == 3)
        e.AddAlpha(e.age < 15 ? 10 : -15);
    else if (e.cell == 4)
        e.AddAlpha(-10);
    if (e.alpha <= 0) {
        e.Deactivate();
        return;
    }
    Draw({.slot = 66,
          .cell = e.cell,
          .priority = kPriorityWorld,
          .angle = MoveAngleOf(e),
          .scaleX = 4.0f,
          .scaleY = 4.0f,
          .colour = Grey(e),
          .centred = false});
}

// ---- Kinds 160 to 203 ---------------------------------------------------------------------------

void BalloonFlip(cEffect& e)
{
    if (EndAt(e, 40))
        return;
    // Drawn 20 px above its place, uncentred with flip 2, in the record's colour at full alpha,
    // and it ends at age 40.
    Draw({.slot = 75,
          .cell = 0,
          .x = e.x - ScrollX(),
          .y = e.y - ScrollY() - 20.0f,
          .priority = DrawPriority::kBehindObjects,
          .angle = MoveAngleOf(e),
          .flip = 2,
          .colour = MakeArgb(255, e.red, e.green, e.blue),
          .centred = false});
}

// Sinks slowly, brightening and then fading, far behind everything.
void SinkingShadow(cEffect& e)
{
    e.y += 2.0f;
    if (e.age == 1)
        e.alpha = 20;
    // Alpha is 22 at the first draw and climbs to 80 at age 30, then falls 4 a frame to 0 by age
    // 50. The shadow keeps sinking, unseen, until it ends at age 90.
    e.AddAlpha(e.age <= 30 ? 2 : -4);
    // Ends before its draw, and still draws in that call.
    EndAfter(e, 89);
    Draw({.slot = 77,
          .cell = 1,
          .x = e.x - ScrollX(),
          .y = e.y - ScrollY(),
          .priority = kPrioritySinkingShadow,
          .colour = MakeArgb(e.alpha, 70, 50, 45),
          .centred = false});
}

// The tile wipe's squares: screen squares that fade in by themselves.
void WipeSquare(cEffect& e)
{
    e.keep = 1;
    Move(e);
    // Alpha reaches 255 at age 13. Age 2000 is the only end of its own, and the draw uses x and y
    // as screen coordinates with no scroll.
    e.AddAlpha(20);
    if (EndAt(e, 2000))
        return;
    DrawRect({.slot = 12, .srcX = 0.0f, .srcY = 0.0f, .srcWidth = 60.0f, .srcHeight = 60.0f, .dstX = e.x, .dstY = e.y,
              .dstWidth = 60.0f, .dstHeight = 60.0f, .priority = kPriorityWipeSquare, .centreX = 0.0f, .centreY = 0.0f,
              .colour = MakeArgb(e.alpha, 255, 255, 255)});
}

// Kinds 200 and 203: screen-space sparkles of the title and the wipes.
void ScreenSparkle(cEffect& e, int slot, bool pale)
{
    // Only the wipe sparkle keeps itself, and it sets keep once, on the first frame. The title
    // sparkle draws in a pale fixed colour.
    if (!pale && e.age == 1)
        e.keep = 1;
    Move(e);
    GrowScale(e);
    FadeA(e);
    if (EndAtOrLife(e, 40))
        return;
    const std::uint32_t colour = pale ? MakeArgb(e.alpha, 0xC8, 0xC8, 0xC8) : Grey(e);
    DrawOnScreen(e, slot, e.cell, colour, MoveAngleOf(e), kPriorityScreen);
}

// The bouncing damage number: the digits of speed x 10, on a sheet chosen by the angle.
void DamageNumber(cEffect& e)
{
    if (e.age == 1) {
        e.velY = RandFloat(-7.0f, -4.0f);
        e.scale = 0.2f;
        e.param = RandFloat(-1.5f, 1.5f);
        e.alpha = 255;
    }
    e.scale += 0.1f;
    // velY starts at a random -7 to -4 and grows 0.25 a frame; on reaching 6 it is set to -5 for
    // the next bounce.
    e.velY += 0.25f;
    if (e.velY >= 6.0f)
        e.velY = -5.0f; // the bounce
    e.y += e.velY;
    // param holds the sideways drift drawn on the first frame.
    e.x += e.param;
    if (e.age >= 75)
        e.AddAlpha(-18);
    if (EndAt(e, 90))
        return;

    // Six digits at most: the draw budget of one effect is seven cells with the suffix.
    const std::int32_t value = std::clamp(Trunc(e.speed * 10.0f), 0, 999'999);
    // The pitch and the size cap widen with the digit count: 42 gives 18 px and a cap of 1, 350
    // gives 27 px and 1.4, and 12345 gives 36 px and 1.8.
    float pitch = value < 100 ? 18.0f : value < 1000 ? 27.0f : 36.0f;
    float cap = value < 100 ? 1.0f : value < 1000 ? 1.4f : 1.8f;
    int slot = 260;
    // The truncated angle picks the digit sheet. Angle 3 also widens the pitch and the cap by 1.5.
    switch (MoveAngleOf(e)) {
    case 1:
    case 4: slot = 262; break;
    case 2: slot = 261; break;
    case 3:
        slot = 263;
        pitch *= 1.5f;
        cap *= 1.5f;
        break;
    default: break;
    }
    // Scale is 0.3 at the first draw and grows 0.1 a frame until the cap stops it; a cap of 1 is
    // reached at about age 8.
    const float scale = std::min(e.scale, cap);
    std::array<int, 6> digits {};
    int count = 0;
    // Digits are collected least significant first, at least one, so 0 draws a single 0. For
    // example, 407 gives {7, 0, 4}, which is drawn in reverse.
    for (std::int32_t v = value; count == 0 || v > 0; v /= 10)
        digits[static_cast<std::size_t>(count++)] = v % 10;
    const float left = e.x - ScrollX();
    const float top = e.y - ScrollY();
    const std::uint32_t colour = Grey(e);
    for (int i = 0; i < count; ++i)
        Draw({.slot = slot,
              .cell = digits[static_cast<std::size_t>(count - 1 - i)],
              .x = left + pitch * static_cast<float>(i),
              .y = top,
              .priority = kPriorityDamageNumber,
              .scaleX = scale,
              .scaleY = scale,
              .colour = colour,
              .centred = false});
    // The suffix cell is 10 + subtype. It follows the last digit at the same pitch, 10 px lower,
    // and only on sheets other than 260.
    if (slot != 260 && e.subtype >= 1 && e.subtype <= 3)
        Draw({.slot = slot,
              .cell = 10 + e.subtype,
              .x = left + pitch * static_cast<float>(count),
              .y = top + 10.0f,
              .priority = kPriorityDamageNumber,
              .scaleX = scale,
              .scaleY = scale,
              .colour = colour,
              .centred = false});
}

// Kind 300: a dark red wash on the camera; its height comes from aux.
void FadeKind(cEffect& e)
{
    if (e.age == 1)
        e.alpha = 70;
    // Alpha falls 5 a frame from age 90, so 70 reaches 0 at age 103 and the wash ends before
    // drawing that frame.
    if (e.age >= 90)
        e.AddAlpha(-5);
    if (e.alpha <= 0) {
        e.Deactivate();
        return;
    }
    // speed is the horizontal scale here and aux the vertical one; the wash never moves.
    Draw({.slot = 257,
          .cell = 0,
          .x = e.x - ScrollX(),
          .y = e.y - ScrollY(),
          .priority = DrawPriority::kObjects,
          .angle = MoveAngleOf(e),
          .scaleX = e.speed,
          .scaleY = e.aux,
          .colour = MakeArgb(e.alpha, 0x50, 0x20, 0x20)});
}

using KindRule = void (*)(cEffect&);

// The rule of every kind that has one; null for the kinds without (they stay inert).
KindRule RuleOf(std::int32_t type)
{
    // Captureless lambdas convert to KindRule, which lets one shared rule take a kind's flag or
    // its row.
    switch (static_cast<EffectKind>(type)) {
    case EffectKind::kParticle: return &Particle;
    case EffectKind::kSpark: return &Spark;
    case EffectKind::kTumbler: return [](cEffect& e) { Tumbler(e, false); };
    case EffectKind::kParticleB: return &ParticleB;
    case EffectKind::kTwinkle: return &Twinkle;
    case EffectKind::kPuff: return &Puff;
    case EffectKind::kPuffOnHeroine: return &PuffOnHeroine;
    case EffectKind::kFlame: return &Flame;
    case EffectKind::kFlameJet: return &FlameJet;
    case EffectKind::kSwirl: return &Swirl;
    case EffectKind::kFlipBook11:
    case EffectKind::kFlipBook12:
    case EffectKind::kFlipBook13:
    case EffectKind::kFlipBook14:
    case EffectKind::kFlipBook15:
    case EffectKind::kFlipBook16:
    case EffectKind::kFlipBook17:
    case EffectKind::kFlipBook18:
    case EffectKind::kFlipBook19:
    case EffectKind::kFlipBook21:
        // The result of FindFlipBook is dereferenced without a check, which relies on this group
        // matching kFlipBooks.
        return [](cEffect& e) { FlipBook(e, *FindFlipBook(static_cast<EffectKind>(e.type))); };
    case EffectKind::kSmokeRing: return &SmokeRing;
    case EffectKind::kImplode: return &Implode;
    case EffectKind::kDebris: return &Debris;
    case EffectKind::kBurst: return &Burst;
    case EffectKind::kHeroineParticles: return [](cEffect& e) { HeroineEmitter(e, EffectKind::kParticle, 2, 60); };
    case EffectKind::kHeroineSparks: return [](cEffect& e) { HeroineEmitter(e, EffectKind::kSpark, 8, 180); };
    case EffectKind::kEnemyStrip: return &EnemyStrip;
    case EffectKind::kGreyTumbler: return [](cEffect& e) { Tumbler(e, true); };
    case EffectKind::kGlow: return &Glow;
    case EffectKind::kFallingShard:
    case EffectKind::kFlatShard:
    case EffectKind::kFloatingShard:
        // The shard rule compares the type number itself with 30 and 32.
        return [](cEffect& e) { Shard(e, e.type); };
    case EffectKind::kDust: return &Dust;
    case EffectKind::kCrackle: return &Crackle;
    case EffectKind::kStreak: return &Streak;
    case EffectKind::kSpin: return &Spin;
    case EffectKind::kFlash: return &Flash;
    case EffectKind::kTurner: return &Turner;
    case EffectKind::kDarkCloud: return &DarkCloud;
    case EffectKind::kMote: return &Mote;
    case EffectKind::kPulse: return &Pulse;
    case EffectKind::kEmber: return &Ember;
    case EffectKind::kVanish: return &Vanish;
    case EffectKind::kShockRing: return &ShockRing;
    case EffectKind::kNarrowRing: return &NarrowRing;
    case EffectKind::kWideRing: return &WideRing;
    case EffectKind::kDecoyRing: return &DecoyRing;
    case EffectKind::kSparkle: return &Sparkle;
    case EffectKind::kBlueFlame: return &BlueFlame;
    case EffectKind::kSpokeEmitter: return &SpokeEmitter;
    case EffectKind::kBubbleOnHeroine: return [](cEffect& e) { Bubble(e, true); };
    case EffectKind::kQuickExplosion: return [](cEffect& e) { Explosion(e, true); };
    case EffectKind::kBubble: return [](cEffect& e) { Bubble(e, false); };
    case EffectKind::kExplosion: return [](cEffect& e) { Explosion(e, false); };
    case EffectKind::kSplash: return &Splash;
    case EffectKind::kDangerTint: return &DangerTint;
    case EffectKind::kChip: return &Chip;
    case EffectKind::kSmoke: return &Smoke;
    case EffectKind::kDustPuff: return &DustPuff;
    case EffectKind::kRisingMote: return &RisingMote;
    case EffectKind::kHeroineStrip: return [](cEffect& e) { HeroineStrip(e, false); };
    case EffectKind::kLargeHeroineStrip: return [](cEffect& e) { HeroineStrip(e, true); };
    case EffectKind::kHeroineFlash: return &HeroineFlash;
    case EffectKind::kScreenTint: return &ScreenTint;
    case EffectKind::kBalloonFlip: return &BalloonFlip;
    case EffectKind::kSinkingShadow: return &SinkingShadow;
    case EffectKind::kWipeSquare: return &WipeSquare;
    case EffectKind::kTitleSparkle: return [](cEffect& e) { ScreenSparkle(e, 257, true); };
    case EffectKind::kDamageNumber: return &DamageNumber;
    case EffectKind::kWipeSparkle: return [](cEffect& e) { ScreenSparkle(e, 74, false); };
    default: return nullptr;
    }
}

} // namespace

void cEffect::AddAlpha(std::int32_t delta)
{
    // The sum is taken in 64 bits so that an extreme delta cannot overflow, then clamped: 250 + 20
    // gives 255, and 3 - 10 gives 0.
    const std::int64_t sum = static_cast<std::int64_t>(alpha) + delta;
    alpha = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, 255));
}

void cEffect::Deactivate()
{
    // active, keep and type are cleared together. Rules return right after calling this, except
    // where EndAfter lets the current frame's draw go on.
    active = 0;
    keep = 0;
    type = 0;
}

void cEffect::UpdateAndDraw()
{
    // Age is capped at INT32_MAX, so a record that never ends cannot overflow it.
    if (age < std::numeric_limits<std::int32_t>::max())
        ++age;
    // The red wash bypasses RuleOf and also the first-frame reset of velY and extra below.
    if (type == static_cast<std::int32_t>(EffectKind::kRedWash)) {
        FadeKind(*this);
        return;
    }
    // Kinds outside the table, and numbers inside it without a rule, do nothing: the record
    // stays active until the world pass culls it, the ring reuses it or the effects are cleared.
    const KindRule rule = RuleOf(type);
    if (!rule)
        return;
    // This runs before the rule's first frame, so rules that read these fields from age 1 on start
    // from 0: Debris and falling shards for gravity, Particle's subtype-1 turn and DamageNumber's
    // velY.
    if (age == 1) {
        velY = 0.0f; // not creation arguments
        extra = 0.0f;
    }
    rule(*this);
}
