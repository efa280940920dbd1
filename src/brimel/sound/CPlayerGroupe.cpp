/*
 * Drives a set of sounds as one: each playback, fade and volume call goes to every member, and the
 * load check combines their states. Members are raw pointers the group does not own. A sound's
 * CSound link adds it to and removes it from the set, and the destructor clears each member's
 * link.
 */
#include "brimel/sound/CPlayerGroupe.hpp"

#include <vector>

namespace SoundPlayer {

CPlayerGroupe::CPlayerGroupe(bool isNull)
    : m_IsNull(isNull)
{
    m_Members.max_load_factor(1.0f);
    // With load factor 1, eight members fit before the first rehash.
    m_Members.rehash(8);
}

CPlayerGroupe::~CPlayerGroupe()
{
    // Members outliving their group must not reach back into it.
    for (ISound* member : m_Members)
        if (auto* sound = dynamic_cast<CSound*>(member))
            sound->DetachFromGroup();
    m_Members.clear();
}

template <typename Fn>
void CPlayerGroupe::ForEach(Fn fn)
{
    // A member's operation never changes the set, but a copy keeps the walk safe regardless.
    const std::vector<ISound*> members(m_Members.begin(), m_Members.end());
    for (ISound* member : members)
        fn(*member);
}

void CPlayerGroupe::Play() { ForEach([](ISound& s) { s.Play(); }); }
void CPlayerGroupe::PlayLoop() { ForEach([](ISound& s) { s.PlayLoop(); }); }
void CPlayerGroupe::Stop() { ForEach([](ISound& s) { s.Stop(); }); }
void CPlayerGroupe::Pause() { ForEach([](ISound& s) { s.Pause(); }); }
void CPlayerGroupe::Resume() { ForEach([](ISound& s) { s.Resume(); }); }
void CPlayerGroupe::FadeInLoop(float seconds) { ForEach([=](ISound& s) { s.FadeInLoop(seconds); }); }
void CPlayerGroupe::FadeIn(float seconds) { ForEach([=](ISound& s) { s.FadeIn(seconds); }); }
void CPlayerGroupe::FadeOut(float seconds) { ForEach([=](ISound& s) { s.FadeOut(seconds); }); }
void CPlayerGroupe::FadeTo(float delaySeconds, float durationSeconds, float level)
{
    ForEach([=](ISound& s) { s.FadeTo(delaySeconds, durationSeconds, level); });
}
void CPlayerGroupe::SetVolume(float volume) { ForEach([=](ISound& s) { s.SetVolume(volume); }); }
void CPlayerGroupe::SetFadeLevel(float level) { ForEach([=](ISound& s) { s.SetFadeLevel(level); }); }

int CPlayerGroupe::CheckLoading()
{
    int result = 0;
    for (ISound* member : m_Members) {
        // Any -1 returns at once; otherwise one loading member makes 1. E.g. states 0, 1, 0 give
        // 1.
        const int state = member->CheckLoading();
        if (state == -1)
            return -1;
        if (state == 1)
            result = 1;
    }
    return result;
}

void CPlayerGroupe::AddMember(ISound* member)
{
    // Refuses null and the group itself, so the group never forwards to itself; the set ignores
    // duplicates.
    if (member && member != this)
        m_Members.insert(member);
}

void CPlayerGroupe::RemoveMember(ISound* member) { m_Members.erase(member); }

} // namespace SoundPlayer
