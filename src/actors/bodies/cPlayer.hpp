// The record of a playable body (the heroine; the decoy and the mirrored body derive from it):
// every field map objects, the stage and the loader read or write, with the heroine's starting
// values, the virtual operations in their fixed slot order, the small operations that place,
// reset and bookkeep a body, and its control, physics, collision and damage. The three bodies are
// static objects; the world never owns or lists them. Drawing and the decoy's own control step
// are the bodies' code elsewhere.
#pragma once

#include "world/DrawPriority.hpp"

#include <array>
#include <cstdint>
#include <span>

// Which body a record is (stored in cPlayer::kind as a plain int).
struct CharacterKind
{
    enum Value : std::int32_t
    {
        Heroine = 0,
        Decoy = 1,
        MirroredBody = 2,
    };
};

// How a drawn animation advances its own counter and squash (the body drawing's timing column).
enum class BodyCellTiming : std::int32_t
{
    Still,        // nothing of its own
    Breathing,    // at the period: the counter restarts and a random idle squash begins
    RunSquash,    // at the period: the counter restarts and a short random vertical squash
    RunSquashFixed, // at the period: the counter restarts and a fixed 10-frame squash
    MoonPose,     // shrinks after 7 counts, then springs back into the stand
    SlipCycle,    // four 8-count frames along the row, wrapping after 31
    Hurt,         // back to the stand after 19 counts
    Death,        // the tumble frames, then the fade along the row; holds at 147
};

// One row of a body's cell table: the animation ids it covers, where its cell lies on sheet 16
// (x for the mirrored body in its own column), the vertical draw offset and the timing.
struct BodyCellRow
{
    std::int32_t firstId;
    std::int32_t lastId;
    std::int32_t x;
    std::int32_t mirroredX;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;
    float offsetY;
    BodyCellTiming timing;
    std::int32_t period; // Breathing and run squashes: the count at which they act
};

class cPlayer
{
public:
    static constexpr int kBodySheet = 16;
    static constexpr int kRingSheet = 48;
    static constexpr std::uint16_t kBodyPriority = DrawPriority::kHeroine;
    static constexpr std::uint16_t kAfterimagePriority = DrawPriority::kBody;
    static constexpr std::uint16_t kRingPriority = DrawPriority::kEffects;

    struct Box
    {
        float top = 0.0f;
        float left = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;

        bool operator==(const Box&) const = default;
    };

    virtual ~cPlayer() = default;

    // ---- Virtual operations, in slot order ------------------------------------------------
    // Places the body at whole-pixel (x, y): position, committed position, return point, every
    // trail entry, the hit box from the current half size; the pushes stop.
    virtual void SetPosition(std::int32_t px, std::int32_t py);
    // Start of a frame, before the screen clamp: default friction, the per-frame contact flags
    // cleared, the homing distance back to "far".
    virtual void BeginFrame();
    // Speed, gravity, friction, pushes, knock-back, the homing flight and the forced slide;
    // not during a hit-stop.
    virtual void UpdatePhysics();
    // After the camera scroll, outside a hit-stop: the trail step (play only) and the tint fade.
    virtual void UpdateTrail();
    // Both speeds toward 0 by the current friction (for the gimmicks that brake a body).
    virtual void ApplyFriction();
    // The enemy bullets against an active body.
    virtual void CheckDamageSources();
    // The push decay, the world collision, then the view's edges hold the body in or crush it.
    virtual void ClampToScreen();
    // Every map object, then every on-screen solid or platform chip, against the body.
    virtual void CollideWorld();
    // CharacterManager's current object against the body: solid push-out and contact harm.
    virtual void CollideObject();
    // Hurt: the burst, hit points, the hurt pose; the heroine at 0 hit points starts the miss.
    // Only in the play state. sourceId -1 for none; nothing reads it.
    virtual void Die(std::int32_t damage, std::int32_t sourceId);
    // Queues the body's sprite (with afterimages and the homing ring) and advances its animation
    // and squash: the drawing is where a pose times itself.
    virtual void Draw();
    // Standing on a block: the landing squash, dust and sound from a fall.
    virtual void Land();
    virtual void SpareSlot() {}
    // The start-of-stage state; the hit points are kept.
    virtual void Reset();

    // A block stopped the body: a forced slide ends here rather than when its frames run out.
    // (The decoy keeps its slide in a mode of its own.)
    virtual void EndForcedSlide();

    // ---- Non-virtual operations -------------------------------------------------------------
    // Input channels -> run, jump, facing and the pose, for the heroine and the mirrored body.
    void ApplyInput();
    // Box from the position and half size (a raised top for the mirrored body and the jump, fall
    // and moon poses); the round-test radius back to its default.
    void UpdateHitBox();
    // Full hit points, and the purse of the attempt and of the current slot emptied.
    void ResetLife();
    // Changes the animation id the way every operation does: the old id becomes the previous
    // one, and the frame counter restarts when the id differs.
    void SetAnimation(std::int32_t id);
    // 0 or 1: which of a pose's two animations (right or left) the body takes. The mirrored
    // body's stand, jump, fall and landing poses take the opposite of the heroine's.
    std::int32_t PoseParity() const;
    // A gimmick carries the body to whole-pixel (x, y): position, committed position, return
    // point and every trail entry; no turn target; the hit box from the half size.
    void Teleport(float px, float py);

