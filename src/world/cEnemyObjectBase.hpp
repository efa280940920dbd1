// The base of every map object (enemies, gimmicks, collectibles, bullets, markers): the common
// record, the virtual operations in their fixed slot order, and the base behaviours of
// placement, movement, world collision, damage, defeat, end-of-frame bookkeeping, facing and the
// drawing helpers. Objects are made by the factory or taken from the pools and owned by
// CharacterManager; this class never owns others, and it moves only the bodies it carries.
#pragma once

#include "world/CircleValue.hpp"
#include "world/DrawPriority.hpp"

#include <array>
#include <cstdint>
#include <string>

struct FloatRect
{
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
};

class cEnemyObjectBase
{
public:
    // Draw priorities of the helpers (larger is further back).
    static constexpr std::uint16_t kBodyPriority = DrawPriority::kBody;
    static constexpr std::uint16_t kShadowPriority = DrawPriority::kShadow;
    static constexpr std::uint16_t kBalloonPriority = 39710;
    static constexpr std::uint16_t kBalloonIconPriority = 39702;
    static constexpr int kBalloonSheet = 75;
    static constexpr int kShadowSheet = 95;

    cEnemyObjectBase();

    // ---- Virtual operations, in slot order ------------------------------------------------
    virtual ~cEnemyObjectBase();
    // SetPosition at the world's spawn cell (64-px cells, centred).
    virtual void PlaceAtSpawnCell();
    // Knock-back slide, before Action in the pre-move pass.
    virtual void KnockbackStep();
    // Per-frame behaviour before collision; the base only refreshes the hit box.
    virtual void Action();
    // End-of-frame bookkeeping: timers, committing the position, colour, gauge, defeat, angle,
    // shake.
    virtual void PostUpdate();
    virtual void MoveBySpeed();
    virtual void MoveWithGravity();
    virtual void OscillateX(float acceleration);
    virtual void OscillateY(float acceleration);
    virtual void MoveAlongAngle();
    virtual void MoveSlant();
    virtual void MoveBounceInView();
    virtual void HomeOnPlayer(int turnStep);
    virtual void MoveAndTurn(int turnStep);
    virtual void MoveByVelocity();
    virtual void RefreshHitBox();
    virtual void Defeat();
    virtual void DefeatAndRespawn();
    virtual void DefeatFalling();
    virtual void DefeatWithDrops();
    virtual void SeekKind12();
    virtual void CrawlOnChips();
    // The crawl tests against `current` (a solid object), as CrawlOnChips runs them on chips.
    virtual void CrawlOnObject();
    virtual void MoveOnGround();
    virtual void DriftWithScroll();
    virtual void MoveToPoint(float x, float y, float step);
    virtual void RandomWalk();
    virtual void ChargeAndReturn(int frames, float dashSpeed);
    virtual void Charge(int frames, float dashSpeed);
    virtual void CastAtPlayer();
    virtual void SetColor(int red, int green, int blue);
    // Collision update after the actions: shots, world collision, push-apart.
    virtual void Update();
    // Clears the per-frame contact flags before Update.
    virtual void ResetContactFlags();
    virtual void SeparateOverlaps();
    virtual void HitByPlayerBullets();
    virtual void HitByEnemyBullets();
    // Called by Update right after HitByPlayerBullets; empty in the base.
    virtual void AfterShotTest() {}
    virtual bool IsEdgeAhead();
    virtual void DrawShadow(float scale);
    virtual void SetFacingSprite(int group);
    // Distance to a body (0 heroine, 1 decoy, 2 mirrored body); 999 when far out of view.
    virtual float DistanceToCharacter(int which);
    // 9999 while the heroine flies home.
    virtual float HorizontalDistanceToPlayer();
    virtual float VerticalDistanceToPlayer();
    virtual bool IsAlignedWithPlayer(int side);
    virtual bool IsRightOfPlayer();
    virtual bool IsBelowPlayer();
    virtual int AngleToPlayer(int unused);
    // Solid objects (through `current`, which it moves), chips and the view sides.
    virtual void CollideWorld();
    // This object against `current`: a touch, then `current` as a block.
    virtual void CollideObject();
    virtual void LandAt(float landY);
    // Box from the requested position and the half size.
    virtual void UpdateHitBox();
    virtual void TakeDamage(float amount, bool ignoreDefence);
    // Every visible class overrides it.
    virtual void Draw() {}
    virtual void DrawBody(int sheet);
    virtual void DrawSpriteRow(int sheet);
    virtual void DrawBalloon();
    virtual void ShowBalloon(int icon);
    virtual void SetPosition(float px, float py);

