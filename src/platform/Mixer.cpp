/*
 * Loads WAV and Ogg Vorbis sounds, told apart by their first bytes, and mixes the playing ones
 * into interleaved 16-bit stereo with linear-interpolation resampling. Sounds live in a map from
 * handle to Sound inside a shared Core, and every access locks Core's mutex, including each whole
 * Mix call. A load runs either on the caller's thread or on the loading thread; in the async case
 * the sound sits in the map with state 1 until Install or a failure settles it. Loop areas asked
 * for while loading are kept as pending and applied by Install. Each state-changing call reports
 * itself through Record after the lock is released.
 */
#include "platform/Mixer.hpp"

#include "platform/Log.hpp"
#include "platform/Streams.hpp"
#include "platform/VorbisSource.hpp"
#include "platform/WavReader.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <system_error>

namespace platform {

struct Mixer::Sound
{
    std::string path;
    // Install sets 0 after the source is in place; only a failed async decode sets -1, and the
    // entry then stays in the map until deleted.
    int state = 1; // 1 loading, 0 ready, -1 failed
    std::unique_ptr<PcmSource> source;

    bool hasLoop = false;
    std::int64_t loopStart = 0;
    std::int64_t loopEnd = 0;
    // Loop areas asked for while the sound was still loading, applied when it is ready.
    bool pendingLoop = false;
    // When true, pendingStart and pendingEnd are milliseconds, turned into frames with the
    // source's rate only in Install, since the rate is unknown until then.
    bool pendingLoopMs = false;
    std::int64_t pendingStart = 0, pendingEnd = 0;

    bool playing = false;
    int playType = PlayBack;
    int volume = 255;
    std::int64_t position = 0;  // next source frame to fetch
    std::int64_t lastFrame = 0; // source frame last produced

