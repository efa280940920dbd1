/*
 * Times how a laid-out message is revealed. LayoutMessage resets the reveal state and hands
 * AddPiece to the shared node layout as its callback. AddPiece gives each piece a fade at the
 * running reveal counter, then advances the counter by that piece's wait. Step later counts the
 * counter down once per frame, or zeroes it when finishing.
 */
#include "talk/SentStringDrawObject.hpp"

#include "app/AppGlobals.hpp"
#include "brimel/text/Utf.hpp"
#include "talk/LayoutMessageNodes.hpp"
#include "talk/TextDrawObject.hpp"
#include "talk/stMessageSetting.hpp"

#include <algorithm>

SentStringDrawObject::SentStringDrawObject(const CADVPoint& position, const stMessageSetting* settings)
    : m_Settings(settings)
{
    m_Base.x = position.Px;
    m_Base.y = position.Py;
    m_Current = m_Base;
}

SentStringDrawObject::~SentStringDrawObject() = default;

void SentStringDrawObject::Step(bool finish)
{
    if (finish) {
        for (const auto& child : m_Children)
            child->SetFinal();
        m_FinalFlag = 1;
    } else if (m_FrameCounter == m_EndFrame) {
        m_FinalFlag = 1;
    }
    AdvanceFrame();

    if (m_RevealCounter > 0) {
        if (finish) {
            m_RevealCounter = 0;
        } else {
            --m_RevealCounter;
            // Outside auto mode the wait after the message is not waited out: the message is
            // shown once its last piece is.
            const bool autoMode = m_Settings && m_Settings->AutoFlag != 0;
            const int afterWait = m_Settings ? m_Settings->AfterMessageWait : 0;
            // Example: with an after-message wait of 30 and a counter of 36, the seventh step
            // leaves 29, which outside auto mode drops straight to 0.
            if (!autoMode && m_RevealCounter < afterWait)
                m_RevealCounter = 0;
        }
    }
}

DrawEffect SentStringDrawObject::RevealEffect(int at)
{
    DrawEffect effect;
    effect.alpha(0, 0, -255, 0);
    // A negative frame is clamped to 0, so the piece shows from the first frame.
    effect.alpha(static_cast<std::uint32_t>(std::max(at, 0)), 0, 255, 0);
    return effect;
}

int SentStringDrawObject::AddPiece(eMessageType type, const char* bytes, std::size_t length,
                                   std::shared_ptr<IDrawObject>& piece)
{
    const stMessageSetting& s = *m_Settings;
    bool pause = false;
    int wait = 0;
    switch (type) {
    case eMessageType::Text: {
        char16_t code = 0;
        // Only the first decoded character of the piece's bytes decides a pause; null bytes, or
        // bytes that fail to decode, count as an ordinary character.
        pause = bytes && Brimel::DecodeUtf8(bytes, bytes + length, code)
            && g_PunctuationSetTwo.find(code) != std::u16string::npos;
        wait = pause ? s.PunctuationWait : s.CharacterWait;
        break;
    }
    case eMessageType::Icon:
        wait = s.CharacterWait;
        break;
    case eMessageType::Ruby:
    case eMessageType::Option:
        break;
    }
    // Ruby and option pieces reset m_PreviousWasPause, so they break a run of pauses.
    if (m_PreviousWasPause && pause) {
        // In a run of pauses only the last waits the punctuation wait: the one before it now
        // waits a character's time.
        const auto last = std::find_if(m_Children.rbegin(), m_Children.rend(), [](const auto& child) {
            return dynamic_cast<const TextDrawObject*>(child.get()) != nullptr;
        });
        if (last != m_Children.rend()) {
            // Takes back the previous pause's punctuation wait. With a character wait of 2 and a
            // punctuation wait of 10, a pause revealed at 4 left the counter at 14. The counter
            // drops back to 4, that pause keeps its reveal at 4, and the new pause is revealed at
            // 6.
            m_RevealCounter -= s.PunctuationWait;
            (*last)->SetDrawEffect(RevealEffect(m_RevealCounter));
            m_RevealCounter += s.CharacterWait;
        }
    }
    piece->SetDrawEffect(RevealEffect(m_RevealCounter));
    m_RevealCounter += wait;
    m_PreviousWasPause = pause;
    m_Children.push_back(piece);
    // Zero-wait pieces don't overwrite m_LastWait, so LayoutMessage can take back the wait of the
    // last piece that held frames.
    if (wait != 0)
        m_LastWait = wait;
    return wait;
}

CADVRect SentStringDrawObject::LayoutMessage(const MessageNodes& nodes, DrawFunctionLayer& context,
                                             std::uint32_t colour, int voiceFrames, const CADVRect* wrap)
{
    const stMessageSetting& s = *m_Settings;
    m_VoiceFrames = voiceFrames;
    m_RevealCounter = s.CharacterWait;
    m_PreviousWasPause = false;
    m_LastWait = 0;
    const CADVRect box = LayoutMessageNodes(
        *this, nodes, context, colour, s, wrap,
        [this](eMessageType type, const char* bytes, std::size_t length, std::shared_ptr<IDrawObject>& piece) {
            return AddPiece(type, bytes, length, piece);
        });
    // Swaps the last piece's wait for the after-message wait. Three characters at a wait of 2 are
    // revealed at 2, 4 and 6, leaving 8; 8 - 2 + 30 gives 36.
    m_RevealCounter = m_RevealCounter - m_LastWait + s.AfterMessageWait;
    if (m_RevealCounter < m_VoiceFrames)
        m_RevealCounter = m_VoiceFrames;
    return box;
}
