#include "app/cBgmManager.hpp"

#include "app/GlobalSaveData.hpp"
#include "brimel/sound/SoundPlayerFactory.hpp"

namespace {

float MusicVolume() { return static_cast<float>(g_GlobalSaveData.BgmVolume) / 100.0f; }

} // namespace

const BgmTrack* FindBgmTrack(BgmKind kind)
{
    for (const BgmTrack& t : kBgmTable)
        if (t.kind == kind && t.file)
            return &t;
    return nullptr;
}

void cBgmManager::Play(BgmKind kind)
{
    if (kind == CurrentKind) {
        // A layered or silent kind has no single player and is never restarted; a single track
        // restarts only once something (the stage clear) has stopped it.
        if (!g_BgmPlayer || g_BgmPlayer->GetState() != 0)
            return;
        for (const auto& layer : layers)
            if (layer->GetState() == 1)
                return;
    }

    StopAndRelease();

    if (const BgmTrack* track = FindBgmTrack(kind)) {
        if (track->layer1) {
            AddLayer(SoundPlayer::CreateSoundPlayer(track->file));
            AddLayer(SoundPlayer::CreateSoundPlayer(track->layer1));
        } else {
            g_BgmPlayer = SoundPlayer::CreateSoundPlayer(track->file);
            if (track->loopEnd > track->loopStart)
                g_BgmPlayer->SetLoopPos(track->loopStart, track->loopEnd);
        }
    }

    if (g_BgmPlayer)
        g_BgmPlayer->SetVolume(MusicVolume());
    SetVolume(MusicVolume());
    SwitchLayer(0.005f, 0.0f, RequestedLayer);
    if (g_BgmPlayer)
        g_BgmPlayer->PlayLoop();
    for (const auto& layer : layers)
        layer->PlayLoop();
    CurrentKind = kind;
}

int cBgmManager::AddLayer(SoundPlayer::SoundPtr<SoundPlayer::CSoundPlayer> player)
{
    player->SetVolume(1.0f);
    const int index = static_cast<int>(layers.size());
    player->SetFadeLevel(index == CurrentLayer ? 1.0f : 0.0f);
    layers.push_back(std::move(player));
    return index;
}

void cBgmManager::SwitchLayer(float fadeSeconds, float delaySeconds, int layer)
{
    if (layers.empty() || layer < 0 || layer >= static_cast<int>(layers.size()))
        return;
    const bool current = CurrentLayer >= 0 && CurrentLayer < static_cast<int>(layers.size());
    if (layers[0]->GetState() != 1) {
        if (current)
            layers[static_cast<std::size_t>(CurrentLayer)]->SetFadeLevel(0.0f);
        layers[static_cast<std::size_t>(layer)]->SetFadeLevel(1.0f);
        // A fade level alone does not reach the platform; without this the layers would start
        // at the levels they had before the switch and the wrong one would be heard.
        if (current)
            layers[static_cast<std::size_t>(CurrentLayer)]->SetVolume(layers[static_cast<std::size_t>(CurrentLayer)]->Volume());
        layers[static_cast<std::size_t>(layer)]->SetVolume(layers[static_cast<std::size_t>(layer)]->Volume());
    } else {
        if (current)
            layers[static_cast<std::size_t>(CurrentLayer)]->FadeTo(delaySeconds, fadeSeconds, 0.0f);
        layers[static_cast<std::size_t>(layer)]->FadeTo(0.0f, fadeSeconds, 1.0f);
    }
    CurrentLayer = layer;
}

void cBgmManager::Clear()
{
    // Each layer stops and goes before the next is stopped.
    for (auto& layer : layers) {
        layer->Stop();
        layer.reset();
    }
    layers.clear();
}

void cBgmManager::StopAndRelease()
{
    if (g_BgmPlayer) {
        g_BgmPlayer->Stop();
        g_BgmPlayer.reset();
    }
    StopAll();
    Clear();
}

void cBgmManager::ReleaseTrack() { g_BgmPlayer.reset(); }

void cBgmManager::StopAll()
{
    for (const auto& layer : layers)
        layer->Stop();
}

void cBgmManager::SetVolume(float volume)
{
    for (const auto& layer : layers)
        layer->SetVolume(volume);
}
