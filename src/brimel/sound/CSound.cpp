/*
 * Keeps a sound's group link: JoinGroup sets it and registers the sound, and the destructor
 * unregisters it.
 */
#include "brimel/sound/CSound.hpp"

#include "brimel/sound/CPlayerGroupe.hpp"

namespace SoundPlayer {

CSound::~CSound()
{
    if (m_Group)
        m_Group->RemoveMember(this);
}

void CSound::JoinGroup(CPlayerGroupe* group)
{
    m_Group = group;
    if (group)
        group->AddMember(this);
}

} // namespace SoundPlayer
