// Sound step: a short synthesised effect for every file the sound-effect slots name, and a few
// seconds of music for every file of the music table, each in the format its name says. Some
// music carries LOOPSTART/LOOPLENGTH comments and one track a "_loop.txt" side file, so every
// way of giving loop points is exercised by the demo data.
#include "app/cBgmManager.hpp"
#include "app/cSEManager.hpp"
#include "common/OggWriter.hpp"
#include "common/ReplacingFileWriter.hpp"
#include "common/WavWriter.hpp"
#include "datagen/Generator.hpp"
#include "scenes/SoundTestTable.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace datagen {
namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

std::uint32_t NameHash(const std::string& name)
{
    std::uint32_t h = 0x811C9DC5u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 0x01000193u;
    }
    return h;
}

// A small deterministic generator so the data never depends on the library's distributions.
struct Lcg
{
    std::uint32_t state;
    std::uint32_t Next()
    {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    float Unit() { return static_cast<float>(Next() & 0xFFFF) / 65535.0f * 2.0f - 1.0f; }
};

std::int16_t ToSample(double v)
{
    v = std::clamp(v, -1.0, 1.0);
    return static_cast<std::int16_t>(std::lrint(v * 32000.0));
}

// Blips (a swept square wave), chords (three sines) or noise bursts, picked and tuned by name.
std::vector<std::int16_t> SynthesiseEffect(const std::string& name)
{
    const std::uint32_t h = NameHash(name);
    const int kind = static_cast<int>(h % 3);
    const double seconds = 0.08 + static_cast<double>((h >> 4) % 28) / 100.0;
    const double base = 220.0 * std::pow(2.0, static_cast<double>((h >> 12) % 24) / 12.0);
    const int frames = static_cast<int>(seconds * kRate);
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames));
    Lcg noise {h};
    float low = 0.0f;
    double phase = 0.0;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double envelope = std::min(1.0, t / 0.003) * std::exp(-4.0 * t / seconds);
        double v = 0.0;
        if (kind == 0) {
            const double freq = base * (1.0 + (((h >> 20) & 1) ? 1.0 : -0.5) * t / seconds);
            phase += freq / kRate;
            v = (std::fmod(phase, 1.0) < 0.5 ? 0.5 : -0.5);
        } else if (kind == 1) {
            for (double ratio : {1.0, 1.25, 1.5})
                v += 0.25 * std::sin(2.0 * kPi * base * ratio * t);
        } else {
            low += (noise.Unit() - low) * static_cast<float>(0.05 + static_cast<double>((h >> 8) % 40) / 100.0);
            v = 0.8 * low;
        }
        out[static_cast<std::size_t>(i)] = ToSample(v * envelope);
    }
    return out;
}

// A looping tune: a pentatonic melody over a bass line, tempo and notes chosen by name.
// `octave` lifts the melody (the second layer of a layered track).
std::vector<std::int16_t> SynthesiseMusic(const std::string& name, double seconds, int rate, int octave = 0)
{
    const std::uint32_t h = NameHash(name);
    static constexpr int kScale[] = {0, 2, 4, 7, 9, 12, 14, 16};
    const double beat = 60.0 / (96.0 + static_cast<double>(h % 48));
    const double root = 130.81 * std::pow(2.0, static_cast<double>((h >> 8) % 7) / 12.0);
    const int frames = static_cast<int>(seconds * rate);
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames));
    Lcg notes {h ^ 0x9E3779B9u};
    std::vector<int> melody(16);
    for (int& n : melody)
        n = kScale[notes.Next() % 8];
    double melodyPhase = 0.0, bassPhase = 0.0;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double step = t / (beat / 2.0);
        const int index = static_cast<int>(step);
        const double inNote = step - index;
        const double freq = root * 2.0 * std::pow(2.0, (melody[static_cast<std::size_t>(index % 16)] + 12 * octave) / 12.0);
        const double bassFreq = root / 2.0 * std::pow(2.0, ((index / 4) % 2 ? 7 : 0) / 12.0);
        melodyPhase += freq / rate;
        bassPhase += bassFreq / rate;
        const double tri = 4.0 * std::fabs(std::fmod(melodyPhase, 1.0) - 0.5) - 1.0;
        const double bass = std::sin(2.0 * kPi * bassPhase);
        const double v = 0.35 * tri * std::exp(-3.0 * inNote) + 0.25 * bass;
        out[static_cast<std::size_t>(i)] = ToSample(v);
    }
    return out;
}

// The menus' sounds and those of the switches, springs and arrow panels, each tuned by hand: a few
// soft bell notes in turn (or, with glide, one tone sliding from the first pitch to the second).
// Every other effect is made by SynthesiseEffect.
struct MenuSoundRow
{
    const char* file;
    std::array<double, 4> notes; // Hz
    int noteCount;
    double noteSeconds;
    bool glide;
};
constexpr std::array<MenuSoundRow, 12> kMenuSounds {{
    {"SE/titlefocus.wav", {1318.5, 0, 0, 0}, 1, 0.07, false},
    {"SE/titledecide.wav", {1046.5, 1568.0, 0, 0}, 2, 0.09, false},
    {"SE/menucancel.wav", {784.0, 523.3, 0, 0}, 2, 0.08, false},
    {"SE/menufocus.wav", {1174.7, 0, 0, 0}, 1, 0.05, false},
    {"SE/menuopen.wav", {1046.5, 1318.5, 1568.0, 0}, 3, 0.05, false},
    {"SE/stagestart.wav", {523.3, 659.3, 784.0, 1046.5}, 4, 0.07, false},
    {"SE/loop.wav", {420.0, 1260.0, 0, 0}, 1, 0.26, true},
    {"SE/bane.wav", {260.0, 880.0, 0, 0}, 1, 0.16, true},
    {"SE/houki.wav", {1400.0, 520.0, 0, 0}, 1, 0.14, true},
    {"SE/switch.wav", {880.0, 1318.5, 0, 0}, 2, 0.04, false},
    {"SE/switch_counton.wav", {1568.0, 0, 0, 0}, 1, 0.04, false},
    {"SE/switchtimeend.wav", {1046.5, 698.5, 523.3, 0}, 3, 0.07, false},
}};

