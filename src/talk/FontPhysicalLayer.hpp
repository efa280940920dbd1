// The talk system's text on the engine's bitmap fonts: a map from (size, flags) to an engine font
// slot, the current font and colour, and one-character drawing and measuring. It draws through
// the draw queue only and owns no font.
#pragma once

#include "talk/IFontPhysicalLayer.hpp"

#include <cstdint>
#include <unordered_map>

class FontPhysicalLayer final : public IFontPhysicalLayer
{
public:
    // Bit 15 of the flags: condensed spacing. It is not part of a font's key.
    static constexpr std::uint16_t kCondensed = 0x8000;

    FontPhysicalLayer();

    void BeginObject() override {}
    void EndObject() override {}
    void FinishObject() override {}
    bool DrawChar(std::string_view text, float x, float y, int depth, std::uint32_t colour) override;
    bool MeasureChar(std::string_view text, int& advance, int& height) override;
    bool SetFont(std::uint16_t size, std::uint16_t flags) override;
    bool SetColor(std::uint32_t colour) override;
    std::uint16_t GetSize() const override { return m_Size; }
    std::uint16_t GetFlags() const override { return m_Flags; }
    std::uint32_t GetColor() const override { return m_Colour; }

    // Maps (size, flags) to an engine font slot; an existing entry for the key stays.
    void RegisterFont(std::uint16_t size, std::uint16_t flags, int engineFont);
    int CurrentEngineFont() const { return m_EngineFont; }

    static std::uint32_t FontKey(std::uint16_t size, std::uint16_t flags)
    {
        return (static_cast<std::uint32_t>(size) << 16) | (flags & 0x7FFFu);
    }

private:
    std::uint16_t m_Size = 0;
    std::uint16_t m_Flags = 0;
    std::uint32_t m_Colour = 0xFFFFFFFFu;
    int m_EngineFont = -1; // none selected yet
    std::unordered_map<std::uint32_t, int> m_FontMap;
};
