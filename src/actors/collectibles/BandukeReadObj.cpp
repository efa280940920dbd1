/*
 * Runs a readable marker's frame. Its bob kicks upward every 150 counts while resting, then falls
 * back at up to 2 a frame and is clamped at 0. Its near flag has hysteresis: it is set within 60
 * of the decoy and cleared beyond 90.
 */
#include "actors/collectibles/BandukeReadObj.hpp"

#include "app/cInputFunc.hpp"
#include "app/cSEManager.hpp"
#include "world/CharacterManager.hpp"

namespace {

constexpr std::int32_t kBobWrap = 100'000;
constexpr std::int32_t kBobPeriod = 150;
constexpr SoundEffectId kNoticeSound = 50;
constexpr int kDecoy = 1; // DistanceToCharacter's body

} // namespace

void BandukeReadObj::Action()
{
    ++bobCounter;
    if (bobCounter > kBobWrap)
        bobCounter = 0;
    // A kick starts only when the bob has settled at exactly 0, so a period missed in mid-bob
    // waits for the next one.
    if (bobCounter % kBobPeriod == 0 && bobOffset == 0.0f)
        bobSpeed = -1.2f;
    if (bobSpeed < 2.0f)
        bobSpeed += 0.1f;
    bobOffset += bobSpeed;
    if (bobOffset >= 0.0f)
        bobOffset = 0.0f;

    if (!near) {
        if (DistanceToCharacter(kDecoy) <= kNearDistance) {
            near = 1;
            cSEManager::Play(kNoticeSound);
            g_CharacterManager.CreateEffect(x, y, 6, 0.0f, 0, 3, 150, -5.0f, 0.3f, 0.03f, 30, 0);
        }
    } else {
        if (DistanceToCharacter(kDecoy) > kFarDistance)
            near = 0;
        if (g_InputFunc.HoldDecide == 1)
            cSEManager::Player(eSePlayer::ItemPage).Play();
    }
}
