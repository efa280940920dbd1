// A message revealed piece by piece: its pieces carry reveal fades, and a reveal counter counts
// the frames until the whole message (and the wait after it) has been shown. Finishing shows
// every piece at once.
#pragma once

#include "talk/GroupDrawObject.hpp"

struct stMessageSetting;

class SentStringDrawObject final : public GroupDrawObject
{
public:
    // settings: the talk layer's record, which outlives its messages.
    SentStringDrawObject(const CADVPoint& position, const stMessageSetting* settings);
    ~SentStringDrawObject() override;

    void Step(bool finish) override;

    // Frames until the message counts as fully shown (0: shown).
    int RevealCounter() const { return m_RevealCounter; }
    int VoiceFrames() const { return m_VoiceFrames; }
    const stMessageSetting* Settings() const { return m_Settings; }

private:
    int m_RevealCounter = 0;
    int m_VoiceFrames = 0;
    const stMessageSetting* m_Settings = nullptr;
};
