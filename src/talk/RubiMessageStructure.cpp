/*
 * A ruby node: one base child and a reading laid out above it. Measuring only measures the base.
 * Layout sets the message font, places the base, and moves it to a new line when it would pass the
 * wrap. It then emits a switch to the ruby font and colour, lays the reading out centred over the
 * base and one ruby size higher, and emits a switch back to the saved font.
 */
#include "talk/RubiMessageStructure.hpp"

#include "brimel/math/SaturatingCast.hpp"
#include "talk/DrawFunctionLayer.hpp"
#include "talk/DrawObjectFactory.hpp"
#include "talk/IFontPhysicalLayer.hpp"
#include "talk/stMessageSetting.hpp"

bool RubiMessageStructure::AddChild(std::shared_ptr<IMessageStructure> child)
{
    m_Child = std::move(child);
    return true;
}

bool RubiMessageStructure::SetAttribute(const std::string& attribute)
{
    m_Reading = attribute;
    // Kept both as a string and as the text node that measures and lays the reading out.
    m_ReadingText.SetText(attribute);
    return true;
}

void RubiMessageStructure::Measure(const stMessageSetting& settings, DrawFunctionLayer& context, float* lineStartX,
                                   CADVPoint* pen, int lineHeight, CADVRect& box)
{
    // Without a base, the box is empty at the pen.
    if (!m_Child) {
        box = CADVRect(pen->Px, pen->Py, 0.0f, 0.0f);
        return;
    }
    m_Child->Measure(settings, context, lineStartX, pen, lineHeight, box);
}

void RubiMessageStructure::Layout(const stMessageSetting& settings, DrawFunctionLayer& context, float* lineStartX,
                                  CADVPoint* pen, int lineHeight, const MessageLayoutCallback& callback,
                                  const CADVRect* wrap, CADVPoint* outPen)
{
    // A reading without a base has nothing to stand over: it lays out as nothing.
    if (!m_Child) {
        *outPen = *pen;
        return;
    }
    IFontPhysicalLayer& font = context.FontLayer();
    const std::uint16_t savedSize = font.GetSize();
    const std::uint16_t savedFlags = font.GetFlags();
    const std::uint32_t savedColour = font.GetColor();
    // The top four flag bits of the current font are carried through both switches; the lower
    // twelve come from the settings.
    const std::uint16_t carried = savedFlags & 0xF000u;

    font.SetFont(static_cast<std::uint16_t>(settings.FontSize),
                 static_cast<std::uint16_t>(carried | (settings.TextFlags & 0x0FFFu)));
    CADVRect baseBox;
    m_Child->Measure(settings, context, lineStartX, pen, lineHeight, baseBox);
    CADVPoint place = *pen;
    // The base is measured whole and laid out with no wrap, so it moves to the next line as one
    // piece and is never split.
    if (wrap && pen->Px + baseBox.Sx > wrap->p.Px + wrap->Sx) {
        place = CADVPoint(*lineStartX, pen->Py + static_cast<float>(lineHeight));
        *outPen = place;
    }
    CADVPoint basePen = place;
    m_Child->Layout(settings, context, lineStartX, &basePen, lineHeight, callback, nullptr, outPen);

    // Readings are drawn in the colour of the text they stand over (the record's ruby colour,
    // when a talk sets one); the record's default 0 would make them invisible.
    const std::uint32_t rubyColour = (settings.RubyColour >> 24) != 0 ? settings.RubyColour : savedColour;
    if (callback) {
        std::shared_ptr<IDrawObject> trigger = CreateTextR_TRIGGERObject(
            settings.RubySize, static_cast<std::uint16_t>(carried | settings.RubyFlags), rubyColour);
        callback(eMessageType::Option, nullptr, 0, trigger);
    }
    CADVRect rubyBox;
    float rubyLineStart = place.Px;
    CADVPoint rubyPen = place;
    m_ReadingText.MeasureRun(eMessageType::Ruby, settings, context, &rubyLineStart, &rubyPen, settings.RubySize,
                             rubyBox);
    // Centres the reading over the base: a base 30 wide and a reading 21 wide give (30 − 21) × 0.5
    // = 4.5, which becomes a whole-pixel offset.
    const float rubyX =
        place.Px + static_cast<float>(Brimel::SaturatingFloatToInt((baseBox.Sx - rubyBox.Sx) * 0.5f));
    CADVPoint rubyAt(rubyX, place.Py - static_cast<float>(settings.RubySize));
    float readingLineStart = rubyX;
    // The reading's end position is dropped, so outPen stays where the base left it.
    CADVPoint discarded;
    m_ReadingText.LayoutRun(eMessageType::Ruby, settings, context, &readingLineStart, &rubyAt, settings.RubySize,
                            callback, nullptr, &discarded);

    // Restored before the second trigger, so that the trigger carries the saved size, flags and
    // colour back to the text that follows.
    font.SetFont(savedSize, savedFlags);
    font.SetColor(savedColour);
    if (callback) {
        std::shared_ptr<IDrawObject> trigger = CreateTextR_TRIGGERObject(savedSize, savedFlags, font.GetColor());
        callback(eMessageType::Option, nullptr, 0, trigger);
    }
}
