// A message revealed piece by piece: its pieces carry reveal fades, and a reveal counter counts
// the frames until the whole message (and the wait after it) has been shown. Finishing shows
// every piece at once.
#pragma once

#include "talk/GroupDrawObject.hpp"
#include "talk/IMessageStructure.hpp"

struct stMessageSetting;

class SentStringDrawObject final : public GroupDrawObject
{
public:
    // settings: the talk layer's record, which outlives its messages.
    SentStringDrawObject(const CADVPoint& position, const stMessageSetting* settings);
    ~SentStringDrawObject() override;

    void Step(bool finish) override;

    // Lays the nodes out from the base position in the given colour, every piece with a reveal
    // fade: the first at the character wait, each later one after the waits of those before
    // (punctuation waits after pauses). The counter then holds the last reveal plus the wait
    // after the message, at least the voice frames. Returns the box of the last line.
    CADVRect LayoutMessage(const MessageNodes& nodes, DrawFunctionLayer& context, std::uint32_t colour,
                           int voiceFrames, const CADVRect* wrap);
    // The layout callback: gives the piece its reveal and returns the frames it holds it.
    int AddPiece(eMessageType type, const char* bytes, std::size_t length, std::shared_ptr<IDrawObject>& piece);
    // Hidden until frame `at`, whole from then on.
    static DrawEffect RevealEffect(int at);

    // Frames until the message counts as fully shown (0: shown).
    int RevealCounter() const { return m_RevealCounter; }
    int VoiceFrames() const { return m_VoiceFrames; }
    const stMessageSetting* Settings() const { return m_Settings; }

private:
    int m_RevealCounter = 0;
    int m_VoiceFrames = 0;
    const stMessageSetting* m_Settings = nullptr;
    bool m_PreviousWasPause = false;
    int m_LastWait = 0; // the last non-zero wait a piece held
};
