// The extras menu's sound-test table: what each of the 36 entries plays (a music file, the two
// layers of the layered track, the music manager's own kind, or silence) and which layer it makes
// audible. Data only: the extras menu plays it, the data generator writes every file it names.
#pragma once

#include <array>

enum class SoundTestSource : int
{
    File = 0,    // the entry's own file in the single music player
    Layers = 1,  // the entry's two files as two layers
    Manager = 2, // the music manager plays the kind
    Silence = 3, // no file: the music stops
};

// The layer an entry makes audible afterwards; kSoundTestKeepLayer leaves the layers alone.
inline constexpr int kSoundTestKeepLayer = -1;

struct SoundTestRow
{
    int id;
    SoundTestSource source;
    const char* file;   // File and Layers: the (first) file
    const char* layer1; // Layers: the second layer's file
    int kind;           // BgmKind
    int layer;          // 0, 1 or kSoundTestKeepLayer
};

inline constexpr std::array<SoundTestRow, 36> kSoundTestTable {{
    {0, SoundTestSource::File, "BGM/title.ogg", nullptr, 20, kSoundTestKeepLayer},
    {1, SoundTestSource::File, "BGM/world08.ogg", nullptr, 8, kSoundTestKeepLayer},
    {2, SoundTestSource::Manager, nullptr, nullptr, 1, 0},
    {3, SoundTestSource::Manager, nullptr, nullptr, 1, 1},
    {4, SoundTestSource::File, "BGM/world12.ogg", nullptr, 12, 0},
    {5, SoundTestSource::File, "BGM/world12.ogg", nullptr, 12, 1},
    {6, SoundTestSource::File, "BGM/world10.ogg", nullptr, 10, 0},
    {7, SoundTestSource::File, "BGM/world11.ogg", nullptr, 11, 0},
    {8, SoundTestSource::File, "BGM/world11.ogg", nullptr, 11, 1},
    {9, SoundTestSource::File, "BGM/world03.ogg", nullptr, 3, kSoundTestKeepLayer},
    {10, SoundTestSource::File, "BGM/world04.ogg", nullptr, 4, 0},
    {11, SoundTestSource::Manager, nullptr, nullptr, 4, 1},
    {12, SoundTestSource::File, "BGM/world13.ogg", nullptr, 13, 0},
    {13, SoundTestSource::File, "BGM/world13.ogg", nullptr, 13, 1},
    {14, SoundTestSource::Silence, nullptr, nullptr, 14, 0},
    {15, SoundTestSource::Silence, nullptr, nullptr, 14, 1},
    {16, SoundTestSource::File, "BGM/world05.ogg", nullptr, 5, 0},
    {17, SoundTestSource::Manager, nullptr, nullptr, 5, 1},
    {18, SoundTestSource::File, "BGM/world05_snow.ogg", nullptr, 17, kSoundTestKeepLayer},
    {19, SoundTestSource::Layers, "BGM/utukusisugitasekai.ogg", "BGM/utukusisugitasekai_w.ogg", 15, 0},
    {20, SoundTestSource::Layers, "BGM/utukusisugitasekai.ogg", "BGM/utukusisugitasekai_w.ogg", 15, 1},
    {21, SoundTestSource::File, "BGM/world06.ogg", nullptr, 6, 0},
    {22, SoundTestSource::File, "BGM/world06_castle.ogg", nullptr, 16, 0},
    {23, SoundTestSource::File, "BGM/Sennik goes to the moon.ogg", nullptr, 40, 0},
    {24, SoundTestSource::File, "BGM/se_aki_no_yoru.wav", nullptr, 19, 0},
    {25, SoundTestSource::File, "BGM/boss_world01.ogg", nullptr, 30, 0},
    {26, SoundTestSource::File, "BGM/boss_world02.ogg", nullptr, 31, 0},
    {27, SoundTestSource::File, "BGM/boss_world03.ogg", nullptr, 32, 0},
    {28, SoundTestSource::File, "BGM/boss_world05.ogg", nullptr, 34, 0},
    {29, SoundTestSource::File, "BGM/ending.ogg", nullptr, 35, 0},
    {30, SoundTestSource::File, "BGM/epiloguetalk.ogg", nullptr, 22, 0},
    {31, SoundTestSource::File, "BGM/staffroll.ogg", nullptr, 27, 0},
    {32, SoundTestSource::File, "BGM/shop.ogg", nullptr, 24, 0},
    {33, SoundTestSource::File, "BGM/invinsible.ogg", nullptr, 23, kSoundTestKeepLayer},
    {34, SoundTestSource::File, "BGM/stageclear.ogg", nullptr, 25, 0},
    {35, SoundTestSource::File, "BGM/stageclear.ogg", nullptr, 25, 0},
}};
