/*
 * A single laid-out character: its UTF-8 bytes are copied into pool-backed storage and passed to
 * the font layer at its state's position when drawn.
 */
#include "talk/TextDrawObject.hpp"

#include "talk/IFontPhysicalLayer.hpp"

TextDrawObject::TextDrawObject(const CADVPoint& position, std::string_view bytes) : m_Bytes(bytes.begin(), bytes.end())
{
    m_Base.x = position.Px;
    m_Base.y = position.Py;
    // The object starts opaque white at the given point, and the current state begins as a copy of
    // that base.
    m_Base.colour = 0xFFFFFFFFu;
    m_Current = m_Base;
}

TextDrawObject::~TextDrawObject() = default;

void TextDrawObject::Draw(IDrawPhysicalLayer&, IFontPhysicalLayer& fontLayer, const DrawState& state, int priority,
                          std::uint32_t colour, double)
{
    fontLayer.DrawChar(std::string_view(m_Bytes.data(), m_Bytes.size()), state.x, state.y, priority, colour);
}
