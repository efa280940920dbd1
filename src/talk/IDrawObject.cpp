/*
 * Builds a draw object's current state each frame from its base state and two shared effect lists.
 * A timed effect applies inside its window and leaves its final values afterwards; a persistent
 * one applies from its start onward. Step drives the frame counter and lifetime, and the final
 * flag bakes the timed results into the base and drops the timed list.
 */
#include "talk/IDrawObject.hpp"

#include "talk/ApplyTextOption.hpp"

#include <algorithm>

IDrawObject::~IDrawObject() = default;

void IDrawObject::Evaluate(std::int64_t n)
{
    m_Current = m_Base;
    if (m_Timed) {
        const bool final = m_FinalFlag != 0;
        // Without the final flag, an effect not yet started is skipped, one inside [start, end) is
        // applied at its local time, and one that has ended contributes its final values; with the
        // flag set, every effect is finished at once.
        for (const DrawEffectList::Entry& effect : m_Timed->Effects()) {
            if (!final && n < effect->start)
                continue;
            if (!final && n < effect->end) {
                effect->Apply(m_Current, n - effect->start);
                continue;
            }
            effect->ApplyFinal(m_Current);
            if (final) {
                // Size is not committed: w and h stay the object's own.
                m_Base.x = m_Current.x;
                m_Base.y = m_Current.y;
                m_Base.colour = m_Current.colour;
                m_Base.angle = m_Current.angle;
            }
        }
    }
    // The timed list is dropped only after its results are committed, so the next evaluation
    // starts from the updated base with no timed effects.
    if (m_FinalFlag) {
        m_Timed.reset();
        m_FinalFlag = 0;
    }
    if (m_Persistent)
        for (const DrawEffectList::Entry& effect : m_Persistent->Effects())
            if (n >= effect->start)
                effect->Apply(m_Current, n - effect->start);
}

void IDrawObject::ClearEffect()
{
    m_Timed.reset();
    m_Persistent.reset();
    m_FrameCounter = 0;
    m_FinalFlag = 0;
}

void IDrawObject::SortTimedList()
{
    if (!m_Timed)
        return;
    m_Timed->SortByEnd();
    // After sorting by end, the last entry holds the largest end, which Step compares with the
    // frame counter; an empty list gives 0.
    m_EndFrame = m_Timed->Effects().empty() ? 0 : m_Timed->Effects().back()->end;
}

void IDrawObject::SetEffectLists(const DrawEffectListPtr& timed, const DrawEffectListPtr& persistent)
{
    m_FrameCounter = 0;
    m_FinalFlag = 0;
    m_Timed = timed;
    m_Persistent = persistent;
    SortTimedList();
}

void IDrawObject::SetDrawEffect(const DrawEffect& effect) { SetEffectLists(effect.Timed(), effect.Persistent()); }

namespace {

bool AppendInto(DrawEffectListPtr& mine, const DrawEffectListPtr& theirs, IDrawObject::AppendedLists& appended)
{
    if (!theirs)
        return true;
    if (!mine) {
        mine = theirs;
        return true;
    }
    // A list already extended in this call is skipped, because children that share one list would
    // otherwise get the same entries once per child.
    if (std::find(appended.begin(), appended.end(), mine.get()) != appended.end())
        return true;
    if (!mine->Append(*theirs))
        return false;
    appended.push_back(mine.get());
    return true;
}

} // namespace

bool IDrawObject::AddEffectLists(const DrawEffectListPtr& timed, const DrawEffectListPtr& persistent,
                                 AppendedLists& appended)
{
    m_FinalFlag = 0;
    const bool timedAdded = AppendInto(m_Timed, timed, appended);
    const bool persistentAdded = AppendInto(m_Persistent, persistent, appended);
    SortTimedList();
    return timedAdded && persistentAdded;
}

bool IDrawObject::AddDrawEffect(const DrawEffect& effect)
{
    AppendedLists appended;
    return AddEffectLists(effect.Timed(), effect.Persistent(), appended);
}

void IDrawObject::AdvanceFrame()
{
    Evaluate(m_FrameCounter);
    ++m_FrameCounter;
    CountDownLifetime();
}

void IDrawObject::CountDownLifetime()
{
    if (m_Lifetime > 0) {
        --m_Lifetime;
        if (m_Lifetime == 0)
            m_DeleteFlag = 1;
    }
}

void IDrawObject::Step(bool finish)
{
    // The counter is tested before it advances: with end frame 5, the sixth Step sets the final
    // flag, since the counter is 5 at that point.
    if (finish || m_FrameCounter == m_EndFrame)
        m_FinalFlag = 1;
    AdvanceFrame();
}

void IDrawObject::SetColorValue(std::uint32_t colour) { m_Base.colour = colour; }

void IDrawObject::SetPosition(const CADVPoint& position)
{
    m_Base.x = position.Px;
    m_Base.y = position.Py;
}

void IDrawObject::SetDelete(int n)
{
    if (n > 0)
        m_Lifetime = n;
    else
        m_DeleteFlag = 1;
}

void IDrawObject::SetAlpha(std::uint8_t alpha)
{
    SetColorValue((static_cast<std::uint32_t>(alpha) << 24) | (m_Base.colour & 0xFFFFFFu));
}

void IDrawObject::SetColor(const char* text)
{
    if (!text)
        return;
    SetColorValue(ReadCUnsigned(text));
}
