/*
 * Lets bodies and push blocks pass into the block, then makes it solid once they have left. Each
 * frame Update runs the entry tests in order (heroine, decoy, mirrored body, then push blocks),
 * and LetIn plays the hit sound and the burst only the first time a latch is set. The closing
 * rules then test each latched kind. Close flashes and sounds only when phase goes from open to
 * closed, and it sets the solid kind on every call.
 */
#include "actors/gimmicks/ThroughAppearBlock.hpp"

#include "actors/bodies/cBinarySlime.hpp"
#include "actors/bodies/cDecoi.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "actors/gimmicks/ChangingBlocks.hpp"
#include "app/cSEManager.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "world/CharacterManager.hpp"
#include "world/cStageCamera.hpp"

namespace {

constexpr std::int32_t kPushBlock = 145;
constexpr std::int32_t kDecoyRecall = 4;
constexpr std::int32_t kSolid = 2;
constexpr std::uint32_t kClosedColour = 0xFF404040u;
constexpr std::uint32_t kOpenColour = 0x36323232u;

} // namespace

bool ThroughAppearBlock::Holds(float top, float left, float right, float bottom) const
{
    // The block is shrunk by 2 px on each side. For a block spanning y 100 to 132, a box needs top
    // ≤ 130 and bottom ≥ 102 to be held.
    return top <= boxBottom - 2.0f && bottom >= boxTop + 2.0f && right > boxLeft + 2.0f && left < boxRight - 2.0f;
}

void ThroughAppearBlock::LetIn(std::uint8_t& latch)
{
    if (latch)
        return;
    latch = 1;
    cSEManager::Player(eSePlayer::ThroughAppearBlockHit).Play();
    SpawnBlockBurst(*this);
}

void ThroughAppearBlock::Close()
{
    if (phase == kOpen) {
        SpawnBlockFlash(*this);
        cSEManager::Player(eSePlayer::Switch).Play();
    }
    phase = kClosed;
    SetBlockKind(kSolid);
}

void ThroughAppearBlock::Update()
{
    if (frameCounter == 1)
        SetUpBlockWidth(*this, param);

    const cPlayer& h = cPlayerObj;
    const cDecoi& d = cDecoiObj;
    const cBinarySlime& m = cBinarySlimeObj;
    const auto holdsBody = [this](const cPlayer& b) {
        return Holds(b.HitBox.top, b.HitBox.left, b.HitBox.right, b.HitBox.bottom);
    };
    // The heroine counts as in once her feet are 5 px below its top.
    const bool heroineIn = h.HitBox.top <= boxBottom - 2.0f
        && h.committedY + static_cast<float>(h.halfHeight) >= boxTop + 5.0f && h.HitBox.right > boxLeft + 2.0f
        && h.HitBox.left < boxRight - 2.0f;
    CharacterManager& manager = g_CharacterManager;
    // The tests form an else-if chain: once an earlier one passes, the later ones are not tried
    // that frame.
    if (heroineIn) {
        LetIn(heroineLatch);
    } else if (d.active && d.decoyMode != kDecoyRecall && holdsBody(d)) {
        LetIn(decoyLatch);
    } else if (m.active && holdsBody(m)) {
        LetIn(mirroredLatch);
    } else {
        for (std::size_t i = 0; i < manager.objects.size(); ++i) {
            const cEnemyObjectBase& o = *manager.objects[i];
            if (o.active == 1 && o.kind == kPushBlock && Holds(o.boxTop, o.boxLeft, o.boxRight, o.boxBottom))
                LetIn(pushBlockLatch);
        }
    }

    if (pushBlockLatch == 1) {
        // Any push block outside closes it, also one that never went in.
        for (std::size_t i = 0; i < manager.objects.size(); ++i) {
            const cEnemyObjectBase& o = *manager.objects[i];
            if (o.active != 1 || o.kind != kPushBlock)
                continue;
            const bool inside = o.boxTop <= boxBottom - 2.0f && o.boxBottom >= boxTop + 2.0f
                && o.boxRight + 3.0f > boxLeft && boxRight > o.boxLeft - 3.0f;
            // A latched heroine suspends the push-block rule. The inside test here reaches 3 px
            // past the sides, which is wider than Holds.
            if (!inside && heroineLatch != 1)
                Close();
        }
    }
    // The heroine leaves by failing Holds, not by failing the feet test that let her in.
    if (heroineLatch == 1 && !holdsBody(h))
        Close();
    // Uses the block's unshrunk top and bottom, and fails for an inactive body, so a decoy or
    // mirrored body that vanishes inside also closes the block.
    const auto stillIn = [this](const cPlayer& b) {
        return b.active && b.HitBox.top <= boxBottom && b.HitBox.bottom >= boxTop && b.HitBox.right > boxLeft + 2.0f
            && b.HitBox.left < boxRight - 2.0f;
    };
    if (decoyLatch == 1 && !stillIn(d))
        Close();
    if (mirroredLatch == 1 && !stillIn(m))
        Close();
}

void ThroughAppearBlock::Draw()
{
    // param is the x scale, matching the width set up on the first frame.
    DrawCell({.slot = kSheet, .cell = 0, .x = x - g_StageCamera.ScrollX, .y = y - g_StageCamera.ScrollY,
              .priority = kPriority, .angle = spin, .scaleX = static_cast<float>(param),
              .colour = phase == kClosed ? kClosedColour : kOpenColour});
}
