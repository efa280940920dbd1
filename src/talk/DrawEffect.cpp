/*
 * Builds a script's effect lists. Each script method makes one effect object from the talk pool
 * and appends it to the timed or persistent list, creating that list on first use. A loop holds
 * the inner DrawEffect's timed list by reference count instead of copying it, so effects added to
 * the inner one later repeat as well. The nesting check keeps any list from repeating itself.
 */
#include "talk/DrawEffect.hpp"

#include "talk/AlphaDrawEffectObject.hpp"
#include "talk/ColorDrawEffectObject.hpp"
#include "talk/LoopDrawEffectObject.hpp"
#include "talk/MoveDrawEffectObject.hpp"
#include "talk/PersistentLoopDrawEffectObject.hpp"
#include "talk/RotateDrawEffectObject.hpp"

#include <algorithm>

DrawEffect::DrawEffect(std::uint32_t n)
{
    // Calling TimedList here makes the timed list at construction, while the persistent list still
    // waits for its first use. The hint is capped, so 1000 reserves 64.
    TimedList().Effects().reserve(std::min(n, kMaxReservedEffects));
}

DrawEffect::~DrawEffect() = default;

DrawEffectList& DrawEffect::TimedList()
{
    // Copies of a DrawEffect share this pointer, so once the list exists every copy adds to the
    // same list. A copy taken before that point gets a list of its own.
    if (!m_Timed)
        m_Timed = DrawEffectList::Make();
    return *m_Timed;
}

DrawEffectList& DrawEffect::PersistentList()
{
    if (!m_Persistent)
        m_Persistent = DrawEffectList::Make();
    return *m_Persistent;
}

void DrawEffect::move(std::uint32_t start, std::uint32_t frames, int dx, int dy, int)
{
    TimedList().Effects().push_back(MakeADVShared<MoveDrawEffectObject>(start, frames, dx, dy));
}

void DrawEffect::movePersistent(std::uint32_t start, std::uint32_t frames, int dx, int dy, int)
{
    PersistentList().Effects().push_back(MakeADVShared<MoveDrawEffectObject>(start, frames, dx, dy));
}

void DrawEffect::rotate(std::uint32_t start, std::uint32_t frames, double angle, int)
{
    TimedList().Effects().push_back(MakeADVShared<RotateDrawEffectObject>(start, frames, angle));
}

void DrawEffect::rotatePersistent(std::uint32_t start, std::uint32_t frames, double angle, int)
{
    PersistentList().Effects().push_back(MakeADVShared<RotateDrawEffectObject>(start, frames, angle));
}

void DrawEffect::alpha(std::uint32_t start, std::uint32_t frames, int delta, int)
{
    TimedList().Effects().push_back(MakeADVShared<AlphaDrawEffectObject>(start, frames, delta));
}

void DrawEffect::alphaPersistent(std::uint32_t start, std::uint32_t frames, int delta, int)
{
    PersistentList().Effects().push_back(MakeADVShared<AlphaDrawEffectObject>(start, frames, delta));
}

void DrawEffect::color(std::uint32_t start, std::uint32_t frames, int delta, int)
{
    TimedList().Effects().push_back(MakeADVShared<ColorDrawEffectObject>(start, frames, delta));
}

void DrawEffect::colorPersistent(std::uint32_t start, std::uint32_t frames, int delta, int)
{
    PersistentList().Effects().push_back(MakeADVShared<ColorDrawEffectObject>(start, frames, delta));
}

bool DrawEffect::loop(std::uint32_t start, std::uint32_t count, DrawEffect& inner)
{
    DrawEffectList& target = TimedList();
    DrawEffectList& nested = inner.TimedList();
    // Refuses when inner is this object (the same list) or when inner's list already loops, at any
    // depth, over this one. For example, after a:loop(0, 2, b), the call b:loop(0, 2, a) fails,
    // because a's list nests b's.
    if (&nested == &target || nested.Nests(&target))
        return false;
    // Building the pointer from the reference adds a holder, so inner's list outlives inner for as
    // long as this loop holds it.
    target.Effects().push_back(MakeADVShared<LoopDrawEffectObject>(start, count, DrawEffectListPtr(&nested)));
    return true;
}

bool DrawEffect::loopPersistent(std::uint32_t start, DrawEffect& inner)
{
    DrawEffectList& target = PersistentList();
    // A persistent loop repeats inner's timed list, not inner's persistent one.
    DrawEffectList& nested = inner.TimedList();
    if (&nested == &target || nested.Nests(&target))
        return false;
    target.Effects().push_back(MakeADVShared<PersistentLoopDrawEffectObject>(start, DrawEffectListPtr(&nested)));
    return true;
}
