#include "talk/StringDrawObject.hpp"

StringDrawObject::StringDrawObject(const CADVPoint& position)
{
    m_Base.x = position.Px;
    m_Base.y = position.Py;
    m_Current = m_Base;
}

StringDrawObject::~StringDrawObject() = default;
