#include "platform/sdl/SdlAudio.hpp"

#include "platform/Log.hpp"
#include "platform/sdl/SdlSubsystemLock.hpp"

#include <SDL.h>

#include <dlfcn.h>

namespace platform::sdl {

namespace {

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA's library prints its own complaints on standard error: on a machine without a sound card,
// a page of them while SDL looks for a device. Its handler is swapped for a silent one before SDL
// opens the library; why the device failed still reaches the log through SDL's error. ALSA is
// looked up at run time, as SDL itself loads it, so nothing here needs its headers or a machine
// that has it. The library stays loaded: SDL uses the same one.
void SilenceAlsa()
{
    static const bool silenced = [] {
        void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (alsa == nullptr)
            return false;
        using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetErrorHandler = int (*)(ErrorHandler);
        const auto set = reinterpret_cast<SetErrorHandler>(::dlsym(alsa, "snd_lib_error_set_handler"));
        return set != nullptr && set(&IgnoreAlsaError) == 0;
    }();
    (void)silenced;
}

} // namespace

SdlAudio::SdlAudio() = default;

SdlAudio::~SdlAudio()
{
    CloseDevice();
    // Also after a failed open, which leaves the subsystem up.
    QuitSubsystem();
}

void SdlAudio::QuitSubsystem()
{
    if (m_SubsystemStarted) {
        const std::lock_guard lock(SdlSubsystemLock());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_SubsystemStarted = false;
    }
}

void SdlAudio::Callback(void* user, std::uint8_t* stream, int length)
{
    static_cast<SdlAudio*>(user)->Mix(reinterpret_cast<std::int16_t*>(stream), length / 4);
}

bool SdlAudio::OpenOutput(int& rate)
{
    // Held to the end: the device is opened on its own thread while the window opens, and
    // opening it may start other subsystems' parts (the event subsystem's, its watch thread).
    const std::lock_guard lock(SdlSubsystemLock());
    if (!m_SubsystemStarted) {
        SilenceAlsa();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Printf("SDL audio could not start: %s", SDL_GetError());
            return false;
        }
        m_SubsystemStarted = true;
    }
    SDL_AudioSpec want {};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudio::Callback;
    want.userdata = this;
    SDL_AudioSpec have {};
    // No changes allowed: SDL converts to whatever the device really wants.
    m_Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_Device == 0) {
        // The subsystem stays up until the backend goes: stopping it waits for SDL's device-watch
        // thread, which sleeps in steps of a tenth of a second, and would hold up the start.
        Log::Printf("no sound device: %s", SDL_GetError());
        return false;
    }
    rate = have.freq;
    Log::Printf("sound device: %s, %d Hz", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?", have.freq);
    SDL_PauseAudioDevice(m_Device, 0);
    return true;
}

void SdlAudio::OpeningThreadEnds() { SDL_TLSCleanup(); }

void SdlAudio::CloseOutput()
{
    if (m_Device != 0) {
        // Returns once the callback has finished, so the mixer is not entered any more.
        SDL_CloseAudioDevice(m_Device);
        m_Device = 0;
    }
    QuitSubsystem();
}

} // namespace platform::sdl
