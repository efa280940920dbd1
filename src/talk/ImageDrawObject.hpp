// A picture of the image layer drawn at its state's rectangle, turned and tinted by its state,
// optionally mirrored; a start callback runs once, before its first draw. It never owns its
// image (the talk layer's image cache does).
#pragma once

#include "talk/CADVRect.hpp"
#include "talk/IDrawObject.hpp"

#include <functional>

class CSpriteSheet;

class ImageDrawObject final : public IDrawObject
{
public:
    ImageDrawObject(const CADVPoint& position, CSpriteSheet* image, const CADVRect& source, std::uint32_t colour,
                    std::uint8_t mirror = 0);
    ~ImageDrawObject() override;

    void Draw(IDrawPhysicalLayer& imageLayer, IFontPhysicalLayer& fontLayer, const DrawState& state, int priority,
              std::uint32_t colour, double angle) override;
    // Runs the start callback now, when there is one.
    void OnStart() override;

    // The source rectangle, for the script to change.
    CADVRect& SetSrcRect() { return m_Source; }
    void SetStartCallback(std::function<void()> callback) { m_StartCallback = std::move(callback); }

    CSpriteSheet* Image() const { return m_Image; }
    const CADVRect& Source() const { return m_Source; }
    std::uint8_t Mirror() const { return m_Mirror; }
    bool StartCallbackCalled() const { return m_CallbackCalled != 0; }

private:
    CSpriteSheet* m_Image = nullptr;
    CADVRect m_Source;
    std::uint8_t m_Mirror = 0;
    std::function<void()> m_StartCallback;
    std::uint8_t m_CallbackCalled = 0;
};
