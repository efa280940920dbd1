/*
 * Passes each group operation on to the children in list order. Evaluation, effect lists, colour
 * and moves reach every child. Drawing gives each child its own current state, colour and angle,
 * and ignores the state, colour and angle passed to the group. The group still keeps its own
 * position and colour in its base state.
 */
#include "talk/GroupDrawObject.hpp"

void GroupDrawObject::Evaluate(std::int64_t n)
{
    for (const auto& child : m_Children)
        child->Evaluate(n);
}

void GroupDrawObject::Draw(IDrawPhysicalLayer& imageLayer, IFontPhysicalLayer& fontLayer, const DrawState&,
                           int priority, std::uint32_t, double)
{
    // Every child gets the priority passed to the group; the rest of its drawing state comes from
    // the child.
    for (const auto& child : m_Children) {
        const DrawState& s = child->Current();
        child->Draw(imageLayer, fontLayer, s, priority, s.colour, s.angle);
    }
}

void GroupDrawObject::ClearEffect()
{
    for (const auto& child : m_Children)
        child->ClearEffect();
}

void GroupDrawObject::SetDrawEffect(const DrawEffect& effect) { SetEffectLists(effect.Timed(), effect.Persistent()); }

void GroupDrawObject::SetEffectLists(const DrawEffectListPtr& timed, const DrawEffectListPtr& persistent)
{
    for (const auto& child : m_Children)
        child->SetEffectLists(timed, persistent);
}

bool GroupDrawObject::AddEffectLists(const DrawEffectListPtr& timed, const DrawEffectListPtr& persistent,
                                     AppendedLists& appended)
{
    bool added = true;
    for (const auto& child : m_Children)
        added = child->AddEffectLists(timed, persistent, appended) && added;
    return added;
}

void GroupDrawObject::SetColorValue(std::uint32_t colour)
{
    IDrawObject::SetColorValue(colour);
    for (const auto& child : m_Children)
        child->SetColorValue(colour);
}

void GroupDrawObject::SetPosition(const CADVPoint& position)
{
    // The delta is taken from the old base before the base is overwritten: a group at (10, 20)
    // moved to (15, 20) moves a child at (30, 40) to (35, 40).
    const float dx = position.Px - m_Base.x;
    const float dy = position.Py - m_Base.y;
    IDrawObject::SetPosition(position);
    for (const auto& child : m_Children) {
        const CADVPoint p = child->GetPosition();
        child->SetPosition(CADVPoint(p.Px + dx, p.Py + dy));
    }
}
