/*
 * Places the group at its point, and each frame steps every part before counting the group's own
 * frame and lifetime.
 */
#include "talk/MultiDrawObject.hpp"

MultiDrawObject::MultiDrawObject(const CADVPoint& position)
{
    m_Base.x = position.Px;
    m_Base.y = position.Py;
    m_Current = m_Base;
}

MultiDrawObject::~MultiDrawObject() = default;

void MultiDrawObject::Step(bool finish)
{
    for (const auto& child : m_Children)
        child->Step(finish);
    ++m_FrameCounter;
    CountDownLifetime();
}