    // ---- Non-virtual operations -------------------------------------------------------------
    void SetFacingFromAngle(int a);
    bool SearchPlayerInCone();
    // A moving block (this object) takes the body standing on it along.
    void CarryPlayer();
    void CarryDecoy();
    // One block rectangle against the object: landing, ceiling, sides, embedding.
    void CollideRect(float top, float bottom, float left, float right, int blockKind, std::uint8_t blockMarkA,
                     std::uint8_t blockMarkB, float blockVerticalSpeed);
    // CollideWorld's pass over the solid and platform chips, asking the chip grid for the chips
    // near the box; the same tests in the same order as the scan of the whole list.
    void CollideChipsNear();
    // CollideWorld's pass over the other objects, asking the object grid for those near the box
    // and for the blocks; the same calls in the same order as the scan of the whole list.
    void CollideObjectsNear();
    // Whether a shot or bullet circle at (sx, sy) touches the object's shape (circle, turned box
    // or box, by the shape flags).
    bool ShapeHit(float sx, float sy, float sr) const;
    // out = name, plus "+" and nameRank when nameRank is positive.
    void AppendPlusCount(std::u16string& out) const;
    // Every write of the box comes through here, so that the object grid files the object anew.
    void SetHitBox(float top, float bottom, float left, float right);
    // Every write of blockKind comes through here, so that the object grid knows the blocks.
    void SetBlockKind(std::int32_t kind);
    // Every write of touchTag after the object joined the list comes through here, so that the
    // object grid knows what tags a touch.
    void SetTouchTag(std::int32_t tag);
    // Every write of x, y, radius, id, mass, pushable or removed comes through here (their type
    // calls it), so that the circle grid keeps its copy of them current.
    void CircleMoved();

    // ---- Record, in declaration order (positions in world pixels, y down; 16-bit angles) ----
    std::u16string name;        // display name, chosen by the language at creation
    std::u16string description;
    FloatRect srcRect;          // source rectangle of DrawBody
    FloatRect dstRect;          // destination rectangle of DrawBody (screen)
    CircleValue<std::uint8_t> removed {*this, 0}; // dead: every pass skips it; deleted when the world is cleared
    std::uint8_t active = 0;    // takes part in the passes
    std::uint8_t silentHits = 0;
    CircleValue<std::int32_t> id {*this, 0}; // factory counter; pooled bullets carry their pool index
    std::int32_t defeatFrames = 0;
    std::uint8_t positionLocked = 0; // PostUpdate discards the requested position
    std::uint8_t gate = 0;           // 0 runs every frame, 1 only while frameCounter >= 1
    std::uint8_t persistent = 0;
    std::uint8_t defeatStyle = 0; // 0 Defeat, 1 DefeatFalling, 2 DefeatWithDrops
    std::array<std::int32_t, 10> recentHitters;
    std::array<std::int32_t, 10> recentHitTimers {};
    std::int32_t recentHitCursor = 0;
    std::int32_t holdTimer = 0;    // while positive PostUpdate skips timers, position, colour
    std::int32_t frameCounter = 0; // frames active; negative counts up to a reappearance
    std::int32_t subCounter = 0;
    std::int32_t alpha = 255;
    std::int32_t red = 64; // 64 is neutral
    std::int32_t green = 64;
    std::int32_t blue = 64;
    std::uint8_t colourLocked = 0;
    std::int32_t invincibleTimer = 0;
    std::int32_t param = 0;
    std::int32_t variant = 0; // sprite direction or pattern; modulo 4 picks the flip
    std::int32_t initialParam = 0;
    std::int32_t placeMark = 0; // 1 for objects placed by the stage loader
    CircleValue<float> radius {*this, 20.0f};
    float halfSizeX = 16.0f;
    float halfSizeY = 16.0f;
    float scale = 1.0f;
    std::int32_t kind = 0;     // stored ObjectKind
    std::int32_t subKind = -1;
    float hp = 1.0f;
    float maxHp = 1.0f;
    float hpGauge = 1.0f; // follows hp down slowly
    std::uint8_t wellInView = 1;
    std::int32_t coinValue = 1;
    float damage = 1.0f;
    float defence = 0.0f;
    std::int32_t nameRank = 0;
    std::int32_t alwaysDrawn = 0;
    std::int32_t blockKind = 0; // 0 none, 2 solid, 4 and 5 as the chip kinds
    std::int32_t angle = 0;
    float direction = 0.0f;
    float option = 0.0f;
    std::uint16_t cell = 0; // animation cell of DrawSpriteRow
    std::int32_t rangeInt = 0;
    float range = 0.0f;
    std::int32_t p1Int = 0;
    std::int32_t oscState = 0;
    std::int32_t pauseFrames = 0;
    std::int32_t p1Copy = 0;
    std::int32_t p2 = 0;
    // Per-call flags of the crawl: blocked ahead, supported in sense 0, supported in sense 1.
    std::int32_t crawlBlocked = 0;
    std::int32_t crawlSupported0 = 0;
    std::int32_t crawlSupported1 = 0;
    std::int32_t auxCounter = 0;
    float extra0 = 0.0f;
    float extra1 = 0.0f;
    float extra2 = 0.0f;
    float extra3 = 0.0f;
    float extra4 = 0.0f;
    std::array<std::int32_t, 6> dropCounts {}; // coins of value 0, 1, 2; kinds 430, 431, 15
    std::int32_t spin = 0;
    std::int32_t castAngle = 0;
    float nextX = 0.0f; // the position requested this frame; movement writes here
    float nextY = 0.0f;
    CircleValue<float> x {*this, 0.0f}; // the committed position
    CircleValue<float> y {*this, 0.0f};
    float height = 0.0f; // above the ground
    float spawnX = 0.0f;
    float spawnY = 0.0f;
    float drawOffsetX = 0.0f;
    float drawOffsetY = 0.0f;
    std::int32_t tileColumn = -1;
    std::int32_t tileRow = -1;
    float speed = 0.0f;
    float fallSpeed = 0.0f;
    float initialSpeed = 0.0f;
    float heightSpeed = 0.0f;
    float fallSpeedCap = 13.0f; // the push block's gravity stops adding at this fall speed
    std::uint8_t alwaysActive = 0;
    std::uint8_t cullOffscreen = 0;
    float boxTop = 0.0f;
    float boxLeft = 0.0f;
    float boxRight = 0.0f;
    float boxBottom = 0.0f;
    std::uint8_t charging = 0; // a body touching it is hurt
    std::uint8_t landedThisTest = 0;
    std::uint8_t vulnerable = 0;
    std::uint8_t shotTarget = 0;
    std::uint8_t boxHitTest = 0;
    std::uint8_t rotatedBoxHitTest = 0;
    std::uint8_t noWorldCollision = 0;
    std::uint8_t ignoresKind5 = 0;
    std::uint8_t driftOnActivate = 0;
    std::uint8_t noDefeatBurst = 0;
    std::uint8_t wrapsAtLoop = 1;
    std::array<std::int32_t, 2> contactWords {}; // cleared with the contact flags
    std::uint8_t sideContact = 0;
    std::uint8_t onGround = 0;
    std::uint8_t landedByLandAt = 0;
    std::uint8_t turnsAtWalls = 1;
    std::uint8_t turnsAtViewSides = 0;
    std::uint8_t bounceInView = 1;
    std::uint8_t actsAsFloor = 1;
    float hitPointX = 0.0f;
    float hitPointY = 0.0f;
    std::uint8_t springable = 1;
    CircleValue<std::uint8_t> pushable {*this, 1};
    std::int32_t touchTag = 0;
    std::int32_t touchedTag = 0;
    std::int32_t power = 1;
    float guardA = 0.0f;
    float guardB = 0.0f;
    CircleValue<float> mass {*this, 1.0f};
    std::uint8_t ramming = 0;
    std::int32_t phase = 0;
    std::int32_t defeatSound = 0;
    std::int32_t seekState = 0;
    std::uint8_t walkCounter = 0;
    std::uint8_t searchDisabled = 0;
    std::uint8_t embedded = 0;
    std::uint8_t hitThisFrame = 0;
    std::uint8_t contact = 0;
    std::int32_t noShards = 0;

