// What the talk system measures and draws text through: one character at a time, in a current
// font (size and flags) and colour that draw objects switch as they are drawn. No data.
#pragma once

#include <cstdint>
#include <string_view>

class IFontPhysicalLayer
{
public:
    virtual ~IFontPhysicalLayer() = default;

    // Called around the drawing of each draw object (the first before, the other two after).
    virtual void BeginObject() = 0;
    virtual void EndObject() = 0;
    virtual void FinishObject() = 0;
    // Draws the first character of the UTF-8 text at (x, y), the top-left of its cell.
    virtual bool DrawChar(std::string_view text, float x, float y, int depth, std::uint32_t colour) = 0;
    // The advance and line height of the first character of the UTF-8 text.
    virtual bool MeasureChar(std::string_view text, int& advance, int& height) = 0;
    virtual bool SetFont(std::uint16_t size, std::uint16_t flags) = 0;
    virtual bool SetColor(std::uint32_t colour) = 0;
    virtual std::uint16_t GetSize() const = 0;
    virtual std::uint16_t GetFlags() const = 0;
    virtual std::uint32_t GetColor() const = 0;
};
