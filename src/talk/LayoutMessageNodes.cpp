/*
 * Records the font switches into the group as well as making them on the font layer, so replaying
 * the group's draw list repeats the font changes the layout made live. The text font is switched
 * to before any node is laid out, and switched back only after every node.
 */
#include "talk/LayoutMessageNodes.hpp"

#include "talk/DrawFunctionLayer.hpp"
#include "talk/DrawObjectFactory.hpp"
#include "talk/GroupDrawObject.hpp"
#include "talk/IFontPhysicalLayer.hpp"
#include "talk/stMessageSetting.hpp"

CADVRect LayoutMessageNodes(GroupDrawObject& group, const MessageNodes& nodes, DrawFunctionLayer& context,
                            std::uint32_t colour, const stMessageSetting& settings, const CADVRect* wrap,
                            const MessageLayoutCallback& callback)
{
    IFontPhysicalLayer& font = context.FontLayer();
    const std::uint16_t savedSize = font.GetSize();
    const std::uint16_t savedFlags = font.GetFlags();
    const std::uint32_t savedColour = font.GetColor();

    // Each line advances by the text, the ruby band above it and the gap: sizes 24, 10 and 6 give
    // 40.
    const int lineHeight = settings.FontSize + settings.RubySize + settings.LineGap;
    const CADVPoint origin = group.GetPosition();
    float lineStartX = origin.Px;
    // The first line leaves room above it for readings.
    CADVPoint pen(origin.Px, origin.Py + static_cast<float>(settings.RubySize));

    // The top four bits of the current flags are kept and the low twelve come from the settings:
    // current 0x3000 with settings 0x1234 gives 0x3234.
    const auto textFlags = static_cast<std::uint16_t>((savedFlags & 0xF000u) | (settings.TextFlags & 0x0FFFu));
    group.AddChild(CreateTextR_TRIGGERObject(settings.FontSize, textFlags, colour));
    font.SetFont(static_cast<std::uint16_t>(settings.FontSize), textFlags);
    font.SetColor(colour);

    for (const auto& node : nodes) {
        CADVPoint after = pen;
        // A node may move lineStartX when it wraps, and its end point in after becomes the next
        // node's pen.
        node->Layout(settings, context, &lineStartX, &pen, lineHeight, callback, wrap, &after);
        pen = after;
    }

    // The font layer is restored before the switch back is recorded, so both end in the state they
    // had before the call.
    font.SetFont(savedSize, savedFlags);
    font.SetColor(savedColour);
    group.AddChild(CreateTextR_TRIGGERObject(savedSize, savedFlags, savedColour));
    return CADVRect(0.0f, 0.0f, pen.Px - lineStartX, static_cast<float>(settings.FontSize + settings.RubySize));
}
