/*
 * Plays one platform sound handle and tracks its state: 0 stopped, 1 playing, 2 paused, with the
 * play type kept for Resume. The volume sent out is m_Volume times m_FadeLevel, scaled to 0..255.
 * A fade stores its from and to levels, a duration and a start on a 31-bit wrapping millisecond
 * clock. Each Update call interpolates and applies the level, then ends the fade, stopping the
 * sound after a fade-out to zero. A player built on handle -1 ignores playback and reports -1 from
 * CheckLoading.
 */
#include "brimel/sound/CSoundPlayer.hpp"

#include "platform/AsyncLoad.hpp"
#include "platform/Platform.hpp"

#include <algorithm>
#include <stdexcept>

namespace SoundPlayer {
namespace {

std::int32_t NowCount() { return platform::System().NowMilliseconds(); }

// Seconds to whole milliseconds, saturating instead of overflowing on absurd values.
std::int32_t ToMilliseconds(float seconds)
{
    const double ms = static_cast<double>(seconds) * 1000.0;
    // NaN fails every comparison and gives 0; anything at or below -2^31, negative infinity
    // included, gives INT32_MIN.
    if (!(ms > -2147483648.0))
        return ms != ms ? 0 : INT32_MIN;
    if (ms >= 2147483647.0)
        return INT32_MAX;
    return static_cast<std::int32_t>(ms);
}

} // namespace

CSoundPlayer::CSoundPlayer(CPlayerGroupe* group, int handle)
    : m_IsNull(handle == -1)
    , m_Handle(handle)
{
    JoinGroup(group);
}

CSoundPlayer::~CSoundPlayer()
{
    if (m_Handle != -1 && platform::IsInstalled())
        platform::Audio().DeleteSound(m_Handle);
}

int CSoundPlayer::KitVolume() const
{
    const float v = m_Volume * m_FadeLevel * 255.0f;
    // Also catches NaN. E.g. volume 0.5 at fade level 1 gives 127.5, truncated to 127.
    if (!(v > 0.0f))
        return 0;
    return v >= 255.0f ? 255 : static_cast<int>(v);
}

void CSoundPlayer::ApplyVolume() { platform::Audio().SetVolume(m_Handle, KitVolume()); }

void CSoundPlayer::Play()
{
    if (m_IsNull)
        return;
    if (m_State != 0)
        Stop();
    m_State = 1;
    m_PlayType = platform::PlayBack;
    platform::Audio().Play(m_Handle, platform::PlayBack, true);
}

void CSoundPlayer::PlayLoop()
{
    if (m_IsNull)
        return;
    if (m_State != 0)
        Stop();
    m_State = 1;
    m_PlayType = platform::PlayLoop;
    platform::Audio().Play(m_Handle, platform::PlayLoop, true);
}

void CSoundPlayer::Stop()
{
    if (m_IsNull)
        return;
    m_State = 0;
    platform::Audio().Stop(m_Handle);
}

void CSoundPlayer::Pause()
{
    if (m_IsNull || m_State != 1)
        return;
    m_State = 2;
    // Pausing is a platform stop; state 2 and the kept play type let Resume restart it, passing
    // false where Play passes true.
    platform::Audio().Stop(m_Handle);
}

void CSoundPlayer::Resume()
{
    if (m_IsNull || m_State != 2)
        return;
    m_State = 1;
    platform::Audio().Play(m_Handle, m_PlayType, false);
}

void CSoundPlayer::SetVolume(float volume)
{
    if (m_IsNull)
        return;
    m_Volume = volume;
    ApplyVolume();
}

void CSoundPlayer::SetFadeLevel(float level)
{
    m_FadeTo = level;
    // While a fade is running only its target changes; Update moves the level there.
    if (m_FadeStart < 0)
        m_FadeLevel = level;
}

void CSoundPlayer::StartFade(float target, float delaySeconds, float durationSeconds)
{
    // A fade starts from where the last one was heading.
    m_FadeLevel = m_FadeFrom = m_FadeTo;
    m_FadeTo = target;
    const std::uint32_t now = static_cast<std::uint32_t>(m_IsNull ? 0 : NowCount());
    // Masked to 31 bits so the start stays non-negative, as -1 means no fade. E.g. now 0x7FFFFF00
    // plus a 1000 ms delay gives 0x800002E8, kept as 0x2E8.
    m_FadeStart = static_cast<std::int32_t>((now + static_cast<std::uint32_t>(ToMilliseconds(delaySeconds))) & 0x7FFFFFFFu);
    m_FadeDuration = ToMilliseconds(durationSeconds);
}

void CSoundPlayer::FadeTo(float delaySeconds, float durationSeconds, float level)
{
    StartFade(level, delaySeconds, durationSeconds);
    m_StopAtFadeEnd = false;
    if (!m_IsNull)
        ApplyVolume();
}

void CSoundPlayer::FadeIn(float seconds)
{
    StartFade(1.0f, 0.0f, seconds);
    m_StopAtFadeEnd = false;
    if (m_IsNull)
        return;
    ApplyVolume();
    // The level is applied before Play, so the sound starts at the fade's starting level.
    Play();
}

void CSoundPlayer::FadeInLoop(float seconds)
{
    StartFade(1.0f, 0.0f, seconds);
    m_StopAtFadeEnd = false;
    if (m_IsNull)
        return;
    ApplyVolume();
    PlayLoop();
}

void CSoundPlayer::FadeOut(float seconds)
{
    StartFade(0.0f, 0.0f, seconds);
    // No volume is applied here; Update lowers it and stops the sound once the level reaches 0.
    m_StopAtFadeEnd = true;
}

int CSoundPlayer::CheckLoading()
{
    if (m_IsNull)
        return -1;
    return platform::CheckHandleASyncLoad(m_Handle);
}

int CSoundPlayer::GetState() { return m_IsNull ? 0 : m_State; }

void CSoundPlayer::SetLoopSamplePos(std::uint32_t loopStart, std::uint32_t loopEnd)
{
    if (m_IsNull)
        return;
    const std::int64_t start = loopStart;
    const std::int64_t end = loopEnd > loopStart ? std::int64_t {loopEnd} : -1;
    platform::Audio().SetLoopSamples(m_Handle, start, end);
}

void CSoundPlayer::SetLoopPos(double loopStart, double loopEnd)
{
    if (m_IsNull)
        return;
    auto toMs = [](double seconds) -> std::int64_t {
        const double ms = seconds * 1000.0;
        if (!(ms > 0.0))
            return 0;
        // Negative and NaN times become 0; huge ones saturate at 9e15 ms so the cast to 64 bits
        // cannot overflow.
        return ms >= 9.0e15 ? std::int64_t {9'000'000'000'000'000} : static_cast<std::int64_t>(ms);
    };
    const std::int64_t start = toMs(loopStart);
    std::int64_t end = toMs(loopEnd);
    if (end <= start)
        end = -1;
    platform::Audio().SetLoopTime(m_Handle, start, end);
}

ISoundPlayer* CSoundPlayer::Clone() { throw std::runtime_error("Copy not supported."); }

double CSoundPlayer::GetCurrentTime()
{
    if (m_IsNull)
        return 0.0;
    const std::int64_t ms = platform::Audio().CurrentTimeMs(m_Handle);
    return ms < 0 ? 0.0 : static_cast<double>(ms) / 1000.0;
}

void CSoundPlayer::Update()
{
    if (m_IsNull || m_FadeStart < 0 || CheckLoading() == 1)
        return;
    // A wrap-safe difference: start 0x7FFFFFF0 and now 0x10 give 0x20, that is 32 ms.
    std::uint32_t elapsed = (static_cast<std::uint32_t>(NowCount()) - static_cast<std::uint32_t>(m_FadeStart)) & 0x7FFFFFFFu;
    // A start far "behind" on the wrapping clock is really a delayed fade that has not begun.
    if (elapsed > 0x4FFFFFFFu)
        return;
    const std::uint32_t duration = m_FadeDuration > 0 ? static_cast<std::uint32_t>(m_FadeDuration) : 0;
    elapsed = std::min(elapsed, duration);
    // A zero or negative duration jumps straight to the target. E.g. from 1 to 0 over 2000 ms, 500
    // ms in: 1 + (0 - 1) * 500 / 2000 = 0.75.
    if (duration == 0)
        m_FadeLevel = m_FadeTo;
    else
        m_FadeLevel = m_FadeFrom + (m_FadeTo - m_FadeFrom) * static_cast<float>(elapsed) / static_cast<float>(duration);
    ApplyVolume();
    if (elapsed >= duration) {
        m_FadeStart = -1;
        m_FadeDuration = -1;
        // Only a fade-out that reached 0 stops the sound; a later FadeTo clears the stop flag.
        if (m_StopAtFadeEnd && m_FadeLevel <= 0.0f)
            Stop();
        m_StopAtFadeEnd = false;
    }
}

} // namespace SoundPlayer
