// Audio of the sdl backend.
#pragma once

#include "platform/IAudio.hpp"

namespace platform::sdl {

class SdlAudio final : public IAudio
{
public:
};

} // namespace platform::sdl