std::vector<std::int16_t> SynthesiseMenuSound(const MenuSoundRow& row)
{
    const int noteFrames = static_cast<int>(row.noteSeconds * kRate);
    const int tail = kRate / 8; // the last note rings out
    const int frames = noteFrames * row.noteCount + tail;
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames));
    double phase = 0.0;
    for (int i = 0; i < frames; ++i) {
        const int note = std::min(i / noteFrames, row.noteCount - 1);
        const double t = static_cast<double>(i - note * noteFrames) / kRate;
        double freq = row.notes[static_cast<std::size_t>(note)];
        if (row.glide)
            freq = row.notes[0] + (row.notes[1] - row.notes[0]) * std::min(1.0, static_cast<double>(i) / noteFrames);
        phase += freq / kRate;
        const double envelope = std::min(1.0, t / 0.004) * std::exp(-(row.glide ? 6.0 : 14.0) * t);
        const double bell = std::sin(2.0 * kPi * phase) + 0.25 * std::sin(4.0 * kPi * phase) + 0.08 * std::sin(6.0 * kPi * phase);
        out[static_cast<std::size_t>(i)] = ToSample(0.45 * bell * envelope);
    }
    return out;
}

struct MusicExtras
{
    const char* file;
    std::vector<std::string> comments;
    double seconds;
    int rate;
};

} // namespace

bool WriteSounds(Generator& g)
{
    const std::string root = g.StagingFolder() + "/";
    bool ok = true;

    std::set<std::string> effects;
    for (const char* file : kSePlayerFiles)
        if (*file)
            effects.insert(file);
    for (const std::string& file : effects) {
        const auto menu = std::find_if(kMenuSounds.begin(), kMenuSounds.end(),
                                       [&file](const MenuSoundRow& row) { return file == row.file; });
        const std::vector<std::int16_t> samples = menu != kMenuSounds.end() ? SynthesiseMenuSound(*menu)
                                                                           : SynthesiseEffect(file);
        ok = toolkit::WriteWavFile(root + file, samples, 1, kRate) && ok;
    }

    // Loop points given three ways: comments with start and length, a start alone, and a side
    // file that wins over the comments of the same track. The boss track is long enough for the
    // loop that the music manager sets on it in seconds.
    const std::vector<MusicExtras> extras {
        {"BGM/world01.ogg", {"LOOPSTART=44100", "LOOPLENGTH=132300"}, 4.0, kRate},
        {"BGM/title.ogg", {"LOOPSTART=22050"}, 4.0, kRate},
        {"BGM/world02.ogg", {"LOOPSTART=0", "LOOPLENGTH=88200"}, 4.0, kRate},
        {"BGM/boss_world05.ogg", {}, 68.0, 22050},
    };
    std::set<std::string> music;
    for (const BgmTrack& track : kBgmTable) {
        for (const char* file : {track.file, track.layer1})
            if (file && *file)
                music.insert(file);
    }
    // The extras' sound test names its files itself.
    for (const SoundTestRow& row : kSoundTestTable)
        for (const char* file : {row.file, row.layer1})
            if (file && *file)
                music.insert(file);
    for (const std::string& file : music) {
        std::vector<std::string> comments;
        double seconds = 4.0;
        int rate = kRate;
        for (const MusicExtras& e : extras) {
            if (file == e.file) {
                comments = e.comments;
                seconds = e.seconds;
                rate = e.rate;
            }
        }
        // The second layer of the layered track plays the same tune an octave up, so a layer
        // switch is audible.
        const bool upper = file.size() > 6 && file.compare(file.size() - 6, 6, "_w.ogg") == 0;
        const std::string tuneName = upper ? file.substr(0, file.size() - 6) + ".ogg" : file;
        const std::vector<std::int16_t> samples = SynthesiseMusic(tuneName, seconds, rate, upper ? 1 : 0);
        if (file.size() > 4 && file.compare(file.size() - 4, 4, ".wav") == 0)
            ok = toolkit::WriteWavFile(root + file, samples, 1, rate) && ok;
        else
            ok = toolkit::WriteOggFile(root + file, samples, 1, rate, comments, 0.2f) && ok;
    }
    // Shift-JIS (plain ASCII here) with CRLF, as such side files are usually written.
    ok = toolkit::WriteFileReplacing(root + "BGM/world02_loop.txt", "LOOPSTART=44100\r\nLOOPEND=176400\r\n") && ok;
    if (!ok)
        std::fprintf(stderr, "datagen: some sounds could not be written\n");
    return ok;
}

} // namespace datagen
