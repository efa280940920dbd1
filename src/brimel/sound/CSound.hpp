// The group link every sound carries: the group it belongs to (or none). A sound leaves its
// group when it is destroyed; a group that goes first detaches its members, so a sound never
// calls into a destroyed group.
#pragma once

#include "brimel/sound/ISound.hpp"

namespace SoundPlayer {

class CPlayerGroupe;

class CSound : public virtual ISound
{
public:
    CSound() = default;
    ~CSound() override;
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    CPlayerGroupe* Group() const { return m_Group; }
    // Called by the group's destructor.
    void DetachFromGroup() { m_Group = nullptr; }

protected:
    // Joins the group (called once the complete object exists, so the group sees an ISound).
    void JoinGroup(CPlayerGroupe* group);

private:
    CPlayerGroupe* m_Group = nullptr;
};

} // namespace SoundPlayer
