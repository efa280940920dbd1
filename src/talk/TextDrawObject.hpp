// One character of laid-out text (its UTF-8 bytes), drawn by the font layer in the current font
// at its state's position; the glyph colour is the font layer's colour modulated by its own.
#pragma once

#include "talk/ADV_allocator.hpp"
#include "talk/IDrawObject.hpp"

#include <string>
#include <string_view>

class TextDrawObject final : public IDrawObject
{
public:
    using Bytes = std::basic_string<char, std::char_traits<char>, ADV_allocator<char>>;

    TextDrawObject(const CADVPoint& position, std::string_view bytes);
    ~TextDrawObject() override;

    void Draw(IDrawPhysicalLayer& imageLayer, IFontPhysicalLayer& fontLayer, const DrawState& state, int priority,
              std::uint32_t colour, double angle) override;

    const Bytes& Text() const { return m_Bytes; }

private:
    Bytes m_Bytes;
};
