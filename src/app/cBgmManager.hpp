// Music by kind number: one looping track in g_BgmPlayer, or a set of layers started together of
// which one is audible, cross-faded on request. Owns g_BgmPlayer and the layers; plays nothing
// itself outside Play and the layer switch.
#pragma once

#include "brimel/sound/CSoundPlayer.hpp"

#include <array>
#include <vector>

// Music kinds: 0 none, 1 to 13 the worlds, 15 the layered kind, 20 the title, up to 40.
using BgmKind = int;

// One row of the music table: the kind's file, or its two layer files; a loop given in seconds
// for the one track whose file carries none.
struct BgmTrack
{
    BgmKind kind;
    const char* file;
    const char* layer1;
    double loopStart;
    double loopEnd;
};

// Kinds not listed here (14, 28, 29, 36 to 39, above 40) create nothing; kind 0 makes a null player.
inline constexpr std::array<BgmTrack, 34> kBgmTable {{
    {0, "", nullptr, 0.0, 0.0},
    {1, "BGM/world01.ogg", nullptr, 0.0, 0.0},
    {2, "BGM/world02.ogg", nullptr, 0.0, 0.0},
    {3, "BGM/world03.ogg", nullptr, 0.0, 0.0},
    {4, "BGM/world04.ogg", nullptr, 0.0, 0.0},
    {5, "BGM/world05.ogg", nullptr, 0.0, 0.0},
    {6, "BGM/world06.ogg", nullptr, 0.0, 0.0},
    {7, "BGM/world07.ogg", nullptr, 0.0, 0.0},
    {8, "BGM/world08.ogg", nullptr, 0.0, 0.0},
    {9, "BGM/world09.ogg", nullptr, 0.0, 0.0},
    {10, "BGM/world10.ogg", nullptr, 0.0, 0.0},
    {11, "BGM/world11.ogg", nullptr, 0.0, 0.0},
    {12, "BGM/world12.ogg", nullptr, 0.0, 0.0},
    {13, "BGM/world13.ogg", nullptr, 0.0, 0.0},
    {15, "BGM/utukusisugitasekai.ogg", "BGM/utukusisugitasekai_w.ogg", 0.0, 0.0},
    {16, "BGM/world06_castle.ogg", nullptr, 0.0, 0.0},
    {17, "BGM/world05_snow.ogg", nullptr, 0.0, 0.0},
    {18, "BGM/world05_snow.ogg", nullptr, 0.0, 0.0},
    {19, "BGM/se_aki_no_yoru.wav", nullptr, 0.0, 0.0},
    {20, "BGM/title.ogg", nullptr, 0.0, 0.0},
    {21, "BGM/town00.ogg", nullptr, 0.0, 0.0},
    {22, "BGM/epiloguetalk.ogg", nullptr, 0.0, 0.0},
    {23, "BGM/invinsible.ogg", nullptr, 0.0, 0.0},
    {24, "BGM/shop.ogg", nullptr, 0.0, 0.0},
    {25, "BGM/stageclear.ogg", nullptr, 0.0, 0.0},
    {26, "BGM/dorobou.ogg", nullptr, 0.0, 0.0},
    {27, "BGM/staffroll.ogg", nullptr, 0.0, 0.0},
    {30, "BGM/boss_world01.ogg", nullptr, 0.0, 0.0},
    {31, "BGM/boss_world02.ogg", nullptr, 0.0, 0.0},
    {32, "BGM/boss_world03.ogg", nullptr, 0.0, 0.0},
    {33, "BGM/boss_world04.ogg", nullptr, 0.0, 0.0},
    {34, "BGM/boss_world05.ogg", nullptr, 44.393, 66.59},
    {35, "BGM/ending.ogg", nullptr, 0.0, 0.0},
    {40, "BGM/Sennik goes to the moon.ogg", nullptr, 0.0, 0.0},
}};

// The row of a kind, or null when the kind creates nothing.
const BgmTrack* FindBgmTrack(BgmKind kind);

class cBgmManager
{
public:
    // Parts of the application's state (AppState.hpp).
    static std::vector<SoundPlayer::SoundPtr<SoundPlayer::CSoundPlayer>>& layers;
    static int& CurrentLayer;
    static int& RequestedLayer;
    static BgmKind& CurrentKind;
    // Kept for the extras menu's sound test: the entry it last played and one more value that
    // the stage entry clears.
    static int& SoundTestEntry;
    static int& SoundTestValue;

    // Starts a kind unless it already plays; stops and releases the previous music first.
    static void Play(BgmKind kind);
    // Takes a layer player over; returns its index.
    static int AddLayer(SoundPlayer::SoundPtr<SoundPlayer::CSoundPlayer> player);
    static void SwitchLayer(float fadeSeconds, float delaySeconds, int layer);
    // Stops and releases every layer.
    static void Clear();
    // Stops the single track and releases it, then stops and releases every layer: what a new
    // kind does first.
    static void StopAndRelease();
    // Releases the single track (without a stop: releasing ends the sound).
    static void ReleaseTrack();
    static void StopAll();
    static void SetVolume(float volume);
};

// The single-track music player (null when no single-track music exists). Part of the
// application's state (AppState.hpp).
extern SoundPlayer::SoundPtr<SoundPlayer::CSoundPlayer>& g_BgmPlayer;
