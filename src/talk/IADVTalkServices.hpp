// What the talk draw layer asks of its talk layer: cached images, the two text builders, the
// message settings, the skip flag, the backlog, the charas standing at the positions and their
// pictures, and the world's effects. The game's talk layer provides them; tests fake them.
#pragma once

#include "talk/CADVRect.hpp"
#include "talk/stBacklogEntry.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CSpriteSheet;
class IDrawObject;
class SentStringDrawObject;
class StringDrawObject;
struct stMessageSetting;

class IADVTalkServices
{
public:
    virtual ~IADVTalkServices() = default;

    // An image by path, loaded once and cached (a failed load is cached as null).
    virtual CSpriteSheet* CreateImage(const std::string& path) = 0;
    // The two text builders (both throw MarkupParseError on bad mark-up).
    virtual std::shared_ptr<SentStringDrawObject> BuildMessageDrawObject(const CADVPoint& position,
                                                                         const std::string& text, int voiceFrames,
                                                                         std::uint32_t colour,
                                                                         const CADVRect* wrap) = 0;
    virtual std::shared_ptr<StringDrawObject> BuildStringDrawObject(const std::string& text,
                                                                    const CADVPoint& position,
                                                                    const stMessageSetting& settings,
                                                                    const CADVRect* wrap, CADVRect& box) = 0;
    virtual stMessageSetting& MessageSetting() = 0;
    virtual bool IsSkipping() const = 0;

    // The backlog, newest entry at index 0.
    virtual std::size_t BacklogCount() const = 0;
    virtual const stBacklogEntry& BacklogEntry(std::size_t index) const = 0;

    // The display name (mark-up) of the chara in a position's slot; null when the slot is not in
    // use. A chara that is not registered is reported by the lookup.
    virtual const std::string* CharaDisplayName(int position) = 0;
    // The picture of the chara in a slot, placed at the point; null for an empty slot.
    virtual std::shared_ptr<IDrawObject> GetCharaDrawObject(int slot, const CADVPoint& place, bool mirror) = 0;
    virtual bool GetMirror(int position) = 0;

    // Removes every visual effect of the world (the message window opens over a clean stage).
    virtual void ClearWorldEffects() = 0;
};
