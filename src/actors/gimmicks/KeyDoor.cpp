/*
 * Opens a key door when the heroine touches it while it is in view and a key is following her. The
 * first such key found is used up: the door and the key both get block kind 0, are marked removed
 * and spawn an opening flash. The door sizes itself once from param as a square of tiles and draws
 * as one stretched picture.
 */
#include "actors/gimmicks/KeyDoor.hpp"

#include "actors/bodies/cPlayer.hpp"
#include "actors/gimmicks/Key.hpp"
#include "app/cSEManager.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "scenes/cStageScene.hpp"
#include "world/CharacterManager.hpp"
#include "world/cStageCamera.hpp"

namespace {

constexpr std::int32_t kKey = 89;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

void SpawnOpening(float x, float y)
{
    g_CharacterManager.CreateEffect({.x = x, .y = y, .kind = EffectKind::kParticle, .cell = 5, .scaleStep = 0.3f,
                                     .life = 8});
    g_CharacterManager.CreateEffect({.x = x, .y = y, .kind = EffectKind::kParticle, .angle = 8192, .cell = 5,
                                     .scaleStep = 0.3f, .life = 8});
}

} // namespace

// A param of 0 counts as size 1.
float KeyDoor::Size() const { return static_cast<float>(param == 0 ? 1 : param); }

void KeyDoor::Update()
{
    if (SetUpDone() == 0.0f) {
        const float a = Size();
        halfSizeX = 16.0f * a;
        halfSizeY = 16.0f * a;
        // A larger door grows right and down from its cell.
        if (a > 1.0f)
            SetPosition(x + 16.0f * a - 16.0f, y + 16.0f * a - 16.0f);
        SetUpDone() = 1.0f;
    }
    UpdateHitBox();

    const cStageScene& scene = g_StageScene;
    // The view is shrunk by 1 px on each side, so a door reaching only 1 px into the view counts
    // as out of it.
    const bool inView = boxRight > scene.ViewLeft + 1.0f && boxLeft < scene.ViewRight - 1.0f
        && boxBottom > scene.ViewTop + 1.0f && boxTop < scene.ViewBottom - 1.0f;
    const cPlayer::Box& b = cPlayerObj.HitBox;
    // Touching edges count, since every test uses >=.
    const bool touched = b.right >= boxLeft && boxRight >= b.left && b.bottom >= boxTop && boxBottom >= b.top;
    if (!inView || !touched)
        return;
    CharacterManager& manager = g_CharacterManager;
    for (std::size_t i = 0; i < manager.objects.size(); ++i) {
        cEnemyObjectBase& key = *manager.objects[i];
        // Only an active key that is not removed and is following her counts; a lying key cannot
        // open the door.
        if (key.removed != 0 || key.active != 1 || key.kind != kKey || key.phase != Key::kFollowing)
            continue;
        cSEManager::Player(eSePlayer::Door).Play();
        removed = 1;
        SetBlockKind(0);
        key.removed = 1;
        key.SetBlockKind(0);
        SpawnOpening(key.x, key.y);
        SpawnOpening(x, y);
        // Returning after the first key found means one touch uses exactly one key.
        return;
    }
}

void KeyDoor::Draw()
{
    const float a = Size();
    DrawRect({.slot = kSheet, .srcX = 0.0f, .srcY = 64.0f, .srcWidth = 32.0f, .srcHeight = 32.0f,
              .dstX = x - 16.0f * a - g_StageCamera.ScrollX, .dstY = y - 16.0f * a - g_StageCamera.ScrollY,
              .dstWidth = 32.0f * a, .dstHeight = 32.0f * a, .priority = kPriority, .colour = kOpaqueWhite});
}
