/*
 * Holds a picture it does not own, with its source rectangle. The base state starts at the given
 * position with the source's size and no angle. Drawing passes the evaluated rectangle, colour and
 * angle to the image layer's rotated draw.
 */
#include "talk/ImageDrawObject.hpp"

#include "talk/IDrawPhysicalLayer.hpp"

ImageDrawObject::ImageDrawObject(const CADVPoint& position, CSpriteSheet* image, const CADVRect& source,
                                 std::uint32_t colour, std::uint8_t mirror)
    : m_Image(image), m_Source(source), m_Mirror(mirror)
{
    m_Base.x = position.Px;
    m_Base.y = position.Py;
    m_Base.w = source.Sx;
    m_Base.h = source.Sy;
    m_Base.colour = colour;
    m_Base.angle = 0.0;
    m_Current = m_Base;
}

ImageDrawObject::~ImageDrawObject() = default;

void ImageDrawObject::OnStart()
{
    if (m_StartCallback) {
        m_CallbackCalled = 1;
        m_StartCallback();
    }
}

void ImageDrawObject::Draw(IDrawPhysicalLayer& imageLayer, IFontPhysicalLayer&, const DrawState& state, int priority,
                           std::uint32_t colour, double angle)
{
    // Draw skips the callback when OnStart has already run it; OnStart itself does not check the
    // flag.
    if (m_StartCallback && !m_CallbackCalled) {
        m_CallbackCalled = 1;
        m_StartCallback();
    }
    imageLayer.DrawImageRotated(m_Image, CADVRect(state.x, state.y, state.w, state.h), priority, m_Source, colour,
                                angle, m_Mirror != 0);
}
