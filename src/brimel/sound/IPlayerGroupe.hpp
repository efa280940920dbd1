// The group interface: a group passes every ISound operation on to its members. A group does
// not own its members.
#pragma once

#include "brimel/sound/ISound.hpp"

namespace SoundPlayer {

class IPlayerGroupe : public virtual ISound
{
public:
    virtual void AddMember(ISound* member) = 0;
    virtual void RemoveMember(ISound* member) = 0;
};

} // namespace SoundPlayer
