// Audio part of the platform layer: sound handles, playback and the output device.
// Owns no engine policy (fades, groups, loop-point side files): the engine drives it.
// Implemented once in platform::Mixer and specialised by the SDL and headless backends.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Where a sound's samples live once it is created.
enum class SoundDataType : int
{
    Memory = 0, // decoded into memory
    Stream = 3, // decoded from the file while it plays
};

// Play types: once in the background, or looping between the sound's loop points.
enum SoundPlayType : int
{
    PlayBack = 1,
    PlayLoop = 3,
};

struct SoundCreateSettings
{
    SoundDataType dataType = SoundDataType::Memory;
    // Decode on the background loading thread; the handle reports 1 until it is ready.
    bool async = false;
    // A loop area carried by the settings themselves; start equal to end means none.
    std::int64_t loopStartMs = 0, loopEndMs = 0;
    std::int64_t loopStartSample = 0, loopEndSample = 0;
};

// Looks for a loop area kept beside a sound file (the engine's side-file reader). Called on the
// thread that loads the sound; must be thread-safe. True when a valid area (start < end) exists.
using LoopAreaReader = bool (*)(const std::string& soundPath, std::int64_t& start, std::int64_t& end);

class IAudio
{
public:
    virtual ~IAudio() = default;

    // Opens the output device. False when the machine has none; every load then fails.
    virtual bool OpenDevice() = 0;
    // Starts opening the output device on a thread of its own, while the caller goes on with
    // what needs no sound (opening the window); the next OpenDevice waits for it and gives its
    // result, and CloseDevice waits for it too. Nothing else may be asked of the audio part
    // meanwhile.
    virtual void BeginOpenDevice() = 0;
    // Stops everything, deletes every sound and closes the device; safe when not open.
    virtual void CloseDevice() = 0;
    virtual bool IsDeviceOpen() const = 0;
    // Output rate in frames per second (stereo 16-bit frames).
    virtual int OutputRate() const = 0;

    // Installs the side-file reader (null: none). Set before loading.
    virtual void SetLoopAreaReader(LoopAreaReader reader) = 0;

    // Creates a sound from a WAV or Ogg Vorbis file read through platform::Streams().
    // Returns a positive handle, or -1 when it cannot be created (no device, bad path). A
    // background load returns a handle at once; a failed decode shows in CheckLoad.
    virtual int LoadSound(const std::string& path, const SoundCreateSettings& settings) = 0;
    // 1 still loading, 0 ready, -1 failed or unknown handle.
    virtual int CheckLoad(int handle) = 0;
    // Deletes a sound (also one still loading). False for an unknown handle.
    virtual bool DeleteSound(int handle) = 0;

    // Starts playback with a play type; fromTop false continues where Stop left it.
    virtual bool Play(int handle, int playType, bool fromTop) = 0;
    // Stops playback and keeps the position.
    virtual bool Stop(int handle) = 0;
    // True while the mixer is producing the sound (false once a sound played once reached its end).
    virtual bool IsPlaying(int handle) = 0;
    // 0..255, linear gain volume / 255.
    virtual bool SetVolume(int handle, int volume) = 0;
    // Loop area in sample frames; an end below 0 (or past the sound) means the end of the sound.
    // A start at or past the end is ignored.
    virtual bool SetLoopSamples(int handle, std::int64_t start, std::int64_t end) = 0;
    // The same in milliseconds.
    virtual bool SetLoopTime(int handle, std::int64_t startMs, std::int64_t endMs) = 0;
    // The loop area in effect, in sample frames; false when the sound has none.
    virtual bool GetLoopSamples(int handle, std::int64_t& start, std::int64_t& end) = 0;

    // Play position: the source frame last produced, in frames and in milliseconds; -1 unknown.
    virtual std::int64_t CurrentSample(int handle) = 0;
    virtual std::int64_t CurrentTimeMs(int handle) = 0;
    // Length in frames and the sound's own rate; -1 / 0 while loading or unknown.
    virtual std::int64_t TotalSamples(int handle) = 0;
    virtual int SampleRate(int handle) = 0;
};

} // namespace platform
