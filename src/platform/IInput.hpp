// Input part of the platform layer (see the backends in sdl/ and headless/).
#pragma once

namespace platform {

class IInput
{
public:
    virtual ~IInput() = default;
};

} // namespace platform
