// Audio part of the platform layer (see the backends in sdl/ and headless/).
#pragma once

namespace platform {

class IAudio
{
public:
    virtual ~IAudio() = default;
};

} // namespace platform
