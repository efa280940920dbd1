// The platform's own sound mixer: sound handles, decoding (WAV, Ogg Vorbis), background loading
// on the platform's loading thread, loop areas and the mix into 16-bit stereo. Both backends
// share it, decoders included, so tests hear what players hear; they only supply the output
// (SDL device or a test buffer).
// Every public call is safe against the output thread and the loading thread: one mutex guards
// the sound table, held briefly.
#pragma once

#include "platform/AsyncLoad.hpp"
#include "platform/IAudio.hpp"
#include "platform/PcmSource.hpp"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace platform {

// One thing asked of the audio part, for the headless backend's record.
struct AudioRequest
{
    enum Op
    {
        Load,
        Delete,
        Play,
        Stop,
        Volume,
        Loop,
    };
    Op op = Load;
    int handle = -1;
    std::string path;
    std::int64_t value = 0;  // play type, volume or loop start
    std::int64_t value2 = 0; // from-top flag or loop end
};

class Mixer : public IAudio, public IHandleOwner
{
public:
    static constexpr int kDefaultRate = 44100;
    // Paths this long or longer are refused rather than cut short.
    static constexpr std::size_t kMaxPathLength = 1023;

    Mixer();
    ~Mixer() override;

    bool OpenDevice() override;
    void BeginOpenDevice() override;
    void CloseDevice() override;
    bool IsDeviceOpen() const override;
    int OutputRate() const override { return m_Rate; }
    void SetLoopAreaReader(LoopAreaReader reader) override;

    int LoadSound(const std::string& path, const SoundCreateSettings& settings) override;
    int CheckLoad(int handle) override;
    bool DeleteSound(int handle) override;
    bool Play(int handle, int playType, bool fromTop) override;
    bool Stop(int handle) override;
    bool IsPlaying(int handle) override;
    bool SetVolume(int handle, int volume) override;
    bool SetLoopSamples(int handle, std::int64_t start, std::int64_t end) override;
    bool SetLoopTime(int handle, std::int64_t startMs, std::int64_t endMs) override;
    bool GetLoopSamples(int handle, std::int64_t& start, std::int64_t& end) override;
    std::int64_t CurrentSample(int handle) override;
    std::int64_t CurrentTimeMs(int handle) override;
    std::int64_t TotalSamples(int handle) override;
    int SampleRate(int handle) override;

    int HandleLoadState(int handle) override { return CheckLoad(handle); }

    // Mixes `frames` stereo frames (interleaved) of every playing sound into `out`.
    void Mix(std::int16_t* out, int frames);

    // Number of live handles (tests check that nothing leaks).
    std::size_t SoundCount();

protected:
    // Opens the backend's output; may change the rate. Called without the mixer lock, on the
    // opening thread after BeginOpenDevice: a backend whose output is opened ahead calls
    // CloseDevice in its destructor, so that the thread is done before the backend goes.
    virtual bool OpenOutput(int& rate) = 0;
    virtual void CloseOutput() = 0;
    // Last thing on the thread of an opening begun ahead, for what the backend keeps per thread.
    virtual void OpeningThreadEnds() {}
    virtual void OnRequest(const AudioRequest& request) {}

private:
    struct Sound;
    struct Decoded;
    // The part a background load reaches: it may finish after the mixer is gone, so it holds the
    // table only weakly.
    struct Core
    {
        std::mutex mutex;
        std::unordered_map<int, std::unique_ptr<Sound>> sounds;
        Sound* Find(int handle);
    };

    static Decoded Decode(const std::string& path, const SoundCreateSettings& settings, LoopAreaReader reader);
    static void Install(Sound& sound, Decoded& decoded);
    static bool Fetch(Sound& s, float* frame, std::int64_t& index);
    // Waits for an opening begun ahead; true when it opened the output.
    bool FinishOpeningAhead(int& rate);
    void Record(AudioRequest::Op op, int handle, const std::string& path, std::int64_t value, std::int64_t value2);
    void DeleteAll();

    std::shared_ptr<Core> m_Core;
    std::atomic<LoopAreaReader> m_LoopReader {nullptr};
    std::atomic<int> m_Rate {kDefaultRate};
    std::atomic<bool> m_Open {false};
    // The opening begun ahead, and what its OpenOutput gave (read once it is joined).
    std::thread m_Opening;
    bool m_OpenedAhead = false;
    int m_RateAhead = kDefaultRate;
    std::vector<float> m_Accumulator; // used by Mix under the core lock
};

} // namespace platform