    // Knock-back: the slide KnockbackStep runs after a hit (speed along angle while frames last,
    // the speed falling by decay each frame), and what this object gives a body it hurts (base as
    // the speed for length frames, along lastAngle when that is set, -1 meaning none).
    struct Knockback
    {
        std::int32_t angle = 0;
        float speed = 0.0f;
        std::int32_t frames = 0;
        float decay = 0.8f;
        float base = 7.0f;
        std::int32_t length = 4;
        std::int32_t lastAngle = -1;
        std::uint8_t prepared = 0;
    };
    Knockback knockback;

    // The shake a hit starts: PostUpdate offsets the drawing while frames count down.
    struct Shake
    {
        std::int32_t frames = 0;
        std::int32_t angle = 0;
        float x = 0.0f;
        float y = 0.0f;
        float amplitude = 0.0f;
    };
    Shake shake;

    // The icon balloon above the object (ShowBalloon, DrawBalloon).
    struct Balloon
    {
        std::int32_t cell = 0; // 0 none
        std::int32_t alpha = 0;
        std::int32_t frames = 0;
    };
    Balloon balloon;

    // The five sight rays of SearchPlayerInCone: heading, steps walked, and the point reached.
    struct Rays
    {
        std::array<std::int32_t, 5> angles {};
        std::array<std::int32_t, 5> steps {};
        std::array<float, 5> x {};
        std::array<float, 5> y {};
    };
    Rays rays;
    // Where the stage rotation puts the object (valid while rotationTargetSet), and whether its
    // two facing angles (angle and spin) turn with the stage.
    float rotationTargetX = 0.0f;
    float rotationTargetY = 0.0f;
    std::uint8_t rotationTargetSet = 0;
    std::uint8_t turnsWithStage = 0;
    // `charging` as it stood when a charge pattern began; the pattern's end puts it back, so a
    // body that harms by contact for good still harms after a dash.
    std::uint8_t chargingBeforeCharge = 0;
    // A tag handed over before this frame's contact reset (a bomb's blast acts in the pre-move
    // pass): the reset moves it into touchedTag instead of losing it.
    std::int32_t pendingTouchedTag = 0;
    // Where the object grid filed it in the object list (-1: not filed). Kept by the grid.
    std::int32_t gridPosition = -1;
    // Where the circle grid filed it in the object list (-1: not filed). Kept by the grid.
    std::int32_t circlePosition = -1;
};

class cPlayerBullet;

// The sparks of a player shot hitting a map object, at the shot; the shot flies on.
void SpawnHitSparks(const cPlayerBullet& shot);
