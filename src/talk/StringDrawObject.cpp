/*
 * Lays out text whose pieces are all visible at once. LayoutMessage runs the shared node layout
 * with a callback that only adds each piece as a child, with no reveal timing.
 */
#include "talk/StringDrawObject.hpp"

#include "talk/LayoutMessageNodes.hpp"

StringDrawObject::StringDrawObject(const CADVPoint& position)
{
    m_Base.x = position.Px;
    m_Base.y = position.Py;
    m_Current = m_Base;
}

StringDrawObject::~StringDrawObject() = default;

CADVRect StringDrawObject::LayoutMessage(const MessageNodes& nodes, DrawFunctionLayer& context, std::uint32_t colour,
                                         const stMessageSetting& settings, const CADVRect* wrap)
{
    return LayoutMessageNodes(*this, nodes, context, colour, settings, wrap,
                              [this](eMessageType, const char*, std::size_t, std::shared_ptr<IDrawObject>& piece) {
                                  // Returning 0 holds no frames for the piece, so nothing is
                                  // delayed.
                                  AddChild(piece);
                                  return 0;
                              });
}
