#include "talk/SentStringDrawObject.hpp"

#include "talk/stMessageSetting.hpp"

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
            if (!autoMode && m_RevealCounter < afterWait)
                m_RevealCounter = 0;
        }
    }
}
