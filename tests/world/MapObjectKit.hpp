// What the map-object behaviour tests do to the world: a 480 x 480 view at a chosen scroll,
// objects and chips put straight into CharacterManager's lists, pool shots started by setting the
// fields the hit tests read, counts of the effects started, and sound players loaded from small
// files in the test's game folder so a test hears which ones play.
#pragma once

#include "actors/bodies/cPlayer.hpp"
#include "actors/bodies/cPlayerBullet.hpp"
#include "actors/enemies/EnemyBullet.hpp"
#include "app/cSEManager.hpp"
#include "brimel/core/EngineSettings.hpp"
#include "brimel/sound/SoundPlayerFactory.hpp"
#include "common/WavWriter.hpp"
#include "platform/headless/HeadlessAudio.hpp"
#include "scenes/cStageScene.hpp"
#include "support/HeadlessSession.hpp"
#include "world/CharacterManager.hpp"
#include "world/cStageCamera.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace worldtest {

class MapObjectKit
{
public:
    explicit MapObjectKit(testsupport::HeadlessSession& headless) : m_Headless(headless) {}

    // The camera's scroll and the stage scene's view bounds, as the play frame sets them.
    static void SetView(float scrollX, float scrollY)
    {
        g_StageCamera.ScrollX = scrollX;
        g_StageCamera.ScrollY = scrollY;
        g_StageScene.ViewLeft = scrollX;
        g_StageScene.ViewRight = scrollX + 480.0f;
        g_StageScene.ViewTop = scrollY;
        g_StageScene.ViewBottom = scrollY + 480.0f;
        g_StageScene.ViewCenterX = scrollX + 240.0f;
    }

    // An active object of type T at (x, y) with the next factory id, kept by the manager.
    template <typename T = cEnemyObjectBase>
    static T& Add(float x, float y)
    {
        auto object = std::make_unique<T>();
        T& o = *object;
        o.id = static_cast<std::int32_t>(g_CharacterManager.nextObjectId++);
        o.SetPosition(x, y);
        o.active = 1;
        g_CharacterManager.objects.push_back(std::move(object));
        return o;
    }

    // A map chip in a grid cell (32 solid, 288 a platform).
    static cMapHitObjectBase& Chip(int column, int row, int chipId = 37)
    {
        g_CharacterManager.CreateMapChip(column, row, chipId);
        return *g_CharacterManager.chips.back();
    }

    // Pool shot `index` made active with the fields the object hit test reads.
    static cPlayerBullet& Shot(std::size_t index, float x, float y, std::int32_t id, std::int32_t kind = 1,
                               float damage = 1.0f)
    {
        cPlayerBullet& s = *g_CharacterManager.playerShots[index];
        s.active = 1;
        s.x = x;
        s.y = y;
        s.radius = 8.0f;
        s.id = id;
        s.kind = kind;
        s.damage = damage;
        s.pierceCount = 5;
        s.flightAngle = 0;
        s.holdFrames = 0;
        s.invincibilityFrames = 0;
        s.knockbackPower = 0.0f;
        s.knockbackFrames = 0;
        s.knockbackAngleOverride = -1.0f;
        return s;
    }

    // Active effects of a type in the first pool.
    static int EffectCount(int type)
    {
        int n = 0;
        for (const auto& e : g_CharacterManager.effects)
            if (e->active && e->type == type)
                ++n;
        return n;
    }

    static int ActiveEffects()
    {
        int n = 0;
        for (const auto& e : g_CharacterManager.effects)
            n += e->active ? 1 : 0;
        return n;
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

    // Sound on, and a short distinct sound for each of these players loaded into its slot.
    void LoadSoundPlayers(std::initializer_list<eSePlayer> slots)
    {
        g_SoundEnabled = true;
        ASSERT_TRUE(SoundPlayer::StartSoundDevice());
        std::int16_t level = 100;
        for (const eSePlayer slot : slots) {
            const std::string file = kSePlayerFiles[static_cast<std::size_t>(slot)];
            ASSERT_TRUE(m_Headless.Folder().Write("game/data/" + file,
                                       toolkit::EncodeWav(std::vector<std::int16_t>(50, level), 1, 44100)));
            level = static_cast<std::int16_t>(level + 100);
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

} // namespace worldtest