    std::uint8_t active = 1;
    std::int32_t kind = CharacterKind::Heroine;
    std::int32_t maxHp = 1;
    std::int32_t refilledHp = 1;
    std::int32_t hp = 1;
    std::int32_t bufferedDecoyPress = 0;
    std::int32_t idleFrames = 0;
    float gravityScale = 1.0f;
    float x = 200.0f; // centre of the body
    float y = 80.0f;
    float committedX = 200.0f; // where the body was at the end of the last frame
    float committedY = 80.0f;
    float rotationTargetX = 0.0f; // (0, 0) while none is computed; every teleport clears it
    float rotationTargetY = 0.0f;
    std::uint8_t rotationTargetSet = 0; // the stage rotation has computed the target
    float returnX = 0.0f; // target of the homing flight
    float returnY = 0.0f;
    float checkpointX = 0.0f; // the last checkpoint taken; recorded only, nothing returns there
    float checkpointY = 0.0f;
    std::uint8_t returnTracking = 0;
    std::uint8_t homing = 0;
    std::uint8_t springFlag = 0;
    std::array<float, 4> trailX {}; // last committed positions, newest first
    std::array<float, 4> trailY {};
    float maxRunSpeed = 2.6f;
    float defaultMaxRunSpeed = 2.6f;
    float runAcceleration = 2.6f;
    float vx = 0.0f;
    float vy = 0.0f; // y grows downward
    float slipperyAcceleration = 0.1f;
    std::uint8_t onSlipperyFloor = 0;
    float pushX = 0.0f;
    float pushY = 0.0f;
    // The slide a hurting object or bullet gives the body: speed px a frame along angle while
    // frames last.
    struct Knockback
    {
        float speed = 0.0f;
        std::int32_t angle = 0;
        std::int32_t frames = 0;
        bool operator==(const Knockback&) const = default;
    };
    Knockback knockback;
    std::int32_t slideDirection = 0;
    float jumpPower = 13.8f;
    float maxFallSpeed = 14.0f;
    float defaultMaxFallSpeed = 14.0f;
    float apexGravity = 0.6f; // gravity while |vy| <= 1.5
    float normalGravity = 1.1f;
    float defaultApexGravity = 0.6f;
    float defaultNormalGravity = 1.1f;
    float friction = 2.0f;
    float defaultFriction = 2.0f;
    float slipperyFriction = 0.04f;
    Box HitBox {68.0f, 190.0f, 210.0f, 92.0f};
    std::int32_t halfWidth = 10;
    std::int32_t halfHeight = 12;
    std::int32_t defaultHalfWidth = 10;
    std::int32_t defaultHalfHeight = 12;
    std::int32_t radius = 10;
    std::int32_t defaultRadius = 10;
    std::int32_t hitCentreOffsetY = 0;
    std::uint8_t launchFlag = 0;
    std::int32_t facingLock = 0;
    std::int32_t jumpBuffer = 0;
    std::uint8_t jumping = 0;
    std::uint8_t onGround = 0;
    std::uint8_t wallContact = 0;
    std::uint8_t wallOnRight = 0;
    std::uint8_t wallOnLeft = 0;
    std::int32_t cellWidth = 36;
    std::int32_t cellHeight = 36;
    std::int32_t cellX = 0; // the last cell drawn, kept for an id without a cell of its own
    std::int32_t cellY = 0;
    float scaleX = 1.0f;
    float scaleXSpeed = 0.0f;
    float scaleY = 1.0f;
    float scaleYSpeed = 0.0f;
    std::int32_t scaleXHold = 0;
    std::int32_t scaleYHold = 0;
    std::int32_t animationFrame = 0;
    std::int32_t animationId = 0;
    std::int32_t previousAnimationId = 0;
    std::uint8_t carried = 0;
    std::int32_t forcedFrames = 0;
    std::int32_t facing = 0; // 0 right, 0x8000 left
    std::uint8_t onConveyor = 0;
    std::int32_t movementMode = 0; // 0 normal, 3 hurt, 6 forced slide
    std::int32_t contactDamage = 0;
    std::uint8_t objectHitTaken = 0;
    std::uint8_t embedded = 0;
    std::int32_t tintR = 64;
    std::int32_t tintG = 64;
    std::int32_t tintB = 64;
    float measuredDistance = 9999.0f;

protected:
    // The drawing shared by every body: counter, cell and timing from the table, squash, blink,
    // tint, the sprite, and (withExtras) the afterimages and the homing ring.
    void DrawBody(std::span<const BodyCellRow> cells, bool withExtras);
    // Movement mode 6's step: 8 px along the slide direction.
    void SlideStep();
    // The screen clamp's first steps, shared with the decoy's: the external push wears off.
    void DecayPushes();
    // The hurt sparks of a hit: twelve pairs in a ring at the committed position.
    void SpawnHurtRing() const;

private:
    // The run and brake of the left and right channels, on the ground and in the air.
    void RunInput();
    // Movement mode 6: 8 px a frame along the slide direction until the forced frames run out.
    void ForcedSlide();

public:
    bool operator==(const cPlayer&) const = default;
};

// The heroine.
extern cPlayer& cPlayerObj; // part of the game's state (game/GameState.hpp)

// A rectangle a body is pushed out of (a map chip or a solid map object).
struct SolidRect
{
    float top = 0.0f;
    float bottom = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
    std::int32_t kind = 0; // 2 block, 5 platform (stood on only), 7 slippery; others do nothing
    std::uint8_t harmful = 0;
    float velocity = 0.0f; // its vertical speed this frame
};

// One push-out of the body from the rectangle: embedding, harm, the slippery mark, landing, the
// ceiling and the walls, with the blocks around it deciding which sides count.
void ResolveSolidRect(cPlayer& body, const SolidRect& rect);

// The hit burst at (x, y): a flash and 36 sparks, each spark drawing its angle, then its speed.
void SpawnBurstParticles(float x, float y);
