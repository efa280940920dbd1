/*
 * Places an icon like one character. Layout resolves the picture, and wraps when the icon would
 * cross the wrap rectangle's right edge. It then emits an image draw object and advances the pen
 * by the icon width plus letter spacing.
 */
#include "talk/IconMessageStructure.hpp"

#include "brimel/math/SaturatingCast.hpp"
#include "talk/DrawObjectFactory.hpp"
#include "talk/stMessageSetting.hpp"

void IconMessageStructure::Measure(const stMessageSetting&, DrawFunctionLayer&, float*, CADVPoint* pen, int,
                                   CADVRect& box)
{
    box = CADVRect(pen->Px, pen->Py, m_Source.Sx, m_Source.Sy);
}

void IconMessageStructure::Layout(const stMessageSetting& settings, DrawFunctionLayer&, float* lineStartX,
                                  CADVPoint* pen, int lineHeight, const MessageLayoutCallback& callback,
                                  const CADVRect* wrap, CADVPoint* outPen)
{
    // The lookup comes first, so that the wrap test knows the icon's size; without a lookup the
    // icon has no picture and no size.
    CSpriteSheet* image = nullptr;
    if (settings.IconLookupFunction)
        image = settings.IconLookupFunction(m_Name.c_str(), m_Source, m_Colour);
    else
        m_Source = CADVRect();
    CADVPoint place = *pen;
    // Example: pen at x 390, icon 24 wide, wrap starting at 0 and 400 wide; 414 > 400, so the icon
    // moves to lineStartX one lineHeight lower.
    if (wrap && pen->Px + m_Source.Sx > wrap->p.Px + wrap->Sx) {
        place = CADVPoint(*lineStartX, pen->Py + static_cast<float>(lineHeight));
        *outPen = place;
    }
    if (callback) {
        std::shared_ptr<IDrawObject> icon = CreateImageDrawObject(place, image, m_Source, m_Colour, 0);
        callback(eMessageType::Icon, nullptr, 0, icon);
    }
    const long long advance = static_cast<long long>(Brimel::SaturatingFloatToInt(m_Source.Sx)) + settings.LetterSpacing;
    *outPen = CADVPoint(place.Px + static_cast<float>(advance), place.Py);
}
