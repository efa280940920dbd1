// What the collectibles' tests do in a stage: objects of a kind made through the factory as a
// stage places them, pool coins, the effects started since a point of the ring, and small sound
// players loaded into their slots so a test hears which ones play.
#pragma once

#include "actors/collectibles/Coin.hpp"
#include "app/SaveData.hpp"
#include "app/cSEManager.hpp"
#include "brimel/core/EngineSettings.hpp"
#include "brimel/sound/SoundPlayerFactory.hpp"
#include "common/WavWriter.hpp"
#include "platform/headless/HeadlessAudio.hpp"
#include "support/HeadlessSession.hpp"
#include "world/CharacterManager.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace collectibletest {

class CollectibleKit
{
public:
    explicit CollectibleKit(testsupport::HeadlessSession& headless) : m_Headless(headless) {}

    // An object of `kind` made by the factory at (x, y), as a stage places one.
    template <typename T = cEnemyObjectBase>
    static T& Make(int kind, float x, float y, int param = 0, int angle = 0)
    {
        cEnemyObjectBase* o =
            g_CharacterManager.CreateObject({.kind = kind, .param = param, .placeMark = 1, .angle = angle, .x = x, .y = y});
        EXPECT_NE(o, nullptr) << kind;
        T* typed = dynamic_cast<T*>(o);
        EXPECT_NE(typed, nullptr) << "kind " << kind << " is not made as the expected class";
        return *typed;
    }

    // The pool coin SpawnCoin hands out next, spawned at (x, y).
    static Coin& SpawnCoin(float x, float y, int value, float speed = 0.0f, float direction = 0.0f)
    {
        CharacterManager& m = g_CharacterManager;
        g_CharacterManager.SpawnCoin(x, y, value, speed, direction);
        const std::int32_t taken = (m.coinCursor + m.coinLimit - 1) % m.coinLimit;
        return *m.coins[static_cast<std::size_t>(taken)];
    }

    // Every pool coin back in the pool, and the heroine's purse and the slot's total at 0.
    static void EmptyCoinPool()
    {
        for (const auto& c : g_CharacterManager.coins)
            c->active = 0;
        g_SaveData.LiveMoney = 0;
        g_SaveData.TotalCoins = {};
    }

    // The effects started since the ring stood at `from`, in the order they were started.
    static std::vector<const cEffect*> EffectsFrom(std::int32_t from)
    {
        std::vector<const cEffect*> out;
        const CharacterManager& m = g_CharacterManager;
        for (std::int32_t i = from; i != m.effectCursor; i = (i + 1) % m.effectLimit)
            out.push_back(m.effects[static_cast<std::size_t>(i)].get());
        return out;
    }

    // Sound on, and a short sound for each of these players loaded into its slot.
    void LoadSoundPlayers(std::initializer_list<eSePlayer> slots)
    {
        g_SoundEnabled = true;
        ASSERT_TRUE(SoundPlayer::StartSoundDevice());
        for (const eSePlayer slot : slots) {
            const std::string file = kSePlayerFiles[static_cast<std::size_t>(slot)];
            ASSERT_TRUE(m_Headless.Folder().Write("game/data/" + file,
                                       toolkit::EncodeWav(std::vector<std::int16_t>(50, 100), 1, 44100)));
            cSEManager::Players[static_cast<std::size_t>(slot)] = SoundPlayer::CreateSoundPlayer(file);
        }
        Audio().ForgetRequests();
    }

    // The sound files started since the last look.
    std::vector<std::string> TakePlayed()
    {
        std::vector<std::string> paths;
        for (const platform::AudioRequest& r : Audio().Requests())
            if (r.op == platform::AudioRequest::Play)
                paths.push_back(r.path);
        Audio().ForgetRequests();
        return paths;
    }

    platform::headless::HeadlessAudio& Audio() { return m_Headless.Backend().HeadlessAudioPart(); }

private:
    testsupport::HeadlessSession& m_Headless;
};

} // namespace collectibletest
