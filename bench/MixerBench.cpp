// One audio-device buffer (1024 frames, about 23 ms of sound) mixed from a streamed Ogg music
// track plus sixteen in-memory effects: what the SDL audio thread spends per callback.
#include "common/OggWriter.hpp"
#include "common/WavWriter.hpp"
#include "platform/headless/HeadlessBackend.hpp"
#include "support/TempFolder.hpp"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// The tone and the effect are written into a temporary folder before the backend is installed, and
// the folder outlives the Uninstall at the end because it is destroyed last.
void BM_MixOneDeviceBuffer(benchmark::State& state)
{
    testsupport::TempFolder folder;
    // Four seconds of mono samples at 44100 Hz: a sine advancing 0.05 radians per sample, peaking
    // at 8000, well inside the int16 range.
    std::vector<std::int16_t> tone(44100 * 4);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<std::int16_t>(8000.0 * std::sin(static_cast<double>(i) * 0.05));
    toolkit::WriteOggFile(folder / "music.ogg", tone, 1, 44100, {"LOOPSTART=0"});
    // The effect takes the tone's first 44100 samples but declares 22050 Hz, so it lasts two
    // seconds.
    toolkit::WriteWavFile(folder / "se.wav", std::vector<std::int16_t>(tone.begin(), tone.begin() + 44100), 1, 22050);

    auto& backend = platform::headless::InstallHeadless();
    platform::headless::HeadlessAudio& audio = backend.HeadlessAudioPart();
    audio.OpenDevice();
    platform::SoundCreateSettings stream;
    stream.dataType = platform::SoundDataType::Stream;
    audio.Play(audio.LoadSound(folder / "music.ogg", stream), platform::PlayLoop, true);
    // Either 0 or 16 looping effects, as registered below, so the two rows separate the music's
    // cost from the effects'.
    const int effects = static_cast<int>(state.range(0));
    for (int i = 0; i < effects; ++i)
        audio.Play(audio.LoadSound(folder / "se.wav", {}), platform::PlayLoop, true);
    // 2048 samples give two per frame for the 1024 frames each Mix call fills.
    std::vector<std::int16_t> buffer(2048);
    for (auto _ : state) {
        audio.Mix(buffer.data(), 1024);
        benchmark::DoNotOptimize(buffer.data());
    }
    platform::Uninstall();
}
BENCHMARK(BM_MixOneDeviceBuffer)->Arg(0)->Arg(16)->Unit(benchmark::kMicrosecond);

} // namespace
