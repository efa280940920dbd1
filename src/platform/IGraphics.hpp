// Back buffer drawing of the platform layer. Coordinates are back-buffer pixels (the window size
// the system was started with); the engine maps its logical screen onto them.
#pragma once

#include <cstdint>

namespace platform {

class IGraphics
{
public:
    virtual ~IGraphics() = default;

    // Fills the back buffer with the background colour.
    virtual void ClearScreen() = 0;
    // Shows the back buffer. False when the platform could not present it.
    virtual bool Flip() = 0;
    // Opaque filled box from (x1, y1) inclusive to (x2, y2) exclusive, clipped to the back buffer.
    virtual void FillBox(int x1, int y1, int x2, int y2, std::uint32_t argb) = 0;
};

} // namespace platform
