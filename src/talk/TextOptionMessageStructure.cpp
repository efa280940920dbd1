/*
 * Applies an option tag to its children. The settings' handler turns the tag and its attribute
 * into optional font changes; a trigger draw object switches the font layer before the children,
 * and another switches it back after them. Measure chains the children's boxes along one line.
 */
#include "talk/TextOptionMessageStructure.hpp"

#include "talk/DrawFunctionLayer.hpp"
#include "talk/DrawObjectFactory.hpp"
#include "talk/IFontPhysicalLayer.hpp"
#include "talk/stMessageSetting.hpp"

#include <limits>

namespace {

// Sizes from mark-up are 32-bit; the font layer's are 16-bit. A size that does not fit selects
// no font, as a size without a registered font does.
void SelectFont(IFontPhysicalLayer& font, std::uint32_t size, std::uint16_t flags)
{
    if (size <= 0xFFFFu)
        font.SetFont(static_cast<std::uint16_t>(size), flags);
}

int TriggerSize(std::uint32_t size)
{
    // Values above INT_MAX become -1, which the trigger's draw and the child line height below
    // both treat as no size.
    return size <= static_cast<std::uint32_t>(std::numeric_limits<int>::max()) ? static_cast<int>(size) : -1;
}

} // namespace

void TextOptionMessageStructure::Measure(const stMessageSetting& settings, DrawFunctionLayer& context,
                                         float* lineStartX, CADVPoint* pen, int lineHeight, CADVRect& box)
{
    box = CADVRect();
    CADVPoint at = *pen;
    for (const auto& child : m_Children) {
        // Each child overwrites box, so after the loop box holds the last child's box; the next
        // child starts at its right edge.
        child->Measure(settings, context, lineStartX, &at, lineHeight, box);
        at = CADVPoint(box.p.Px + box.Sx, box.p.Py);
    }
}

void TextOptionMessageStructure::Layout(const stMessageSetting& settings, DrawFunctionLayer& context,
                                        float* lineStartX, CADVPoint* pen, int, const MessageLayoutCallback& callback,
                                        const CADVRect* wrap, CADVPoint* outPen)
{
    IFontPhysicalLayer& font = context.FontLayer();
    const std::uint16_t flags = font.GetFlags();
    const std::uint32_t colour = font.GetColor();
    const std::uint32_t size = font.GetSize();
    // Cleared so that outputs from an earlier layout of this node do not carry over when the
    // handler leaves them unset.
    m_Flags.reset();
    m_Colour.reset();
    m_Size.reset();
    if (settings.OptionHandler)
        settings.OptionHandler(m_Name.c_str(), m_Attribute.c_str(), flags, colour, size, m_Flags, m_Colour, m_Size);
    const std::uint16_t nodeFlags = m_Flags.value_or(flags);
    const std::uint32_t nodeColour = m_Colour.value_or(colour);
    const std::uint32_t nodeSize = m_Size.value_or(size);

    if (callback) {
        std::shared_ptr<IDrawObject> trigger = CreateTextR_TRIGGERObject(TriggerSize(nodeSize), nodeFlags, nodeColour);
        callback(eMessageType::Option, nullptr, 0, trigger);
    }
    SelectFont(font, nodeSize, nodeFlags);
    font.SetColor(nodeColour);

    // The children's lines are as tall as the option's font, not the caller's.
    const int childLineHeight = TriggerSize(nodeSize) >= 0 ? TriggerSize(nodeSize) : 0;
    CADVPoint at = *pen;
    *outPen = *pen;
    for (const auto& child : m_Children) {
        CADVPoint after = at;
        // Each child starts where the previous one ended, so outPen ends at the last child's
        // position, or at pen when there are no children.
        child->Layout(settings, context, lineStartX, &at, childLineHeight, callback, wrap, &after);
        at = after;
        *outPen = after;
    }

    // The caller's font and colour come back on the font layer now and, through the closing
    // trigger, again at draw time.
    SelectFont(font, size, flags);
    font.SetColor(colour);
    if (callback) {
        std::shared_ptr<IDrawObject> trigger = CreateTextR_TRIGGERObject(TriggerSize(size), flags, colour);
        callback(eMessageType::Option, nullptr, 0, trigger);
    }
}
