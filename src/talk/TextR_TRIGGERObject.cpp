#include "talk/TextR_TRIGGERObject.hpp"

#include "talk/IFontPhysicalLayer.hpp"

TextR_TRIGGERObject::TextR_TRIGGERObject(int size, std::uint16_t flags, std::uint32_t colour)
    : m_Size(size), m_Flags(flags), m_Colour(colour)
{
}

TextR_TRIGGERObject::~TextR_TRIGGERObject() = default;

void TextR_TRIGGERObject::Draw(IDrawPhysicalLayer&, IFontPhysicalLayer& fontLayer, const DrawState&, int,
                               std::uint32_t, double)
{
    fontLayer.SetColor(m_Colour);
    // Font sizes are 16-bit on the font layer; a size from mark-up outside that range would wrap
    // onto an unrelated size, so it keeps the current font as any unregistered size does.
    if (m_Size >= 0 && m_Size <= 0xFFFF)
        fontLayer.SetFont(static_cast<std::uint16_t>(m_Size), m_Flags);
}
