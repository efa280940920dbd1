/*
 * Runs a checkpoint flag. Action takes it once, when the player's committed position comes within
 * reach. It then plays effects and a sound, stores the checkpoint point and camera in the player
 * and stage scene, copies colour switch and block states by channel, and moves to phase 1. Draw
 * picks the flag frame from subCounter once the flag is taken.
 */
#include "actors/collectibles/ChuukanPoint.hpp"

#include "actors/bodies/cPlayer.hpp"
#include "actors/collectibles/CollectibleHelpers.hpp"
#include "actors/gimmicks/ColorSwitch.hpp"
#include "app/cSEManager.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "scenes/cStageScene.hpp"
#include "world/CharacterManager.hpp"
#include "world/DrawPriority.hpp"
#include "world/SheetSlot.hpp"
#include "world/cStageCamera.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Kinds of the colour switches and blocks whose states a checkpoint records.
constexpr std::array<std::int32_t, 3> kColourKinds {131, 151, 174};
// The flag's six frames, 65 x 51 each along one row of the objects' sheet, five draws apiece.
constexpr int kObjectSheet = SheetSlot::kObjects;
constexpr float kFrameWidth = 65.0f;
constexpr float kFrameHeight = 51.0f;
constexpr float kFramesTop = 560.0f;
constexpr std::int32_t kLastFrameCounter = 25;
constexpr std::int32_t kDrawsPerFrame = 5;
constexpr std::uint16_t kFlagPriority = DrawPriority::kBody;

} // namespace

void ChuukanPoint::Action()
{
    const cPlayer& her = cPlayerObj;
    // Standing exactly on its mark at the start: taken, without the fanfare.
    if (phase == 0 && her.committedX == x && her.committedY == y - 10.0f)
        phase = 2;

    const float dx = x - her.committedX;
    // Measured from 20 px above the flag's y to the player's hit centre.
    const float dy = (y - 20.0f) - (her.committedY + static_cast<float>(her.hitCentreOffsetY));
    const float d = std::sqrt(dx * dx + dy * dy);
    if (her.homing || d > kTakeDistance || phase != 0)
        return;

    g_CharacterManager.CreateEffect({.x = x, .y = y, .kind = EffectKind::kInert85});
    g_CharacterManager.CreateEffect({.x = x, .y = y, .kind = EffectKind::kInert46});
    g_CharacterManager.CreateEffect({.x = x, .y = y, .kind = EffectKind::kInert123});
    cSEManager::Player(eSePlayer::SecretMoon).Play();

    cPlayerObj.checkpointX = x;
    cPlayerObj.checkpointY = y;
    cStageScene& scene = g_StageScene;
    scene.CheckpointCamera = g_StageCamera;
    scene.CheckpointReached = true;
    for (const auto& object : g_CharacterManager.objects) {
        const cEnemyObjectBase& o = *object;
        if (std::find(kColourKinds.begin(), kColourKinds.end(), o.kind) == kColourKinds.end())
            continue;
        // An object whose colour equals a channel index stores its param in that channel; objects
        // of any other colour change nothing.
        for (std::size_t channel = 0; channel < scene.SavedColourStates.size(); ++channel)
            if (ColourOf(o) == static_cast<float>(channel))
                scene.SavedColourStates[channel] = o.param; // the last one found wins
    }
    phase = 1;
    ResetPhaseCounters(*this);
}

void ChuukanPoint::Draw()
{
    float sourceX = 0.0f;
    if (phase != 0) {
        // Clamping at 25 holds the last frame: 25 / 5 = 5, the sixth frame at source x 325.
        subCounter = std::min(subCounter, kLastFrameCounter);
        sourceX = static_cast<float>(subCounter / kDrawsPerFrame) * kFrameWidth;
    }
    // Drawn unscaled, 32 px left of and 30 px above its point.
    DrawRect({.slot = kObjectSheet, .srcX = sourceX, .srcY = kFramesTop, .srcWidth = kFrameWidth,
              .srcHeight = kFrameHeight, .dstX = x - 32.0f - g_StageCamera.ScrollX,
              .dstY = y - 30.0f - g_StageCamera.ScrollY, .dstWidth = kFrameWidth, .dstHeight = kFrameHeight,
              .priority = kFlagPriority});
}
