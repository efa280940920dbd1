// A font switch among laid-out text: drawing it sets the font layer's colour and font, so the
// characters drawn after it use them. It draws nothing itself.
#pragma once

#include "talk/IDrawObject.hpp"

class TextR_TRIGGERObject final : public IDrawObject
{
public:
    TextR_TRIGGERObject(int size, std::uint16_t flags, std::uint32_t colour);
    ~TextR_TRIGGERObject() override;

    void Draw(IDrawPhysicalLayer& imageLayer, IFontPhysicalLayer& fontLayer, const DrawState& state, int priority,
              std::uint32_t colour, double angle) override;

    int FontSize() const { return m_Size; }
    std::uint16_t FontFlags() const { return m_Flags; }
    std::uint32_t FontColour() const { return m_Colour; }

private:
    int m_Size;
    std::uint16_t m_Flags;
    std::uint32_t m_Colour;
};