    // Resampler: the output lies between `cur` and `next` at `phase`.
    bool primed = false;
    // False once the fetch after `cur` failed; the sound then ends as soon as phase passes 1.
    bool haveNext = false;
    // Fraction of the way from cur to next, back below 1 after each output frame.
    double phase = 0.0;
    float cur[2] {};
    float next[2] {};
    std::int64_t curIndex = 0;
    std::int64_t nextIndex = 0;
};

// Decode's result, handed to Install; its loop bounds are not yet converted or clamped.
struct Mixer::Decoded
{
    bool ok = false;
    std::string error; // why it is not ok, for the log
    std::unique_ptr<PcmSource> source;
    bool hasLoop = false;
    std::int64_t loopStart = 0, loopEnd = 0; // in frames unless loopInMs
    bool loopInMs = false;
};

// Null for an unknown handle; the caller must hold the mutex.
Mixer::Sound* Mixer::Core::Find(int handle)
{
    auto it = sounds.find(handle);
    return it == sounds.end() ? nullptr : it->second.get();
}

Mixer::Mixer()
    : m_Core(std::make_shared<Core>())
{
}

Mixer::~Mixer() { DeleteAll(); }

// Handles are unregistered, but no Delete request is recorded for them.
void Mixer::DeleteAll()
{
    std::lock_guard<std::mutex> lock(m_Core->mutex);
    for (const auto& entry : m_Core->sounds)
        UnregisterHandle(entry.first);
    m_Core->sounds.clear();
}

bool Mixer::OpenDevice()
{
    if (m_Open)
        return true;
    int rate = kDefaultRate;
    // When a thread is opening the output ahead, its result is taken instead of opening a second
    // time.
    const bool opened = m_Opening.joinable() ? FinishOpeningAhead(rate) : OpenOutput(rate);
    if (!opened)
        return false;
    // A non-positive rate from the output falls back to the default.
    m_Rate = rate > 0 ? rate : kDefaultRate;
    m_Open = true;
    return true;
}

void Mixer::BeginOpenDevice()
{
    if (m_Open || m_Opening.joinable())
        return;
    try {
        // The thread writes m_RateAhead and m_OpenedAhead, and FinishOpeningAhead reads them only
        // after join, which orders those accesses.
        m_Opening = std::thread([this] {
            m_RateAhead = kDefaultRate;
            m_OpenedAhead = OpenOutput(m_RateAhead);
            OpeningThreadEnds();
        });
    } catch (const std::system_error& e) {
        // OpenDevice opens it then, on its caller's thread.
        Log::Printf("sound device opening thread could not start: %s", e.what());
    }
}

bool Mixer::FinishOpeningAhead(int& rate)
{
    // Precondition: m_Opening is joinable.
    m_Opening.join();
    rate = m_RateAhead;
    return m_OpenedAhead;
}

void Mixer::CloseDevice()
{
    // An output opened ahead that nobody took is closed as any other.
    if (int rate = kDefaultRate; m_Opening.joinable() && FinishOpeningAhead(rate)) {
        m_Rate = rate > 0 ? rate : kDefaultRate;
        m_Open = true;
    }
    // Sounds survive only while the device is open: closing deletes them all.
    if (!m_Open)
        return;
    // The output stops first so that no mix runs while the sounds go away.
    CloseOutput();
    DeleteAll();
    m_Open = false;
}

bool Mixer::IsDeviceOpen() const { return m_Open; }

void Mixer::SetLoopAreaReader(LoopAreaReader reader) { m_LoopReader = reader; }

// Each caller calls this after its lock is released, so OnRequest does not run under the mutex.
void Mixer::Record(AudioRequest::Op op, int handle, const std::string& path, std::int64_t value, std::int64_t value2)
{
    AudioRequest r;
    r.op = op;
    r.handle = handle;
    r.path = path;
    r.value = value;
    r.value2 = value2;
    OnRequest(r);
}

Mixer::Decoded Mixer::Decode(const std::string& path, const SoundCreateSettings& settings, LoopAreaReader reader)
{
    Decoded d;
    // Precedence of loop areas: the creation settings, then the side file, then the file's own
    // comments (those only when nothing else gave one).
    const bool settingsMs = settings.loopStartMs != settings.loopEndMs;
    // Equal start and end mean "not set", so the zero defaults give no area; for example, ms 0..0
    // with samples 1000..5000 gives a sample area of 1000..5000.
    const bool settingsSamples = settings.loopStartSample != settings.loopEndSample;
    if (settingsMs) {
        d.hasLoop = true;
        d.loopInMs = true;
        d.loopStart = settings.loopStartMs;
        d.loopEnd = settings.loopEndMs;
    } else if (settingsSamples) {
        d.hasLoop = true;
        d.loopStart = settings.loopStartSample;
        d.loopEnd = settings.loopEndSample;
    } else {
        std::int64_t s = 0, e = 0;
        // A side-file area is taken only when 0 <= s < e.
        if (reader && reader(path, s, e) && s >= 0 && s < e) {
            d.hasLoop = true;
            d.loopStart = s;
            d.loopEnd = e;
        }
    }

    // The format is told by the file's first bytes, not by its name.
    char magic[4] {};
    {
        StreamHandle h = Streams().open(path.c_str(), 0, 1, 0);
        if (!h) {
            d.error = LastOpenFailure();
            return d;
        }
        // Fewer than 4 bytes leaves too little to tell the format.
        const std::size_t got = Streams().read(magic, 1, 4, h);
        Streams().close(h);
        if (got != 4) {
            d.error = "shorter than 4 bytes";
            return d;
        }
    }
    std::vector<std::string> comments;
    if (std::memcmp(magic, "OggS", 4) == 0) {
        // A stream request keeps the Vorbis file open and decodes as played; otherwise the whole
        // file is decoded into memory now.
        if (settings.dataType == SoundDataType::Stream) {
            std::unique_ptr<VorbisSource> source = VorbisSource::Open(path, &d.error);
            if (!source)
                return d;
            comments = source->Comments();
            d.source = std::move(source);
        } else {
            auto pcm = std::make_shared<PcmData>();
            if (!DecodeVorbis(path, *pcm, comments, &d.error))
                return d;
            d.source = std::make_unique<MemoryPcmSource>(std::move(pcm));
        }
    } else if (std::memcmp(magic, "RIFF", 4) == 0) {
        // WAV is small enough to keep whole in memory also when a stream was asked for.
        constexpr std::size_t kMaxWavBytes = std::size_t {1} << 28;
        // The cap passed on is 1 << 28 bytes (256 MiB), so a bigger WAV fails rather than being
        // read whole.
        std::vector<std::uint8_t> bytes;
        auto pcm = std::make_shared<PcmData>();
        if (!ReadWholeStream(path, bytes, kMaxWavBytes, &d.error))
            return d;
        if (!ReadWav(bytes, *pcm, &d.error))
            return d;
        d.source = std::make_unique<MemoryPcmSource>(std::move(pcm));
    } else {
        d.error = "not a WAV or Ogg Vorbis file";
        return d;
    }
    // The comments stay empty for WAV, so there the file itself never supplies the area.
    if (!d.hasLoop) {
        std::int64_t s = 0, e = 0;
        if (LoopFromOggComments(comments, d.source->TotalFrames(), s, e) && s >= 0 && e >= 0) {
            d.hasLoop = true;
            d.loopStart = s;
            d.loopEnd = e;
        }
    }
    d.ok = true;
    return d;
}

namespace {

// Milliseconds to frames without overflow for any plausible length.
std::int64_t MsToFrames(std::int64_t ms, int rate)
{
    // Zero and negative times give frame 0.
    if (ms <= 0)
        return 0;
    // This guard keeps ms * rate within int64 for rates up to 400000; 1500 ms at 44100 Hz gives
    // 1500 * 44100 / 1000 = 66150 frames.
    if (ms > INT64_MAX / 400000)
        return INT64_MAX;
    return ms * rate / 1000;
}

// Clamps a loop area to a sound of `total` frames: the end to the sound's end, and a start at
// or past the end makes no area.
bool ClampLoop(std::int64_t& start, std::int64_t& end, std::int64_t total)
{
    // Negative start means the top and a negative or oversized end means the sound's end: for
    // total 1000, start -5 and end 2000 become 0 and 1000 (true); start 1000 gives false.
    if (start < 0)
        start = 0;
    if (end < 0 || end > total)
        end = total;
    return start < end;
}

} // namespace

// Runs either under the mutex or before the sound is in the map, so Mix never sees it half set up;
// state 0 is written last.
void Mixer::Install(Sound& s, Decoded& d)
{
    s.source = std::move(d.source);
    const std::int64_t total = s.source->TotalFrames();
    const int rate = s.source->Rate();
    s.hasLoop = false;
    if (d.hasLoop) {
        std::int64_t start = d.loopInMs ? MsToFrames(d.loopStart, rate) : d.loopStart;
        std::int64_t end = d.loopInMs ? MsToFrames(d.loopEnd, rate) : d.loopEnd;
        // An area that fails the clamp is dropped and the sound plays without a loop.
        if (ClampLoop(start, end, total)) {
            s.hasLoop = true;
            s.loopStart = start;
            s.loopEnd = end;
        }
    }
    // A loop asked for during loading overrides the decoded one; if it fails the clamp, the
    // decoded area stays.
    if (s.pendingLoop) {
        std::int64_t start = s.pendingLoopMs ? MsToFrames(s.pendingStart, rate) : s.pendingStart;
        // A negative millisecond end stays -1, meaning the sound's end; MsToFrames would have
        // turned it into 0.
        std::int64_t end = s.pendingLoopMs ? (s.pendingEnd < 0 ? -1 : MsToFrames(s.pendingEnd, rate)) : s.pendingEnd;
        if (ClampLoop(start, end, total)) {
            s.hasLoop = true;
            s.loopStart = start;
            s.loopEnd = end;
        }
        s.pendingLoop = false;
    }
    s.state = 0;
}

int Mixer::LoadSound(const std::string& path, const SoundCreateSettings& settings)
{
    // -1 when the path is empty or too long or the device is closed; a synchronous decode failure
    // also gives -1, while an async failure shows later as CheckLoad -1.
    if (path.empty() || path.size() > kMaxPathLength || !m_Open)
        return -1;
    // Copied so that the loading task keeps the reader set at this call even if it is replaced
    // later.
    const LoopAreaReader reader = m_LoopReader;
    if (!settings.async) {
        Decoded d = Decode(path, settings, reader);
        if (!d.ok) {
            Log::Printf("sound could not be loaded: %s: %s", path.c_str(), d.error.c_str());
            return -1;
        }
        const int handle = RegisterHandle(this);
        {
            std::lock_guard<std::mutex> lock(m_Core->mutex);
            auto sound = std::make_unique<Sound>();
            sound->path = path;
            Install(*sound, d);
            m_Core->sounds.emplace(handle, std::move(sound));
        }
        // value2 tells a synchronous load (0) from an async one (1).
        Record(AudioRequest::Load, handle, path, static_cast<int>(settings.dataType), 0);
        return handle;
    }

    const int handle = RegisterHandle(this);
    {
        std::lock_guard<std::mutex> lock(m_Core->mutex);
        auto sound = std::make_unique<Sound>();
        sound->path = path;
        m_Core->sounds.emplace(handle, std::move(sound));
    }
    Record(AudioRequest::Load, handle, path, static_cast<int>(settings.dataType), 1);
    std::weak_ptr<Core> weak = m_Core;
    // The task captures only a weak reference to Core, so it never keeps Core alive.
    RunOnLoadingThread([weak, handle, path, settings, reader] {
        {
            // A sound deleted before its turn is not decoded at all.
            std::shared_ptr<Core> core = weak.lock();
            if (!core)
                return;
            std::lock_guard<std::mutex> lock(core->mutex);
            if (!core->Find(handle))
                return;
        }
        // Decoding runs without the lock, so Mix and the other calls are not held up by file
        // reading.
        Decoded d = Decode(path, settings, reader);
        if (!d.ok)
            Log::Printf("sound could not be loaded: %s: %s", path.c_str(), d.error.c_str());
        std::shared_ptr<Core> core = weak.lock();
        if (!core)
            return;
        std::lock_guard<std::mutex> lock(core->mutex);
        // Looked up again because the sound may have been deleted during the decode.
        Sound* s = core->Find(handle);
        if (!s)
            return;
        if (d.ok)
            Install(*s, d);
        else
            s->state = -1;
    });
    return handle;
}

std::size_t Mixer::SoundCount()
{
    std::lock_guard<std::mutex> lock(m_Core->mutex);
    return m_Core->sounds.size();
}

// -1 covers both an unknown handle and a failed load.
int Mixer::CheckLoad(int handle)
{
    std::lock_guard<std::mutex> lock(m_Core->mutex);
    const Sound* s = m_Core->Find(handle);
    return s ? s->state : -1;
}

bool Mixer::DeleteSound(int handle)
{
    std::string path;
    {
        std::lock_guard<std::mutex> lock(m_Core->mutex);
        auto it = m_Core->sounds.find(handle);
        if (it == m_Core->sounds.end())
            return false;
        // The path is copied before the erase because Record still needs it.
        path = it->second->path;
        m_Core->sounds.erase(it);
    }
    UnregisterHandle(handle);
    Record(AudioRequest::Delete, handle, path, 0, 0);
    return true;
}

// Only a ready sound plays; any playType other than PlayLoop becomes PlayBack.
bool Mixer::Play(int handle, int playType, bool fromTop)
{
    std::string path;
    {
        std::lock_guard<std::mutex> lock(m_Core->mutex);
        Sound* s = m_Core->Find(handle);
        if (!s || s->state != 0)
            return false;
        path = s->path;
        s->playType = playType == PlayLoop ? PlayLoop : PlayBack;
        // Without fromTop, playback resumes at position with the resampler state kept.
        if (fromTop) {
            s->position = 0;
            s->lastFrame = 0;
            s->primed = false;
        }
        s->playing = true;
    }
    Record(AudioRequest::Play, handle, path, playType, fromTop ? 1 : 0);
    return true;
}

bool Mixer::Stop(int handle)
{
    std::string path;
    {
        std::lock_guard<std::mutex> lock(m_Core->mutex);
        Sound* s = m_Core->Find(handle);
        if (!s)
            return false;
        path = s->path;
        s->playing = false;
    }
    Record(AudioRequest::Stop, handle, path, 0, 0);
    return true;
}

bool Mixer::IsPlaying(int handle)
{
    std::lock_guard<std::mutex> lock(m_Core->mutex);
    const Sound* s = m_Core->Find(handle);
    return s && s->playing;
}

bool Mixer::SetVolume(int handle, int volume)
{
    std::string path;
    // Out-of-range volumes are clamped, not refused: 300 becomes 255 and -4 becomes 0.
    volume = std::clamp(volume, 0, 255);
    {
        std::lock_guard<std::mutex> lock(m_Core->mutex);
        Sound* s = m_Core->Find(handle);
        if (!s)
            return false;
        path = s->path;
        s->volume = volume;
    }
    Record(AudioRequest::Volume, handle, path, volume, 0);
    return true;
}

bool Mixer::SetLoopSamples(int handle, std::int64_t start, std::int64_t end)
{
    std::string path;
    {
        std::lock_guard<std::mutex> lock(m_Core->mutex);
        Sound* s = m_Core->Find(handle);
        if (!s || s->state < 0)
            return false;
        path = s->path;
        // While loading, the area is stored unclamped and true is returned even if Install later
        // drops it.
        if (s->state == 1) {
            s->pendingLoop = true;
            s->pendingLoopMs = false;
            s->pendingStart = start;
            s->pendingEnd = end;
        } else {
            // For a ready sound, an area that clamps to nothing is refused and the old area is
            // kept; Record then gets the clamped values.
            if (!ClampLoop(start, end, s->source->TotalFrames()))
                return false;
            s->hasLoop = true;
            s->loopStart = start;
            s->loopEnd = end;
        }
    }
    Record(AudioRequest::Loop, handle, path, start, end);
    return true;
}

bool Mixer::SetLoopTime(int handle, std::int64_t startMs, std::int64_t endMs)
{
    std::int64_t start = 0, end = -1;
    {
        std::lock_guard<std::mutex> lock(m_Core->mutex);
        Sound* s = m_Core->Find(handle);
        if (!s || s->state < 0)
            return false;
        if (s->state == 1) {
            s->pendingLoop = true;
            s->pendingLoopMs = true;
            s->pendingStart = startMs;
            s->pendingEnd = endMs;
            return true;
        }
        // The millisecond area goes through SetLoopSamples after the lock is released, since that
        // call locks the same non-recursive mutex; 1000..2000 ms at 44100 Hz becomes 44100..88200.
        const int rate = s->source->Rate();
        start = MsToFrames(startMs, rate);
        // A negative end stays -1, meaning the sound's end.
        end = endMs < 0 ? -1 : MsToFrames(endMs, rate);
    }
    return SetLoopSamples(handle, start, end);
}

bool Mixer::GetLoopSamples(int handle, std::int64_t& start, std::int64_t& end)
{
    std::lock_guard<std::mutex> lock(m_Core->mutex);
    const Sound* s = m_Core->Find(handle);
    if (!s || s->state != 0 || !s->hasLoop)
        return false;
    start = s->loopStart;
    end = s->loopEnd;
    return true;
}

std::int64_t Mixer::CurrentSample(int handle)
{
    std::lock_guard<std::mutex> lock(m_Core->mutex);
    const Sound* s = m_Core->Find(handle);
    // lastFrame is the source frame under `cur` when the last output frame was mixed.
    return s && s->state == 0 ? s->lastFrame : -1;
}

std::int64_t Mixer::CurrentTimeMs(int handle)
{
    std::lock_guard<std::mutex> lock(m_Core->mutex);
    const Sound* s = m_Core->Find(handle);
    if (!s || s->state != 0 || s->source->Rate() <= 0)
        return -1;
    // For example, lastFrame 66150 at 44100 Hz gives 1500 ms.
    return s->lastFrame * 1000 / s->source->Rate();
}

std::int64_t Mixer::TotalSamples(int handle)
{
    std::lock_guard<std::mutex> lock(m_Core->mutex);
    const Sound* s = m_Core->Find(handle);
    return s && s->state == 0 ? s->source->TotalFrames() : -1;
}

int Mixer::SampleRate(int handle)
{
    std::lock_guard<std::mutex> lock(m_Core->mutex);
    const Sound* s = m_Core->Find(handle);
    return s && s->state == 0 ? s->source->Rate() : 0;
}

// Reads the frame at position into frame and advances position; false when the source has no frame
// there, which ends a sound played once.
bool Mixer::Fetch(Sound& s, float* frame, std::int64_t& index)
{
    PcmSource& src = *s.source;
    const std::int64_t total = src.TotalFrames();
    if (s.playType == PlayLoop) {
        const std::int64_t loopStart = s.hasLoop ? s.loopStart : 0;
        // With no loop area, a looping sound wraps from its end back to frame 0.
        const std::int64_t loopEnd = s.hasLoop ? std::min(s.loopEnd, total) : total;
        if (s.position >= loopEnd)
            s.position = loopStart;
    }
    if (!src.ReadFrame(s.position, frame[0], frame[1]))
        return false;
    index = s.position++;
    return true;
}

// Output is `frames` interleaved stereo pairs, so `out` must hold frames * 2 samples.
void Mixer::Mix(std::int16_t* out, int frames)
{
    if (frames <= 0)
        return;
    std::lock_guard<std::mutex> lock(m_Core->mutex);
    m_Accumulator.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
    for (auto& entry : m_Core->sounds) {
        Sound& s = *entry.second;
        if (!s.playing || s.state != 0)
            continue;
        // Source frames per output frame: 22050 Hz on a 44100 Hz device gives 0.5, so each source
        // frame spans two outputs.
        const double step = static_cast<double>(s.source->Rate()) / static_cast<double>(m_Rate.load());
        const float gain = static_cast<float>(s.volume) / 255.0f;
        for (int i = 0; i < frames; ++i) {
            // Priming loads the first two frames; it happens at the start and after fromTop or an
            // end.
            if (!s.primed) {
                if (!Fetch(s, s.cur, s.curIndex)) {
                    s.playing = false;
                    break;
                }
                s.haveNext = Fetch(s, s.next, s.nextIndex);
                s.phase = 0.0;
                s.primed = true;
            }
            const float t = static_cast<float>(s.phase);
            const float left = s.haveNext ? s.cur[0] + (s.next[0] - s.cur[0]) * t : s.cur[0];
            const float right = s.haveNext ? s.cur[1] + (s.next[1] - s.cur[1]) * t : s.cur[1];
            m_Accumulator[static_cast<std::size_t>(i) * 2] += left * gain;
            m_Accumulator[static_cast<std::size_t>(i) * 2 + 1] += right * gain;
            s.lastFrame = s.curIndex;
            s.phase += step;
            bool ended = false;
            // A step above 1 can pass over several source frames in one output: 48000 Hz on 44100
            // Hz gives a step of about 1.088.
            while (s.phase >= 1.0) {
                s.phase -= 1.0;
                if (!s.haveNext) {
                    ended = true;
                    break;
                }
                std::memcpy(s.cur, s.next, sizeof s.cur);
                s.curIndex = s.nextIndex;
                s.haveNext = Fetch(s, s.next, s.nextIndex);
            }
            if (ended) {
                // A sound played once stops at its end; playing it again starts from the top.
                s.playing = false;
                s.primed = false;
                break;
            }
        }
    }
    // 1.0 scales to 32768 and is clamped to 32767, while -1.0 maps exactly to -32768.
    for (int i = 0; i < frames * 2; ++i) {
        // Clamped before rounding: lrint of a value beyond long (or of NaN) gives the most
        // negative long, a full-scale click of the wrong sign.
        const double v = static_cast<double>(m_Accumulator[static_cast<std::size_t>(i)]) * 32768.0;
        out[i] = std::isfinite(v) ? static_cast<std::int16_t>(std::lrint(std::clamp(v, -32768.0, 32767.0))) : 0;
    }
}

} // namespace platform
