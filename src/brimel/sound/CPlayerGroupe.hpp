// A set of sounds driven together (the default group holds every sound effect, so one call sets
// their volume). The group does not own its members; destroying it detaches them.
#pragma once

#include "brimel/sound/CSound.hpp"
#include "brimel/sound/IPlayerGroupe.hpp"

#include <cstdint>
#include <cstring>
#include <unordered_set>

namespace SoundPlayer {

// 32-bit FNV-1a over the pointer's low four bytes, low byte first.
struct SoundPointerHash
{
    std::size_t operator()(const ISound* p) const noexcept
    {
        const auto value = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
        std::uint32_t h = 0x811C9DC5u;
        for (int i = 0; i < 4; ++i) {
            h ^= (value >> (8 * i)) & 0xFFu;
            h *= 0x01000193u;
        }
        return h;
    }
};

class CPlayerGroupe final : public IPlayerGroupe, public CSound
{
public:
    explicit CPlayerGroupe(bool isNull = false);
    ~CPlayerGroupe() override;

    bool IsNull() override { return m_IsNull; }
    void Play() override;
    void PlayLoop() override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    void FadeInLoop(float seconds) override;
    void FadeIn(float seconds) override;
    void FadeOut(float seconds) override;
    void FadeTo(float delaySeconds, float durationSeconds, float level) override;
    void SetVolume(float volume) override;
    void SetFadeLevel(float level) override;
    // -1 as soon as a member failed; else 1 while any member loads, 0 when all are loaded.
    int CheckLoading() override;

    void AddMember(ISound* member) override;
    void RemoveMember(ISound* member) override;

    std::size_t MemberCount() const { return m_Members.size(); }
    bool HasMember(ISound* member) const { return m_Members.count(member) != 0; }

private:
    template <typename Fn>
    void ForEach(Fn fn);

    bool m_IsNull = false;
    std::unordered_set<ISound*, SoundPointerHash> m_Members;
};

} // namespace SoundPlayer
